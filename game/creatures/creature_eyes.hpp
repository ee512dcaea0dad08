// A creature's sight and what it looks for. CreatureTarget marks an object that creatures can see
// and attack (the player carries one). CreatureEyes keeps the targets inside its trigger (its
// field of view), casts a ray to each one every frame, and tells its listeners when a target
// comes into sight and when one has been out of sight for longer than its grace period.
//
// Scene data: {"type": "CreatureTarget", "lookTransform": "Player/Head", "lookAngle": 45}
//   {"type": "CreatureEyes", "raycastPosition": "Monstr/Eye", "lostOfTrackPerioud": 2,
//    "visibilityBlockingMask": ["Default", "Walls"]}
// The eyes' object carries the trigger collider. Sight rays ignore triggers and stop at any
// other collider on the blocking mask, the target's own included: put the player's and the
// creature's colliders on layers outside the mask.
//
// Targets are held as handles: one destroyed while the eyes hold it is dropped from every list
// and never read, and raises nothing.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/registry.hpp"

namespace game {

class CreatureTarget : public engine::Component {
public:
    engine::Ref<engine::GameObject> lookTransform;
    float lookAngle = 45.0f; // degrees, half-angle of the target's own view

    engine::GameObject* LookTransform() const { return lookTransform.get(); }
    float LookAngle() const { return lookAngle; }
    // Where creatures aim: the look transform, or the target itself without one.
    glm::vec3 aim_point() const;
};

class CreatureEyes : public engine::Component {
public:
    engine::Signal<CreatureTarget&> OnEnemySpotted;
    engine::Signal<CreatureTarget&> OnEnemyLost;

    // Sets, in the order targets joined them.
    std::vector<engine::Ref<CreatureTarget>> availableTargets;
    std::vector<engine::Ref<CreatureTarget>> visibleTargets;
    // Seconds each target has been out of sight since last seen.
    std::vector<std::pair<engine::Ref<CreatureTarget>, float>> lostOfSightPerioud;
    std::vector<engine::Ref<CreatureTarget>> targetsToRemove;

    float lostOfTrackPerioud = 2.0f;
    engine::LayerMask visibilityBlockingMask;
    engine::Ref<engine::GameObject> raycastPosition;

    bool IsVisible(const CreatureTarget& target) const;

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void update() override;

private:
    bool in_clear_sight(glm::vec3 origin, const CreatureTarget& target) const;
    float& out_of_sight_time(CreatureTarget& target);
    void forget_time(const CreatureTarget& target);
    void drop_gone();
};

} // namespace game
