// Turning the first-person camera by the touch-look drag.
#include "kits/fpc/camera.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "kits/fpc/touch_controls.hpp"

namespace kits {

// Reads camera presets from JSON and turns the view by the touch-look drag. On each update the
// look must be allowed by the input switch and by the presets that are on; the drag then yaws the
// parent object and pitches this one. The pitch is kept in a field, read from the transform once
// at the first drag.
CameraPreset CameraPreset::field_from_json(const nlohmann::json& j, engine::FieldContext& ctx) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        throw engine::FieldError("a camera preset needs a \"name\"");
    }
    CameraPreset p;
    for (const auto& [key, value] : j.items()) {
        if (key == "name") {
            p.name = value.get<std::string>();
        } else if (key == "lookEnabled") {
            p.lookEnabled = engine::FieldTraits<bool>::from_json(value, ctx);
        } else {
            throw engine::FieldError("unknown camera preset key '" + key + "'");
        }
    }
    return p;
}

bool FPCamera::set_state(const std::string_view name, const bool on) {
    if (!states.set(name, on)) {
        log().warnf("{}: the camera has no state preset '{}'", game_object().path(), name);
        return false;
    }
    return true;
}

bool FPCamera::look_enabled() const {
    bool look = inputEnabled;
    // One preset that is on with lookEnabled false blocks the look, and no preset can allow it
    // while inputEnabled is false.
    states.for_each_on([&](const CameraPreset& p) { look = look && p.lookEnabled; });
    return look;
}

engine::Camera* FPCamera::camera() const {
    return game_object().get_component<engine::Camera>();
}

float FPCamera::field_of_view() const {
    const engine::Camera* c = camera();
    return c ? c->field_of_view : 0.0f;
}

glm::vec3 FPCamera::look_direction() const {
    return transform().forward();
}

FPTouchLook* FPCamera::touch_look() {
    // look_seen_ starts at the largest count, so the first call does the lookup.
    if (look_seen_ != world().component_changes()) {
        look_ = game_object().get_component_in_parent<FPTouchLook>();
        look_seen_ = world().component_changes();
    }
    return look_.get();
}

void FPCamera::update() {
    FPTouchLook* look = touch_look();
    if (look == nullptr || !look_enabled()) {
        return;
    }
    const glm::vec2 v = look->look_vector();
    if (v == glm::vec2(0.0f)) {
        return;
    }
    if (!pitch_read_) {
        float x = transform().local_euler_angles().x;
        // Angles above 180 are brought to the signed range that pitchLimit uses: 350 becomes -10,
        // a slight upward pitch, instead of being clamped to the lower limit.
        pitch_ = x > 180.0f ? x - 360.0f : x;
        pitch_read_ = true;
    }
    if (engine::GameObject* body = game_object().parent()) {
        body->transform().rotate({0.0f, v.x, 0.0f});
    }
    // A positive v.y pitches up: from -65 with v.y 10 the sum is -75, held at the default limit of
    // -70.
    pitch_ = std::clamp(pitch_ - v.y, pitchLimit.x, pitchLimit.y);
    glm::vec3 e = transform().local_euler_angles();
    transform().set_local_euler_angles({pitch_, e.y, e.z});
}

} // namespace kits
