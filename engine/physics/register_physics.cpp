// engine/physics: colliders, rigid bodies, character controllers, casts, triggers, contacts and
// screen taps, mirrored into the Bullet layer (physics/bullet). It may use engine/core, the
// scene set's layers (engine/scene), engine/input and the main camera (engine/render).
//
// Registers the collider, rigid-body and character-controller classes under the names and
// fields scene data uses. Sizes, radii and heights must be above 0: a shape of no extent (or
// a negative one) would silently touch nothing.
#include "engine/core/registry.hpp"
#include "engine/physics/physics.hpp"
#include "engine/register.hpp"

namespace engine {

void register_physics(Registry& r) {
    r.add<BoxCollider>("BoxCollider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .positive_field("size", &BoxCollider::size);
    r.add<SphereCollider>("SphereCollider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .positive_field("radius", &SphereCollider::radius);
    r.add<CapsuleCollider>("CapsuleCollider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .positive_field("radius", &CapsuleCollider::radius)
        .positive_field("height", &CapsuleCollider::height)
        .field_with(
            "direction", "int 0 (X), 1 (Y) or 2 (Z)",
            [](CapsuleCollider& c, const nlohmann::json& j, FieldContext& ctx) {
                const int direction = FieldTraits<int>::from_json(j, ctx);
                if (direction < 0 || direction > 2) {
                    throw FieldError("direction must be 0 (X), 1 (Y) or 2 (Z), not " +
                                     std::to_string(direction));
                }
                c.direction = direction;
            },
            &CapsuleCollider::direction);
    r.add<MeshCollider>("MeshCollider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("vertices", &MeshCollider::vertices)
        .field_with(
            "triangles", "list of vertex indices, three a triangle",
            [](MeshCollider& c, const nlohmann::json& j, FieldContext& ctx) {
                const auto indices = FieldTraits<std::vector<int>>::from_json(j, ctx);
                if (indices.size() % 3 != 0) {
                    throw FieldError("triangles must hold three indices a triangle, not " +
                                     std::to_string(indices.size()));
                }
                c.triangles = indices;
            },
            &MeshCollider::triangles);
    r.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic);
    r.add<CharacterController>("CharacterController")
        .field("center", &Collider::center)
        .positive_field("height", &CharacterController::height)
        .positive_field("radius", &CharacterController::radius)
        .field("stepOffset", &CharacterController::stepOffset);
}

} // namespace engine
