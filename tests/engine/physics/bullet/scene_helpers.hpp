// Small builders shared by the physics layer's tests: floors, boxes, bodies, fixed steps.
#pragma once

#include "engine/physics/bullet/physics_scene.hpp"

#include <optional>
#include <vector>

namespace physics_test {

using namespace engine::phys;

// Fifty steps make a second, and the step counts in the tests rest on that: run(scene, 100) is 2
// s. Changing it shifts the steps on which things land, enter and leave.
constexpr float k_dt = 0.02f;

// The size is the full edge length, so the default cube reaches 0.5 to either side of its
// position.
inline ColliderDesc box_at(const glm::vec3 position, const glm::vec3 size = glm::vec3(1.0f)) {
    ColliderDesc desc;
    desc.shape = BoxShape{size};
    desc.pose.position = position;
    return desc;
}

inline ColliderDesc sphere_at(const glm::vec3 position, const float radius = 0.5f) {
    ColliderDesc desc;
    desc.shape = SphereShape{radius};
    desc.pose.position = position;
    return desc;
}

// This and the next two take a description by value and return it changed, so they can be nested
// around box_at or sphere_at in any order.
inline ColliderDesc with_user(ColliderDesc desc, const std::uint64_t user) {
    desc.user = user;
    return desc;
}

inline ColliderDesc as_trigger(ColliderDesc desc) {
    desc.trigger = true;
    return desc;
}

inline ColliderDesc on_layer(ColliderDesc desc, const int layer) {
    desc.layer = layer;
    return desc;
}

// A static slab 40 m wide whose top is at y = 0.
inline ColliderId add_floor(PhysicsScene& scene, const int layer = 0) {
    return scene.add_collider(on_layer(box_at({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}), layer));
}

// Both ids are none until add_body_with fills them, so a fixture can declare one before its SetUp
// runs.
struct BodyPart {
    BodyId body = BodyId::none;
    ColliderId collider = ColliderId::none;
};

// A body carrying one collider at its origin.
inline BodyPart add_body_with(PhysicsScene& scene, const ColliderDesc& collider,
                              BodyDesc desc = {}) {
    // The body takes the collider's position, replacing any in desc. Only the position is carried
    // over, not a rotation.
    desc.pose.position = collider.pose.position;
    const BodyId body = scene.add_body(desc);
    const ColliderId id = scene.add_collider(collider);
    scene.attach(id, body, Pose{});
    return BodyPart{body, id};
}

inline BodyDesc kinematic() {
    BodyDesc desc;
    desc.kinematic = true;
    return desc;
}

// With gravity and both drags off, a body keeps its velocity until a force or contact changes it.
inline BodyDesc weightless(const float mass = 1.0f) {
    BodyDesc desc;
    desc.mass = mass;
    desc.use_gravity = false;
    desc.drag = 0.0f;
    desc.angular_drag = 0.0f;
    return desc;
}

// The events of these steps are dropped. A test that needs an enter or exit must call step itself.
inline void run(PhysicsScene& scene, const int steps) {
    for (int i = 0; i < steps; ++i) {
        scene.step(k_dt);
    }
}

// Takes the two colliders in either order. No value means the pair had no event in this step.
inline std::optional<Phase> trigger_phase(const StepEvents& events, const ColliderId x,
                                          const ColliderId y) {
    for (const TriggerEvent& e : events.triggers) {
        if ((e.a == x && e.b == y) || (e.a == y && e.b == x)) {
            return e.phase;
        }
    }
    return std::nullopt;
}

// The pointer refers into events, which must outlive it. With a temporary, it may be compared with
// nullptr in the same expression but not kept.
inline const CollisionEvent* find_collision(const StepEvents& events, const ColliderId x,
                                            const ColliderId y) {
    for (const CollisionEvent& e : events.collisions) {
        if ((e.a == x && e.b == y) || (e.a == y && e.b == x)) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace physics_test
