// Walking the player.
#include "kits/fpc/controller.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/character_controller.hpp"
#include "kits/fpc/input.hpp"

namespace kits {

// Walks the player by moving a character controller once per update. The input component, looked
// for on this object and its children, gives direction and run state; the presets that are on
// adjust the speed; falling is added, and the body gets one combined motion. The velocity reported
// afterwards is read back from the body, not taken from the requested motion.
ControllerPreset ControllerPreset::field_from_json(const nlohmann::json& j,
                                                   engine::FieldContext& ctx) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        throw engine::FieldError("a controller preset needs a \"name\"");
    }
    ControllerPreset p;
    for (const auto& [key, value] : j.items()) {
        if (key == "name") {
            p.name = value.get<std::string>();
        } else if (key == "walkSpeed") {
            p.walkSpeed = engine::FieldTraits<float>::from_json(value, ctx);
        } else if (key == "runSpeed") {
            p.runSpeed = engine::FieldTraits<float>::from_json(value, ctx);
        } else {
            throw engine::FieldError("unknown controller preset key '" + key + "'");
        }
    }
    return p;
}

bool FPController::set_state(const std::string_view name, const bool on) {
    if (!states.set(name, on)) {
        log().warnf("{}: the controller has no state preset '{}'", game_object().path(), name);
        return false;
    }
    return true;
}

float FPController::walk_speed() const {
    float s = walkSpeed;
    // A preset without a walkSpeed leaves the value alone, and of several that set it the last one
    // visited wins. A preset value of 0 counts as set and stops the walk.
    states.for_each_on([&](const ControllerPreset& p) { s = p.walkSpeed.value_or(s); });
    return s;
}

float FPController::run_speed() const {
    float s = runSpeed;
    states.for_each_on([&](const ControllerPreset& p) { s = p.runSpeed.value_or(s); });
    return s;
}

void FPController::Stop() {
    velocity_ = glm::vec3(0.0f);
    fall_speed_ = 0.0f;
}

engine::CharacterController* FPController::collider() const {
    return game_object().get_component<engine::CharacterController>();
}

float FPController::height() const {
    const engine::CharacterController* c = collider();
    return c ? c->height : 0.0f;
}

FPInput* FPController::input() const {
    return game_object().get_component_in_children<FPInput>();
}

void FPController::update() {
    engine::CharacterController* body = collider();
    if (body == nullptr || !body->is_active_and_enabled()) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    const float dt = time().delta_time();
    // A frame with no time step leaves velocity_ and fall_speed_ as they were.
    if (dt <= 0.0f) {
        return;
    }
    const FPInput* in = input();
    const glm::vec2 move = in ? in->move() : glm::vec2(0.0f);
    const float speed = in && in->run() ? run_speed() : walk_speed();
    const glm::vec3 forward = transform().forward();
    // Only the heading counts, so pitch neither slows nor lifts the walk. A forward that points
    // straight up or down has no horizontal part to normalize, so the z axis stands in.
    const glm::vec3 flat_forward = glm::length(glm::vec3(forward.x, 0.0f, forward.z)) > 0.0f
                                       ? glm::normalize(glm::vec3(forward.x, 0.0f, forward.z))
                                       : glm::vec3(0.0f, 0.0f, 1.0f);
    // The heading turned a quarter about the vertical: forward (0, 0, 1) gives right (1, 0, 0).
    const glm::vec3 flat_right(flat_forward.z, 0.0f, -flat_forward.x);
    glm::vec3 walk = (flat_forward * move.y + flat_right * move.x) * speed;
    // Off the ground the speed builds up step by step: from rest with gravity 9.81 and dt 0.1 it
    // becomes 0.981, and this step drops the body by 0.0981.
    fall_speed_ = body->is_grounded() ? 0.0f : fall_speed_ + gravity * dt;
    const glm::vec3 motion = (walk + glm::vec3(0.0f, -fall_speed_, 0.0f)) * dt;
    if (motion == glm::vec3(0.0f)) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    body->move(motion);
    velocity_ = body->velocity();
    // Checked again because the move may just have landed the body.
    if (body->is_grounded()) {
        fall_speed_ = 0.0f;
    }
}

} // namespace kits
