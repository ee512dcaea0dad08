// The camcorder pick-up and the owned-camcorder marker.
#include "game/player/camera_items.hpp"

#include "engine/core/world.hpp"

namespace game {

namespace {
void show(const engine::ObjectRef& object, const bool on) {
    // An empty reference is skipped, so a scene may leave out any of these objects.
    if (engine::GameObject* o = object.get()) {
        o->set_active(on);
    }
}
} // namespace

void CameraPicap::Picap() {
    show(DoorWin, false);
    show(CameraBatt, true);
    show(CameraCnopca, true);
    show(CameraPoisk, false);
    show(CameraPicap_, false);
}

void CameraPreffs::start() {
    // Only the value 1 counts as owned. The two objects get opposite states, so they are never
    // both switched on here.
    const bool owned = prefs().get_int("CameraONOFF") == 1;
    show(CameraRedy, owned);
    show(CameraNOT, !owned);
}

} // namespace game
