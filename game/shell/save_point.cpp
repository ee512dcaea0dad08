// The save point hands the camcorder's state to the next chapter.
#include "game/shell/save_point.hpp"

#include "engine/core/world.hpp"
#include "game/player/cine_camera.hpp"

namespace game {

void SaveData::start() {
    // The active camcorder: the first enabled one on an active object. A switched-off spare
    // (even on the same object) is not the one the player has been filming with.
    for (CineCamera* camcorder : world().find_objects_of_type<CineCamera>()) {
        if (camcorder->enabled()) {
            camcorder->Save();
            break;
        }
    }
    world().destroy(game_object());
}

} // namespace game
