// Position, rotation and scale of an object, local to its parent, and the object hierarchy.
// World values are derived by walking up the parents; nothing is cached, so a write is always
// seen at once. Y is up, +Z forward, +X right.
//
// A system that mirrors some transforms (physics, for its static colliders) marks them watched
// instead of re-reading them every step: every write to a watched transform (pose, scale,
// parent) bumps the world's TransformWatch count, so an unchanged count means none of them
// moved. Starting a new watch generation unmarks every transform at once.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// The world's record of writes to watched transforms.
struct TransformWatch {
    std::uint32_t generation = 1; // transforms marked with an older one are not watched
    std::uint64_t moves = 0;      // writes to watched transforms so far
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& game_object() const { return owner_; }

    const glm::vec3& local_position() const { return local_position_; }
    const glm::quat& local_rotation() const { return local_rotation_; }
    const glm::vec3& local_scale() const { return local_scale_; }
    void set_local_position(const glm::vec3& p) {
        local_position_ = p;
        changed();
    }
    void set_local_rotation(const glm::quat& r) {
        local_rotation_ = glm::normalize(r);
        changed();
    }
    void set_local_scale(const glm::vec3& s) {
        local_scale_ = s;
        changed();
    }

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossy_scale() const;
    void set_position(const glm::vec3& p);
    void set_rotation(const glm::quat& r);

    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(const glm::vec3& degrees);
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    glm::mat4 local_to_world() const;
    glm::mat4 world_to_local() const { return glm::inverse(local_to_world()); }
    glm::vec3 transform_point(const glm::vec3& local) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world) const;
    glm::vec3 transform_direction(const glm::vec3& local) const { return rotation() * local; }

    void translate(const glm::vec3& delta) { set_position(position() + delta); }
    // Rotates by euler degrees about the object's own axes.
    void rotate(const glm::vec3& degrees);
    void look_at(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    Transform* parent() const { return parent_; }
    // Keeps the world pose when `keep_world` is true, as the editor does when reparenting.
    void set_parent(Transform* parent, bool keep_world = true);
    const std::vector<Transform*>& children() const { return children_; }
    bool is_child_of(const Transform& ancestor) const;
    Transform& root();

    // Marks this transform watched in the world's current generation.
    void watch();

private:
    friend class World;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    std::uint32_t watch_generation_ = 0; // never watched

    void changed() {
        if (watch_generation_ != 0) {
            count_watched_move();
        }
    }
    void count_watched_move();
};

// Euler angles in degrees, applied Z, then X, then Y.
glm::quat quat_from_euler_degrees(const glm::vec3& degrees);
glm::vec3 euler_degrees_from_quat(const glm::quat& q);

} // namespace engine
