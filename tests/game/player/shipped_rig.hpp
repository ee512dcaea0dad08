// The shipped player rig (data/templates/PlayerRig.json) copied into a test's world as the
// shipped game has it: on the shipped asset table and layer names.
#pragma once

#include <string>
#include <utility>

#include "engine/core/world.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_set.hpp"

namespace lowlight::testing {

// Replaces the world's asset table by the shipped one (add a test's own assets afterwards) and
// returns the rig's root ("PlayerRig"), or nullptr with `error` saying why.
inline engine::GameObject* instantiate_shipped_rig(engine::World& world, std::string& error) {
    const std::string data = LOWLIGHT_SOURCE_DATA;
    engine::AssetsRead assets = engine::read_assets(data);
    if (!assets.errors.empty()) {
        error = assets.errors.front();
        return nullptr;
    }
    world.assets() = std::move(assets.table);
    const engine::Template* t = world.assets().find<engine::Template>("PlayerRig");
    if (!t) {
        error = "the shipped asset table has no template PlayerRig";
        return nullptr;
    }
    engine::SceneLoader loader(world, engine::read_scene_set(data).set.layers);
    engine::GameObject* rig = loader.instantiate(*t);
    if (!rig) {
        error =
            world.log().lines().empty() ? "the rig did not load" : world.log().lines().back().text;
    }
    return rig;
}

} // namespace lowlight::testing
