// Swaps a creature's materials between sets (its normal look, a camouflaged or a hurt one);
// scene data drives it from a behaviour's or a health's event lists.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

class MaterialSetChanger : public engine::Component {
public:
    struct MaterialsSet {
        std::vector<engine::AssetRef<engine::Material>> materials;
        const std::vector<engine::AssetRef<engine::Material>>& Materials() const {
            return materials;
        }
        // Scene data: {"materials": ["Skin", "Eyes"]}.
        static MaterialsSet field_from_json(const nlohmann::json& j, engine::FieldContext& ctx);
    };

    std::vector<MaterialsSet> set;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    MaterialsSet initialSet;

    void start() override;
    void SetMaterialSet(int index);
    void SetInitialMaterials();
};

} // namespace game
