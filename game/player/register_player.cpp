// game/player: the player's own layer: the camcorder and its batteries, look and examine items,
// player effects, the notebook and the player rig's record. It may use the engine and the kits.
//
// Registers the player's classes under the names scene data uses.
#include "game/register.hpp"

#include "engine/core/registry.hpp"
#include "game/player/battery_pickups.hpp"
#include "game/player/camera_items.hpp"
#include "game/player/cine_camera.hpp"

namespace game {

// Registers the camcorder, battery and pickup classes, tying the names in scene data to C++
// members and methods. Each add() opens a class and the calls chained to it fill it in. Two resets
// cover static values, which are shared by the whole program and which per-instance fields cannot
// restore.
void register_player(engine::Registry& r) {
    r.add<CineCamera>("CineCamera")
        .field("time", &CineCamera::time)
        .field("gui", &CineCamera::gui)
        .field("PlayerCamera", &CineCamera::PlayerCamera)
        .field("OBJCamera1", &CineCamera::OBJCamera1)
        .field("OBJCamera2", &CineCamera::OBJCamera2)
        .field("OBJCamera3", &CineCamera::OBJCamera3)
        .field("CameraON", &CineCamera::CameraON)
        .field("CameraOFF", &CineCamera::CameraOFF)
        .field("CameraUP", &CineCamera::CameraUP)
        .field("CameraDOWN", &CineCamera::CameraDOWN)
        .field("BB", &CineCamera::BB)
        .field("BB1", &CineCamera::BB1)
        .field("BB2", &CineCamera::BB2)
        .field("ButtonCamera", &CineCamera::ButtonCamera)
        .field("IC", &CineCamera::IC)
        .field("ICOFF", &CineCamera::ICOFF)
        .field("ICSaund", &CineCamera::ICSaund)
        .field("PointL", &CineCamera::PointL)
        .field("Plus", &CineCamera::Plus)
        .field("Minus", &CineCamera::Minus)
        .field("Serdce", &CineCamera::Serdce)
        .field("enable", &CineCamera::enable)
        .field("disable", &CineCamera::disable)
        .field("otherClip", &CineCamera::otherClip)
        .field("otherClipV2", &CineCamera::otherClipV2)
        .handler("ChangeRecordState1", &CineCamera::ChangeRecordState1)
        .handler("StartRecord", &CineCamera::StartRecord)
        .handler("StopRecord", &CineCamera::StopRecord)
        .handler("PlusS", &CineCamera::PlusS)
        .handler("MinusS", &CineCamera::MinusS)
        .handler("ICEffect", &CineCamera::ICEffect)
        .handler("ICEffectOFF", &CineCamera::ICEffectOFF);
    r.add_static_reset(&CineCamera::reset_statics);
    // `capacity` is static, so a value changed in one run could still be there in the next; the
    // lambda puts back 200. It captures nothing, as there is no instance to work on.
    r.add_static_reset([] { Battery::capacity = 200.0f; });

    r.add<BatteryHolder>("BatteryHolder").handler("PickUp", &BatteryHolder::PickUp);
    // No fields or handlers: registering the name is enough to make the class known, and there is
    // nothing for scene data to set on it.
    r.add<BatteryStart>("BatteryStart");
    r.add<ClearData>("ClearData");

    // The first field's C++ member ends in an underscore because `CameraPicap::CameraPicap` would
    // name the constructor; the scene name has no underscore and must stay that way to match the
    // data.
    r.add<CameraPicap>("CameraPicap")
        .field("CameraPicap", &CameraPicap::CameraPicap_)
        .field("CameraBatt", &CameraPicap::CameraBatt)
        .field("CameraPoisk", &CameraPicap::CameraPoisk)
        .field("CameraCnopca", &CameraPicap::CameraCnopca)
        .field("DoorWin", &CameraPicap::DoorWin)
        .handler("Picap", &CameraPicap::Picap);
    r.add<CameraPreffs>("CameraPreffs")
        .field("CameraRedy", &CameraPreffs::CameraRedy)
        .field("CameraNOT", &CameraPreffs::CameraNOT);
}

} // namespace game
