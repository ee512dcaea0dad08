// The camcorder items of the chapters: the pick-up that swaps the HUD objects when the player
// takes the camcorder, and the marker that shows whether the camcorder is owned (the story
// flag `CameraONOFF`).
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

class CameraPicap : public engine::Component {
public:
    engine::ObjectRef CameraPicap_; // the pick-up object itself; scene data calls it CameraPicap
    engine::ObjectRef CameraBatt, CameraPoisk, CameraCnopca, DoorWin;

    void Picap();
};

class CameraPreffs : public engine::Component {
public:
    engine::ObjectRef CameraRedy, CameraNOT;

    void start() override;
};

} // namespace game
