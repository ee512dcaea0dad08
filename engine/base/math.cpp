// Safe maths on glm vectors and quaternions. Part of the foundation layer, which exists so that
// these pieces build and test without the world.
#include "engine/base/math.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float k_rad_to_deg = 57.29577951308232f;

// Keeps the angle in [0, 360); fmod is exact, the second check catches -tiny + 360 == 360.
float wrap_360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    if (r >= 360.0f) {
        r -= 360.0f;
    }
    return r;
}

// glm matrices are column-major; this reads them the way the formulas are written.
float at(const glm::mat3& m, int row, int column) {
    return m[column][row];
}

glm::quat from_to_rotation(const glm::vec3& from, const glm::vec3& to) {
    const float d = glm::dot(from, to);
    if (d < -0.999999f) {
        // Opposite directions: any axis perpendicular to from will do.
        glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), from);
        if (glm::length(axis) < k_normalize_epsilon) {
            axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), from);
        }
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

} // namespace

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

bool approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= std::max(1e-6f * scale, 1e-6f);
}

glm::vec3 safe_normalize(const glm::vec3& v) {
    const float length = glm::length(v);
    if (!(length >= k_normalize_epsilon)) {
        return glm::vec3(0.0f);
    }
    return v / length;
}

float lerp_clamped(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

glm::vec3 lerp_clamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}

float inverse_lerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return clamp01((value - a) / (b - a));
}

glm::quat slerp_clamped(const glm::quat& q0, const glm::quat& q1, float t) {
    return glm::normalize(glm::slerp(q0, q1, clamp01(t)));
}

glm::quat look_rotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = safe_normalize(forward);
    if (f == glm::vec3(0.0f)) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 right = safe_normalize(glm::cross(up, f));
    if (right == glm::vec3(0.0f)) {
        return from_to_rotation(glm::vec3(0.0f, 0.0f, 1.0f), f);
    }
    const glm::vec3 true_up = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, true_up, f)));
}

float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) {
        return target;
    }
    return current + (target > current ? max_delta : -max_delta);
}

glm::vec3 move_towards(const glm::vec3& current, const glm::vec3& target, float max_delta) {
    const glm::vec3 to = target - current;
    const float distance = glm::length(to);
    if (distance <= max_delta || distance == 0.0f) {
        return target;
    }
    return current + to / distance * max_delta;
}

float delta_angle(float current, float target) {
    float d = wrap_360(target - current);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

float move_towards_angle(float current, float target, float max_delta) {
    const float d = delta_angle(current, target);
    if (std::fabs(d) <= max_delta) {
        return target;
    }
    return move_towards(current, current + d, max_delta);
}

float angle_between(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a = safe_normalize(from);
    const glm::vec3 b = safe_normalize(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) {
        return 0.0f;
    }
    // atan2 keeps precision near 0 and 180 where acos of the dot product loses it.
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * k_rad_to_deg;
}

float signed_angle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float angle = angle_between(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::quat euler_degrees_to_quat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0.0f, 0.0f, 1.0f));
    return qy * qx * qz;
}

glm::vec3 quat_to_euler_degrees(const glm::quat& q) {
    // M = Ry(y) Rx(x) Rz(z): row 1 column 2 is -sin x; column 2 and row 1 give y and z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sin_x = std::clamp(-at(m, 1, 2), -1.0f, 1.0f);
    float x = std::asin(sin_x);
    float y = 0.0f;
    float z = 0.0f;
    if (std::fabs(sin_x) < 0.99999f) {
        y = std::atan2(at(m, 0, 2), at(m, 2, 2));
        z = std::atan2(at(m, 1, 0), at(m, 1, 1));
    } else {
        // Gimbal lock: y and z turn about the same axis, so give it all to y.
        x = sin_x > 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(sin_x * at(m, 0, 1), at(m, 0, 0));
    }
    return {wrap_360(x * k_rad_to_deg), wrap_360(y * k_rad_to_deg), wrap_360(z * k_rad_to_deg)};
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed) {
    if (!(dt > 0.0f)) {
        return current;
    }
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    // Taylor approximation of exp(-x), accurate enough for a spring.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float max_change = max_speed * smooth_time;
    const float change = std::clamp(current - target, -max_change, max_change);
    const float limited_target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = limited_target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

} // namespace engine
