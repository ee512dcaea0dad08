// Feeding a creature's movement to its animator.
#include "game/creatures/creature_looks.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace game {

void AnimationController::start() {
    // Makes the first speed count from where the creature starts, not from the world origin.
    previousPosition = transform().position();
    animator = game_object().get_component_in_children<engine::Animator>();
}

void AnimationController::update() {
    const float dt = time().delta_time();
    // A frame without time would divide by zero. The old position is kept, so movement made
    // meanwhile counts in the next timed frame.
    if (dt == 0.0f) {
        return;
    }
    const glm::vec3 position = transform().position();
    // Moving 0.1 units in 0.02 s gives a speed of 5, before the scale factor.
    const float speed = glm::length(position - previousPosition) / dt * speedFactorScaller;
    if (engine::Animator* a = animator.get()) {
        a->set_float(SpeedHash, speed, speedDampTime, dt);
    }
    previousPosition = position;
}

void AnimationController::Play(const std::string stateName) {
    if (engine::Animator* a = animator.get()) {
        a->cross_fade(stateName, crossFade);
    }
}

void MonsterAnimatorController::start() {
    animator = game_object().get_component_in_children<engine::Animator>();
    previousPosition = transform().position();
}

void MonsterAnimatorController::update() {
    engine::Animator* a = animator.get();
    const float dt = time().delta_time();
    if (!a || !a->is_active_and_enabled() || dt == 0.0f) {
        return;
    }
    a->set_float(velocityName, glm::length(transform().position() - previousPosition) / dt);
}

void MonsterAnimatorController::late_update() {
    // Saved here and not in update(), which skips frames when the animator is off; the position
    // stays current, so switching the animator on again gives no false burst of speed.
    previousPosition = transform().position();
}

} // namespace game
