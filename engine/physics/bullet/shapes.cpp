// Builds Bullet shapes from collider descriptions, with the collider's scale baked in.
#include "engine/physics/bullet/scene_state.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine::phys {

namespace {

// Bullet's usual margin; boxes thinner than twice this get a smaller one.
constexpr float k_box_margin = 0.04f;
// Floor for sphere and capsule radii, applied after scaling, so a zero radius or a zero scale
// still gives Bullet a shape with some size.
constexpr float k_min_size = 1e-4f;

// Compares magnitudes, so a mirrored scale counts by its size: -3 and 2 give 3.
float largest(const float a, const float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

std::unique_ptr<btCollisionShape> make_capsule(const CapsuleShape& capsule, const glm::vec3 scale) {
    // The radius grows with the larger of the two scales across the axis, the length with the
    // scale along it.
    float radius_scale = 1.0f;
    float length_scale = 1.0f;
    switch (capsule.axis) {
    case Axis::x:
        radius_scale = largest(scale.y, scale.z);
        length_scale = std::fabs(scale.x);
        break;
    case Axis::y:
        radius_scale = largest(scale.x, scale.z);
        length_scale = std::fabs(scale.y);
        break;
    case Axis::z:
        radius_scale = largest(scale.x, scale.y);
        length_scale = std::fabs(scale.z);
        break;
    }
    // Height 2 and radius 0.5 along y with scale (1, 2, 3) give radius 1.5, length 4 and a
    // cylinder of 1. With scale (1, 1, 3) the caps alone exceed the length (2 - 3 = -1), so the
    // cylinder is clamped to 0 and a sphere is left.
    const float radius = std::max(capsule.radius * radius_scale, k_min_size);
    // Bullet's height is that of the cylinder between the caps.
    const float cylinder = std::max(capsule.height * length_scale - 2.0f * radius, 0.0f);
    switch (capsule.axis) {
    case Axis::x:
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case Axis::z:
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    case Axis::y:
        break;
    }
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

BuiltShape make_mesh(const MeshShape& mesh, const glm::vec3 scale) {
    auto data = std::make_unique<btTriangleMesh>();
    const std::size_t count = mesh.vertices.size();
    // Adding to i rather than subtracting from the unsigned size keeps an empty list from wrapping
    // round. Leftover indices are ignored: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t i0 = mesh.indices[i];
        const std::uint32_t i1 = mesh.indices[i + 1];
        const std::uint32_t i2 = mesh.indices[i + 2];
        // Also catches the 0xFFFFFFFF that MeshCollider::physics_shape puts in place of a negative
        // index.
        if (i0 >= count || i1 >= count || i2 >= count) {
            continue;
        }
        const glm::vec3 v0 = mesh.vertices[i0] * scale;
        const glm::vec3 v1 = mesh.vertices[i1] * scale;
        const glm::vec3 v2 = mesh.vertices[i2] * scale;
        // Degenerate triangles give rays NaN normals.
        if (glm::length(glm::cross(v1 - v0, v2 - v0)) <= 1e-9f) {
            continue;
        }
        data->addTriangle(to_bt(v0), to_bt(v1), to_bt(v2));
    }
    BuiltShape built;
    // With no triangle left the caller still gets a shape, one that touches nothing, and mesh_data
    // stays unset.
    if (data->getNumTriangles() == 0) {
        built.shape = std::make_unique<btEmptyShape>();
        return built;
    }
    // The Bullet shape keeps a plain pointer to the triangles and does not own them, so mesh_data
    // must outlive it. Moving the unique_ptr afterwards leaves that address unchanged.
    built.shape = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
    built.mesh_data = std::move(data);
    return built;
}

} // namespace

btTransform to_bt(const Pose& pose) {
    glm::quat rotation = pose.rotation;
    const float length = glm::length(rotation);
    // Bullet expects a unit rotation. A zero quaternion, which cannot be normalised, becomes the
    // identity; so does one whose length is NaN, since the comparison is then false.
    rotation = length > 1e-6f ? rotation / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return btTransform(to_bt(rotation), to_bt(pose.position));
}

Pose to_pose(const btTransform& transform) {
    return Pose{to_glm(transform.getOrigin()), to_glm(transform.getRotation())};
}

// Puts the smaller id first, so (7, 3) and (3, 7) give one key whichever collider Bullet lists as
// body 0. Event diffing relies on this, and normals and relative velocities take their sign from
// key.a.
PairKey make_pair_key(const ColliderId x, const ColliderId y) {
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

std::unique_ptr<btBoxShape> make_box(const glm::vec3 half_extents) {
    const glm::vec3 half = glm::max(glm::abs(half_extents), glm::vec3(0.0f));
    auto box = std::make_unique<btBoxShape>(to_bt(half));
    const float thinnest = std::min({half.x, half.y, half.z});
    // setMargin keeps the box's outer size and only moves the split between core and margin. Half
    // extents (1, 1, 0.05) get 0.025; a flat box gets 0.
    box->setMargin(std::min(k_box_margin, 0.5f * thinnest));
    return box;
}

BuiltShape build_shape(const Shape& shape, const glm::vec3 scale) {
    BuiltShape built;
    if (const auto* box = std::get_if<BoxShape>(&shape)) {
        // size holds full edge lengths, while make_box takes half extents and drops any minus sign
        // left by a mirrored scale.
        built.shape = make_box(0.5f * box->size * scale);
    } else if (const auto* sphere = std::get_if<SphereShape>(&shape)) {
        // A sphere cannot stretch, so the largest axis wins: radius 0.5 with scale (1, -3, 2)
        // becomes 1.5.
        const float s = std::max(largest(scale.x, scale.y), std::fabs(scale.z));
        built.shape = std::make_unique<btSphereShape>(std::max(sphere->radius * s, k_min_size));
    } else if (const auto* capsule = std::get_if<CapsuleShape>(&shape)) {
        built.shape = make_capsule(*capsule, scale);
    } else if (const auto* mesh = std::get_if<MeshShape>(&shape)) {
        built = make_mesh(*mesh, scale);
    }
    return built;
}

} // namespace engine::phys
