// The call for help and the follow at a distance, the steps an attack may run before it closes
// in. Each step's body runs on its own component, so that it ends with that component.
#include "game/creatures/help_and_follow.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/creatures/creature_brain.hpp"
#include "game/creatures/creature_eyes.hpp"

namespace game {

namespace {

// Runs its action when it goes out of scope, also when a routine holding it is stopped.
template <class F>
class AtExit {
public:
    explicit AtExit(F action) : action_(std::move(action)) {}
    // Runs on each way out of the scope, early co_return included. Copying is deleted because each
    // copy would run the action once more.
    ~AtExit() { action_(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    F action_;
};

double now_of(const engine::Component& c) {
    // Converts microseconds to seconds, in double so that small steps are not lost when the clock
    // has run for long.
    return static_cast<double>(c.time().time_us) * 1e-6;
}

// The rotation looking from the creature at `point`; the current one when it stands there.
glm::quat looking_at(const engine::Component& c, const glm::vec3 point) {
    const glm::vec3 direction = point - c.transform().position();
    return glm::length(direction) > 1e-6f ? engine::look_rotation(direction)
                                          : c.transform().rotation();
}

// Hosts `body` on `host` and waits for it: the attack waits on the returned routine.
engine::Routine run_on(engine::Component& host, engine::Routine body) {
    // The body may be over by the time start_routine returns, for instance when its first check
    // ends it; then there is nothing to wait for.
    const engine::RoutineHandle running = host.start_routine(std::move(body));
    if (host.is_running(running)) {
        co_await host.wait_for(running);
    }
}

} // namespace

// ---------------------------------------------------------------- CallForHelpBehaviour

void CallForHelpBehaviour::PrepareBehaviour() {
    agent = game_object().get_component<engine::NavMeshAgent>();
    brain = game_object().get_component<CreatureBrain>();
}

// The answer does not depend on the target. The two flags cover different spans: canPerformCall is
// the pause between calls, isExecuting the call itself, which may outlast a short pause.
bool CallForHelpBehaviour::ShouldBeExecutedForTarget(CreatureTarget& /*target*/) {
    return canPerformCall && !isExecuting;
}

engine::Routine CallForHelpBehaviour::Execute(engine::Ref<CreatureTarget> target,
                                              std::function<void()> /*onCancel*/) {
    // A call never gives up the attack's pass.
    return run_on(*this, call(std::move(target)));
}

engine::Routine CallForHelpBehaviour::call(engine::Ref<CreatureTarget> target) {
    // 1 and 2. A failed draw does not lock the calls.
    if (!canPerformCall || isExecuting) {
        // Asked again although ShouldBeExecutedForTarget has answered, as the flags may have
        // changed since then.
        co_return;
    }
    // With a callChance of 0.3, a draw of 0.45 ends the step here and a draw of 0.2 goes on.
    if (random().value() > callChance) {
        co_return;
    }
    // 3.
    isExecuting = true;
    // The guard holds a handle, not `this`, because it also runs when the routine is cut short by
    // the destruction of the component.
    const engine::Ref<CallForHelpBehaviour> self(this);
    const AtExit done([self] {
        if (CallForHelpBehaviour* s = self.get()) {
            s->isExecuting = false;
        }
    });
    // A routine of its own, so the lock runs beside the call and goes on after it. It counts from
    // the start of the call: with a lock of 10 s and a call of 4 s, 6 s remain afterwards.
    start_routine(lock_calls());

    // 4.
    bool was_stopped = false;
    if (engine::NavMeshAgent* a = agent.get()) {
        // Remembered for step 8, so that an agent already standing before the call is not set
        // moving by it.
        was_stopped = a->is_stopped();
        a->stop();
    }
    // 5.
    if (turnToPlayerWhileCallingForHelp) {
        const glm::quat from = transform().rotation();
        // Turns from the fixed starting rotation towards where the target is now, over about one
        // second. With frames of 0.25 s, t runs 0.25, 0.5, 0.75, 1 and, since 1 still passes the
        // test, 1.25, which the clamped slerp treats as 1. A destroyed target ends the turn early.
        for (float t = 0.0f; target && t <= 1.0f;) {
            t += time().delta_time();
            transform().set_rotation(
                engine::slerp_clamped(from, looking_at(*this, target->transform().position()), t));
            co_await engine::next_frame();
        }
    }
    // 6.
    onBeforeCallForHelp.invoke(world());
    co_await engine::wait(waitBeforeCallForHelp);
    // 7.
    onCallForHelp.invoke(world());
    call_creatures_near(target);
    // 8.
    co_await engine::wait(waitAfterCallForHelp);
    onAfterCallForHelp.invoke(world());
    if (engine::NavMeshAgent* a = agent.get()) {
        a->set_is_stopped(was_stopped);
    }
}

// Closes the calls for a random time between the two limits; the guard opens them again when the
// wait ends.
engine::Routine CallForHelpBehaviour::lock_calls() {
    canPerformCall = false;
    // Also when the lock is cut short: a creature switched off and on again may call again.
    const engine::Ref<CallForHelpBehaviour> self(this);
    const AtExit unlock([self] {
        if (CallForHelpBehaviour* s = self.get()) {
            s->canPerformCall = true;
        }
    });
    co_await engine::wait(random().range(minumumTimeBeforeCall, maximumTimeBeforeCall));
}

void CallForHelpBehaviour::call_creatures_near(const engine::Ref<CreatureTarget>& target) {
    const CreatureMasterMind* master = CreatureMasterMind::MasterMind();
    if (!master) {
        return;
    }
    const CreatureBrain* own = brain.get();
    const glm::vec3 here = transform().position();
    // Fills the list with the enabled brains within the radius, its edge included, leaving out the
    // caller. Only distance counts, not sight.
    master->FindCreatures(&brains, [&](CreatureBrain& other) {
        return &other != own &&
               glm::distance(other.transform().position(), here) <= callForHelpRadius;
    });
    // By index: the list is shared, and a listener could start a call of its own.
    for (std::size_t i = 0; i < brains.size(); ++i) {
        // Read anew for each creature, since a listener may destroy the target; the remaining
        // creatures are then not told.
        CreatureTarget* t = target.get();
        if (!t) {
            break;
        }
        brains[i]->RaiseSignal<INotifiedAboutEnemySignalHandler>(
            [&](INotifiedAboutEnemySignalHandler& l) { l.OnNotifiedAboutEnemy(*t); });
    }
    // Holds no brain past the call, so nothing in it can outlive its creature.
    brains.clear();
}

// ---------------------------------------------------------------- FollowTargetBehaviour

void FollowTargetBehaviour::PrepareBehaviour() {
    eyes = game_object().get_component<CreatureEyes>();
    agent = game_object().get_component<engine::NavMeshAgent>();
    brain = game_object().get_component<CreatureBrain>();
}

// Handles of destroyed targets read as empty. Dropping them keeps both lists from growing with
// targets that no longer exist.
void FollowTargetBehaviour::forget_gone() {
    enemies.erase(std::remove_if(enemies.begin(), enemies.end(),
                                 [](const engine::Ref<CreatureTarget>& t) { return !t; }),
                  enemies.end());
    damageByTargets.erase(std::remove_if(damageByTargets.begin(), damageByTargets.end(),
                                         [](const auto& entry) { return !entry.first; }),
                          damageByTargets.end());
}

// The enemies list holds the targets whose follow is over; for those the attack need not keep its
// distance any more.
bool FollowTargetBehaviour::ShouldAttackTarget(const CreatureTarget& target) const {
    return std::any_of(enemies.begin(), enemies.end(),
                       [&](const engine::Ref<CreatureTarget>& t) { return t.get() == &target; });
}

bool FollowTargetBehaviour::has_hurt(const CreatureTarget& target) const {
    return std::any_of(damageByTargets.begin(), damageByTargets.end(),
                       [&](const auto& entry) { return entry.first.get() == &target; });
}

// True until a follow of this target has ended and recorded it, so a target is not followed a
// second time while it stays in the list.
bool FollowTargetBehaviour::ShouldBeExecutedForTarget(CreatureTarget& target) {
    forget_gone();
    return !ShouldAttackTarget(target);
}

// Adds up the damage per target. A hit without a known target is left out, as there is nobody to
// charge it to. The follow asks only whether an entry exists, so a small hit ends it as well as a
// large one.
void FollowTargetBehaviour::OnDamage(const float amount, CreatureTarget* target) {
    if (!target) {
        return;
    }
    forget_gone();
    for (auto& [t, total] : damageByTargets) {
        if (t.get() == target) {
            total += amount;
            return;
        }
    }
    damageByTargets.emplace_back(engine::Ref<CreatureTarget>(target), amount);
}

// The angle in degrees by which the target looks away from this creature: 0 when it looks straight
// at it, 180 when it looks directly away. With the creature at the origin and the eye at (0, 0, 5)
// looking along -z, both vectors point along +z and the result is 0. A target without a look
// transform gives 0 and so counts as looking.
float FollowTargetBehaviour::CalculateAngle(const CreatureTarget& target) const {
    const engine::GameObject* look = target.LookTransform();
    if (!look) {
        return 0.0f;
    }
    const glm::vec3 back = -(look->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
    const glm::vec3 to_eye = look->transform().position() - transform().position();
    if (glm::length(back) < 1e-6f || glm::length(to_eye) < 1e-6f) {
        return 0.0f;
    }
    const float cosine = glm::dot(glm::normalize(back), glm::normalize(to_eye));
    // Rounding can push the cosine of two nearly parallel vectors just past 1, where acos gives
    // NaN; the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

engine::Routine FollowTargetBehaviour::Execute(engine::Ref<CreatureTarget> target,
                                               std::function<void()> onCancel) {
    return run_on(*this, follow(std::move(target), std::move(onCancel)));
}

engine::Routine FollowTargetBehaviour::follow(engine::Ref<CreatureTarget> target,
                                              std::function<void()> onCancel) {
    // 1.
    if (!target || ShouldAttackTarget(*target)) {
        // Leaves before the guard below exists, so nothing is recorded on this path.
        co_return;
    }
    // However the follow ends from here on, it is done with this target.
    const engine::Ref<FollowTargetBehaviour> self(this);
    // Records the target on completion, timeout, lost sight and a stopped routine alike. It works
    // through handles because the component or the target may be gone by then, and it checks the
    // list first so no target is entered twice.
    const AtExit done([self, target] {
        FollowTargetBehaviour* s = self.get();
        if (CreatureTarget* t = target.get(); s && t && !s->ShouldAttackTarget(*t)) {
            s->enemies.emplace_back(t);
        }
    });

    // 2.
    if (engine::NavMeshAgent* a = agent.get(); a && shouldStopOnStart) {
        a->stop();
    }
    // 3.
    if (lookAtPlayerAtStart && !(alignSpeed > 0.0f)) {
        // With a speed of 0 or less the turn below would never reach 1 and the follow would hang
        // in it, so the turn is skipped and the follow goes on.
        log().errorf("{}/FollowTargetBehaviour: alignSpeed is {}, not above 0; the creature does "
                     "not turn to its target",
                     game_object().path(), alignSpeed);
    } else if (lookAtPlayerAtStart) {
        const glm::quat from = transform().rotation();
        // The fraction grows by frame time times alignSpeed, so a speed of 2 turns the creature in
        // about half a second. onStop is raised in each frame of the turn, not once.
        for (float a = 0.0f; target && a < 1.0f;) {
            onStop.invoke(world());
            transform().set_rotation(
                engine::slerp_clamped(from, looking_at(*this, target->transform().position()), a));
            a += time().delta_time() * alignSpeed;
            co_await engine::next_frame();
        }
    }
    // 4.
    onStart.invoke(world());
    co_await engine::wait(startDelay);

    // 5.
    if (engine::NavMeshAgent* a = agent.get()) {
        // Undoes the stop of step 2, and the stopping distance then keeps the creature
        // followDistance away from its destination.
        a->resume();
        a->set_stopping_distance(followDistance);
    }
    float angle = target ? CalculateAngle(*target) : 0.0f;
    // 6.
    if (waitUntillBecomeVisible) {
        // Holds the creature until the target looks its way: with a look angle of 45, an angle of
        // 60 waits and 45 goes on. This wait has no time limit of its own; it also ends when the
        // target is destroyed.
        while (target && angle > target->LookAngle()) {
            angle = CalculateAngle(*target);
            co_await engine::next_frame();
        }
    }
    // 7.
    const double deadline = now_of(*this) + static_cast<double>(maxPerioudOfFollowing);

    // 8.
    for (;;) {
        // Read from the handle in each frame, since the target may have been destroyed while the
        // routine slept.
        CreatureTarget* t = target.get();
        // a. The attack may close in.
        if (!t ||
            glm::distance(t->transform().position(), transform().position()) <= attackDistance ||
            has_hurt(*t) || !(angle < t->LookAngle())) {
            // Reached when the target is gone, near enough, has hurt the creature or looks away.
            // The creature thus keeps its distance only while it is watched. The angle tested is
            // the one from the previous pass, or from steps 5 and 6 in the first. The cancel
            // callback is not called here.
            co_return;
        }
        // b.
        if (now_of(*this) > deadline) {
            onStopFollowingByTimeout.invoke(world());
            // The target is not looked at again after this delay: the timeout stands even if it
            // has come close meanwhile.
            co_await engine::wait(beforeTimeoutStopDelay);
            if (CreatureBrain* b = brain.get()) {
                b->StartDefaultBehaviour();
            }
            co_return;
        }
        // c.
        angle = CalculateAngle(*t);
        const glm::vec3 there = t->transform().position();
        engine::NavMeshAgent* a = agent.get();
        // d.
        if (a && a->is_active_and_enabled() && a->destination() != there) {
            // Sent only when the target has moved, so one that stands still does not cause a new
            // path request in each frame.
            a->set_destination(there);
            a->resume();
        }
        // e.
        if (a && a->is_active_and_enabled() &&
            a->remaining_distance() < 1.1f * a->stopping_distance()) {
            // Turns the creature by hand once it is about to arrive, as an agent that no longer
            // moves does not follow the target round. With a stopping distance of 5 this starts
            // below 5.5.
            transform().set_rotation(engine::slerp_clamped(transform().rotation(),
                                                           looking_at(*this, there),
                                                           time().delta_time() * alignSpeed));
        }
        // f.
        const CreatureEyes* e = eyes.get();
        // Missing eyes count as lost sight. The eyes keep a target visible through their grace
        // period, so a short step behind cover does not cancel the follow.
        if (!e || !e->IsVisible(*t)) {
            if (onCancel) {
                // Tells the caller to give up its pass, unlike the plain return in step a, which
                // lets it carry on.
                onCancel();
            }
            co_return;
        }
        co_await engine::next_frame();
    }
}

} // namespace game
