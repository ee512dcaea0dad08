// The battery pick-ups and the camcorder's reset marker.
#include "game/player/battery_pickups.hpp"

#include "engine/core/world.hpp"

namespace game {

void BatteryHolder::PickUp() {
    CineCamera* camera = CineCamera::Instance();
    if (camera == nullptr) {
        log().warnf("{}: no live camcorder takes the battery; the pick-up stays",
                    game_object().path());
        return;
    }
    camera->AddBattery(m_battery);
    world().destroy(game_object());
}

// Any live camcorder will do, switched off or not: clearing touches only the stored keys, which
// every camcorder shares, and leaves each camcorder's own state alone.
void ClearData::awake() {
    if (CineCamera* camera = world().find_object_of_type<CineCamera>()) {
        camera->ClearSave();
    }
    world().destroy(game_object());
}

} // namespace game
