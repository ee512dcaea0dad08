// Loaders and checkpoint writers: each acts once, when its object starts.
#include "game/shell/scene_chain.hpp"

#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/shell/fade_in_out.hpp"

namespace game {

void ChainLoader::start() {
    start_routine(Load());
}

engine::Routine ChainLoader::Load() {
    if (row.wait_before_load > 0.0f) {
        co_await engine::wait(row.wait_before_load);
    }
    const std::string scene = row.scene != nullptr ? std::string(row.scene) : LoadLevel;
    if (scene.empty()) {
        // Without a scene the player would sit in the loading scene for good: say where.
        log().errorf("{} on '{}': its field LoadLevel names no scene, so nothing is loaded",
                     type_name(), game_object().path());
        co_return;
    }
    const engine::SceneLoadHandle load = scenes().load_scene_async(scene);
    if (row.fades_out) {
        fade(1, 0.5f);
    }
    if (row.wait_after_fade > 0.0f) {
        co_await engine::wait(row.wait_after_fade);
    }
    co_await engine::wait_for(load); // the switch ends this routine with its scene
}

void CheckpointWriter::start() {
    if (row.marks_game_started) {
        prefs().set_int("CON", 1);
    }
    prefs().set_int("Level", row.level);
}

} // namespace game
