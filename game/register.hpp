// game/: the game's own code (library lowlight_game), one folder per subsystem. It may use the
// engine and the kits; nothing in them uses it.
//
// Registration of the game's component classes, one function per game folder, and of
// everything a run needs.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void register_shell(engine::Registry& registry);
void register_player(engine::Registry& registry);
void register_creatures(engine::Registry& registry);
void register_doors(engine::Registry& registry);
void register_level(engine::Registry& registry);
void register_door_family(engine::Registry& registry);
void register_endings(engine::Registry& registry);
void register_settings(engine::Registry& registry);
void register_creature_moves(engine::Registry& registry);
void register_sensors(engine::Registry& registry);
void register_looks(engine::Registry& registry);
void register_puzzles(engine::Registry& registry);
void register_events(engine::Registry& registry);
void register_atmosphere(engine::Registry& registry);
void register_dissolve(engine::Registry& registry);
void register_props(engine::Registry& registry);
void register_save_slots(engine::Registry& registry);
void register_photo_camera(engine::Registry& registry);
void register_game(engine::Registry& registry);
// Engine, kits and game: the registry of a real run.
void register_everything(engine::Registry& registry);
} // namespace game
