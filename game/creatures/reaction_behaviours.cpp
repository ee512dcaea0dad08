// Stuns after heavy damage and the camouflage's alternation during an attack.
#include "game/creatures/reaction_behaviours.hpp"

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/creatures/creature_brain.hpp"

namespace game {

// ---------------------------------------------------------------- StunBehaviour

void StunBehaviour::update() {
    // The sum falls at a steady rate and stops at 0: at the default 0.5 per second, 0.3 fades in
    // about 0.6 seconds. Hits therefore add up only when they come close together.
    if (receivedDamage > 0.01f) {
        receivedDamage =
            engine::move_towards(receivedDamage, 0.0f, damageReduceSpeed * time().delta_time());
    }
}

void StunBehaviour::PrepareBehaviour() {
    agent = game_object().get_component<engine::NavMeshAgent>();
    brain = game_object().get_component<CreatureBrain>();
}

void StunBehaviour::OnDamage(const float amount, CreatureTarget* /*target*/) {
    CreatureBrain* b = brain.get();
    // Damage taken during a stun or before the next one is allowed is not even summed, so it
    // cannot set off a stun later.
    if (!b || time().time() < nextStunAllowedTime || b->IsCurrentBehaviour<StunBehaviour>()) {
        return;
    }
    receivedDamage += amount;
    // With the default threshold of 0.4, quick hits of 0.25 and 0.2 pass it at 0.45. The sum is
    // cleared before the chance is drawn, so after a failed draw the damage has to build up from
    // zero again.
    if (receivedDamage > damageThreshold) {
        receivedDamage = 0.0f;
        if (random().value() <= stunChance) {
            b->StartBehaviour(this);
        }
    }
}

engine::Routine StunBehaviour::UpdateCoroutine() {
    if (engine::NavMeshAgent* a = agent.get()) {
        a->stop();
    }
    co_await engine::wait(beforeStunDelay);
    onStun.invoke(world());
    co_await engine::wait(stunDelay);
    onStunFinished.invoke(world());
    if (engine::NavMeshAgent* a = agent.get()) {
        a->resume();
    }
    // Must be set before the switch below, which ends this routine; OnDamage() reads it to space
    // the stuns.
    nextStunAllowedTime =
        time().time() + random().range(minDelayBetweenStuns, maxDelayBetweenStuns);
    // Switching away stops this routine: nothing may follow.
    brain->StartDefaultBehaviour();
}

// ---------------------------------------------------------------- CamuflageBehaviour

void CamuflageBehaviour::OnAttackStarted() {
    // Clears a phase left from before, so that the first MakeInvincible() in alternate() is a real
    // change and fires its event.
    MakeDamagable();
    start_routine(alternate());
}

engine::Routine CamuflageBehaviour::alternate() {
    for (;;) {
        MakeInvincible();
        co_await engine::wait(random().range(minUncamuflagedPerioud, maxUncamuflagedPerioud));
        MakeDamagable();
        co_await engine::wait(random().range(minCamuflagedPerioud, maxCamuflagedPerioud));
    }
}

void CamuflageBehaviour::OnAttackHasFinished() {
    // alternate() has no end of its own; it runs until it is stopped here.
    stop_all_routines();
}

void CamuflageBehaviour::ModifyDamage(float& damage) {
    if (isInVincible) {
        damage = 0.0f;
    }
}

void CamuflageBehaviour::MakeInvincible() {
    // The flag is tested so that the event fires only on a change, not on repeated calls.
    if (!isInVincible) {
        isInVincible = true;
        onBecomeInvincible.invoke(world());
    }
}

void CamuflageBehaviour::MakeDamagable() {
    if (isInVincible) {
        isInVincible = false;
        onBecomeUsual.invoke(world());
    }
}

} // namespace game
