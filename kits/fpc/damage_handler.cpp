// Taking damage and dying.
#include "kits/fpc/damage_handler.hpp"

#include "engine/core/world.hpp"
#include "kits/fpc/player_event_handler.hpp"

namespace kits {

// Lowers health and raises death at most once: Damage wraps its amount in a record for TakeDamage,
// which reports to the watchers before it starts Dead and raises onDeath.
void FPDamageHandler::Damage(const float amount) {
    TakeDamage({amount, {}, DamageType::Unspecified});
}

void FPDamageHandler::TakeDamage(const DamageInfo& info) {
    last_ = info;
    // Written as a negated test so that a NaN amount is refused too.
    if (dead_ || !(info.amount > 0.0f)) {
        return;
    }
    health -= info.amount;
    if (health <= 0.0f) {
        health = 0.0f;
        // Set before the callbacks, so damage dealt from inside them cannot cause a second death.
        dead_ = true;
    }
    if (DamageWatch::damaged) {
        DamageWatch::damaged(game_object(), info.amount, health);
    }
    if (!dead_) {
        return;
    }
    if (DamageWatch::died) {
        DamageWatch::died(game_object());
    }
    if (auto* player = game_object().get_component_in_parent<FPPlayerEventHandler>()) {
        player->Dead.try_start();
    }
    onDeath.invoke(world());
}

} // namespace kits
