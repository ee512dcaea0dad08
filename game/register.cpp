// One registration function per game folder, called in a fixed order.
#include "game/register.hpp"

#include "engine/core/registry.hpp"
#include "engine/register.hpp"
#include "kits/register.hpp"

namespace game {

// Fills one registry with the game's classes by calling the folder functions one after another; a
// function that looks up a class while registering, as register_looks() does with FPInteractable,
// depends on that class having been added earlier.
void register_game(engine::Registry& registry) {
    register_shell(registry);
    register_player(registry);
    register_creatures(registry);
    register_doors(registry);
    register_door_family(registry);
    register_endings(registry);
    register_settings(registry);
    register_creature_moves(registry);
    register_sensors(registry);
    register_looks(registry);
    register_puzzles(registry);
    register_events(registry);
    register_atmosphere(registry);
    register_dissolve(registry);
    register_props(registry);
    register_save_slots(registry);
    register_photo_camera(registry);
    register_level(registry);
}

void register_everything(engine::Registry& registry) {
    // The engine and the kits go first so that game classes can look up the ones they build on.
    engine::register_engine(registry);
    kits::register_kits(registry);
    register_game(registry);
}

} // namespace game
