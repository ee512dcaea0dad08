// The attack: what it keeps of the creature's signals, its start-wait, and the hunt itself.
#include "game/creatures/attack_behaviour.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/creatures/creature_brain.hpp"
#include "game/creatures/creature_eyes.hpp"
#include "game/creatures/reaction_behaviours.hpp"

namespace game {

namespace {

// World time in seconds, converted from whole microseconds: 2500000 becomes 2.5. A double keeps
// short intervals exact enough even after a long run, where a float would grow coarse.
double now_of(const engine::Component& c) {
    return static_cast<double>(c.time().time_us) * 1e-6;
}

} // namespace

// ---------------------------------------------------------------- AttackCreatureBehaviour

void AttackCreatureBehaviour::PrepareBehaviour() {
    // Remembers the agent's own speed and stopping distance, which RestoreSpeed and
    // SetInitialStoppingDistance put back later. It has to run before either attack value is set,
    // or the attack's values would be saved as the normal ones.
    agent = game_object().get_component<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* a = agent.get()) {
        initialSpeed = a->speed();
        initialStoppingDistance = a->stopping_distance();
    } else {
        // Only logged: the helpers below test for a missing agent themselves.
        log().errorf("{}/{}: the creature has no NavMeshAgent to attack with", game_object().path(),
                     type_name());
    }
    brain = game_object().get_component<CreatureBrain>();
}

void AttackCreatureBehaviour::drop_gone_targets() {
    currentTargets.erase(std::remove_if(currentTargets.begin(), currentTargets.end(),
                                        [](const engine::Ref<CreatureTarget>& t) { return !t; }),
                         currentTargets.end());
}

// Const, so it passes over targets that are gone instead of removing them; the list may be
// non-empty while this returns false.
bool AttackCreatureBehaviour::HasTarget() const {
    return std::any_of(currentTargets.begin(), currentTargets.end(),
                       [](const engine::Ref<CreatureTarget>& t) { return t.alive(); });
}

// Visible means being in currentTargets, which OnSeeEnemy and OnLostEnemySight maintain; no line
// of sight is tested here. Targets are compared by address.
bool AttackCreatureBehaviour::IsTargetVisible(const CreatureTarget& target) const {
    return std::any_of(currentTargets.begin(), currentTargets.end(),
                       [&](const engine::Ref<CreatureTarget>& t) { return t.get() == &target; });
}

CreatureTarget* AttackCreatureBehaviour::SelectTarget() {
    // Gone targets are removed first, so the random pick cannot land on one and an empty list
    // really means nobody is in sight.
    drop_gone_targets();
    if (currentTargets.empty()) {
        return nullptr;
    }
    // The size is passed as the upper bound, which relies on the integer range leaving that bound
    // out: with 3 targets the index is 0, 1 or 2.
    const int index = random().range(0, static_cast<int>(currentTargets.size()));
    return currentTargets[static_cast<std::size_t>(index)].get();
}

void AttackCreatureBehaviour::OnSeeEnemy(CreatureBrain& /*brain*/, CreatureTarget& enemy) {
    // Each target is listed once; a duplicate would be picked more often and would need more than
    // one removal.
    if (!IsTargetVisible(enemy)) {
        currentTargets.emplace_back(&enemy);
    }
    start_wait();
}

void AttackCreatureBehaviour::OnLostEnemySight(CreatureBrain& /*brain*/, CreatureTarget& enemy) {
    // Taken before the target leaves the list, so the hunt has a place to go once nobody is in
    // sight. Gone targets are cleared out in the same sweep.
    lastEnemyKnownPosition = enemy.transform().position();
    currentTargets.erase(std::remove_if(currentTargets.begin(), currentTargets.end(),
                                        [&](const engine::Ref<CreatureTarget>& t) {
                                            return !t || t.get() == &enemy;
                                        }),
                         currentTargets.end());
}

void AttackCreatureBehaviour::OnNotifiedAboutEnemy(CreatureTarget& target) {
    // Only the place is stored. The target is not in sight, so it does not join currentTargets,
    // and the hunt walks there without a target.
    lastEnemyKnownPosition = target.transform().position();
    start_wait();
}

void AttackCreatureBehaviour::OnDamage(const float /*amount*/, CreatureTarget* target) {
    // Damage may come without a known source. The earlier position, if there is one, is then kept
    // and the attack is still requested; with no target and no position, UpdateCoroutine goes
    // straight back to the default behaviour.
    if (target) {
        lastEnemyKnownPosition = target->transform().position();
    }
    start_wait();
}

// Sight, notice and damage all end here, often several in a row; one pending wait serves them all.
void AttackCreatureBehaviour::start_wait() {
    // A start-wait whose routine died with its object is not pending any more.
    if (waitForAttackCoroutine.is_set() && is_running(waitForAttackCoroutine)) {
        return;
    }
    waitForAttackCoroutine = start_routine(wait_for_attack());
}

engine::Routine AttackCreatureBehaviour::wait_for_attack() {
    // Holds the attack back while the creature is stunned. A brain that has gone also ends the
    // wait, and then nothing is started.
    co_await engine::until([this] {
        const CreatureBrain* b = brain.get();
        return !b || !b->IsCurrentBehaviour<StunBehaviour>();
    });
    // Cleared before StartBehaviour, so that a signal arriving during the switch can request a new
    // wait instead of being taken as already pending.
    waitForAttackCoroutine = {};
    if (CreatureBrain* b = brain.get()) {
        b->StartBehaviour(this);
    }
}

// Tells the handlers that the attack has begun. The agent's speed and stopping distance are not
// changed here; UpdateCoroutine sets them when it starts to move.
void AttackCreatureBehaviour::Initialize() {
    if (const CreatureBrain* b = brain.get()) {
        b->RaiseSignal<IAttackHasStartedSignalHandler>(
            [](IAttackHasStartedSignalHandler& h) { h.OnAttackStarted(); });
    }
}

void AttackCreatureBehaviour::Deinitialize() {
    // Forgets the last known place so that the next attack does not walk to an old one.
    // currentTargets is kept, since those enemies may still be in sight.
    lastEnemyKnownPosition.reset();
    SetInitialStoppingDistance();
    RestoreSpeed();
    // Raised last, so handlers find the agent with its normal speed and stopping distance again.
    if (const CreatureBrain* b = brain.get()) {
        b->RaiseSignal<IAttackHasFinishedSignalHandler>(
            [](IAttackHasFinishedSignalHandler& h) { h.OnAttackHasFinished(); });
    }
}

void AttackCreatureBehaviour::SetAttackSpeed() {
    // Sets the value only when it differs, so the hunt can call this on every pass. The same holds
    // for the three helpers below.
    if (engine::NavMeshAgent* a = agent.get(); a && a->speed() != attackMovementSpeed) {
        a->set_speed(attackMovementSpeed);
    }
}

void AttackCreatureBehaviour::RestoreSpeed() {
    if (engine::NavMeshAgent* a = agent.get(); a && a->speed() != initialSpeed) {
        a->set_speed(initialSpeed);
    }
}

void AttackCreatureBehaviour::SetAttackStoppingDistance() {
    if (engine::NavMeshAgent* a = agent.get();
        a && a->stopping_distance() != attackStoppingDistance) {
        a->set_stopping_distance(attackStoppingDistance);
    }
}

void AttackCreatureBehaviour::SetInitialStoppingDistance() {
    if (engine::NavMeshAgent* a = agent.get();
        a && a->stopping_distance() != initialStoppingDistance) {
        a->set_stopping_distance(initialStoppingDistance);
    }
}

bool AttackCreatureBehaviour::agent_enabled() const {
    const engine::NavMeshAgent* a = agent.get();
    return a && a->is_active_and_enabled();
}

float AttackCreatureBehaviour::agent_remaining_distance() const {
    engine::NavMeshAgent* a = agent.get();
    // Without an agent the distance is infinite, so no check takes the creature to have arrived.
    return a ? a->remaining_distance() : engine::NavMeshAgent::k_infinity;
}

// ---------------------------------------------------------------- BasicAttackCreatureBehaviour

engine::Routine BasicAttackCreatureBehaviour::UpdateCoroutine() {
    // Kept across passes of the loop: a target stays chosen until it is lost, out of reach or
    // struck. Each continue runs the next_frame in the loop header, so no path spins within one
    // frame.
    engine::Ref<CreatureTarget> target;
    // True while the target exists and is still in sight. It is tested before target is
    // dereferenced, so the order inside the conditions below matters.
    const auto still_hunted = [this, &target] { return target && IsTargetVisible(*target); };
    for (;; co_await engine::next_frame()) {
        // 1. Nothing left to hunt.
        if (!HasTarget() && !lastEnemyKnownPosition) {
            the_brain().StartDefaultBehaviour();
            co_return;
        }
        // 2.
        if (!target) {
            target = SelectTarget();
        }
        // 3. Nobody in sight: go to where one was last known, then give up.
        if (!target) {
            if (!lastEnemyKnownPosition) {
                RestoreSpeed();
                SetInitialStoppingDistance();
                the_brain().StartDefaultBehaviour();
                co_return;
            }
            // The creature walks to the last known place at attack speed but with its normal
            // stopping distance, as there is nobody there to strike.
            SetInitialStoppingDistance();
            SetAttackSpeed();
            engine::NavMeshAgent& a = the_agent();
            const glm::vec3 last = *lastEnemyKnownPosition;
            // A new destination is set only if the current one is more than 0.1 away from it;
            // otherwise this pass tests for arrival. With a stopping distance of 0.5 the creature
            // has arrived below 0.55; with 0, below 0.1.
            if (a.is_active_and_enabled() && glm::distance(a.destination(), last) > 0.1f) {
                a.set_destination(last);
                a.resume();
            } else if (a.is_active_and_enabled() &&
                       a.remaining_distance() < std::max(0.1f, 1.1f * a.stopping_distance())) {
                RestoreSpeed();
                SetInitialStoppingDistance();
                the_brain().StartDefaultBehaviour();
                co_return;
            }
            // Starts over next frame, where an enemy that has come into sight meanwhile is picked
            // in step 2.
            continue;
        }
        // 4. The sub-behaviours' steps.
        co_await run_sub_behaviours(target);
        // 5.
        if (cancelled_ || !agent_enabled() || !target) {
            // After a cancel the target is kept, so the sub-behaviours are asked again next frame.
            // A target that vanished during the steps is replaced by step 2.
            continue;
        }
        // 6. Chase.
        SetAttackStoppingDistance();
        SetAttackSpeed();
        engine::NavMeshAgent& a = the_agent();
        // The target's position at this moment. The wait in step 7 does not renew it; step 8
        // measures the real distance once the agent has arrived.
        a.set_destination(target->transform().position());
        a.resume();
        const auto path_found = [this] {
            engine::NavMeshAgent* chaser = agent.get();
            return chaser && chaser->path_status() != engine::NavMeshPathStatus::invalid;
        };
        if (!path_found() && still_hunted()) {
            // Also ends when the target is lost, so a path that never becomes valid cannot hold
            // the hunt on someone out of sight.
            co_await engine::until([&] { return path_found() || !still_hunted(); });
        }
        // 7.
        co_await engine::while_true([&] {
            // The short circuit matters: the_agent() is reached only once agent_enabled() has
            // confirmed that there is an agent. The floor of 0.1 lets the wait end even with a
            // stopping distance of 0.
            return !agent_enabled() ||
                   (still_hunted() &&
                    agent_remaining_distance() > std::max(0.1f, the_agent().stopping_distance()));
        });
        // 8. Out of reach: pick again.
        if (!still_hunted() || glm::distance(transform().position(),
                                             target->transform().position()) > maxAttackDistance) {
            // Dropping it makes step 2 choose again at random; the same enemy can come up again if
            // it is still in sight.
            target.reset();
            continue;
        }
        // 9 to 12. The blow.
        co_await strike(target);
        // 13.
        if (!runAwayAfterAttack) {
            // Without fleeing, each blow is followed by a fresh pick among the visible targets.
            target.reset();
            continue;
        }
        // 14 and 15. Flee, then go for the same target again.
        co_await flee();
    }
}

// Takes the Ref by value because the routine lives over many frames and must not depend on the
// caller's variable.
engine::Routine
BasicAttackCreatureBehaviour::run_sub_behaviours(engine::Ref<CreatureTarget> target) {
    subBehaviours.clear();
    for (const auto& component : game_object().components()) {
        if (dynamic_cast<IAttackSubBehaviour*>(component.get()) && !component->gone()) {
            subBehaviours.emplace_back(component.get());
        }
    }
    // Reset for each engagement, or one cancel would block every later blow. A step that cancels
    // does not end the loop below; UpdateCoroutine reads the flag after the last step.
    cancelled_ = false;
    // A copy: a step takes frames, in which the next engagement could refill the list.
    const std::vector<engine::Ref<engine::Component>> steps = subBehaviours;
    for (const engine::Ref<engine::Component>& step : steps) {
        auto* sub = dynamic_cast<IAttackSubBehaviour*>(step.get());
        // Tested again before each step, since the one before took frames in which the target, the
        // agent or the component itself may have gone.
        if (!sub || !target || !agent_enabled() || !sub->ShouldBeExecutedForTarget(*target)) {
            continue;
        }
        // Hosted by this component: a switch away from the attack lets the step run on.
        const engine::RoutineHandle running =
            start_routine(sub->Execute(target, [this] { cancelled_ = true; }));
        // One step at a time: the next starts only when this one has finished.
        co_await wait_for(running);
    }
}

engine::Routine BasicAttackCreatureBehaviour::strike(engine::Ref<CreatureTarget> target) {
    onBeforeAttack.invoke(world());
    // The agent must stand still, or it would go on walking during the delay and the turn.
    the_agent().stop();
    co_await engine::wait(beforeAttackDelay);

    const glm::quat from = transform().rotation();
    // Turns from the fixed starting rotation towards the target's current position, so a moving
    // target is followed. With alignDuration 0.5 and frames of 0.125 s the fractions are 0, 0.25,
    // 0.5 and 0.75. A duration of 0 skips the loop, and with it the division.
    float left = alignDuration;
    while (left > 0.0f && target) {
        const glm::quat towards =
            engine::look_rotation(target->transform().position() - transform().position());
        transform().set_rotation(engine::slerp_clamped(from, towards, 1.0f - left / alignDuration));
        left -= time().delta_time();
        co_await engine::next_frame();
    }

    onAttack.invoke(world());
    // Looked up again after the waits: the event above fires in any case, but damage is sent only
    // if the target still exists.
    if (CreatureTarget* t = target.get()) {
        const float amount = random().range(minDamageAmount, maxDamageAmount);
        world().send_message(t->game_object(), damageMessageName, amount, true);
    }
    co_await engine::wait(afterAttackDelay);
    onAfterAttack.invoke(world());
}

engine::Routine BasicAttackCreatureBehaviour::flee() {
    // Limits the search for a place to flee to. The run itself gets a new limit of the same length
    // below, so both together can take about twice runAwayDuration.
    const double give_up = now_of(*this) + runAwayDuration;
    for (;;) {
        engine::NavMeshAgent& a = the_agent();
        engine::NavigationSystem* nav = world().system<engine::NavigationSystem>();
        if (a.is_active_and_enabled() && nav) {
            // Sought at the creature's own height, so that a level above or below 0 can flee.
            const glm::vec3 here = transform().position();
            glm::vec3 point = here + random().inside_unit_sphere() * runAwayAfterAttackRadius;
            point.y = here.y;
            // The random point is moved onto the mesh within the agent's own areas and must also
            // have a path. If either fails, another point is tried next frame.
            if (const auto on_mesh = nav->sample_position(point, 15.0f, a.area_mask());
                on_mesh && a.calculate_path(*on_mesh, path)) {
                a.set_path(path);
                a.resume();
                // Gives the agent a frame with its new path before the wait below reads the
                // remaining distance.
                co_await engine::next_frame();
                break;
            }
        }
        // Tested after the attempt, so at least one point is tried even with a duration of 0.
        // Giving up returns to the hunt with the same target.
        if (now_of(*this) >= give_up) {
            co_return;
        }
        co_await engine::next_frame();
    }
    const double end = now_of(*this) + runAwayDuration;
    // For an enabled agent the run ends on arrival or when time is up. With a stopping distance of
    // 1 arrival means 1.3 or less; with 0.1 the floor of 0.2 applies.
    co_await engine::while_true([this, end] {
        return !agent_enabled() ||
               (now_of(*this) < end && agent_remaining_distance() >
                                           std::max(0.2f, 1.3f * the_agent().stopping_distance()));
    });
}

} // namespace game
