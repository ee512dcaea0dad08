// Transform hierarchy maths.
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

// Turns local poses into world values by recursing up the parent chain, and turns world values
// back into local ones through the parent's inverse. The writers here end in changed(), directly
// or through set_rotation, so watched moves get counted. set_parent relinks the tree and then
// hands activation and root bookkeeping to the world.
glm::quat quat_from_euler_degrees(const glm::vec3& degrees) {
    return euler_degrees_to_quat(degrees);
}
glm::vec3 euler_degrees_from_quat(const glm::quat& q) {
    return quat_to_euler_degrees(q);
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

glm::vec3 Transform::lossy_scale() const {
    // Scales multiply per axis and ignore the rotation between levels: 2 on the parent's x and 3
    // here give 6.
    return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_;
}

void Transform::set_position(const glm::vec3& p) {
    local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
    changed();
}

void Transform::set_rotation(const glm::quat& r) {
    // Solves parent * local = r for the local rotation.
    local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
    changed();
}

glm::vec3 Transform::local_euler_angles() const {
    return euler_degrees_from_quat(local_rotation_);
}
void Transform::set_local_euler_angles(const glm::vec3& degrees) {
    local_rotation_ = quat_from_euler_degrees(degrees);
    changed();
}
glm::vec3 Transform::euler_angles() const {
    return euler_degrees_from_quat(rotation());
}
void Transform::set_euler_angles(const glm::vec3& degrees) {
    set_rotation(quat_from_euler_degrees(degrees));
}

glm::mat4 Transform::local_to_world() const {
    // Read right to left: a point is scaled, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_) *
                  glm::mat4_cast(local_rotation_) * glm::scale(glm::mat4(1.0f), local_scale_);
    return parent_ ? parent_->local_to_world() * m : m;
}

glm::vec3 Transform::transform_point(const glm::vec3& local) const {
    return glm::vec3(local_to_world() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverse_transform_point(const glm::vec3& world) const {
    return glm::vec3(world_to_local() * glm::vec4(world, 1.0f));
}

void Transform::rotate(const glm::vec3& degrees) {
    local_rotation_ = glm::normalize(local_rotation_ * quat_from_euler_degrees(degrees));
    changed();
}

void Transform::look_at(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - position();
    // Too short to give a direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) {
        return;
    }
    set_rotation(look_rotation(dir, up));
}

void Transform::set_parent(Transform* parent, const bool keep_world) {
    // Parenting to itself or a descendant would close a loop, and the walks up the parents would
    // never end.
    if (parent == parent_ || parent == this || (parent && parent->is_child_of(*this))) {
        return;
    }
    // Taken before relinking, because afterwards these would be derived from the new parent.
    const bool was_active = owner_.active_in_hierarchy();
    GameObject* old_parent = parent_ ? &parent_->game_object() : nullptr;
    const glm::vec3 pos = position();
    const glm::quat rot = rotation();
    const glm::vec3 scale = lossy_scale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    if (keep_world) {
        set_position(pos);
        set_rotation(rot);
        const glm::vec3 ps = parent_ ? parent_->lossy_scale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes local 3; a zero parent axis keeps the
        // world scale undivided.
        local_scale_ =
            glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                      ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    // Without keep_world no setter has run, so this is what counts the move.
    changed();
    // Comes last because it can run component hooks, which must see the finished pose and links.
    owner_.world().parent_changed(owner_, old_parent, was_active);
}

bool Transform::is_child_of(const Transform& ancestor) const {
    // Starts at this transform, so it counts as its own child.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::watch() {
    watch_generation_ = owner_.world().transform_watch().generation;
}

void Transform::count_watched_move() {
    TransformWatch& w = owner_.world().transform_watch();
    if (watch_generation_ == w.generation) {
        ++w.moves;
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

} // namespace engine
