// What drives a creature's animator: AnimationController feeds its damped ground speed to the
// animator float "Speed" and cross-fades to states that scene events name;
// MonsterAnimatorController feeds the raw speed to a float of its choosing ("Velocity"). Both read
// the animator on their own object or its children when they start.
//
// Scene data: {"type": "AnimationController", "crossFade": 0.5, "speedDampTime": 0.2,
//   "speedFactorScaller": 1}   {"type": "MonsterAnimatorController", "velocityName": "Velocity"}
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class AnimationController : public engine::Component {
public:
    static inline const int SpeedHash = engine::Animator::string_to_hash("Speed");

    engine::Ref<engine::Animator> animator;
    float crossFade = 0.5f;     // of the current state's length
    float speedDampTime = 0.2f; // seconds
    float speedFactorScaller = 1.0f;
    glm::vec3 previousPosition{0.0f};

    void start() override;
    void update() override;

    // Scene-bound.
    void Play(std::string stateName);
    void SetCrossFade(float value) { crossFade = value; }
};

class MonsterAnimatorController : public engine::Component {
public:
    std::string velocityName = "Velocity";
    engine::Ref<engine::Animator> animator;
    glm::vec3 previousPosition{0.0f};

    void start() override;
    void update() override;
    // After every component has moved this frame.
    void late_update() override;
};

} // namespace game
