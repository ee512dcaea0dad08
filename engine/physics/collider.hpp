// Collider components: the shapes scene data gives objects so that they can be tapped, touched,
// walked into and (with a rigid body) simulated. The physics system mirrors them into its
// Bullet world while they are enabled on an active object; its layer is its object's.
//
// Fields are plain members that scene data and game code write directly; the physics system
// picks up changes to them (trigger flag, centre, size, radius, height, direction, the object's
// layer, pose and scale) before each fixed step and before each query. A mesh collider reads its
// triangles when it is enabled (set_mesh changes them later) and never moves with a body.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/physics/bullet/physics_types.hpp"

namespace engine {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    void on_enable() override;
    void on_disable() override;

    // The body this collider moves with: its own object's or the nearest ancestor's; null for a
    // static collider or one out of the physics world.
    Rigidbody* attached_rigidbody() const;

    // What the physics system compares to see whether the shape changed.
    struct ShapeKey {
        glm::vec3 size{0.0f};
        float a = 0.0f;
        float b = 0.0f;
        int i = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    virtual ShapeKey shape_key() const = 0;
    virtual phys::Shape physics_shape() const = 0;
    // Whether this is a character controller's capsule.
    bool is_character() const { return character_; }

protected:
    Collider() = default;
    // A character controller's slot indexes the characters' records, not the colliders'.
    struct CharacterTag {};
    explicit Collider(CharacterTag) : character_(true) {}

private:
    friend class PhysicsSystem;
    std::int32_t physics_slot_ = -1; // its record in the physics system; -1 while out
    bool character_ = false;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    ShapeKey shape_key() const override { return {size, 0.0f, 0.0f, 0}; }
    phys::Shape physics_shape() const override { return phys::BoxShape{size}; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ShapeKey shape_key() const override { return {glm::vec3(0.0f), radius, 0.0f, 0}; }
    phys::Shape physics_shape() const override { return phys::SphereShape{radius}; }
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1; // 0 X, 1 Y, 2 Z

    ShapeKey shape_key() const override { return {glm::vec3(0.0f), radius, height, direction}; }
    phys::Shape physics_shape() const override;
};

class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles; // three vertex indices a triangle

    // Replaces the triangles; the physics world sees them before its next step or query.
    void set_mesh(std::vector<glm::vec3> new_vertices, std::vector<int> new_triangles);

    ShapeKey shape_key() const override { return {glm::vec3(0.0f), 0.0f, 0.0f, version_}; }
    phys::Shape physics_shape() const override;

private:
    int version_ = 0;
};

} // namespace engine
