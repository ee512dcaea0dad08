// Keeps the Bullet world in step with the scene's records: which object each collider lives
// in, body compounds and mass, pair filtering, and waking bodies when statics change.
#include "engine/physics/bullet/scene_state.hpp"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <algorithm>
#include <cmath>

namespace engine::phys {

namespace {

const btVector3 k_gravity(0.0f, -9.81f, 0.0f);
// Bullet takes a mass of zero to mean a static body, so apply_settings raises smaller masses to
// this floor and the body stays dynamic.
constexpr float k_min_mass = 1e-7f;
constexpr float k_wake_margin = 0.05f;

// Ids are one-based: id 1 reads records[0], and id 0 or one past the end gives null. A slot may
// itself hold null, so callers must check the result in every case.
template <typename Record, typename Id>
Record* find_record(const std::vector<std::unique_ptr<Record>>& records, const Id id) {
    const auto index = static_cast<std::size_t>(id);
    if (index == 0 || index > records.size()) {
        return nullptr;
    }
    return records[index - 1].get();
}

bool contains(const std::vector<ColliderId>& ids, const ColliderId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Engine-style drag c takes e^(-c dt) off a velocity each step; Bullet multiplies by
// (1 - d)^dt, so d = 1 - e^(-c).
float damping_of(const float drag) {
    // With drag 1, d = 1 - e^-1 = 0.632, and a step of 0.5 s keeps 0.368^0.5 = 0.607 of the
    // velocity, which is e^-0.5. Negative drag counts as none.
    return 1.0f - std::exp(-std::max(drag, 0.0f));
}

// The w part need not be tested: in a unit quaternion, x, y and z near zero force w to be near 1
// or -1, and both stand for no rotation.
bool is_identity(const btQuaternion& q) {
    return std::fabs(q.x()) < 1e-6f && std::fabs(q.y()) < 1e-6f && std::fabs(q.z()) < 1e-6f;
}

class WakeCallback final : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The upcast gives null for a plain collision object, such as a collider's own, so only
        // rigid bodies moved by the solver are woken.
        btRigidBody* rigid = btRigidBody::upcast(object);
        if (rigid != nullptr && !rigid->isStaticOrKinematicObject()) {
            rigid->activate(true);
        }
        return true;
    }
};

} // namespace

// Bullet asks this when two boxes begin to overlap, not again while the pair stays cached. A
// change to what it reads therefore needs refresh_proxy, or taking the object out of the world and
// adding it again.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    const auto group0 = static_cast<std::uint32_t>(proxy0->m_collisionFilterGroup);
    const auto mask0 = static_cast<std::uint32_t>(proxy0->m_collisionFilterMask);
    const auto group1 = static_cast<std::uint32_t>(proxy1->m_collisionFilterGroup);
    const auto mask1 = static_cast<std::uint32_t>(proxy1->m_collisionFilterMask);
    // Both sides must accept: an object on layer 2 has group 4, so the other's mask needs bit 4
    // and its own mask needs the other's group. A group of 0 meets nothing.
    if ((group0 & mask1) == 0 || (group1 & mask0) == 0) {
        return false;
    }
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const BodyId body0 = state.body_of(object0);
    // This keeps a body's compound apart from the body's own trigger objects. The test against
    // none matters, as two colliders without a body would otherwise count as parts of the same
    // one.
    if (body0 != BodyId::none && body0 == state.body_of(object1)) {
        return false;
    }
    if (state.is_static_object(object0) && state.is_static_object(object1)) {
        return false;
    }
    return !state.pair_ignored(object0, object1);
}

bool PairDispatcher::needsCollision(const btCollisionObject* body0,
                                    const btCollisionObject* body1) {
    // Bullet's own test goes first; it refuses, among others, pairs in which both objects sleep.
    // That is why moving colliders are kept awake and why bodies are woken when a static appears.
    if (!btCollisionDispatcher::needsCollision(body0, body1)) {
        return false;
    }
    const auto read = [](const btCollisionObject* o) {
        // A kinematic body against a static wall fails this on both sides and is skipped. Make
        // either one a trigger, which restore() marks as having no contact response, and the pair
        // is computed.
        return !o->isStaticOrKinematicObject() || !o->hasContactResponse();
    };
    return read(body0) || read(body1);
}

bool TriggerDepthSolver::calcPenDepth(btSimplexSolverInterface& simplex,
                                      const btConvexShape* shape_a, const btConvexShape* shape_b,
                                      const btTransform& transform_a,
                                      const btTransform& transform_b, btVector3& axis,
                                      btVector3& witness_a, btVector3& witness_b,
                                      btIDebugDraw* draw) {
    // Shapes of our colliders carry the collider's id (triangles of a mesh do not).
    const auto owner = [this](const btConvexShape* shape) -> const Collider* {
        // The user pointer is compared before the index is read, because a shape that restore()
        // has not marked may carry any index.
        return shape->getUserPointer() == &state
                   ? state.collider(static_cast<ColliderId>(shape->getUserIndex()))
                   : nullptr;
    };
    // Outside a step both owners stay null, so the call falls through to the full solver and a
    // query leaves deep_triggers untouched.
    const Collider* a = state.stepping ? owner(shape_a) : nullptr;
    const Collider* b = state.stepping ? owner(shape_b) : nullptr;
    if (a != nullptr && b != nullptr && (a->desc.trigger || b->desc.trigger)) {
        state.deep_triggers.insert(make_pair_key(a->id, b->id));
        axis.setZero(); // no depth found: the detector adds no point
        return false;
    }
    return full.calcPenDepth(simplex, shape_a, shape_b, transform_a, transform_b, axis, witness_a,
                             witness_b, draw);
}

SceneState::SceneState() {
    // Every convex pair's algorithm reads its depth solver from this one creator, which the
    // dispatcher shares.
    auto* convex = dynamic_cast<btConvexConvexAlgorithm::CreateFunc*>(
        configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE,
                                                      BOX_SHAPE_PROXYTYPE));
    // If the configuration hands out another kind of creator, the cast gives null and Bullet's
    // default depth solver stays in use.
    if (convex != nullptr) {
        convex->m_pdSolver = &depth_solver;
    }
    layer_rows.fill(k_all_layers);
    world.setGravity(k_gravity);
    // Bullet now refreshes the boxes of active objects only. Whatever moves a sleeping object by
    // hand must update its box too, or the broadphase keeps finding it at the old place.
    world.setForceUpdateAllAabbs(false);
    // The last argument asks for the call after each internal tick rather than before it; `this`
    // becomes the world's user info, through which the static function can reach the scene.
    world.setInternalTickCallback(&SceneState::on_tick, this, false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pair_filter);
}

// The records are declared after the world, so they are destroyed before it. Objects must leave
// the world here, or its destructor would walk pointers to freed ones.
SceneState::~SceneState() {
    for (const auto& body : bodies) {
        if (body && body->in_world) {
            world.removeRigidBody(body->rigid.get());
        }
    }
    for (const auto& collider : colliders) {
        if (collider && collider->object_in_world) {
            world.removeCollisionObject(collider->object.get());
        }
    }
}

// Must run before the object enters the world: the pair filter reads these indices during the add,
// and body_of, colliders_of and is_static_object use them without checking the pointer.
void SceneState::tag(btCollisionObject& object, const ObjectKind kind, const int id) {
    object.setUserPointer(this);
    object.setUserIndex(static_cast<int>(kind));
    object.setUserIndex2(id);
}

ColliderId SceneState::create_collider(const ColliderDesc& desc, const CharacterId character) {
    // The id comes from the vector's length, so records must keep their slots: erasing one would
    // shift the later ids and let a new collider reuse an id.
    const auto id = static_cast<ColliderId>(colliders.size() + 1);
    auto c = std::make_unique<Collider>();
    c->id = id;
    c->desc = desc;
    c->character = character;
    BuiltShape built = build_shape(desc.shape, desc.scale);
    c->mesh_data = std::move(built.mesh_data);
    c->shape = std::move(built.shape);
    c->object = std::make_unique<btCollisionObject>();
    tag(*c->object, ObjectKind::collider, static_cast<int>(id));
    Collider& record = *c;
    // The record is stored before restore() because adding the object runs the pair filter, which
    // looks the collider up by id. The reference stays good, as the vector moves only the
    // pointers.
    colliders.push_back(std::move(c));
    restore(record);
    return id;
}

Collider* SceneState::collider(const ColliderId id) const {
    return find_record(colliders, id);
}
Body* SceneState::body(const BodyId id) const {
    return find_record(bodies, id);
}
Character* SceneState::character(const CharacterId id) const {
    return find_record(characters, id);
}

ColliderId SceneState::collider_at(const btCollisionObject* object, const int part) const {
    if (object == nullptr || object->getUserPointer() != this) {
        return ColliderId::none;
    }
    const int id = object->getUserIndex2();
    if (object->getUserIndex() == static_cast<int>(ObjectKind::collider)) {
        return static_cast<ColliderId>(id);
    }
    const Body* owner = body(static_cast<BodyId>(id));
    if (owner == nullptr || owner->parts.empty()) {
        return ColliderId::none;
    }
    if (part >= 0 && static_cast<std::size_t>(part) < owner->parts.size()) {
        return owner->parts[static_cast<std::size_t>(part)];
    }
    // With an index out of range, such as -1, a body of one part still has a clear answer; with
    // several parts the result is none.
    return owner->parts.size() == 1 ? owner->parts.front() : ColliderId::none;
}

// The span points into the body's parts or at the collider's own id. It must not be held across
// rebuild(), which clears and refills the parts.
std::span<const ColliderId> SceneState::colliders_of(const btCollisionObject* object) const {
    const int id = object->getUserIndex2();
    if (object->getUserIndex() == static_cast<int>(ObjectKind::body)) {
        if (const Body* owner = body(static_cast<BodyId>(id))) {
            return owner->parts;
        }
        return {};
    }
    if (const Collider* c = collider(static_cast<ColliderId>(id))) {
        return {&c->id, 1};
    }
    return {};
}

BodyId SceneState::body_of(const btCollisionObject* object) const {
    const int id = object->getUserIndex2();
    if (object->getUserIndex() == static_cast<int>(ObjectKind::body)) {
        return static_cast<BodyId>(id);
    }
    const Collider* c = collider(static_cast<ColliderId>(id));
    return c != nullptr ? c->body : BodyId::none;
}

bool SceneState::is_static_object(const btCollisionObject* object) const {
    if (object->getUserIndex() != static_cast<int>(ObjectKind::collider)) {
        return false;
    }
    const Collider* c = collider(static_cast<ColliderId>(object->getUserIndex2()));
    return c != nullptr && c->body == BodyId::none && c->character == CharacterId::none;
}

// Two bodies are ignored as a whole as soon as one pair of their parts is in the set; bodies of 3
// and 2 parts take up to 6 lookups. The early exit spares this loop when nothing is ignored.
bool SceneState::pair_ignored(const btCollisionObject* object0,
                              const btCollisionObject* object1) const {
    if (ignored.empty()) {
        return false;
    }
    for (const ColliderId x : colliders_of(object0)) {
        for (const ColliderId y : colliders_of(object1)) {
            if (ignored.contains(make_pair_key(x, y))) {
                return true;
            }
        }
    }
    return false;
}

bool SceneState::has_body(const Collider& c) const {
    return c.body != BodyId::none || c.character != CharacterId::none;
}

bool SceneState::is_dynamic(const Collider& c) const {
    const Body* owner = body(c.body);
    return owner != nullptr && !owner->desc.kinematic;
}

glm::vec3 SceneState::collider_velocity(const Collider& c) const {
    const Body* owner = body(c.body);
    return owner != nullptr ? to_glm(owner->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

btTransform SceneState::part_transform(const Collider& c) const {
    // The offset is scaled by hand and then turned and moved by the local pose: centre (0, 1, 0)
    // at scale 2 lies 2 units along the collider's own y axis.
    const btTransform centre(btQuaternion::getIdentity(), to_bt(c.desc.centre * c.desc.scale));
    return to_bt(c.local) * centre;
}

// The character is looked up first and gives an upright transform with an unscaled centre. Next
// comes the body's current transform, and only a collider with neither uses its own pose.
btTransform SceneState::collider_transform(const Collider& c) const {
    if (const Character* ch = character(c.character)) {
        return btTransform(btQuaternion::getIdentity(), to_bt(ch->desc.position + ch->desc.centre));
    }
    if (const Body* owner = body(c.body)) {
        return owner->rigid->getWorldTransform() * part_transform(c);
    }
    const btTransform centre(btQuaternion::getIdentity(), to_bt(c.desc.centre * c.desc.scale));
    return to_bt(c.desc.pose) * centre;
}

std::uint32_t SceneState::collider_group(const Collider& c) const {
    // An invalid layer gives no bits here and in the mask, so the collider meets nothing; the
    // check also keeps the shift within range. Layer 3 gives 8.
    return valid_layer(c.desc.layer) ? layer_bit(c.desc.layer) : 0u;
}

std::uint32_t SceneState::collider_mask(const Collider& c) const {
    return valid_layer(c.desc.layer) ? layer_rows[static_cast<std::size_t>(c.desc.layer)] : 0u;
}

// Call this before changing the record: whether bodies nearby need waking, and which body must
// leave the world, is judged from the old values. A second call finds the flags cleared and does
// nothing.
void SceneState::withdraw(Collider& c) {
    if (c.object_in_world) {
        if (is_static_object(c.object.get())) {
            // A body asleep on this static would otherwise stay hanging in the air once it is
            // gone.
            wake_bodies_near(*c.object);
        }
        world.removeCollisionObject(c.object.get());
        c.object_in_world = false;
    }
    Body* owner = body(c.body);
    if (owner != nullptr && owner->in_world && contains(owner->parts, c.id)) {
        world.removeRigidBody(owner->rigid.get());
        owner->in_world = false;
    }
}

void SceneState::restore(Collider& c) {
    // Marked on every restore, so a shape that was replaced between withdraw and restore is
    // recognised by the depth solver as well.
    c.shape->setUserPointer(this);
    c.shape->setUserIndex(static_cast<int>(c.id));
    Body* owner = body(c.body);
    // A solid collider on a body lives only in the compound. A trigger on a body keeps its own
    // object, present only while the body is enabled.
    const bool own_object =
        c.desc.enabled && (owner == nullptr || (c.desc.trigger && owner->enabled));
    if (own_object && !c.object_in_world) {
        btCollisionObject& object = *c.object;
        object.setCollisionShape(c.shape.get());
        object.setWorldTransform(collider_transform(c));
        object.setInterpolationWorldTransform(object.getWorldTransform());
        const bool moving = owner != nullptr || c.character != CharacterId::none;
        int flags =
            moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.desc.trigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        object.setCollisionFlags(flags);
        // Shape and transform must be set by now, since Bullet computes the object's first box
        // from them. The group and mask are copied into the proxy, so later layer changes do not
        // reach it by themselves.
        world.addCollisionObject(&object, static_cast<int>(collider_group(c)),
                                 static_cast<int>(collider_mask(c)));
        c.object_in_world = true;
        // Statics sleep so that their bounding boxes are not recomputed every step; what moves
        // with a body or a character must stay awake to meet sleeping statics.
        object.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (!moving) {
            wake_bodies_near(object);
        }
    }
    // The rebuild runs even when this collider is disabled or a trigger, as it may have been a
    // solid part before and must then drop out of the compound.
    if (owner != nullptr) {
        rebuild(*owner);
    }
}

// Makes the compound anew from the attached colliders while keeping the btRigidBody, so position
// and velocity carry over. The body leaves the world first, which discards pairs and contacts that
// refer to the old shape.
void SceneState::rebuild(Body& b) {
    if (b.in_world) {
        world.removeRigidBody(b.rigid.get());
        b.in_world = false;
    }
    auto compound = std::make_unique<btCompoundShape>();
    b.parts.clear();
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    for (const ColliderId id : b.attached) {
        const Collider* c = collider(id);
        if (c == nullptr || !c->desc.enabled || c->desc.trigger) {
            continue;
        }
        compound->addChildShape(part_transform(*c), c->shape.get());
        // Filled in step with addChildShape, so that the child index Bullet reports is also the
        // index into parts, as collider_at relies on.
        b.parts.push_back(id);
        // Bullet filters whole objects, so the body registers with the union of its parts' bits:
        // parts on layers 1 and 3 give group 2 | 8 = 10.
        group |= collider_group(*c);
        mask |= collider_mask(*c);
    }
    // The rigid body is pointed at the new compound before the next line frees the old one.
    b.rigid->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    apply_settings(b);
    if (b.enabled) {
        // With no solid parts both filters are 0: the body still moves under gravity but meets
        // nothing.
        world.addRigidBody(b.rigid.get(), static_cast<int>(group), static_cast<int>(mask));
        b.in_world = true;
        b.rigid->activate(true);
    }
    follow(b);
}

// Reads parts and compound for the inertia, so both must be up to date when it is called.
void SceneState::apply_settings(Body& b) {
    btRigidBody& rigid = *b.rigid;
    rigid.setDamping(damping_of(b.desc.drag), damping_of(b.desc.angular_drag));
    // Without this flag, adding the body to the world would overwrite its own gravity with the
    // world's, and use_gravity would have no effect.
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.desc.kinematic) {
        rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // Setting a mass of zero has just marked the body static; that flag is cleared so that it
        // counts as kinematic alone.
        rigid.setCollisionFlags((rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(DISABLE_DEACTIVATION);
        rigid.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.updateInertiaTensor();
        return;
    }
    const float mass = std::max(b.desc.mass, k_min_mass);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (b.parts.empty()) {
        // No shape to go by: that of a solid ball half a metre across.
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    } else if (b.parts.size() == 1 && is_identity(b.compound->getChildTransform(0).getRotation())) {
        // One upright part: its own inertia, carried to the body's origin.
        b.compound->getChildShape(0)->calculateLocalInertia(mass, inertia);
        const btVector3 o = b.compound->getChildTransform(0).getOrigin();
        // This is the parallel axis rule: mass 2 at offset (0, 1, 0) adds (2, 0, 2), and nothing
        // about the axis the offset lies on.
        inertia += mass * btVector3(o.y() * o.y() + o.z() * o.z(), o.x() * o.x() + o.z() * o.z(),
                                    o.x() * o.x() + o.y() * o.y());
    } else {
        // Bullet's estimate for a compound is that of a box around all its children, which is why
        // a single upright part is worked out more exactly above.
        b.compound->calculateLocalInertia(mass, inertia);
    }
    rigid.setMassProps(mass, inertia);
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // A body that was kinematic still carries the state that forbids sleep. It has to be forced,
    // because the plain setter leaves that state alone.
    if (rigid.getActivationState() == DISABLE_DEACTIVATION) {
        rigid.forceActivationState(ACTIVE_TAG);
    }
    rigid.setGravity(b.desc.use_gravity ? k_gravity : btVector3(0.0f, 0.0f, 0.0f));
    // setMassProps stores the inertia in the body's own axes; this carries it into world axes for
    // the current rotation.
    rigid.updateInertiaTensor();
}

void SceneState::follow(Body& b) {
    for (const ColliderId id : b.attached) {
        Collider* c = collider(id);
        // Solid parts have no object of their own in the world and are passed over; the compound
        // already moves them.
        if (c != nullptr && c->object_in_world) {
            c->object->setWorldTransform(collider_transform(*c));
            // Updates the box at once, so that queries made before the next step find the trigger
            // at its new place.
            world.updateSingleAabb(c->object.get());
        }
    }
}

// Null means the collider is nowhere in the world, for example when it or its body is disabled;
// refresh_proxy accepts that null.
btCollisionObject* SceneState::current_object(const Collider& c) const {
    if (c.object_in_world) {
        return c.object.get();
    }
    const Body* owner = body(c.body);
    if (owner != nullptr && owner->in_world && contains(owner->parts, c.id)) {
        return owner->rigid.get();
    }
    return nullptr;
}

void SceneState::refresh_proxy(btCollisionObject* object) {
    if (object == nullptr) {
        return;
    }
    // Bullet makes a new proxy with the old group and mask, so each pair is filtered again. This
    // serves changes to the ignored pairs; new layer bits need withdraw and restore.
    world.refreshBroadphaseProxy(object);
    // Its contacts are rebuilt from scratch: a sleeping body would find none and drop through.
    btRigidBody* rigid = btRigidBody::upcast(object);
    if (rigid != nullptr && !rigid->isStaticOrKinematicObject()) {
        rigid->activate(true);
    }
}

// Works from the object's own shape and transform, so the object need not be in the world. With a
// top face at y = 1 the search reaches 1.05, which catches bodies resting with a small gap.
void SceneState::wake_bodies_near(const btCollisionObject& object) {
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    const btVector3 margin(k_wake_margin, k_wake_margin, k_wake_margin);
    WakeCallback wake;
    broadphase.aabbTest(low - margin, high + margin, wake);
}

void SceneState::drop_pairs(const ColliderId id) {
    // The id can be on either side of a key and the set is sorted by the smaller one first, so the
    // whole set is scanned.
    std::erase_if(touching_triggers, [id](const PairKey& k) { return k.a == id || k.b == id; });
    std::erase_if(touching_collisions, [id](const PairKey& k) { return k.a == id || k.b == id; });
}

// The layer's row must already hold its new value, since restore() reads it when adding the
// objects again. A body with several colliders on this layer is rebuilt once for each of them.
void SceneState::refresh_layer(const int layer) {
    for (const auto& c : colliders) {
        if (c && c->desc.layer == layer) {
            withdraw(*c);
            restore(*c);
        }
    }
}

} // namespace engine::phys
