// What a creature may do about a target before its attack closes in. CallForHelpBehaviour stops,
// turns to the target and calls the creatures nearby, which come to where the target stands.
// FollowTargetBehaviour follows the target at a distance while the target watches it, and lets
// the attack close in once the target looks away, comes near or has hurt the creature.
//
// Scene data: {"type": "CallForHelpBehaviour", "callChance": 0.45, "minumumTimeBeforeCall": 4,
//   "maximumTimeBeforeCall": 10, "callForHelpRadius": 25, "waitBeforeCallForHelp": 0.5,
//   "waitAfterCallForHelp": 0.5, "turnToPlayerWhileCallingForHelp": true,
//   "onBeforeCallForHelp": [...], "onCallForHelp": [...], "onAfterCallForHelp": [...]}
//   {"type": "FollowTargetBehaviour", "lookAtPlayerAtStart": true,
//    "waitUntillBecomeVisible": false, "attackDistance": 2, "followDistance": 5,
//    "alignSpeed": 2, "startDelay": 1.2, "beforeTimeoutStopDelay": 1.5,
//    "maxPerioudOfFollowing": 60, "shouldStopOnStart": true, "onStart": [...], "onStop": [...],
//    "onStopFollowingByTimeout": [...]}
// Both sit on the creature's object next to its attack, which runs them in component order.
// Without "maxPerioudOfFollowing" a follow never times out.
//
// What they promise:
// - A call, and the lock between two calls, that the creature's switching off cuts short leave
//   the creature free to call again; a follow cut short counts as done with its target.
// - Targets are held as handles: one destroyed meanwhile ends a turn or a follow and is called
//   about to nobody.
#pragma once

#include <limits>
#include <utility>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "game/creatures/behaviour_interfaces.hpp"

namespace game {

class CreatureEyes;

class CallForHelpBehaviour final : public CreatureBehaviour,
                                   public IAttackSubBehaviour,
                                   public IPreparableBehaviour {
public:
    // Scratch list of the brains a call reaches, shared by every caller.
    static inline std::vector<CreatureBrain*> brains;
    static void reset_statics() { brains.clear(); }

    float callChance = 0.45f;
    float minumumTimeBeforeCall = 4.0f;
    float maximumTimeBeforeCall = 10.0f;
    float callForHelpRadius = 25.0f;
    float waitBeforeCallForHelp = 0.5f;
    float waitAfterCallForHelp = 0.5f;
    bool turnToPlayerWhileCallingForHelp = true;
    engine::EventList onBeforeCallForHelp;
    engine::EventList onCallForHelp;
    engine::EventList onAfterCallForHelp;
    engine::Ref<CreatureBrain> brain;
    engine::Ref<engine::NavMeshAgent> agent;
    bool canPerformCall = true;
    bool isExecuting = false;

    void PrepareBehaviour() override;
    bool ShouldBeExecutedForTarget(CreatureTarget& target) override;
    engine::Routine Execute(engine::Ref<CreatureTarget> target,
                            std::function<void()> onCancel) override;

private:
    engine::Routine call(engine::Ref<CreatureTarget> target);
    engine::Routine lock_calls();
    void call_creatures_near(const engine::Ref<CreatureTarget>& target);
};

class FollowTargetBehaviour final : public CreatureBehaviour,
                                    public IAttackSubBehaviour,
                                    public IPreparableBehaviour,
                                    public IGotDamageSignalHandler {
public:
    engine::Ref<CreatureBrain> brain;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<CreatureEyes> eyes;
    // Total damage each target has dealt the creature.
    std::vector<std::pair<engine::Ref<CreatureTarget>, float>> damageByTargets;
    // Targets the follow is done with; a set in the order they joined it.
    std::vector<engine::Ref<CreatureTarget>> enemies;
    bool lookAtPlayerAtStart = true;
    engine::EventList onStart;
    engine::EventList onStop;
    engine::EventList onStopFollowingByTimeout;
    bool waitUntillBecomeVisible = false;
    float attackDistance = 2.0f;
    float followDistance = 5.0f;
    float alignSpeed = 2.0f; // per second
    float startDelay = 1.2f;
    float beforeTimeoutStopDelay = 1.5f;
    float maxPerioudOfFollowing = std::numeric_limits<float>::infinity();
    bool shouldStopOnStart = true;

    void PrepareBehaviour() override;
    bool ShouldBeExecutedForTarget(CreatureTarget& target) override;
    engine::Routine Execute(engine::Ref<CreatureTarget> target,
                            std::function<void()> onCancel) override;
    void OnDamage(float amount, CreatureTarget* target) override;

    bool ShouldAttackTarget(const CreatureTarget& target) const;
    // Degrees between where the target looks, reversed, and the way from the creature to the
    // target's eye point; 0 for a target without a look transform. Below its LookAngle the
    // target is watching the creature.
    float CalculateAngle(const CreatureTarget& target) const;
    // The target has dealt the creature some damage.
    bool has_hurt(const CreatureTarget& target) const;

private:
    engine::Routine follow(engine::Ref<CreatureTarget> target, std::function<void()> onCancel);
    void forget_gone();
};

} // namespace game
