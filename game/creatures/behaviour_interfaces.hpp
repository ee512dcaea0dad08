// What a brain-driven creature's parts may offer one another: the behaviour base, the capability
// interfaces through which the brain prepares, starts, stops and runs a behaviour, the signals the
// brain passes round the creature, the attack's sub-behaviour steps and the body's damage
// interfaces. A component implements only what it needs; the brain finds out by asking.
#pragma once

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class GameObject;
}

namespace game {

class CreatureBrain;
class CreatureTarget;

// Every behaviour derives from it; it does nothing by itself.
class CreatureBehaviour : public engine::Component {};

// ---- capabilities ----

// Once per component, at the brain's first enabling.
class IPreparableBehaviour {
public:
    virtual ~IPreparableBehaviour() = default;
    virtual void PrepareBehaviour() = 0;
};

// When the brain makes the behaviour current.
class IInitializableBehaviour {
public:
    virtual ~IInitializableBehaviour() = default;
    virtual void Initialize() = 0;
};

// When the brain switches away from the behaviour.
class IDeinitializableBehaviour {
public:
    virtual ~IDeinitializableBehaviour() = default;
    virtual void Deinitialize() = 0;
};

// Every frame through the master mind's update cycle while current.
class IUpdatableBehaviour {
public:
    virtual ~IUpdatableBehaviour() = default;
    virtual void UpdateBehaviour() = 0;
};

// The master mind runs UpdateCoroutine() while the behaviour is current.
class ICoroutineUpdatableBehaviour {
public:
    virtual ~ICoroutineUpdatableBehaviour() = default;
    // The behaviour's brain; null before preparation or without one.
    virtual CreatureBrain* Owner() const = 0;
    virtual engine::Routine UpdateCoroutine() = 0;
};

// ---- signals ----

class ISignalListener {
public:
    virtual ~ISignalListener() = default;
};

class ISeeEnemySignalListener : public virtual ISignalListener {
public:
    virtual void OnSeeEnemy(CreatureBrain& brain, CreatureTarget& enemy) = 0;
};

class IStopVisualContactWithEnemySignalListener : public virtual ISignalListener {
public:
    virtual void OnLostEnemySight(CreatureBrain& brain, CreatureTarget& enemy) = 0;
};

class IGotDamageSignalHandler : public virtual ISignalListener {
public:
    // `target` is null when the hit came from no known target.
    virtual void OnDamage(float amount, CreatureTarget* target) = 0;
};

class INotifiedAboutEnemySignalHandler : public virtual ISignalListener {
public:
    virtual void OnNotifiedAboutEnemy(CreatureTarget& target) = 0;
};

class IAttackHasStartedSignalHandler : public virtual ISignalListener {
public:
    virtual void OnAttackStarted() = 0;
};

class IAttackHasFinishedSignalHandler : public virtual ISignalListener {
public:
    virtual void OnAttackHasFinished() = 0;
};

// ---- the attack's steps before it closes in ----

class IAttackSubBehaviour {
public:
    virtual ~IAttackSubBehaviour() = default;
    virtual bool ShouldBeExecutedForTarget(CreatureTarget& target) = 0;
    // A routine the attack hosts and waits for; calling onCancel makes the attack give up the
    // pass. The target is a handle because the step outlives frames in which it may be destroyed.
    virtual engine::Routine Execute(engine::Ref<CreatureTarget> target,
                                    std::function<void()> onCancel) = 0;
};

// ---- the body ----

class IDamagable {
public:
    virtual ~IDamagable() = default;
    virtual bool IsDead() const = 0;
    // `source` is the attacker's object, or null.
    virtual void Damage(float amount, engine::GameObject* source) = 0;
};

class ICreatureDamageModifier {
public:
    virtual ~ICreatureDamageModifier() = default;
    virtual void ModifyDamage(float& damage) = 0;
};

} // namespace game
