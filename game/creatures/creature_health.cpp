// Hits, damage modifiers, death, and what a dead creature leaves behind.
#include "game/creatures/creature_health.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/creatures/creature_brain.hpp"
#include "game/creatures/creature_eyes.hpp"
#include "kits/fpc/damage_handler.hpp"

namespace game {

// Hits before this point do nothing, because currentHealth is still 0 and Damage takes that for
// dead.
void CreatureHealth::start() {
    brain = game_object().get_component<CreatureBrain>();
    currentHealth = health;
}

void CreatureHealth::Damage(float amount, engine::GameObject* source) {
    // A dead creature ignores further hits: no signal, no modifiers, no events.
    if (currentHealth <= 0.0f) {
        return;
    }
    // A source without a CreatureTarget, or no source, reaches the handlers as a null target.
    CreatureTarget* target = source ? source->get_component<CreatureTarget>() : nullptr;
    // The signal carries the hit as received, before any modifier.
    if (const CreatureBrain* b = brain.get()) {
        b->RaiseSignal<IGotDamageSignalHandler>(
            [&](IGotDamageSignalHandler& handler) { handler.OnDamage(amount, target); });
    }
    damageModifiers.clear();
    for (const auto& component : game_object().components()) {
        if (auto* modifier = dynamic_cast<ICreatureDamageModifier*>(component.get());
            modifier && !component->gone()) {
            damageModifiers.push_back(modifier);
        }
    }
    // Modifiers work in component order, each on the amount the one before it left.
    for (std::size_t i = 0; i < damageModifiers.size(); ++i) {
        damageModifiers[i]->ModifyDamage(amount);
    }
    currentHealth -= amount;
    if (kits::DamageWatch::damaged) {
        // The watch gets the health clamped at 0: a hit of 25 on 10 leaves -15 here but reports 0.
        kits::DamageWatch::damaged(game_object(), amount, std::max(currentHealth, 0.0f));
    }
    onDamage.invoke(world());
    if (currentHealth <= 0.0f) {
        // Set before the death listeners run, so a hit dealt by one of them returns at the top of
        // Damage.
        currentHealth = -1.0f;
        if (kits::DamageWatch::died) {
            kits::DamageWatch::died(game_object());
        }
        onDeath.invoke(world());
    }
}

void CreatureDamageTransferer::start() {
    health = game_object().get_component_in_parent<CreatureHealth>();
}

// Without a health above it, or once that is destroyed, the part counts as dead.
bool CreatureDamageTransferer::IsDead() const {
    const CreatureHealth* h = health.get();
    return !h || h->IsDead();
}

void CreatureDamageTransferer::Damage(const float amount, engine::GameObject* source) {
    if (CreatureHealth* h = health.get()) {
        // Scales before the health sees the hit, so its signal and modifiers get the scaled
        // amount: 15 at a multiplier of 2 arrives as 30.
        h->Damage(amount * damageMultiplier, source);
    }
}

void DeathHandler::Die() {
    // The pose is copied before the object is destroyed, since the items are placed with it
    // afterwards.
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    world().destroy(game_object());
    for (const engine::AssetRef<engine::Template>& item : itemsToInstantiate) {
        if (item) {
            scenes().instantiate(*item, position, rotation);
        }
    }
}

} // namespace game
