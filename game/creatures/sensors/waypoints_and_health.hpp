// The sensor-driven monster's patrol points and health: Waypoint marks a point and keeps the
// scene's registry of them; Destructable holds a health in percent and tells listeners of every
// hit, the destroying one and a restore; Regenerator heals it over time.
//
// Scene data: {"type": "AI.Waypoint"}
//   {"type": "Decorations.Destructable", "maxHealth": 100, "currentHealthPercent": 100,
//    "onDamage": [...], "onDestroyed": [...], "onRespawn": [...]}
//   {"type": "Regenerator", "amount": 1}
// Scene-bound entries of onDamage and onDestroyed take the amount as their argument (an entry
// carries one value); code listeners of OnDamage() and OnDestroyed() get amount and position.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class World;
}

namespace game {

namespace AI {

class Waypoint final : public engine::Component {
public:
    // Filled from the scene at first use; emptied when a scene has loaded.
    static inline std::optional<std::vector<engine::Ref<Waypoint>>> waypoints;
    static void reset_statics() { waypoints.reset(); }

    static int WaypointsCount(const engine::World& world);
    // Null outside the registry.
    static Waypoint* GetWaypoint(const engine::World& world, int index);

    void on_scene_loaded(const std::string& scene) override;

private:
    static std::vector<engine::Ref<Waypoint>>& registry(const engine::World& world);
};

} // namespace AI

namespace Decorations {

class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual void GetDamage(float damage, glm::vec3 position) = 0;
};

class Destructable final : public engine::Component, public IDestroyable {
public:
    using OnDecorationDestroyed = engine::EventList;

    float maxHealth = 100.0f;
    float currentHealthPercent = 100.0f;
    engine::EventList onDamage;
    OnDecorationDestroyed onDestroyed;
    engine::EventList onRespawn;

    float HealthAmount() const { return maxHealth * currentHealthPercent / 100.0f; }
    void SetHealthAmount(float value);
    bool IsDestroyed() const { return currentHealthPercent <= 0.01f; }
    // Scene-bound.
    void Restore();
    void GetDamage(float damage, glm::vec3 position) override;

    engine::Signal<float, glm::vec3>& OnDamage() { return damaged_; }
    engine::Signal<float, glm::vec3>& OnDestroyed() { return destroyed_; }

private:
    engine::Signal<float, glm::vec3> damaged_;
    engine::Signal<float, glm::vec3> destroyed_;
};

} // namespace Decorations

class Regenerator final : public engine::Component {
public:
    float amount = 1.0f; // health per second
    engine::Ref<Decorations::Destructable> destructable;

    void on_enable() override;
    void update() override;
};

} // namespace game
