// The sensor-driven monster's actions and its reactions to what its sensors tell it.
#include "game/creatures/sensors/monster_ai.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/navigation_system.hpp"
#include "kits/fpc/damage_handler.hpp"

namespace game {
namespace AI {

namespace {

using ProviderRef = engine::Ref<Sensors::SensorDataProvider>;

// Turns a world without navigation into an exception at the point of use, so callers can work with
// the reference and need no null check.
engine::NavigationSystem& navigation(engine::World& world) {
    auto* nav = world.system<engine::NavigationSystem>();
    if (!nav) {
        throw engine::EngineError("the world has no navigation");
    }
    return *nav;
}

// Gives null when the value's component is not a sensor data provider, since dynamic_cast fails
// softly on pointers; the listeners then ignore the event.
Sensors::SensorDataProvider* provider_of(const engine::Value& v) {
    return dynamic_cast<Sensors::SensorDataProvider*>(engine::value_as_component(v).get());
}

} // namespace

// Needs the agent that on_enable looked up, so nothing that moves the monster may run before that
// lookup.
engine::NavMeshAgent& MonsterAI::the_agent() const {
    return *agent;
}

glm::vec3 MonsterAI::position() const {
    return transform().position();
}

// Measures to the nearest point of the upright segment from the feet to the agent's height. With
// feet at 0 and a height of 2, a point 1 up and 0.8 across is 0.8 away; one straight overhead at 3
// is 1 away. A point below the feet clamps to 0, so the whole drop counts.
float MonsterAI::reach_to(const glm::vec3 point) const {
    const glm::vec3 feet = position();
    const float up = std::clamp(point.y - feet.y, 0.0f, the_agent().height());
    return glm::length(point - (feet + glm::vec3(0.0f, up, 0.0f)));
}

// Only ever lowers the distance: with a stop of 1, 2.5 becomes 1 while 0.2 stays 0.2.
void MonsterAI::halt_within(const float stop) {
    if (the_agent().stopping_distance() > stop) {
        the_agent().set_stopping_distance(stop);
    }
}

void MonsterAI::close_in() {
    engine::NavMeshAgent& a = the_agent();
    // Cheap tests first: while it walks, the halt has not come.
    if (a.stopping_distance() > 0.0f && !a.is_stopped() && a.velocity() == glm::vec3(0.0f) &&
        a.remaining_distance() <= a.stopping_distance()) {
        // 0 lets the agent walk to the path's end. halt_within never raises the distance, so 0
        // stays in force over later moves until a sight event sets a new one.
        a.set_stopping_distance(0.0f);
    }
}

// ---------------------------------------------------------------- enable and disable

void MonsterAI::on_enable() {
    agent = game_object().get_component<engine::NavMeshAgent>();
    if (!agent) {
        throw engine::EngineError("AI.MonsterAI needs a NavMeshAgent on its object");
    }
    agent->set_enabled(true);
    // Taken once: switched off mid-attack, the agent still runs at the pursuit speed.
    if (!speed_taken_) {
        initialSpeed = agent->speed();
        speed_taken_ = true;
    }

    if (allow_pending_) {
        // Switching the object off drops a delayed call: ask again for what was left of it.
        cancel_invoke("AllowToAttack");
        // allow_at_ is an absolute time: due at 12 and enabled again at 11.5, the call is asked
        // for in 0.5 s; if the time has already passed, 0 is used. Cancelling first keeps an
        // earlier request from running beside the new one.
        invoke("AllowToAttack", std::max(0.0f, allow_at_ - time().time()));
    }
    allow_pending_ = false;

    // Subscribes one handler to a sensor's event list and records how to undo it. The listener
    // captures this, so on_disable has to remove it through the stored token.
    auto hook = [this](engine::Component* owner, engine::EventList& list,
                       void (MonsterAI::*fn)(Sensors::SensorDataProvider*)) {
        const std::uint64_t token = list.add_listener([this, fn](const engine::Value& v) {
            if (Sensors::SensorDataProvider* p = provider_of(v)) {
                (this->*fn)(p);
            }
        });
        hooks_.push_back({engine::Ref<engine::Component>(owner), &list, token});
    };

    destructable = game_object().get_component<Decorations::Destructable>();
    if (destructable) {
        // Remembers the very object that was connected, so that on_disable disconnects from it
        // even if the public destructable reference has changed since.
        hooked_health_ = destructable;
        health_token_ = destructable->OnDamage().connect(
            [this](const float amount, const glm::vec3 direction) { OnDamage(amount, direction); });
    }
    // Kept as a member because Patrool also polls it; the other sensors are needed only for their
    // events and stay local.
    visualSensor = game_object().get_component_in_children<Sensors::VisualSensor>();
    if (visualSensor) {
        hook(visualSensor.get(), visualSensor->OnBecomeVisible(), &MonsterAI::OnBecomeVisible);
        hook(visualSensor.get(), visualSensor->OnBecomeInvisible(), &MonsterAI::OnBecomeInvisible);
    }
    if (auto* ears = game_object().get_component_in_children<Sensors::AudioSensor>()) {
        hook(ears, ears->OnDetected(), &MonsterAI::OnHearSomething);
    }
    if (auto* skin = game_object().get_component_in_children<Sensors::TouchSensor>()) {
        hook(skin, skin->OnTouchStart(), &MonsterAI::OnTouch);
    }
    if (auto* pain = game_object().get_component<Sensors::DamageSensor>()) {
        // OnDamage is overloaded; the typed pointer selects the version that takes a provider.
        void (MonsterAI::*on_damage)(Sensors::SensorDataProvider*) = &MonsterAI::OnDamage;
        hook(pain, pain->OnDamage(), on_damage);
    }
    // Comes last because a routine may run up to its first wait at once, and the patrol uses both
    // the agent and the visual sensor.
    StartPatrool();
}

void MonsterAI::on_disable() {
    if (agent) {
        agent->set_enabled(false);
    }
    for (const Hook& h : hooks_) {
        // The list is a member of its owner, so once the owner is gone the pointer dangles and
        // must not be touched.
        if (h.owner) {
            h.list->remove_listener(h.token);
        }
    }
    hooks_.clear();
    if (hooked_health_) {
        hooked_health_->OnDamage().disconnect(health_token_);
    }
    hooked_health_.reset();
    // Notes whether permission to attack is still on its way, so that on_enable can ask for the
    // remainder.
    allow_pending_ = is_invoking("AllowToAttack");
    stop_routine(action_);
    stop_routine(blow_);
}

// Ends the blow as well as the action. A routine that calls this may be the one being stopped, so
// such callers do nothing afterwards but return.
void MonsterAI::StartAction(engine::Routine action) {
    stop_routine(blow_);
    stop_routine(action_);
    // An action may hand over to another before its first wait (a move that has already
    // arrived): the inner StartAction's routine is then the current one.
    const std::uint64_t serial = ++action_serial_;
    const engine::RoutineHandle started = start_routine(std::move(action));
    // If the outer call took serial 5 and its action started another, the serial is now 6. Storing
    // the outer handle would then overwrite the inner one, and the running action could no longer
    // be stopped.
    if (serial == action_serial_) {
        action_ = started;
    }
}

// ---------------------------------------------------------------- waypoints

Waypoint* MonsterAI::GetRandomWaypoint() {
    // Destroyed waypoints are dropped before counting, so the index picked below always meets a
    // live one.
    std::erase_if(localWaypoints, [](const engine::Ref<Waypoint>& w) { return !w; });
    if (localWaypoints.empty()) {
        const int count = Waypoint::WaypointsCount(world());
        if (count == 0) {
            return nullptr;
        }
        return Waypoint::GetWaypoint(world(), random().range(0, count));
    }
    const int count = static_cast<int>(localWaypoints.size());
    return localWaypoints[static_cast<std::size_t>(random().range(0, count))].get();
}

// In the ordered modes the index moves before it is used, so a monster starting at 0 heads for
// waypoint 1 first.
Waypoint* MonsterAI::GetNextWaypoint(const bool force_random) {
    if (force_random || movementType == WaypointMovementType::Random) {
        return GetRandomWaypoint();
    }
    std::erase_if(localWaypoints, [](const engine::Ref<Waypoint>& w) { return !w; });
    const bool local = !localWaypoints.empty();
    const int count =
        local ? static_cast<int>(localWaypoints.size()) : Waypoint::WaypointsCount(world());
    if (movementType == WaypointMovementType::Circular) {
        // With three waypoints the index goes 0, 1, 2, 0; with none it stays 0.
        currentWaypoint = currentWaypoint + 1 >= count ? 0 : currentWaypoint + 1;
    } else {
        // With three waypoints the index goes 0, 1, 2, then 3 is turned into 1 with the direction
        // reversed, then 0, and -1 is turned into 1 again. The end points are thus not visited
        // twice in a row.
        currentWaypoint += indexDirection;
        if (currentWaypoint < 0) {
            currentWaypoint = 1;
            indexDirection = 1;
        } else if (currentWaypoint >= count) {
            currentWaypoint -= 2;
            indexDirection = -1;
        }
    }
    if (!local) {
        return Waypoint::GetWaypoint(world(), currentWaypoint);
    }
    // Needed for short lists: with a single local waypoint, ping-pong steps from 0 to 1 and is
    // turned back to -1. Patrool treats the null as "wait a frame and ask again".
    if (currentWaypoint < 0 || currentWaypoint >= count) {
        return nullptr;
    }
    return localWaypoints[static_cast<std::size_t>(currentWaypoint)].get();
}

// ---------------------------------------------------------------- moves

MonsterAI::Sway MonsterAI::patrol_sway() {
    // A random phase, fixed for the whole move, keeps monsters from swaying in step. The width is
    // a tenth of the remaining distance, capped by patroolingVariation: at the default of 1, 5 m
    // left gives 0.5 and 20 m gives 1, so the sway fades out on arrival.
    const float r = static_cast<float>(random().range(-100, 100));
    return [this, r] {
        return std::sin(time().time() + r) *
               std::min(the_agent().remaining_distance() * 0.1f, patroolingVariation);
    };
}

// Swings wider than the patrol: half the remaining distance, so 4 m left gives 2, and the default
// cap of 4 is reached from 8 m on.
MonsterAI::Sway MonsterAI::attack_sway() {
    const float r = static_cast<float>(random().range(-100, 100));
    return [this, r] {
        return std::sin(time().time() + r) *
               std::min(the_agent().remaining_distance() * 0.5f, pursuitVariation);
    };
}

void MonsterAI::Variate(const Sway& sway) {
    if (!sway) {
        return;
    }
    const glm::vec3 across = glm::cross(transform().up(), the_agent().velocity());
    const float length = glm::length(across);
    // A standing agent has no sideways direction, and dividing by this length would give NaN.
    if (length < 1e-6f) {
        return;
    }
    // The sway is a sideways speed; multiplying by the frame time keeps the drift independent of
    // the frame rate.
    const glm::vec3 offset = across / length * sway() * time().delta_time();
    // The shift is skipped when the mesh is interrupted between the shifted point and the agent's
    // next position, so swaying does not push it over an edge.
    if (!navigation(world()).raycast(position() + offset, the_agent().next_position()).hit) {
        the_agent().move(offset);
    }
}

// The parameters are taken by value because the routine outlives the caller's temporaries. A limit
// of 0 or below means no time limit.
engine::Routine MonsterAI::MoveToPoint(const glm::vec3 point, const float stop, Sway sway,
                                       Arrival arrival, const float limit) {
    halt_within(stop);
    // A blow stops the agent, and a new action can end that blow before its own resume is reached,
    // so each move has to resume first.
    the_agent().resume();
    the_agent().set_destination(point);
    const engine::NavMeshPath path = navigation(world()).calculate_path(position(), point);
    if (path.status() == engine::NavMeshPathStatus::complete) {
        const float end = time().time() + limit;
        while (reach_to(point) > stop &&
               the_agent().path_status() == engine::NavMeshPathStatus::complete &&
               (limit <= 0.0f || time().time() < end)) {
            close_in();
            Variate(sway);
            co_await engine::next_frame();
        }
    }
    // Runs however the move ended: reached, unreachable from the start, path lost or out of time.
    if (arrival) {
        arrival();
    }
}

engine::Routine MonsterAI::MoveToTarget(const ProviderRef target, const float stop, Sway sway,
                                        Arrival arrival) {
    // A target destroyed before or during the move leaves nothing to hunt: back to the patrol.
    if (!target) {
        StartPatrool();
        co_return;
    }
    halt_within(stop);
    the_agent().resume();
    the_agent().set_destination(target->transform().position());
    if (the_agent().path_status() != engine::NavMeshPathStatus::complete) {
        co_return;
    }
    // The target is tested again after each wait, as it may be destroyed between frames, and the
    // destination is renewed because it moves.
    while (target && the_agent().has_path() && reach_to(target->transform().position()) > stop) {
        the_agent().set_destination(target->transform().position());
        close_in();
        Variate(sway);
        co_await engine::next_frame();
    }
    // The loop also ends when the agent loses its path, so arrival does not prove reach;
    // DoApplyDamage measures again before it deals damage.
    if (!target) {
        StartPatrool();
    } else if (arrival) {
        arrival();
    }
}

// A negative length patrols without end, 0 makes no leg, and a positive one stops starting legs
// after that many seconds. The simple form goes at the initial speed and pauses before each leg;
// the other goes at pursuit speed without pauses.
engine::Routine MonsterAI::Patrool(const float length, Arrival end, const bool simple,
                                   const bool force_random) {
    the_agent().set_speed(simple ? initialSpeed : initialSpeed + presuitAdditionalSpeed);
    const float end_time = time().time() + length;
    while (length < 0.0f || (length > 0.0f && time().time() < end_time)) {
        // Catches a target that was already in view when the patrol began; a monster running away
        // ignores it.
        if (visualSensor && visualSensor->VisibleCount() > 0 && !runningAway) {
            if (Sensors::VisualSensorDataProvider* seen = visualSensor->GetVisible(0)) {
                Attack(ProviderRef(seen));
                co_return;
            }
        }
        if (Waypoint::WaypointsCount(world()) == 0) {
            // Without this wait the loop would spin within one frame and never give control back.
            co_await engine::next_frame();
            continue;
        }
        const engine::Ref<Waypoint> next = GetNextWaypoint(force_random);
        if (!next) {
            co_await engine::next_frame();
            continue;
        }
        if (simple) {
            co_await engine::wait(random().range(minPatroolDelay, maxPatroolDelay));
        }
        // The waypoint may have been destroyed during the pause, which is why it is held as a Ref
        // and tested again.
        if (!next) {
            continue;
        }
        // Passing the length as the limit keeps one far waypoint from holding up a timed patrol;
        // the -1 of the endless patrol switches the limit off.
        co_await MoveToPoint(next->transform().position(), attackDistance, patrol_sway(), {},
                             length);
        // A leg that has already arrived contains no wait, so this one guarantees that each round
        // yields.
        co_await engine::next_frame();
    }
    if (end) {
        end();
    }
}

engine::Routine MonsterAI::EndlessPatrool() {
    return Patrool(-1.0f, {}, true, false);
}

void MonsterAI::StartPatrool() {
    StartAction(EndlessPatrool());
}

// MoveToPoint calls its arrival even when the point cannot be reached, so the patrol resumes in
// either case.
void MonsterAI::MoveThenPatrool(const glm::vec3 point) {
    StartAction(MoveToPoint(
        point, attackDistance, {}, [this] { StartPatrool(); }, 0.0f));
}

// ---------------------------------------------------------------- attack

void MonsterAI::Attack(const ProviderRef target) {
    the_agent().set_speed(initialSpeed + presuitAdditionalSpeed);
    StartAction(MoveToTarget(target, attackDistance, attack_sway(), [this, target] {
        if (!target) {
            return;
        }
        glm::vec3 towards = target->transform().position() - position();
        // Flattened so the monster turns about the vertical only; directly above or below the
        // target no direction is left, and the turn is skipped.
        towards.y = 0.0f;
        if (glm::length(towards) > 1e-5f) {
            transform().look_at(position() + towards);
        }
        // Held apart from action_, since the move ends here while the blow goes on, and
        // StartAction can still end it.
        blow_ = start_routine(DoApplyDamage(target));
    }));
}

engine::Routine MonsterAI::DoApplyDamage(const ProviderRef target) {
    if (!canAttack) {
        AfterBlow(target);
        co_return;
    }
    // Claimed before the first wait. The permission returns through a delayed call rather than
    // this routine, so a blow cut short by a new action still gives it back.
    canAttack = false;
    invoke("AllowToAttack", minimumAttackDelay);
    allow_at_ = time().time() + minimumAttackDelay;
    the_agent().stop();
    onHit.invoke(world());
    co_await engine::wait(damageDelay);
    // The target had damageDelay to step away or vanish, so reach is measured again; a miss skips
    // the damage and the pause.
    if (!target || reach_to(target->transform().position()) > attackDistance) {
        the_agent().resume();
        AfterBlow(target);
        co_return;
    }
    if (auto* handler = target->game_object().get_component_in_children<kits::FPDamageHandler>()) {
        handler->TakeDamage(
            {damage, engine::ObjectRef(&game_object()), kits::DamageType::Unspecified});
    }
    co_await engine::wait(resumeMovingAfterAttackTime);
    the_agent().resume();
    // Must stay last: it starts a new action, and that stops this very routine.
    AfterBlow(target);
}

void MonsterAI::AfterBlow(const ProviderRef target) {
    if (retreatAfterHit) {
        StartAction(StartRunning());
    } else {
        StartAction(AttackAgain(target));
    }
}

engine::Routine MonsterAI::AttackAgain(const ProviderRef target) {
    // With the defaults, a landed blow waits 0.2 + 1 s and then 2 s here, while AllowToAttack was
    // due 2 s after the swing began, so the next attack finds canAttack set.
    co_await engine::wait(minimumAttackDelay);
    Attack(target);
}

// ---------------------------------------------------------------- retreat, search and panic

engine::Routine MonsterAI::StartRunning() {
    // Set before the patrol so that sight, loss of sight and sensed damage do not interrupt the
    // retreat. It is cleared before the walk back, during which the monster can be drawn into an
    // attack again.
    runningAway = true;
    const glm::vec3 from = position();
    const float length = random().range(retreatMinTime, retreatMaxTime);
    co_await Patrool(length, {}, false, false);
    runningAway = false;
    co_await MoveToPoint(from, attackDistance, {}, {}, 0.0f);
    StartPatrool();
}

engine::Routine MonsterAI::OnInvisible(const ProviderRef target) {
    const float end = time().time() + presuitEndDelay;
    while (target && time().time() < end) {
        the_agent().set_destination(target->transform().position());
        co_await engine::next_frame();
    }
    if (!target) {
        StartPatrool();
        co_return;
    }
    // Taken after the grace period, during which the live position was followed, so this is where
    // the target is now and not where it left view.
    const glm::vec3 last_seen = target->transform().position();
    const engine::NavMeshPath path = navigation(world()).calculate_path(position(), last_seen);
    if (path.status() != engine::NavMeshPathStatus::complete) {
        StartPatrool();
        co_return;
    }
    co_await MoveToPoint(last_seen, attackDistance, {}, {}, 0.0f);
    co_await MoveAround();
}

engine::Routine MonsterAI::MoveAround() {
    // The integer range leaves out its upper bound, as the waypoint picks rely on, so the defaults
    // 2 and 4 give two or three legs.
    const int legs = random().range(moveAfterInvisibleMinCount, moveAfterInvisibleMaxCount);
    for (int i = 0; i < legs; ++i) {
        const float length = random().range(moveAfterInvisibleMinTime, moveAfterInvisibleMaxTime);
        co_await Patrool(length, {}, true, true);
    }
    StartPatrool();
}

engine::Routine MonsterAI::RunAway() {
    runningAway = true;
    engine::Ref<Waypoint> farthest;
    // Starts below any distance, so even a waypoint right under the monster can be chosen.
    float best = -1.0f;
    const int count = Waypoint::WaypointsCount(world());
    for (int i = 0; i < count; ++i) {
        const Waypoint* w = Waypoint::GetWaypoint(world(), i);
        if (!w) {
            continue;
        }
        const float d = glm::length(w->transform().position() - position());
        if (d > best) {
            best = d;
            farthest = Waypoint::GetWaypoint(world(), i);
        }
        // Measures one waypoint per frame to spread the work. The best one is kept as a Ref
        // because it may be destroyed before the search ends.
        co_await engine::next_frame();
    }
    if (farthest) {
        co_await MoveToPoint(farthest->transform().position(), attackDistance, {}, {}, 0.0f);
    }
    runningAway = false;
    StartPatrool();
}

// At exactly panicHealth, 30 by default, sight already causes panic while sound and damage do not.
// Without a Destructable the monster never panics.
bool MonsterAI::panicking(const bool at_threshold) const {
    if (!destructable) {
        return false;
    }
    const float health = destructable->HealthAmount();
    return at_threshold ? health <= panicHealth : health < panicHealth;
}

// ---------------------------------------------------------------- events

void MonsterAI::OnBecomeVisible(Sensors::SensorDataProvider* provider) {
    // Every move arrives within the reach of a blow: the agent may not halt short of it.
    the_agent().set_stopping_distance(visibleStoppingDistance);
    halt_within(attackDistance);
    if (panicking(true)) {
        if (!runningAway) {
            StartAction(RunAway());
        }
        return;
    }
    Attack(ProviderRef(provider));
}

void MonsterAI::OnBecomeInvisible(Sensors::SensorDataProvider* provider) {
    if (runningAway) {
        return;
    }
    the_agent().set_stopping_distance(invisibleStoppingDistance);
    halt_within(attackDistance);
    StartAction(OnInvisible(ProviderRef(provider)));
}

void MonsterAI::OnHearSomething(Sensors::SensorDataProvider* provider) {
    // Tested before runningAway, so a noise heard by a panicking monster starts the flight anew,
    // with a fresh choice of the farthest waypoint.
    if (panicking(false)) {
        StartAction(RunAway());
        return;
    }
    if (runningAway) {
        return;
    }
    const glm::vec3 heard = provider->transform().position();
    if (navigation(world()).calculate_path(position(), heard).status() ==
        engine::NavMeshPathStatus::complete) {
        MoveThenPatrool(heard);
    } else {
        StartPatrool();
    }
}

void MonsterAI::OnTouch(Sensors::SensorDataProvider* provider) {
    // The same setting that governs the end of a blow decides here: a retreating kind runs from a
    // touch, the other kind turns on whoever touched it.
    if (!retreatAfterHit) {
        Attack(ProviderRef(provider));
    } else if (!runningAway) {
        StartAction(StartRunning());
    }
}

void MonsterAI::OnDamage(Sensors::SensorDataProvider* provider) {
    if (!runningAway) {
        Attack(ProviderRef(provider));
    }
}

void MonsterAI::OnDamage(const float /*amount*/, const glm::vec3 /*direction*/) {
    if (!destructable) {
        return;
    }
    // A small tolerance stands in for an exact comparison with 0. Switching the component off
    // leads to on_disable, which ends the action and the blow and disables the agent.
    if (std::abs(destructable->HealthAmount()) < 1e-5f) {
        set_enabled(false);
    } else if (panicking(false)) {
        StartAction(RunAway());
    }
}

} // namespace AI
} // namespace game
