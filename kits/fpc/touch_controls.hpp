// The touch controls of the HUD: the touch-look control, which turns the drag of a finger in its
// area into this frame's look vector (scaled by its horizontal and vertical sensitivity), and
// the hold buttons (forward, run) that count as held while a finger that went down on them
// stays down. Areas are fractions of the screen, [x, y, width, height] from the top-left. A
// control whose HUD object has its collider switched off (the lock puzzles do that) ignores new
// fingers.
#pragma once

#include <cstdint>
#include <set>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace kits {

// Fingers that went down in an area and are still down, followed frame by frame.
class FingerTracker {
public:
    // Updates from this frame's touches once per frame; returns the summed drag of the followed
    // fingers in pixels (screen y down).
    glm::vec2 follow(engine::World& world, glm::vec4 area, bool accept_new);
    bool any() const { return !fingers_.empty(); }

private:
    std::int64_t frame_ = -1;
    glm::vec2 drag_{0.0f};
    std::set<int> fingers_;
};

class FPTouchLook : public engine::Component {
public:
    float horizontalSensitivity = 0.43f;
    float verticalSensitivity = 0.33f;
    glm::vec4 area{0.5f, 0.0f, 0.5f, 1.0f};
    // The HUD's touch-look area; while its collider is off, no new finger is taken.
    engine::ObjectRef touchArea;

    void update() override { look_vector(); }
    // Degrees of this frame's drag: x to the right, y upwards.
    glm::vec2 look_vector();

private:
    FingerTracker fingers_;
};

class FPTouchButton : public engine::Component {
public:
    glm::vec4 area{0.0f, 0.5f, 0.25f, 0.5f};

    void update() override { held(); }
    bool held();

private:
    FingerTracker fingers_;
};

// True when the object is active and its collider (if it has one) is enabled.
bool hud_control_live(const engine::GameObject& object);

} // namespace kits
