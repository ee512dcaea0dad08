// Battery pick-ups for the camcorder and the reset marker that starts a run without saved
// camcorder state. A `BatteryHolder` waits for the player to use it; a `BatteryStart` hands its
// battery over as soon as its scene starts. `ClearData` deletes the saved batteries and time
// when its object wakes, before the scene's camcorder loads them.
#pragma once

#include "engine/core/component.hpp"
#include "game/player/cine_camera.hpp"

namespace game {

class BatteryHolder : public engine::Component {
public:
    Battery m_battery;

    void start() override { m_battery = Battery(); }
    // Gives the battery to the live camcorder and removes the pick-up. With no camcorder the
    // pick-up stays, with its battery, and a warning is logged.
    void PickUp();
};

class BatteryStart : public BatteryHolder {
public:
    void start() override {
        BatteryHolder::start();
        PickUp();
    }
};

class ClearData : public engine::Component {
public:
    void awake() override;
};

} // namespace game
