// The sensor-driven monster's senses: trigger volumes on the monster (or its children) that
// notice sensor data providers, the components the player carries so that it can be seen,
// heard, touched and hurt. A sensor raises its event lists with the provider as the argument;
// nothing here knows the monster.
//
// Scene data, on a monster's child with a trigger collider:
//   {"type": "Sensors.VisualSensor", "minHole": 0.3, "visibilityBlockers": ["Default"]}
//   {"type": "Sensors.AudioSensor", "threshold": 10}   {"type": "Sensors.TouchSensor"}
// and on the player's collider object:
//   {"type": "Sensors.VisualSensorDataProvider", "visibilityPoints": [[0, 1.6, 0]]}
//   {"type": "Sensors.PlayerAudioSensorDataProvider", "falloff": [[0, 1], [10, 0]],
//    "runVolumeBySpeed": [[0, 0], [5, 10]]}
//   {"type": "Sensors.TouchSensorDataProvider"}   {"type": "Sensors.DamageSensorDataProvider"}
// Sight is blocked only by solid colliders on the blocker layers (none by default): trigger
// volumes (other sensors, damage zones) do not hide the player. The blockers must leave out the
// player's own layer, or its body hides its visibility points.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/base/curve.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/registry.hpp"

namespace engine {
class Collider;
}
namespace kits {
class FPController;
}

namespace game {

// The empty base of the four senses.
class Sensor : public engine::Component {};

namespace Sensors {

class SensorDataProvider : public engine::Component {
public:
    virtual bool IsDetecting(const Sensor& /*sensor*/) const { return true; }
};

class AudioSensorDataProvider : public SensorDataProvider {
public:
    virtual float GetVolume(glm::vec3 position) const = 0;
};

// The player's loudness: quiet far away and when still, loud close by and running.
class PlayerAudioSensorDataProvider final : public AudioSensorDataProvider {
public:
    engine::Curve falloff = engine::Curve::linear(0.0f, 1.0f, 10.0f, 0.0f);
    engine::Curve runVolumeBySpeed = engine::Curve::linear(0.0f, 0.0f, 5.0f, 10.0f);
    engine::Ref<kits::FPController> characterController;

    void on_enable() override;
    float GetVolume(glm::vec3 position) const override;
};

class VisualSensorDataProvider final : public SensorDataProvider {
public:
    std::vector<glm::vec3> visibilityPoints; // in the provider's local space

    int VisiblityPointsCount() const { return static_cast<int>(visibilityPoints.size()); }
    glm::vec3 GetVisibilityPoint(int index) const;
};

class TouchSensorDataProvider final : public SensorDataProvider {};
class DamageSensorDataProvider final : public SensorDataProvider {};

// Each raises its listeners with the provider (an engine::Ref<engine::Component>).
using AudioEvent = engine::EventList;
using VisiblityEvent = engine::EventList;
using TouchEvent = engine::EventList;
using DamageEvent = engine::EventList;

// Hears each provider in its volume in turn, one a frame, then rests 0.3 s.
class AudioSensor final : public Sensor {
public:
    float threshold = 10.0f;
    AudioEvent onDetected;
    std::vector<engine::Ref<AudioSensorDataProvider>> dataProviders;

    AudioEvent& OnDetected() { return onDetected; }

    void on_enable() override;
    void on_disable() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

private:
    engine::Routine hear();
    engine::RoutineHandle hearing_;
};

// Looks at every visibility point of the providers in its volume, every frame.
class VisualSensor final : public Sensor {
public:
    float minHole = 0.3f;
    engine::LayerMask visibilityBlockers{0}; // none unless scene data names them
    VisiblityEvent onBecomeVisible;
    VisiblityEvent onBecomeInvisible;
    std::vector<engine::Ref<VisualSensorDataProvider>> dataProviders;
    std::vector<engine::Ref<VisualSensorDataProvider>> potentiallyVisible;
    std::vector<engine::Ref<VisualSensorDataProvider>> visible;

    VisiblityEvent& OnBecomeVisible() { return onBecomeVisible; }
    VisiblityEvent& OnBecomeInvisible() { return onBecomeInvisible; }
    int VisibleCount() const { return static_cast<int>(visible.size()); }
    // Null outside this frame's list (or once that provider is gone).
    VisualSensorDataProvider* GetVisible(int index) const;

    void on_enable() override;
    void on_disable() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

private:
    engine::Routine look();
    bool sees(const VisualSensorDataProvider& provider, glm::vec3 point) const;
    engine::RoutineHandle looking_;
};

class TouchSensor final : public Sensor {
public:
    TouchEvent onTouchStart;
    TouchEvent onTouchEnd;
    std::vector<engine::Ref<TouchSensorDataProvider>> providers;

    TouchEvent& OnTouchStart() { return onTouchStart; }
    TouchEvent& OnTouchEnd() { return onTouchEnd; }

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
};

class DamageSensor final : public Sensor {
public:
    DamageEvent onDamage;

    DamageEvent& OnDamage() { return onDamage; }
    // Scene-bound: raises onDamage with the provider.
    void HandleDamage(DamageSensorDataProvider* provider);
};

// Scene data writes a curve as its keys: [[time, value], ...] or [[time, value, in, out], ...].
engine::Curve curve_from_json(const nlohmann::json& j);

} // namespace Sensors
} // namespace game
