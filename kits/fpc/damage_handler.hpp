// The player's damage handler: answers the damage message "Damage" (one float, the amount)
// and takes damage records from code (amount, source, damage type). Health falls by each
// amount; when it reaches 0 the player dies once: the event handler's Dead activity starts and
// the scene-bound death list is raised, which is how scene data switches a death sequence on.
// Damage after death, and amounts of 0 or less, change nothing.
#pragma once

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"

namespace kits {

enum class DamageType { Unspecified };

struct DamageInfo {
    float amount = 0.0f;
    engine::ObjectRef source;
    DamageType type = DamageType::Unspecified;
};

// Who watches damage taken and deaths: the player's handler reports here, and so do the game's
// creatures (the play log). Process-wide, like the game's statics; unset, it costs one test.
struct DamageWatch {
    // The receiver's object, the amount taken and the health left after it.
    inline static std::function<void(const engine::GameObject&, float amount, float health)>
        damaged;
    inline static std::function<void(const engine::GameObject&)> died;
};

class FPDamageHandler : public engine::Component {
public:
    float health = 100.0f;
    engine::EventList onDeath;

    // The message "Damage".
    void Damage(float amount);
    void TakeDamage(const DamageInfo& info);

    bool dead() const { return dead_; }
    // The last record taken (amount 0 before any).
    const DamageInfo& last_damage() const { return last_; }

private:
    DamageInfo last_;
    bool dead_ = false;
};

} // namespace kits
