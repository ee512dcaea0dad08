// The sensor-driven monster: a creature on a navigation agent that patrols waypoints, attacks
// what its sensors see or touch, walks to what it hears, follows a lost target for a moment and
// searches around, retreats after each blow and runs to the farthest waypoint when its health is
// low. Its blows reach the player through the first-person controller's damage handler.
//
// Everything it does is one routine, its current action; a sensor event replaces it. The blow
// runs beside the current action, and a new action ends it too. The delayed AllowToAttack is
// not an action: changing actions never leaves the monster unable to attack.
//
// Every move arrives, and every blow lands, within attackDistance, measured from the monster's
// body (its feet up to its agent's height) rather than its feet, so a player whose object stands
// a metre above the floor is within reach beside it. To make that arrival possible, the agent
// never halts farther away: the stopping distances the sight events set (visible 2.5 m by
// default) are held to attackDistance, and an agent halted short of the reach (the mesh keeps
// its radius away from walls, so a player standing against one is farther than the mesh goes)
// walks on to the end of its path. initialSpeed is taken at the first enabling only, and a target
// destroyed during an attack sends the monster back to its patrol.
//
// Scene data: {"type": "AI.MonsterAI", "damage": 10, "movementType": "PingPong",
//   "localWaypoints": ["Points/A", "Points/B"], "visibleStoppingDistance": 2.5, ...}
// with a NavMeshAgent on the same object, optionally a Decorations.Destructable and a
// Sensors.DamageSensor there, and the other sensors on it or its children.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "game/creatures/sensors/sensors.hpp"
#include "game/creatures/sensors/waypoints_and_health.hpp"

namespace engine {
class NavMeshAgent;
}

namespace game {
namespace AI {

enum class WaypointMovementType : int { Random = 0, Circular = 1, PingPong = 2 };

class MonsterAI final : public engine::Component {
public:
    bool canAttack = true;
    float initialSpeed = 0.0f;
    int currentWaypoint = 0;
    int indexDirection = 1;
    WaypointMovementType movementType = WaypointMovementType::Random;
    int moveAfterInvisibleMinCount = 2;
    int moveAfterInvisibleMaxCount = 4;
    float moveAfterInvisibleMinTime = 0.5f;
    float moveAfterInvisibleMaxTime = 0.5f;
    engine::EventList onHit;
    float minPatroolDelay = 1.0f;
    float maxPatroolDelay = 5.0f;
    float presuitEndDelay = 2.0f;
    float invisibleStoppingDistance = 0.2f;
    float visibleStoppingDistance = 2.5f;
    bool retreatAfterHit = true;
    float damageDelay = 0.2f;
    float damage = 0.0f;
    float patroolingVariation = 1.0f;
    float presuitAdditionalSpeed = 2.0f;
    float pursuitVariation = 4.0f;
    float retreatMinTime = 1.0f;
    float retreatMaxTime = 3.0f;
    float attackDistance = 1.0f;
    float resumeMovingAfterAttackTime = 1.0f;
    float panicHealth = 30.0f;
    float minimumAttackDelay = 2.0f;
    std::vector<engine::Ref<Waypoint>> localWaypoints;
    bool runningAway = false;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<Decorations::Destructable> destructable;
    engine::Ref<Sensors::VisualSensor> visualSensor;

    void on_enable() override;
    void on_disable() override;

    // Invoked by name after each blow.
    void AllowToAttack() { canAttack = true; }

    // Sensor and health listeners.
    void OnBecomeVisible(Sensors::SensorDataProvider* provider);
    void OnBecomeInvisible(Sensors::SensorDataProvider* provider);
    void OnHearSomething(Sensors::SensorDataProvider* provider);
    void OnTouch(Sensors::SensorDataProvider* provider);
    void OnDamage(Sensors::SensorDataProvider* provider);
    void OnDamage(float amount, glm::vec3 direction);

    // The waypoint the next ordered (or random) leg goes to; null for none.
    Waypoint* GetNextWaypoint(bool force_random);
    Waypoint* GetRandomWaypoint();

    // Replaces the current action (and any blow) with this one.
    void StartAction(engine::Routine action);

private:
    using Sway = std::function<float()>;
    using Arrival = std::function<void()>;

    engine::NavMeshAgent& the_agent() const;
    glm::vec3 position() const;
    // From the monster's body, an upright segment from its feet up its agent's height: what
    // stands beside it counts by its distance across the floor, whatever height its pivot is at.
    float reach_to(glm::vec3 point) const;
    // A move ends within `stop`: the agent may not halt farther away than that.
    void halt_within(float stop);
    // The mesh stops short of walls by the agent's radius: an agent halted at its stopping
    // distance from the mesh point nearest a target by a wall can still be out of reach. Such
    // an agent walks on to that point.
    void close_in();
    bool panicking(bool at_threshold) const;
    Sway patrol_sway();
    Sway attack_sway();
    void Variate(const Sway& sway);

    engine::Routine MoveToPoint(glm::vec3 point, float stop, Sway sway, Arrival arrival,
                                float limit);
    engine::Routine MoveToTarget(engine::Ref<Sensors::SensorDataProvider> target, float stop,
                                 Sway sway, Arrival arrival);
    engine::Routine Patrool(float length, Arrival end, bool simple, bool force_random);
    engine::Routine EndlessPatrool();
    void StartPatrool();
    void Attack(engine::Ref<Sensors::SensorDataProvider> target);
    engine::Routine DoApplyDamage(engine::Ref<Sensors::SensorDataProvider> target);
    void AfterBlow(engine::Ref<Sensors::SensorDataProvider> target);
    engine::Routine AttackAgain(engine::Ref<Sensors::SensorDataProvider> target);
    engine::Routine StartRunning();
    engine::Routine OnInvisible(engine::Ref<Sensors::SensorDataProvider> target);
    engine::Routine MoveAround();
    engine::Routine RunAway();
    void MoveThenPatrool(glm::vec3 point);

    struct Hook {
        engine::Ref<engine::Component> owner; // the list lives on it
        engine::EventList* list;
        std::uint64_t token;
    };
    std::vector<Hook> hooks_;
    std::uint64_t health_token_ = 0;
    engine::Ref<Decorations::Destructable> hooked_health_;
    engine::RoutineHandle action_;
    engine::RoutineHandle blow_;
    std::uint64_t action_serial_ = 0;
    float allow_at_ = 0.0f; // when the requested AllowToAttack is due
    bool allow_pending_ = false;
    bool speed_taken_ = false;
};

} // namespace AI
} // namespace game
