// Registers the collider classes.
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/register.hpp"

namespace engine {

void register_physics(Registry& r) {
    r.add<BoxCollider>("BoxCollider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("size", &BoxCollider::size);
    r.add<SphereCollider>("SphereCollider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("radius", &SphereCollider::radius);
    r.add<CapsuleCollider>("CapsuleCollider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

} // namespace engine
