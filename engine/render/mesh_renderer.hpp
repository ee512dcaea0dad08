// The renderer of a mesh: which materials it draws with. State only; scripts swap the list.
#pragma once

#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"

namespace engine {

class MeshRenderer : public Component {
public:
    // The shared materials, in submesh order.
    std::vector<AssetRef<Material>> materials;

    const std::vector<AssetRef<Material>>& shared_materials() const { return materials; }
    void set_shared_materials(std::vector<AssetRef<Material>> list) { materials = std::move(list); }
};

} // namespace engine
