// The behaviours that react to damage and to the attack. StunBehaviour sums recent damage and,
// past a threshold and with a chance, freezes the creature for a moment before handing back to
// the default behaviour. CamuflageBehaviour alternates, while an attack is current, between an
// invincible phase (every hit reaches the health as 0) and a damageable one.
//
// Scene data: {"type": "StunBehaviour", "stunDelay": 1, "beforeStunDelay": 0.3,
//   "damageThreshold": 0.4, "damageReduceSpeed": 0.5, "stunChance": 0.5,
//   "minDelayBetweenStuns": 2, "maxDelayBetweenStuns": 4, "onStun": [...],
//   "onStunFinished": [...]}
//   {"type": "CamuflageBehaviour", "minCamuflagedPerioud": 2, "maxCamuflagedPerioud": 5,
//    "minUncamuflagedPerioud": 4, "maxUncamuflagedPerioud": 10, "onBecomeInvincible": [...],
//    "onBecomeUsual": [...]}
// The invincible phase lasts minUncamuflagedPerioud to maxUncamuflagedPerioud and the damageable
// one minCamuflagedPerioud to maxCamuflagedPerioud, as the designers' scenes were tuned.
#pragma once

#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "game/creatures/behaviour_interfaces.hpp"

namespace game {

class StunBehaviour : public CreatureBehaviour,
                      public IGotDamageSignalHandler,
                      public ICoroutineUpdatableBehaviour,
                      public IPreparableBehaviour {
public:
    engine::EventList onStun;
    engine::EventList onStunFinished;
    float stunDelay = 1.0f;
    float beforeStunDelay = 0.3f;
    float damageThreshold = 0.4f;
    float damageReduceSpeed = 0.5f;
    float stunChance = 0.5f;
    float minDelayBetweenStuns = 2.0f;
    float maxDelayBetweenStuns = 4.0f;
    float nextStunAllowedTime = 0.0f; // game seconds
    float receivedDamage = 0.0f;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<CreatureBrain> brain;

    // Fades the summed damage, current or not.
    void update() override;

    void PrepareBehaviour() override;
    void OnDamage(float amount, CreatureTarget* target) override;
    CreatureBrain* Owner() const override { return brain.get(); }
    engine::Routine UpdateCoroutine() override;
};

class CamuflageBehaviour final : public CreatureBehaviour,
                                 public IAttackHasFinishedSignalHandler,
                                 public IAttackHasStartedSignalHandler,
                                 public ICreatureDamageModifier {
public:
    engine::EventList onBecomeInvincible;
    engine::EventList onBecomeUsual;
    float minCamuflagedPerioud = 2.0f;
    float maxCamuflagedPerioud = 5.0f;
    float minUncamuflagedPerioud = 4.0f;
    float maxUncamuflagedPerioud = 10.0f;
    bool isInVincible = false;

    void OnAttackStarted() override;
    void OnAttackHasFinished() override;
    void ModifyDamage(float& damage) override;

    // Scene-bound.
    void MakeInvincible();
    void MakeDamagable();

private:
    engine::Routine alternate();
};

} // namespace game
