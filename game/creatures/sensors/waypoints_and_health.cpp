// The waypoint registry, the monster's health and its regeneration.
#include "game/creatures/sensors/waypoints_and_health.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "kits/fpc/damage_handler.hpp"

namespace game {

namespace AI {

// Holds the scene's waypoint list and the health arithmetic of damage, restoring and regeneration.
// The list is built by a world scan on first use, purged of destroyed points on each access and
// dropped when a scene has loaded. Purging shifts later entries down, so an index should not be
// kept. Health changes made here all pass through SetHealthAmount, which converts an amount to a
// clamped percentage.
std::vector<engine::Ref<Waypoint>>& Waypoint::registry(const engine::World& world) {
    if (!waypoints) {
        waypoints.emplace();
        for (Waypoint* w : world.find_objects_of_type<Waypoint>()) {
            waypoints->emplace_back(w);
        }
    }
    std::erase_if(*waypoints, [](const engine::Ref<Waypoint>& w) { return !w; });
    return *waypoints;
}

int Waypoint::WaypointsCount(const engine::World& world) {
    return static_cast<int>(registry(world).size());
}

Waypoint* Waypoint::GetWaypoint(const engine::World& world, const int index) {
    auto& list = registry(world);
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)].get();
}

void Waypoint::on_scene_loaded(const std::string& /*scene*/) {
    waypoints.reset();
}

} // namespace AI

namespace Decorations {

void Destructable::SetHealthAmount(const float value) {
    // A health without a maximum is either whole or gone; it never divides by zero.
    const float percent =
        maxHealth > 0.0f ? value / maxHealth * 100.0f : (value > 0.0f ? 100.0f : 0.0f);
    // A hit of 50 on a health of 30 out of 100 gives -20 percent, stored as 0.
    currentHealthPercent = std::clamp(percent, 0.0f, 100.0f);
}

void Destructable::Restore() {
    SetHealthAmount(maxHealth);
    onRespawn.invoke(world());
}

void Destructable::GetDamage(const float damage, const glm::vec3 position) {
    // Hits after destruction are ignored, so the destroyed events are not raised again unless
    // health has come back.
    if (IsDestroyed()) {
        return;
    }
    SetHealthAmount(HealthAmount() - damage);
    if (kits::DamageWatch::damaged) {
        kits::DamageWatch::damaged(game_object(), damage, std::max(HealthAmount(), 0.0f));
    }
    onDamage.invoke(world(), damage);
    damaged_.emit(damage, position);
    // Read again after the damage listeners have run, since one of them may have restored the
    // health.
    if (IsDestroyed()) {
        if (kits::DamageWatch::died) {
            kits::DamageWatch::died(game_object());
        }
        onDestroyed.invoke(world(), damage);
        destroyed_.emit(damage, position);
    }
}

} // namespace Decorations

void Regenerator::on_enable() {
    destructable = game_object().get_component<Decorations::Destructable>();
}

void Regenerator::update() {
    Decorations::Destructable* health = destructable.get();
    // Health at zero is left alone, so regeneration cannot revive what was destroyed.
    if (!health || std::abs(health->HealthAmount()) < 1e-5f) {
        return;
    }
    health->SetHealthAmount(health->HealthAmount() + amount * time().delta_time());
}

} // namespace game
