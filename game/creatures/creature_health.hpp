// A brain-driven creature's body: CreatureHealth takes hits, lets damage modifiers (the
// camouflage) change them, tells the brain and fires scene event lists on damage and death;
// CreatureDamageTransferer lets a body part pass hits on to the health above it; DeathHandler
// removes a dead creature and leaves items behind where it stood.
//
// Scene data: {"type": "CreatureHealth", "health": 100, "onDamage": [...], "onDeath": [...]}
//   {"type": "CreatureDamageTransferer", "damageMultiplier": 2}
//   {"type": "DeathHandler", "itemsToInstantiate": ["Key item"]}
// Nothing in the game hits a creature yet: whatever does calls IDamagable::Damage with the
// attacker's object as the source.
#pragma once

#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "game/creatures/behaviour_interfaces.hpp"

namespace game {

class CreatureHealth : public engine::Component, public IDamagable {
public:
    // Scratch list refilled at each hit, shared by every health.
    static inline std::vector<ICreatureDamageModifier*> damageModifiers;
    static void reset_statics() { damageModifiers.clear(); }

    engine::EventList onDamage;
    engine::EventList onDeath;
    float currentHealth = 0.0f; // -1 once dead
    float health = 100.0f;
    engine::Ref<CreatureBrain> brain;

    void start() override;

    // Dead while at 0 or below, also before the health has started.
    bool IsDead() const override { return currentHealth <= 0.0f; }
    void Damage(float amount, engine::GameObject* source) override;
};

class CreatureDamageTransferer : public engine::Component, public IDamagable {
public:
    float damageMultiplier = 1.0f;
    engine::Ref<CreatureHealth> health;

    void start() override;

    bool IsDead() const override;
    void Damage(float amount, engine::GameObject* source) override;
};

class DeathHandler : public engine::Component {
public:
    std::vector<engine::AssetRef<engine::Template>> itemsToInstantiate;

    // Scene-bound.
    void Die();
};

} // namespace game
