// The collider, rigid-body and character-controller components: each hands itself to the
// world's physics system as it is switched on and off, and forwards game code's calls to it.
#include "engine/physics/physics.hpp"

namespace engine {

namespace {

// Null when the world has no physics system. Each caller tests for it, so without one the writes
// do nothing and the reads give zero, false or null, unlike physics(), which throws.
PhysicsSystem* physics_of(const Component& c) {
    return c.world().system<PhysicsSystem>();
}

// Any value other than 0 or 2 means y, so a bad number in scene data still gives an upright
// capsule.
phys::Axis axis_of(const int direction) {
    switch (direction) {
    case 0:
        return phys::Axis::x;
    case 2:
        return phys::Axis::z;
    default:
        return phys::Axis::y;
    }
}

} // namespace

// ---------------------------------------------------------------- colliders

void Collider::on_enable() {
    if (PhysicsSystem* p = physics_of(*this)) {
        p->collider_enabled(*this);
    }
}

void Collider::on_disable() {
    if (PhysicsSystem* p = physics_of(*this)) {
        p->collider_disabled(*this);
    }
}

Rigidbody* Collider::attached_rigidbody() const {
    // A null result therefore has several causes: no physics system, a static collider, or a
    // collider that is out of the physics world.
    const PhysicsSystem* p = physics_of(*this);
    return p != nullptr ? p->attached_body(*this) : nullptr;
}

phys::Shape CapsuleCollider::physics_shape() const {
    return phys::CapsuleShape{radius, height, axis_of(direction)};
}

void MeshCollider::set_mesh(std::vector<glm::vec3> new_vertices, std::vector<int> new_triangles) {
    vertices = std::move(new_vertices);
    triangles = std::move(new_triangles);
    // The version is the only part of a mesh's shape_key that changes, so this is what shows the
    // physics system a new shape. Writing vertices or triangles directly leaves the key equal.
    ++version_;
}

phys::Shape MeshCollider::physics_shape() const {
    phys::MeshShape mesh;
    mesh.vertices = vertices;
    mesh.indices.reserve(triangles.size());
    // Each index keeps its place in the list, even a bad one. Skipping a negative index here would
    // shift every later triple; passed on as the largest uint32, it makes make_mesh drop just its
    // own triangle.
    for (const int i : triangles) {
        // Out-of-range indices drop their triangle.
        mesh.indices.push_back(i < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(i));
    }
    return mesh;
}

// ---------------------------------------------------------------- rigid bodies

void Rigidbody::on_enable() {
    if (PhysicsSystem* p = physics_of(*this)) {
        p->body_enabled(*this);
    }
}

void Rigidbody::on_disable() {
    if (PhysicsSystem* p = physics_of(*this)) {
        p->body_disabled(*this);
    }
}

glm::vec3 Rigidbody::velocity() const {
    const PhysicsSystem* p = physics_of(*this);
    // Reads go through the const scene and body_id, which hands no pending settings to Bullet,
    // unlike the write calls below.
    return p != nullptr ? p->scene().velocity(p->body_id(*this)) : glm::vec3(0.0f);
}

void Rigidbody::set_velocity(const glm::vec3 velocity) {
    if (PhysicsSystem* p = physics_of(*this)) {
        // body_for_write runs before the scene call and first passes on settings written since the
        // last step, so a field changed just before this call already counts. The other write
        // calls rely on the same order.
        p->mutable_scene().set_velocity(p->body_for_write(*this), velocity);
    }
}

glm::vec3 Rigidbody::angular_velocity() const {
    const PhysicsSystem* p = physics_of(*this);
    return p != nullptr ? p->scene().angular_velocity(p->body_id(*this)) : glm::vec3(0.0f);
}

void Rigidbody::set_angular_velocity(const glm::vec3 angular_velocity) {
    if (PhysicsSystem* p = physics_of(*this)) {
        p->mutable_scene().set_angular_velocity(p->body_for_write(*this), angular_velocity);
    }
}

void Rigidbody::add_force(const glm::vec3 force, const ForceMode mode) {
    if (PhysicsSystem* p = physics_of(*this)) {
        p->mutable_scene().add_force(p->body_for_write(*this), force, mode);
    }
}

void Rigidbody::add_torque(const glm::vec3 torque, const ForceMode mode) {
    if (PhysicsSystem* p = physics_of(*this)) {
        p->mutable_scene().add_torque(p->body_for_write(*this), torque, mode);
    }
}

void Rigidbody::add_relative_torque(const glm::vec3 torque, const ForceMode mode) {
    if (PhysicsSystem* p = physics_of(*this)) {
        // The torque is passed on as given; no rotation is applied here, so callers must not turn
        // it into world axes first.
        p->mutable_scene().add_relative_torque(p->body_for_write(*this), torque, mode);
    }
}

bool Rigidbody::is_sleeping() const {
    const PhysicsSystem* p = physics_of(*this);
    // False also when there is no physics system, so it does not prove that the body is being
    // simulated.
    return p != nullptr && p->scene().is_sleeping(p->body_id(*this));
}

void Rigidbody::wake_up() {
    if (PhysicsSystem* p = physics_of(*this)) {
        // Takes the write path although it carries no value, so pending settings reach Bullet
        // before the body wakes.
        p->mutable_scene().wake_up(p->body_for_write(*this));
    }
}

// ---------------------------------------------------------------- character controller

std::uint32_t CharacterController::move(const glm::vec3 motion) {
    PhysicsSystem* p = physics_of(*this);
    // No flags can mean that nothing was touched or that the move never ran, so the result alone
    // does not show that the character moved.
    return p != nullptr ? p->move_character(*this, motion) : collision_flags_none;
}

bool CharacterController::is_grounded() const {
    const PhysicsSystem* p = physics_of(*this);
    // Reports the state left by the last move rather than testing the ground now, so call move()
    // first and read this after it.
    return p != nullptr && p->character_grounded(*this);
}

} // namespace engine
