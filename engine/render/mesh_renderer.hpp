// The renderer of a mesh: which materials it draws with. State only; scripts swap the list.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/render/material_instance.hpp"

namespace engine {

class MeshRenderer : public Component {
public:
    // The shared materials, in submesh order.
    std::vector<AssetRef<Material>> materials;

    const std::vector<AssetRef<Material>>& shared_materials() const { return materials; }
    void set_shared_materials(std::vector<AssetRef<Material>> list) {
        materials = std::move(list);
        instances_.clear();
    }

    // This renderer's own copy of material i, made from the shared one on first use.
    MaterialInstance& material(const std::size_t i = 0) {
        if (i >= materials.size() || !materials[i]) {
            throw std::out_of_range("the renderer has no material " + std::to_string(i));
        }
        if (instances_.size() < materials.size()) {
            instances_.resize(materials.size());
        }
        if (!instances_[i] || &instances_[i]->source() != materials[i].get()) {
            instances_[i] = std::make_unique<MaterialInstance>(*materials[i]);
        }
        return *instances_[i];
    }

private:
    std::vector<std::unique_ptr<MaterialInstance>> instances_;
};

} // namespace engine
