// Reading the player's movement and fire button.
#include "kits/fpc/input.hpp"

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "kits/fpc/touch_controls.hpp"

namespace kits {

// Turns keys and held touch buttons into a movement vector, a run flag and button presses, each
// reporting nothing while gameplay input is off.
glm::vec2 FPInput::move() const {
    if (!gameplay_input_on()) {
        return glm::vec2(0.0f);
    }
    const engine::InputSystem& in = engine::input(world());
    glm::vec2 m(0.0f);
    m.x += in.key("D") ? 1.0f : 0.0f;
    m.x -= in.key("A") ? 1.0f : 0.0f;
    m.y += in.key("W") ? 1.0f : 0.0f;
    m.y -= in.key("S") ? 1.0f : 0.0f;
    // Assigned rather than added, so the touch button overrides S and does not double W.
    if (FPTouchButton* forward = forwardButton.get(); forward && forward->held()) {
        m.y = 1.0f;
    }
    const float length = glm::length(m);
    // Keeps diagonals from being faster: W with D gives (1, 1), scaled to about (0.71, 0.71). A
    // zero vector is returned undivided.
    return length > 1.0f ? m / length : m;
}

bool FPInput::run() const {
    if (!gameplay_input_on()) {
        return false;
    }
    FPTouchButton* button = runButton.get();
    return engine::input(world()).key("LeftShift") || (button && button->held());
}

bool FPInput::button_down(const std::string_view action) const {
    if (!gameplay_input_on()) {
        return false;
    }
    // Actions other than "Attack" are used as button names unchanged.
    const std::string_view button = action == "Attack" ? std::string_view("Fire1") : action;
    return engine::input(world()).button_down(button);
}

} // namespace kits
