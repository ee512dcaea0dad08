// The teleporting stalker and the fleeing runner.
#include "game/creatures/stalker_and_runner.hpp"

#include <glm/glm.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "game/doors/trigger_relays.hpp"

namespace game {

// ---------------------------------------------------------------- stalker

void Slender::awake() {
    myTransform = game_object().ref();
}

void Slender::start() {
    attackTimer = 0.0f;
    // A coolDown of 0 would mean a jump on every fixed step, so it is replaced with 20 seconds.
    if (coolDown == 0.0f) {
        coolDown = 20.0f;
    }
    started_ = true;
}

void Slender::fixed_update() {
    if (!NoKill || !started_) {
        return;
    }
    if (attackTimer > 0.0f) {
        attackTimer -= time().delta_time();
        // When the timer runs out, the jump follows in the same step: 0.01 left minus a step of
        // 0.02 falls through.
        if (attackTimer > 0.0f) {
            return;
        }
    }
    attackTimer = 0.0f;
    rand = random().range(1, 6);
    teg = "Point" + std::to_string(rand);
    engine::GameObject* point = world().find_with_tag(teg);
    if (!point) {
        target.reset();
        // The cooldown starts on a failed lookup too, so the error is logged once per cooldown and
        // not on every step.
        attackTimer = coolDown;
        log().errorf("{}/Slender: no object in the scene is tagged '{}'", game_object().path(),
                     teg);
        return;
    }
    target = point->ref();
    Teleport();
}

void Slender::Teleport() {
    // Needs a target, which fixed_update sets just before its own call.
    myTransform->transform().set_position(target->transform().position());
    attackTimer = coolDown;
}

// ---------------------------------------------------------------- runner

void RunAwayBehaviour::on_enable() {
    if (SpeedHash == 0) {
        SpeedHash = engine::Animator::string_to_hash("Speed");
    }
    if (!trigger) {
        throw engine::EngineError("RunAwayBehaviour: field 'trigger' names no PlayerEnterTrigger");
    }
    // Remembers the trigger that was subscribed to, so on_disable removes the token from that one
    // even if the field has changed since.
    listened_ = trigger;
    token_ =
        trigger->OnPlayerEnter().add_listener([this](const engine::Value&) { OnPlayerEnter(); });
}

void RunAwayBehaviour::on_disable() {
    if (listened_) {
        listened_->OnPlayerEnter().remove_listener(token_);
    }
    listened_.reset();
}

void RunAwayBehaviour::start() {
    agent = game_object().get_component<engine::NavMeshAgent>();
    animator = game_object().get_component_in_children<engine::Animator>();
}

void RunAwayBehaviour::OnPlayerEnter() {
    if (run_set_off_) {
        return;
    }
    // Never cleared in this file, so entering the trigger again does not start a second run.
    run_set_off_ = true;
    run_ = start_routine(Run());
}

bool RunAwayBehaviour::arrived(const engine::GameObject& waypoint) {
    const float stop = agent->stopping_distance();
    if (glm::length(transform().position() - waypoint.transform().position()) <= stop) {
        return true;
    }
    // With a stopping distance of 0 the straight-line test needs an exact hit; the small margin
    // lets the path test end the leg.
    return agent->has_path() && agent->remaining_distance() <= stop + 1e-3f;
}

engine::Routine RunAwayBehaviour::Run() {
    onBecomeVisible.invoke(world());
    co_await engine::wait(startRunDelay);
    onStartRunAway.invoke(world());
    // Without waypoints no agent is needed, and the run goes straight on to onPathFinished.
    if (!waypoints.empty() && !agent) {
        throw engine::EngineError("RunAwayBehaviour needs a NavMeshAgent on its object");
    }
    if (agent) {
        agent->set_auto_braking(false);
    }
    for (const engine::ObjectRef& held : waypoints) {
        if (!held) {
            continue; // a point that went away is left out
        }
        agent->set_destination(held->transform().position());
        // The waypoint is checked each frame, because it may be destroyed while the runner is on
        // its way; the next one is then taken.
        while (held && !arrived(*held)) {
            if (animator) {
                animator->set_float(SpeedHash, glm::length(agent->velocity()));
            }
            co_await engine::next_frame();
        }
    }
    onPathFinished.invoke(world());
    // Comes last, so that onPathFinished is raised while the object is still active.
    game_object().set_active(false);
}

} // namespace game
