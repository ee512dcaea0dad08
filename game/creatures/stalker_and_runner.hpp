// Two scripted creatures that need neither the brain nor the sensors: Slender, a stalker that
// never walks but jumps to one of five points (objects tagged "Point1" to "Point5") every
// coolDown seconds; and RunAwayBehaviour, a runner that waits for the player to enter its
// trigger, shows itself, runs its waypoints on its navigation agent and vanishes.
//
// Scene data: {"type": "Slender", "coolDown": 7, "NoKill": true}
//   {"type": "RunAwayBehaviour", "trigger": "Hall/Trigger", "waypoints": ["Hall/P1", "Hall/P2"],
//    "startRunDelay": 1, "onBecomeVisible": [...], "onStartRunAway": [...],
//    "onPathFinished": [...]}
// A runner arrives at a waypoint within its agent's stopping distance, or where its agent's
// path ends (so that a stopping distance of 0 or a point off the mesh does not hold it forever).
// A point tag that no object carries is logged and the stalker tries again after coolDown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
} // namespace engine

namespace game {

class PlayerEnterTrigger;

class Slender final : public engine::Component {
public:
    bool NoKill = true;
    float coolDown = 0.0f; // 0 means 20
    float attackTimer = 0.0f;
    int rand = 0;
    std::string teg;
    engine::ObjectRef target;      // the point jumped to last
    engine::ObjectRef myTransform; // its own object

    void awake() override;
    void start() override;
    void fixed_update() override;

    void Teleport();

private:
    bool started_ = false; // physics steps may come before the start in its first frame
};

class RunAwayBehaviour final : public engine::Component {
public:
    // The animator's "Speed", hashed when the class is first used.
    static inline int SpeedHash = 0;
    static void reset_statics() { SpeedHash = 0; }

    engine::Ref<PlayerEnterTrigger> trigger;
    std::vector<engine::ObjectRef> waypoints;
    float startRunDelay = 1.0f;
    engine::EventList onBecomeVisible;
    engine::EventList onStartRunAway;
    engine::EventList onPathFinished;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;

    void on_enable() override;
    void on_disable() override;
    void start() override;

    void OnPlayerEnter();

private:
    engine::Routine Run();
    bool arrived(const engine::GameObject& waypoint);

    engine::RoutineHandle run_;
    bool run_set_off_ = false;
    engine::Ref<PlayerEnterTrigger> listened_;
    std::uint64_t token_ = 0;
};

} // namespace game
