// Material set swaps on the creature's renderer.
#include "game/creatures/material_set_changer.hpp"

namespace game {

MaterialSetChanger::MaterialsSet
MaterialSetChanger::MaterialsSet::field_from_json(const nlohmann::json& j,
                                                  engine::FieldContext& ctx) {
    // The size test refuses an object with any key beside "materials", so a stray or misspelt
    // extra key raises an error instead of being silently dropped.
    if (!j.is_object() || !j.contains("materials") || j.size() != 1) {
        throw engine::FieldError("expected {\"materials\": [names]}");
    }
    MaterialsSet out;
    out.materials = engine::FieldTraits<std::vector<engine::AssetRef<engine::Material>>>::from_json(
        j["materials"], ctx);
    return out;
}

void MaterialSetChanger::start() {
    initialSet.materials = meshRenderer->shared_materials();
}

void MaterialSetChanger::SetMaterialSet(const int index) {
    // An index outside the list leaves the materials as they are: with two sets, 0 and 1 are
    // applied, while -1 and 2 change nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= set.size()) {
        return;
    }
    meshRenderer->set_shared_materials(set[static_cast<std::size_t>(index)].materials);
}

void MaterialSetChanger::SetInitialMaterials() {
    meshRenderer->set_shared_materials(initialSet.materials);
}

} // namespace game
