// The colour and shader changes the puzzles make to what they show (a wire's colour, a
// highlight, a slot marker) go to the renderer's own copy of its material, so that the other
// objects drawn with the same shared material keep theirs.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

// The own material of the object's renderer; none without an object, a renderer or a material.
inline engine::MaterialInstance* own_material(const engine::GameObject* o) {
    auto* renderer = o ? o->get_component<engine::MeshRenderer>() : nullptr;
    if (!renderer || renderer->materials.empty() || !renderer->materials.front()) {
        return nullptr;
    }
    return &renderer->material();
}

// The main colour ("_Color") of the object's own material; nothing without one.
inline void set_main_colour(const engine::GameObject* o, const engine::Color& colour) {
    if (engine::MaterialInstance* m = own_material(o)) {
        m->set_color("_Color", colour);
    }
}

} // namespace game
