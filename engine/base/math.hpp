// engine/base: the foundation without a world (library lowlight_base): maths, random numbers,
// noise, curves and the preferences file store. It may use glm, nlohmann-json and stb only.
//
// Safe maths on glm vectors and quaternions shared by the engine and the game. Part of the
// foundation layer, which exists so that these pieces build and test without the world.
//
// Coordinate system: Y is up, +Z is forward and +X is right (left-handed, as our scene data is
// authored). Angles are in degrees. An Euler rotation (x, y, z) applies Z first, then X, then Y,
// each a rotation about the axis by the usual glm sign, so (0, 90, 0) turns forward +Z into +X.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace engine {

// Shorter vectors than this normalise to zero instead of blowing up.
constexpr float k_normalize_epsilon = 1e-5f;

float clamp01(float value);

// Equal within a millionth of the larger magnitude, or within 1e-6 near zero.
bool approximately(float a, float b);

glm::vec3 safe_normalize(const glm::vec3& v);

float lerp_clamped(float a, float b, float t);
glm::vec3 lerp_clamped(const glm::vec3& a, const glm::vec3& b, float t);

// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float inverse_lerp(float a, float b, float value);

// Spherical interpolation along the shorter arc with t clamped to 0..1.
glm::quat slerp_clamped(const glm::quat& q0, const glm::quat& q1, float t);

// The rotation whose forward (+Z) points along forward and whose up is as close to up as it can
// be. A zero forward gives the identity; a forward parallel to up gives the shortest turn from +Z.
glm::quat look_rotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

// Steps towards target by at most max_delta, landing exactly on it.
float move_towards(float current, float target, float max_delta);
glm::vec3 move_towards(const glm::vec3& current, const glm::vec3& target, float max_delta);

// Shortest signed turn from current to target, in (-180, 180].
float delta_angle(float current, float target);

// Like move_towards, but takes the shorter way round and lands exactly on target.
float move_towards_angle(float current, float target, float max_delta);

// Unsigned angle between two directions, 0..180; 0 if either is near zero.
float angle_between(const glm::vec3& from, const glm::vec3& to);

// angle_between, positive when turning from `from` to `to` is a positive rotation about axis
// (so signed_angle(+Z, +X, +Y) is +90, matching the Euler convention above).
float signed_angle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

glm::quat euler_degrees_to_quat(const glm::vec3& degrees);

// Each angle in [0, 360); x is within 90 of 0. At the poles (x = +-90) z is 0 and y carries
// the whole turn about the vertical.
glm::vec3 quat_to_euler_degrees(const glm::quat& q);

// Critically damped spring towards target that reaches it in about smooth_time; velocity is
// the spring's state, read and updated by each call. A step of dt <= 0 changes nothing.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed = std::numeric_limits<float>::infinity());

} // namespace engine
