// The first-person controller's input component: reads the player's movement (the keys W, A,
// S, D with LeftShift to run, or the HUD's forward and run buttons held by touch) and the fire
// button, and carries two switches: gameplay input (moving, looking, firing) and interaction
// (using objects). A disabled input component reads nothing and offers no interaction.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace kits {

class FPTouchButton;

class FPInput : public engine::Component {
public:
    bool gameplayInput = true;
    bool interaction = true;
    engine::Ref<FPTouchButton> forwardButton;
    engine::Ref<FPTouchButton> runButton;

    void set_gameplay_input(const bool on) { gameplayInput = on; }
    void set_interaction(const bool on) { interaction = on; }
    bool gameplay_input_on() const { return gameplayInput && enabled(); }
    bool interaction_on() const { return interaction && enabled(); }

    // x to the right, y forward, each -1..1; zero while gameplay input is off.
    glm::vec2 move() const;
    bool run() const;
    // True in the frame the button of that action went down ("Attack" is the fire button
    // "Fire1"); false while gameplay input is off.
    bool button_down(std::string_view action) const;
};

} // namespace kits
