// The first-person camera: turns the player about the vertical by the touch-look control's
// drag and pitches itself within its pitch limit, while its input switch is on and no state
// preset switches the look off. Shake speed and head-bob limit are plain values that the
// game's dizziness and scare scripts raise and lower. It sits on the player camera object, a
// child of the player, beside the engine camera whose field of view it reports.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"
#include "kits/fpc/state_presets.hpp"

namespace engine {
class Camera;
class FieldContext;
} // namespace engine

namespace kits {

class FPTouchLook;

struct CameraPreset {
    std::string name;
    bool lookEnabled = true;

    static CameraPreset field_from_json(const nlohmann::json& j, engine::FieldContext& ctx);
};

class FPCamera : public engine::Component {
public:
    // x: the pitch-up limit (a negative angle), y: the pitch-down limit, in degrees.
    glm::vec2 pitchLimit{-70.0f, 80.0f};
    bool inputEnabled = true;
    float shakeSpeed = 0.1f;
    float headBobLimit = 100.0f;
    StatePresets<CameraPreset> states;

    void update() override;

    bool set_state(std::string_view name, bool on);
    bool state_on(std::string_view name) const { return states.is_on(name); }
    void set_input_enabled(const bool on) { inputEnabled = on; }
    bool look_enabled() const;

    // The engine camera on this object; nullptr when it has none.
    engine::Camera* camera() const;
    float field_of_view() const;
    glm::vec3 look_direction() const;
    float pitch() const { return pitch_; }

private:
    // The touch-look control on this object or above, looked up again when the world's
    // component change count moves.
    FPTouchLook* touch_look();

    float pitch_ = 0.0f;
    bool pitch_read_ = false;
    engine::Ref<FPTouchLook> look_;
    std::uint64_t look_seen_ = std::numeric_limits<std::uint64_t>::max();
};

} // namespace kits
