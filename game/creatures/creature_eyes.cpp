// The eyes' trigger bookkeeping and their per-frame sight pass.
#include "game/creatures/creature_eyes.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"

namespace game {

namespace {

// Matches by address through the handle, so an entry whose target has been destroyed reads as null
// and matches nothing. The lists stay sets because the code here asks this before it adds.
bool holds(const std::vector<engine::Ref<CreatureTarget>>& set, const CreatureTarget& target) {
    return std::any_of(set.begin(), set.end(),
                       [&](const engine::Ref<CreatureTarget>& t) { return t.get() == &target; });
}

// Erases by remove_if, so the remaining targets keep the order in which they joined.
void take_out(std::vector<engine::Ref<CreatureTarget>>& set, const CreatureTarget& target) {
    set.erase(
        std::remove_if(set.begin(), set.end(),
                       [&](const engine::Ref<CreatureTarget>& t) { return t.get() == &target; }),
        set.end());
}

} // namespace

// The handle is read at each call: once the look object is destroyed, aiming falls back to the
// target's own position.
glm::vec3 CreatureTarget::aim_point() const {
    const engine::GameObject* look = lookTransform.get();
    return look ? look->transform().position() : transform().position();
}

bool CreatureEyes::IsVisible(const CreatureTarget& target) const {
    return holds(visibleTargets, target);
}

// A target with several colliders can enter more than once; the check keeps it to a single entry.
void CreatureEyes::on_trigger_enter(engine::Collider& other) {
    if (CreatureTarget* target = other.game_object().get_component<CreatureTarget>();
        target && !holds(availableTargets, *target)) {
        availableTargets.emplace_back(target);
    }
}

// Leaves only the available list. A target that was visible stays so, and the second pass of
// update() counts its grace time from there.
void CreatureEyes::on_trigger_exit(engine::Collider& other) {
    if (const CreatureTarget* target = other.game_object().get_component<CreatureTarget>()) {
        take_out(availableTargets, *target);
    }
}

// Starts a target at 0 on first use. The reference points into the vector, so it holds only until
// an entry is added or erased; callers use it at once.
float& CreatureEyes::out_of_sight_time(CreatureTarget& target) {
    for (auto& [t, seconds] : lostOfSightPerioud) {
        if (t.get() == &target) {
            return seconds;
        }
    }
    lostOfSightPerioud.emplace_back(engine::Ref<CreatureTarget>(&target), 0.0f);
    return lostOfSightPerioud.back().second;
}

void CreatureEyes::forget_time(const CreatureTarget& target) {
    lostOfSightPerioud.erase(
        std::remove_if(lostOfSightPerioud.begin(), lostOfSightPerioud.end(),
                       [&](const auto& entry) { return entry.first.get() == &target; }),
        lostOfSightPerioud.end());
}

// Runs first in update(), even when there is no eye to look from, so the later passes meet no
// entry that was already dead at the start of the frame.
void CreatureEyes::drop_gone() {
    const auto gone = [](const engine::Ref<CreatureTarget>& t) { return !t; };
    availableTargets.erase(std::remove_if(availableTargets.begin(), availableTargets.end(), gone),
                           availableTargets.end());
    visibleTargets.erase(std::remove_if(visibleTargets.begin(), visibleTargets.end(), gone),
                         visibleTargets.end());
    lostOfSightPerioud.erase(std::remove_if(lostOfSightPerioud.begin(), lostOfSightPerioud.end(),
                                            [](const auto& entry) { return !entry.first; }),
                             lostOfSightPerioud.end());
}

bool CreatureEyes::in_clear_sight(const glm::vec3 origin, const CreatureTarget& target) const {
    const glm::vec3 to_target = target.aim_point() - origin;
    const float distance = glm::length(to_target);
    // An eye exactly at the aim point has no direction to cast along, so this counts as seen.
    if (distance <= 0.0f) {
        return true;
    }
    // The ray is only as long as the distance to the aim point, so an obstacle behind the target
    // does not hide it.
    return !engine::physics(world()).raycast(origin, to_target, distance, visibilityBlockingMask,
                                             false);
}

void CreatureEyes::update() {
    drop_gone();
    const engine::GameObject* eye = raycastPosition.get();
    if (!eye) {
        return;
    }
    const glm::vec3 origin = eye->transform().position();
    const float dt = time().delta_time();

    // By index and through handles: a listener may destroy a target (the list itself changes
    // only with trigger contacts, which come with the fixed steps).
    for (std::size_t i = 0; i < availableTargets.size(); ++i) {
        CreatureTarget* target = availableTargets[i].get();
        if (!target) {
            continue;
        }
        if (in_clear_sight(origin, *target)) {
            // One clear look resets the grace time: a target hidden for 1.5 s and then seen starts
            // again from 0.
            forget_time(*target);
            if (!holds(visibleTargets, *target)) {
                visibleTargets.emplace_back(target);
                OnEnemySpotted.emit(*target);
            }
            continue;
        }
        // With a grace of 2 s and frames of 0.5 s the time runs 0.5, 1, 1.5, 2; that last value is
        // not above 2, so the loss comes in the fifth hidden frame, at 2.5.
        float& hidden = out_of_sight_time(*target);
        hidden += dt;
        if (hidden > lostOfTrackPerioud && holds(visibleTargets, *target)) {
            // Taken out before the signal, so a listener that asks IsVisible already gets false,
            // and the still growing time cannot report the same loss again.
            take_out(visibleTargets, *target);
            OnEnemyLost.emit(*target);
        }
    }

    targetsToRemove.clear();
    // The second pass is for visible targets that have left the trigger. Those still inside were
    // timed in the first pass and are skipped, or their hidden time would grow twice a frame.
    for (const engine::Ref<CreatureTarget>& held : visibleTargets) {
        CreatureTarget* target = held.get();
        if (!target || holds(availableTargets, *target)) {
            continue;
        }
        float& hidden = out_of_sight_time(*target);
        hidden += dt;
        if (hidden > lostOfTrackPerioud) {
            // Only collected here: taking it out now would shift the list this loop is walking.
            targetsToRemove.push_back(held);
        }
    }
    for (const engine::Ref<CreatureTarget>& held : targetsToRemove) {
        // Checked again because a listener called for an earlier target may have destroyed this
        // one or changed the list.
        if (CreatureTarget* target = held.get(); target && holds(visibleTargets, *target)) {
            take_out(visibleTargets, *target);
            OnEnemyLost.emit(*target);
        }
    }
}

} // namespace game
