// The hunting side of a brain-driven creature. AttackCreatureBehaviour keeps the targets the
// creature sees and where one was last known, and makes itself current when the creature sees a
// target, is hit or is called by another creature, as soon as no stun is current.
// BasicAttackCreatureBehaviour is the one attack there is: it runs the creature's attack
// sub-behaviours, chases a target, turns to it and strikes by sending the damage message
// ("Damage", one float) to the target's object, may flee for a moment, goes to the last known
// position when nothing is in sight and hands back to the default behaviour when nothing is left.
//
// Scene data: {"type": "BasicAttackCreatureBehaviour", "attackMovementSpeed": 8,
//   "attackStoppingDistance": 0.5, "damageMessageName": "Damage", "maxAttackDistance": 1.65,
//   "minDamageAmount": 10, "maxDamageAmount": 20, "alignDuration": 0.5,
//   "beforeAttackDelay": 0.5, "afterAttackDelay": 0.5, "onBeforeAttack": [...],
//   "onAttack": [...], "onAfterAttack": [...], "runAwayAfterAttack": false,
//   "runAwayAfterAttackRadius": 8, "runAwayDuration": 1.5}
//
// Targets are held as handles: a target destroyed meanwhile counts as gone and is never read.
// The chase also gives up waiting for a path once its target is gone or out of sight, a flee
// point is sought at the creature's own height for at most the flee's duration, and a start-wait
// counts as pending only while its routine runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/navigation_system.hpp"
#include "game/creatures/behaviour_interfaces.hpp"

namespace game {

class AttackCreatureBehaviour : public CreatureBehaviour,
                                public IInitializableBehaviour,
                                public ISeeEnemySignalListener,
                                public IStopVisualContactWithEnemySignalListener,
                                public ICoroutineUpdatableBehaviour,
                                public IPreparableBehaviour,
                                public IDeinitializableBehaviour,
                                public INotifiedAboutEnemySignalHandler,
                                public IGotDamageSignalHandler {
public:
    float attackMovementSpeed = 8.0f;
    float attackStoppingDistance = 0.5f;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<CreatureBrain> brain;
    // A set, in the order targets joined it.
    std::vector<engine::Ref<CreatureTarget>> currentTargets;
    std::optional<glm::vec3> lastEnemyKnownPosition;
    float initialSpeed = 0.0f;
    float initialStoppingDistance = 0.0f;
    engine::RoutineHandle waitForAttackCoroutine;

    engine::NavMeshAgent* Agent() const { return agent.get(); }
    CreatureBrain* Brain() const { return brain.get(); }
    std::optional<glm::vec3> LastKnownEnemyPosition() const { return lastEnemyKnownPosition; }
    // Some target in sight and not destroyed.
    bool HasTarget() const;

    void PrepareBehaviour() override;
    void Initialize() override;
    void Deinitialize() override;
    CreatureBrain* Owner() const override { return brain.get(); }

    void OnSeeEnemy(CreatureBrain& brain, CreatureTarget& enemy) override;
    void OnLostEnemySight(CreatureBrain& brain, CreatureTarget& enemy) override;
    void OnNotifiedAboutEnemy(CreatureTarget& target) override;
    void OnDamage(float amount, CreatureTarget* target) override;

    // A random target of currentTargets; null when there is none.
    CreatureTarget* SelectTarget();
    bool IsTargetVisible(const CreatureTarget& target) const;
    void SetAttackSpeed();
    void RestoreSpeed();
    void SetAttackStoppingDistance();
    void SetInitialStoppingDistance();

protected:
    engine::NavMeshAgent& the_agent() const { return *agent; }
    CreatureBrain& the_brain() const { return *brain; }
    // For conditions tested across frames: a missing agent counts as switched off.
    bool agent_enabled() const;
    float agent_remaining_distance() const;

private:
    void start_wait();
    engine::Routine wait_for_attack();
    void drop_gone_targets();
};

class BasicAttackCreatureBehaviour final : public AttackCreatureBehaviour {
public:
    std::string damageMessageName = "Damage";
    float maxAttackDistance = 1.65f;
    float minDamageAmount = 10.0f;
    float maxDamageAmount = 20.0f;
    float alignDuration = 0.5f;
    float beforeAttackDelay = 0.5f;
    float afterAttackDelay = 0.5f;
    engine::EventList onBeforeAttack;
    engine::EventList onAttack;
    engine::EventList onAfterAttack;
    bool runAwayAfterAttack = false;
    float runAwayAfterAttackRadius = 8.0f;
    float runAwayDuration = 1.5f;
    engine::NavMeshPath path;
    // The components implementing IAttackSubBehaviour, refilled at each engagement.
    std::vector<engine::Ref<engine::Component>> subBehaviours;

    engine::Routine UpdateCoroutine() override;

private:
    engine::Routine run_sub_behaviours(engine::Ref<CreatureTarget> target);
    engine::Routine strike(engine::Ref<CreatureTarget> target);
    engine::Routine flee();

    // Set by a sub-behaviour's onCancel; a member because a step may outlive the attack's routine.
    bool cancelled_ = false;
};

} // namespace game
