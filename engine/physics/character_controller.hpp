// Character controller: the upright capsule that the first-person controller walks the player
// with. move() slides it along what it meets (never through a non-trigger collider), climbs
// ledges up to stepOffset while grounded, and writes the new position into the object's
// transform. Writing the transform's position is a teleport that sticks: the next move starts
// there. The capsule counts as a body for trigger volumes, queries see it, and it is a collider
// like any other for the events of both sides (its trigger flag is ignored). Rotation and scale
// do not turn or size the capsule.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/collider.hpp"

namespace engine {

// Which sides of the capsule touched something during a move.
enum CollisionFlags : std::uint32_t {
    collision_flags_none = 0,
    collision_flags_sides = 1u << 0,
    collision_flags_above = 1u << 1,
    collision_flags_below = 1u << 2,
};

class CharacterController : public Collider {
public:
    CharacterController() : Collider(CharacterTag{}) {}

    float height = 2.0f;
    float radius = 0.5f;
    float stepOffset = 0.3f;

    // Moves by `motion` (world units, this call); nothing while the controller is out of the
    // physics world (disabled, inactive object).
    std::uint32_t move(glm::vec3 motion);
    // Whether the last move touched ground (a teleport clears it).
    bool is_grounded() const;
    // How fast the last move went: its travelled distance over that frame's delta time.
    glm::vec3 velocity() const { return velocity_; }
    std::uint32_t collision_flags() const { return flags_; }

    ShapeKey shape_key() const override { return {center, radius, height, 0}; }
    phys::Shape physics_shape() const override { return phys::CapsuleShape{radius, height}; }

private:
    friend class PhysicsSystem;
    glm::vec3 velocity_{0.0f};
    std::uint32_t flags_ = collision_flags_none;
};

} // namespace engine
