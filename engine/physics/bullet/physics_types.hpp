// Plain descriptions, ids, hits and events of the physics layer: what the engine's collider,
// rigid-body and character components hand to a PhysicsScene and get back from it.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <variant>
#include <vector>

namespace engine::phys {

// Ids are never reused within a scene; `none` (0) never names anything.
enum class ColliderId : std::uint32_t { none = 0 };
enum class BodyId : std::uint32_t { none = 0 };
enum class CharacterId : std::uint32_t { none = 0 };

constexpr int k_layer_count = 32;
constexpr std::uint32_t k_all_layers = 0xFFFFFFFFu;
constexpr float k_default_max_angular_velocity = 7.0f;
// Casts with an infinite reach stop here: further than any level we build.
constexpr float k_max_query_distance = 10000.0f;

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class Axis { x, y, z };

struct BoxShape {
    glm::vec3 size{1.0f}; // full edge lengths
};

struct SphereShape {
    float radius = 0.5f;
};

struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f; // end to end, both caps included
    Axis axis = Axis::y;
};

// Triangle soup, three indices a triangle. Static only: a mesh collider cannot join a body.
struct MeshShape {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

using Shape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

struct ColliderDesc {
    Shape shape = BoxShape{};
    glm::vec3 centre{0.0f}; // offset of the shape in the collider's own (unscaled) space
    Pose pose;              // world pose while the collider is on no body
    glm::vec3 scale{1.0f};  // lossy world scale, baked into the shape's dimensions
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
    std::uint64_t user = 0; // handed back untouched in hits and events
};

struct BodyDesc {
    float mass = 1.0f;
    float drag = 0.0f;          // engine-style: v *= e^(-drag * dt)
    float angular_drag = 0.05f; // the same for the angular velocity
    bool use_gravity = true;
    bool kinematic = false;
    float max_angular_velocity = k_default_max_angular_velocity;
    Pose pose;
};

enum class ForceMode {
    force,           // mass-scaled, acts over the next step
    impulse,         // mass-scaled, at once
    velocity_change, // at once, mass ignored
    acceleration,    // over the next step, mass ignored
};

struct CharacterDesc {
    float height = 2.0f;
    float radius = 0.5f;
    glm::vec3 centre{0.0f};   // capsule centre relative to the character's position
    float step_offset = 0.3f; // tallest ledge a move climbs while grounded
    glm::vec3 position{0.0f};
    int layer = 0;
    std::uint64_t user = 0;
};

struct MoveResult {
    bool below = false; // touched ground: the character is grounded
    bool sides = false;
    bool above = false;
    glm::vec3 position{0.0f};
};

// Queries test one way: a collider is a candidate when its layer's bit is in `layer_mask`.
struct QueryFilter {
    std::uint32_t layer_mask = k_all_layers;
    bool hit_triggers = true;
};

struct RaycastHit {
    ColliderId collider = ColliderId::none;
    std::uint64_t user = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

struct OverlapHit {
    ColliderId collider = ColliderId::none;
    std::uint64_t user = 0;
};

enum class Phase { enter, stay, exit };

struct ContactPoint {
    glm::vec3 point{0.0f};   // midway between the two surfaces
    glm::vec3 normal{0.0f};  // from b towards a
    float separation = 0.0f; // negative when the shapes overlap
};

// In every event `a` has the smaller id of the two colliders.
struct TriggerEvent {
    Phase phase = Phase::enter;
    ColliderId a = ColliderId::none;
    ColliderId b = ColliderId::none;
    std::uint64_t user_a = 0;
    std::uint64_t user_b = 0;
};

struct CollisionEvent {
    Phase phase = Phase::enter;
    ColliderId a = ColliderId::none;
    ColliderId b = ColliderId::none;
    std::uint64_t user_a = 0;
    std::uint64_t user_b = 0;
    // velocity of a's body minus b's: at first contact (before the solver) for enter, after
    // the step for stay and exit
    glm::vec3 relative_velocity{0.0f};
    std::vector<ContactPoint> contacts; // empty for exit
};

struct StepEvents {
    std::vector<TriggerEvent> triggers;     // sorted by (a, b)
    std::vector<CollisionEvent> collisions; // sorted by (a, b)
};

} // namespace engine::phys
