// The save point hands the camcorder's state to the next chapter.
#include "game/shell/save_point.hpp"

#include "engine/core/world.hpp"
#include "game/player/cine_camera.hpp"

namespace game {

void SaveData::start() {
    if (CineCamera* camcorder = world().find_object_of_type<CineCamera>()) {
        camcorder->Save();
    }
    world().destroy(game_object());
}

} // namespace game
