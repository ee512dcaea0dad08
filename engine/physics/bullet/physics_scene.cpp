// PhysicsScene's layers, colliders and rigid bodies: each change updates the record, then
// brings the Bullet world in line with it.
#include "engine/physics/bullet/physics_scene.hpp"

#include "engine/physics/bullet/scene_state.hpp"

#include <algorithm>

namespace engine::phys {

// The SceneState lives on the heap behind one pointer, so moving a PhysicsScene hands over that
// pointer and the Bullet world, records and shapes inside stay at their addresses.
PhysicsScene::PhysicsScene() : state(std::make_unique<SceneState>()) {}

// The destructor and the moves are defaulted here, not in the header, because unique_ptr needs the
// complete SceneState to delete it and the header has just a forward declaration.
PhysicsScene::~PhysicsScene() = default;
PhysicsScene::PhysicsScene(PhysicsScene&&) noexcept = default;
PhysicsScene& PhysicsScene::operator=(PhysicsScene&&) noexcept = default;

// ---- Layers ----

void PhysicsScene::set_layers_collide(const int a, const int b, const bool collide) {
    // One row is enough to tell the current setting, since every change below writes both rows. An
    // unchanged setting returns here and spares the refresh of two layers.
    if (!valid_layer(a) || !valid_layer(b) || layers_collide(a, b) == collide) {
        return;
    }
    auto& rows = state->layer_rows;
    if (collide) {
        // The matrix is kept symmetric: with a = 2 and b = 5, row 2 gains the bit of layer 5 and
        // row 5 gains the bit of layer 2. With a == b both lines set the same bit.
        rows[static_cast<std::size_t>(a)] |= layer_bit(b);
        rows[static_cast<std::size_t>(b)] |= layer_bit(a);
    } else {
        rows[static_cast<std::size_t>(a)] &= ~layer_bit(b);
        rows[static_cast<std::size_t>(b)] &= ~layer_bit(a);
    }
    state->refresh_layer(a);
    // A layer set against itself has one row, which the call above has already refreshed.
    if (b != a) {
        state->refresh_layer(b);
    }
}

bool PhysicsScene::layers_collide(const int a, const int b) const {
    return valid_layer(a) && valid_layer(b) && (layer_row(a) & layer_bit(b)) != 0;
}

// An out-of-range layer gives an empty row, meaning it collides with nothing.
std::uint32_t PhysicsScene::layer_row(const int layer) const {
    return valid_layer(layer) ? state->layer_rows[static_cast<std::size_t>(layer)] : 0u;
}

// ---- Colliders ----

ColliderId PhysicsScene::add_collider(const ColliderDesc& desc) {
    return state->create_collider(desc, CharacterId::none);
}

// Takes the collider out of Bullet first, then erases everything that names its id, and frees the
// record last. A character's capsule is refused here because it belongs to its character.
void PhysicsScene::remove_collider(const ColliderId id) {
    Collider* c = state->collider(id);
    if (c == nullptr || c->character != CharacterId::none) {
        return;
    }
    // Forgetting the touching pairs first is what makes a removal silent: no exit event follows.
    state->drop_pairs(id);
    state->withdraw(*c);
    std::erase_if(state->ignored, [id](const PairKey& k) { return k.a == id || k.b == id; });
    // The owner is looked up before the reset below, which destroys the record that c points to.
    Body* owner = state->body(c->body);
    // Ids start at 1, so id 1 sits in slot 0. The slot is emptied, not erased, so that the
    // colliders after it keep their ids.
    state->colliders[static_cast<std::size_t>(id) - 1].reset();
    if (owner != nullptr) {
        std::erase(owner->attached, id);
        // Rebuilt after the id has left the attached list, so the body is set up from the
        // colliders that remain.
        state->rebuild(*owner);
    }
}

void PhysicsScene::set_collider_enabled(const ColliderId id, const bool enabled) {
    Collider* c = state->collider(id);
    if (c == nullptr || c->desc.enabled == enabled) {
        return;
    }
    // Pairs are dropped on the way out only. A collider being enabled has none, as it was out of
    // the world until now.
    if (!enabled) {
        state->drop_pairs(id);
    }
    // The pattern of most setters here: withdraw while the record still describes what is in the
    // world, change the record, then restore from it. Changing the record first would leave
    // withdraw working from settings the world has never seen.
    state->withdraw(*c);
    c->desc.enabled = enabled;
    state->restore(*c);
}

bool PhysicsScene::collider_enabled(const ColliderId id) const {
    const Collider* c = state->collider(id);
    return c != nullptr && c->desc.enabled;
}

// Unlike most of the collider setters, this one accepts a character's capsule, whose layer is
// changed through its collider.
void PhysicsScene::set_collider_layer(const ColliderId id, const int layer) {
    Collider* c = state->collider(id);
    if (c == nullptr || c->desc.layer == layer) {
        return;
    }
    state->withdraw(*c);
    c->desc.layer = layer;
    state->restore(*c);
}

void PhysicsScene::set_trigger(const ColliderId id, const bool trigger) {
    Collider* c = state->collider(id);
    if (c == nullptr || c->desc.trigger == trigger || c->character != CharacterId::none) {
        return;
    }
    // On a body the flag decides where the collider lives: a solid one is part of the shared
    // compound, a trigger is an object of its own. It therefore has to leave one place and enter
    // the other, which a change of flag alone would not do.
    state->withdraw(*c);
    c->desc.trigger = trigger;
    state->restore(*c);
}

void PhysicsScene::set_collider_pose(const ColliderId id, const Pose& pose) {
    Collider* c = state->collider(id);
    // A collider on a body or character takes its pose from there, so a pose stored here would
    // have no effect while it is attached.
    if (c == nullptr || c->body != BodyId::none || c->character != CharacterId::none) {
        return;
    }
    c->desc.pose = pose;
    // While the collider is out of the world the record alone changes.
    if (c->object_in_world) {
        // Whatever rested on it or lies where it lands must notice.
        state->wake_bodies_near(*c->object);
        c->object->setWorldTransform(state->collider_transform(*c));
        // Moving an object does not move its bounds in the broadphase. Without this, a query made
        // before the next step would still look for it at the old place.
        state->world.updateSingleAabb(c->object.get());
        state->wake_bodies_near(*c->object);
    }
}

void PhysicsScene::set_collider_scale(const ColliderId id, const glm::vec3 scale) {
    Collider* c = state->collider(id);
    if (c == nullptr || c->character != CharacterId::none) {
        return;
    }
    // The Bullet shape is replaced below, so the collider must be out of the world before the old
    // one is destroyed.
    state->withdraw(*c);
    c->desc.scale = scale;
    BuiltShape built = build_shape(c->desc.shape, scale);
    // The old shape is released before the old mesh data, because Bullet's mesh shapes refer to
    // their triangles without owning them.
    c->shape = std::move(built.shape);
    c->mesh_data = std::move(built.mesh_data);
    state->restore(*c);
}

void PhysicsScene::set_shape(const ColliderId id, const Shape& shape) {
    Collider* c = state->collider(id);
    if (c == nullptr || c->character != CharacterId::none) {
        return;
    }
    // Bullet has no moving triangle meshes of this kind, so a mesh may not join a body. attach
    // refuses the same combination reached in the other order.
    if (std::holds_alternative<MeshShape>(shape) && c->body != BodyId::none) {
        return;
    }
    state->withdraw(*c);
    c->desc.shape = shape;
    BuiltShape built = build_shape(shape, c->desc.scale);
    c->shape = std::move(built.shape);
    c->mesh_data = std::move(built.mesh_data);
    state->restore(*c);
}

void PhysicsScene::set_box_size(const ColliderId id, const glm::vec3 size) {
    const Collider* c = state->collider(id);
    if (c == nullptr || !std::holds_alternative<BoxShape>(c->desc.shape)) {
        return;
    }
    // The remaining checks and the rebuild of the shape are left to set_shape.
    set_shape(id, BoxShape{size});
}

void PhysicsScene::set_centre(const ColliderId id, const glm::vec3 centre) {
    Collider* c = state->collider(id);
    if (c == nullptr || c->character != CharacterId::none) {
        return;
    }
    state->withdraw(*c);
    c->desc.centre = centre;
    state->restore(*c);
}

// The pose comes from whichever owner moves the collider: its character, else its body, else the
// record. The shape's centre offset is not included.
Pose PhysicsScene::collider_pose(const ColliderId id) const {
    const Collider* c = state->collider(id);
    if (c == nullptr) {
        return {};
    }
    if (const Character* ch = state->character(c->character)) {
        // Characters stay upright, so the rotation is the identity.
        return Pose{ch->desc.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    }
    if (const Body* owner = state->body(c->body)) {
        // The local pose is applied first, then the body's. With the body at (10, 0, 0) turned 90
        // degrees about z, a local position of (0, 2, 0) becomes (-2, 0, 0) and the collider is at
        // (8, 0, 0).
        return to_pose(owner->rigid->getWorldTransform() * to_bt(c->local));
    }
    return c->desc.pose;
}

void PhysicsScene::ignore_collision(const ColliderId a, const ColliderId b, const bool ignore) {
    Collider* ca = state->collider(a);
    Collider* cb = state->collider(b);
    if (ca == nullptr || cb == nullptr || a == b) {
        return;
    }
    const PairKey key = make_pair_key(a, b);
    // Nothing to do when the pair is already in the wanted state; this also saves filtering both
    // objects again.
    if (ignore == state->ignored.contains(key)) {
        return;
    }
    if (ignore) {
        state->ignored.insert(key);
    } else {
        state->ignored.erase(key);
    }
    // Pairs already in the broadphase were filtered with the old setting.
    state->refresh_proxy(state->current_object(*ca));
    state->refresh_proxy(state->current_object(*cb));
}

// ---- Rigid bodies ----

BodyId PhysicsScene::add_body(const BodyDesc& desc) {
    // Removed bodies leave an empty slot behind, so the vector never shrinks and no id comes back:
    // after adding three bodies and removing the second, the next one is 4, not 2.
    const auto id = static_cast<BodyId>(state->bodies.size() + 1);
    auto b = std::make_unique<Body>();
    b->id = id;
    b->desc = desc;
    b->compound = std::make_unique<btCompoundShape>();
    // The mass of 1 makes Bullet create a moving body, as a mass of 0 would mean static. With no
    // motion state, the body's own world transform is the one place its pose is kept. The compound
    // is still empty and must outlive the rigid body that points to it.
    const btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->compound.get());
    b->rigid = std::make_unique<btRigidBody>(info);
    state->tag(*b->rigid, ObjectKind::body, static_cast<int>(id));
    // This sets Bullet's interpolation pose along with the current one, so the new body does not
    // seem to have travelled from the origin.
    b->rigid->setCenterOfMassTransform(to_bt(desc.pose));
    // Taken before the move below empties b. The Body itself is on the heap, so the reference
    // stays valid when the vector grows.
    Body& record = *b;
    state->bodies.push_back(std::move(b));
    state->rebuild(record);
    return id;
}

// Turns every attached collider into a static one at its present world pose, then frees the body.
// It works in two passes so that the colliders return to the world after the body is gone.
void PhysicsScene::remove_body(const BodyId id) {
    Body* b = state->body(id);
    if (b == nullptr) {
        return;
    }
    if (b->in_world) {
        state->world.removeRigidBody(b->rigid.get());
        b->in_world = false;
    }
    const btTransform pose = b->rigid->getWorldTransform();
    // A copy, because the list goes away with the record and the second loop still needs it.
    const std::vector<ColliderId> attached = b->attached;
    for (const ColliderId cid : attached) {
        Collider* c = state->collider(cid);
        state->withdraw(*c);
        // Same composition as in collider_pose, stored as the world pose the collider will have
        // without a body.
        c->desc.pose = to_pose(pose * to_bt(c->local));
        c->body = BodyId::none;
    }
    state->bodies[static_cast<std::size_t>(id) - 1].reset();
    for (const ColliderId cid : attached) {
        state->restore(*state->collider(cid));
    }
}

// All colliders leave under the old flag and return under the new one, and the body is rebuilt
// once at the end instead of once for each collider.
void PhysicsScene::set_body_enabled(const BodyId id, const bool enabled) {
    Body* b = state->body(id);
    if (b == nullptr || b->enabled == enabled) {
        return;
    }
    for (const ColliderId cid : b->attached) {
        Collider* c = state->collider(cid);
        if (!enabled) {
            // Disabling a body counts as disabling its colliders: their touching pairs end without
            // an exit event.
            state->drop_pairs(cid);
        }
        state->withdraw(*c);
    }
    b->enabled = enabled;
    if (!enabled) {
        // Forces added while it is out of the world would otherwise land when it returns.
        b->rigid->clearForces();
    }
    for (const ColliderId cid : b->attached) {
        state->restore(*state->collider(cid));
    }
    state->rebuild(*b);
}

// Also serves to move a collider within its body: when it is already on this body, just the local
// pose changes.
bool PhysicsScene::attach(const ColliderId collider, const BodyId body, const Pose& local) {
    Collider* c = state->collider(collider);
    Body* b = state->body(body);
    if (c == nullptr || b == nullptr || c->character != CharacterId::none ||
        std::holds_alternative<MeshShape>(c->desc.shape)) {
        return false;
    }
    // Leaving the old body first keeps a collider in one attached list at a time, and skipping
    // this for the same body keeps its id from being listed twice. For a collider on no body,
    // detach does nothing.
    if (c->body != body) {
        detach(collider);
        b->attached.push_back(collider);
    }
    // detach has put the collider back as a static one, so it is withdrawn again before it joins
    // the body.
    state->withdraw(*c);
    c->body = body;
    c->local = local;
    state->restore(*c);
    return true;
}

void PhysicsScene::detach(const ColliderId collider) {
    Collider* c = state->collider(collider);
    if (c == nullptr) {
        return;
    }
    Body* b = state->body(c->body);
    if (b == nullptr) {
        return;
    }
    // Must be read while the collider is still linked to the body. Once c->body is none,
    // collider_pose would just return this same, outdated field.
    c->desc.pose = collider_pose(collider);
    state->withdraw(*c);
    std::erase(b->attached, collider);
    c->body = BodyId::none;
    state->restore(*c);
    state->rebuild(*b);
}

BodyId PhysicsScene::body_of(const ColliderId collider) const {
    const Collider* c = state->collider(collider);
    return c != nullptr ? c->body : BodyId::none;
}

Pose PhysicsScene::body_pose(const BodyId id) const {
    const Body* b = state->body(id);
    return b != nullptr ? to_pose(b->rigid->getWorldTransform()) : Pose{};
}

void PhysicsScene::set_body_pose(const BodyId id, const Pose& pose) {
    Body* b = state->body(id);
    if (b == nullptr) {
        return;
    }
    const btTransform transform = to_bt(pose);
    if (b->desc.kinematic) {
        // The step derives its velocity from the last pose, so it pushes what it meets.
        b->rigid->setWorldTransform(transform);
    } else {
        // Moves the interpolation pose too, so the jump is not taken for motion, and leaves the
        // velocities alone.
        b->rigid->setCenterOfMassTransform(transform);
        // A sleeping body is not simulated, so without this it could hang in the air at its new
        // place.
        b->rigid->activate(true);
    }
    if (b->in_world) {
        // The broadphase still holds the bounds of the old pose; queries made before the next step
        // need the new ones.
        state->world.updateSingleAabb(b->rigid.get());
    }
    // Brings along the body's triggers, which are separate Bullet objects and do not move with the
    // compound.
    state->follow(*b);
}

glm::vec3 PhysicsScene::velocity(const BodyId id) const {
    const Body* b = state->body(id);
    return b != nullptr ? to_glm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

// Kinematic bodies are refused because their velocity comes from the poses they are given. A
// disabled body does accept a velocity, unlike a force.
void PhysicsScene::set_velocity(const BodyId id, const glm::vec3 velocity) {
    Body* b = state->body(id);
    if (b == nullptr || b->desc.kinematic) {
        return;
    }
    b->rigid->setLinearVelocity(to_bt(velocity));
    b->rigid->activate(true);
}

glm::vec3 PhysicsScene::angular_velocity(const BodyId id) const {
    const Body* b = state->body(id);
    return b != nullptr ? to_glm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsScene::set_angular_velocity(const BodyId id, const glm::vec3 angular_velocity) {
    Body* b = state->body(id);
    if (b == nullptr || b->desc.kinematic) {
        return;
    }
    b->rigid->setAngularVelocity(to_bt(angular_velocity));
    b->rigid->activate(true);
}

// Two modes act over the next step and two at once. For a mass of 2, a step of 0.02 and an input
// of 10, the speed gained is 0.1 with force, 0.2 with acceleration, 5 with impulse and 10 with
// velocity_change.
void PhysicsScene::add_force(const BodyId id, const glm::vec3 force, const ForceMode mode) {
    Body* b = state->body(id);
    if (b == nullptr || b->desc.kinematic || !b->enabled) {
        return;
    }
    btRigidBody& rigid = *b->rigid;
    const btVector3 f = to_bt(force);
    const float mass = rigid.getMass();
    switch (mode) {
    case ForceMode::force:
        rigid.applyCentralForce(f);
        break;
    case ForceMode::acceleration:
        // Multiplying by the mass cancels Bullet's later division by it, so bodies of any mass
        // gain the same speed.
        rigid.applyCentralForce(f * mass);
        break;
    case ForceMode::impulse:
        rigid.applyCentralImpulse(f);
        break;
    case ForceMode::velocity_change:
        rigid.setLinearVelocity(rigid.getLinearVelocity() + f);
        break;
    }
    rigid.activate(true);
}

void PhysicsScene::add_torque(const BodyId id, const glm::vec3 torque, const ForceMode mode) {
    Body* b = state->body(id);
    if (b == nullptr || b->desc.kinematic || !b->enabled) {
        return;
    }
    btRigidBody& rigid = *b->rigid;
    const btVector3 t = to_bt(torque);
    switch (mode) {
    case ForceMode::force:
        rigid.applyTorque(t);
        break;
    case ForceMode::acceleration: {
        // Bullet takes torques only: the one that gives this angular acceleration is I * t,
        // with the inertia tensor turned into world axes.
        const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
        const btVector3 local = basis.transpose() * t;
        // The product is taken axis by axis. An unrotated body with inertia (1, 2, 4) and t = (0,
        // 3, 0) gets the torque (0, 6, 0), which Bullet divides by 2 to reach the wanted 3.
        rigid.applyTorque(basis * (local * rigid.getLocalInertia()));
        break;
    }
    case ForceMode::impulse:
        rigid.applyTorqueImpulse(t);
        break;
    case ForceMode::velocity_change:
        rigid.setAngularVelocity(rigid.getAngularVelocity() + t);
        break;
    }
    rigid.activate(true);
}

void PhysicsScene::add_relative_torque(const BodyId id, const glm::vec3 torque,
                                       const ForceMode mode) {
    const Body* b = state->body(id);
    if (b == nullptr) {
        return;
    }
    // Uses the body's rotation at the time of the call: for a body turned 90 degrees about z, (1,
    // 0, 0) becomes (0, 1, 0). The checks for kinematic and disabled bodies follow in add_torque.
    const btVector3 world_torque = b->rigid->getWorldTransform().getBasis() * to_bt(torque);
    add_torque(id, to_glm(world_torque), mode);
}

void PhysicsScene::set_mass(const BodyId id, const float mass) {
    Body* b = state->body(id);
    if (b == nullptr) {
        return;
    }
    b->desc.mass = mass;
    state->apply_settings(*b);
}

void PhysicsScene::set_drag(const BodyId id, const float drag) {
    Body* b = state->body(id);
    if (b == nullptr) {
        return;
    }
    b->desc.drag = drag;
    state->apply_settings(*b);
}

void PhysicsScene::set_angular_drag(const BodyId id, const float angular_drag) {
    Body* b = state->body(id);
    if (b == nullptr) {
        return;
    }
    b->desc.angular_drag = angular_drag;
    state->apply_settings(*b);
}

void PhysicsScene::set_use_gravity(const BodyId id, const bool use_gravity) {
    Body* b = state->body(id);
    if (b == nullptr) {
        return;
    }
    b->desc.use_gravity = use_gravity;
    state->apply_settings(*b);
    // A body asleep without gravity would otherwise stay where it is when gravity is switched on.
    b->rigid->activate(true);
}

void PhysicsScene::set_kinematic(const BodyId id, const bool kinematic) {
    Body* b = state->body(id);
    if (b == nullptr || b->desc.kinematic == kinematic) {
        return;
    }
    b->desc.kinematic = kinematic;
    if (kinematic) {
        // Clears the speed it had as a dynamic body. Callers could not do so afterwards, since
        // set_velocity refuses kinematic bodies.
        b->rigid->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        b->rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    // Bullet sorts bodies into static and moving when they are added.
    state->rebuild(*b);
}

void PhysicsScene::set_max_angular_velocity(const BodyId id, const float max_angular_velocity) {
    Body* b = state->body(id);
    if (b != nullptr) {
        // Changes the record alone, without touching the Bullet body. A negative limit is stored
        // as 0.
        b->desc.max_angular_velocity = std::max(max_angular_velocity, 0.0f);
    }
}

bool PhysicsScene::is_sleeping(const BodyId id) const {
    const Body* b = state->body(id);
    // A body that merely wants to sleep has another activation state in Bullet and still counts as
    // awake.
    return b != nullptr && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsScene::wake_up(const BodyId id) {
    Body* b = state->body(id);
    if (b != nullptr && !b->desc.kinematic) {
        b->rigid->activate(true);
    }
}

} // namespace engine::phys
