// The first-person controller: walks the player's character controller by the input
// component's movement (faster while running), lets gravity pull it down, and answers the
// package's state presets ("Freeze" stops the walk while it is on). It keeps no position of
// its own, so a position written from outside (a teleport) is where the next step starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"
#include "kits/fpc/state_presets.hpp"

namespace engine {
class CharacterController;
class FieldContext;
} // namespace engine

namespace kits {

class FPInput;

struct ControllerPreset {
    std::string name;
    std::optional<float> walkSpeed;
    std::optional<float> runSpeed;

    static ControllerPreset field_from_json(const nlohmann::json& j, engine::FieldContext& ctx);
};

class FPController : public engine::Component {
public:
    float walkSpeed = 2.0f;
    float runSpeed = 4.0f;
    float gravity = 9.81f;
    StatePresets<ControllerPreset> states;

    void update() override;

    bool set_state(std::string_view name, bool on);
    bool state_on(std::string_view name) const { return states.is_on(name); }
    // Drops the speed it has (falling included); the input moves it again from the next frame.
    void Stop();

    engine::CharacterController* collider() const;
    glm::vec3 velocity() const { return velocity_; }
    float height() const;
    // The walking and running speeds with the presets that are on.
    float walk_speed() const;
    float run_speed() const;

private:
    FPInput* input() const;

    glm::vec3 velocity_{0.0f};
    float fall_speed_ = 0.0f;
};

} // namespace kits
