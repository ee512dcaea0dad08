// The physics system: keeps the Bullet world in step with the scene's collider, rigid-body and
// character components, steps it once per fixed step, writes body poses back and hands out the
// step's events.
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/error.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {

namespace {

// World pose and lossy scale from the local values up the hierarchy: the same composition as
// the transform's own, without building matrices.
struct WorldPose {
    // The defaults are the identity pose: no offset, no turn and unit scale. The quaternion is
    // given in w, x, y, z order.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Marks `t` and its ancestors watched: a write to any of them moves what hangs from `t`.
void watch_chain(Transform& t) {
    // The walk starts at `t` itself and goes on to the root, because a collider's world pose is
    // composed from all of these transforms.
    for (Transform* a = &t; a != nullptr; a = a->parent()) {
        a->watch();
    }
}

inline WorldPose world_pose(const Transform& t) {
    // Starts from the object's own local values and folds in one ancestor per turn, nearest first,
    // so after each turn `w` is expressed in the space that ancestor lives in.
    WorldPose w{t.local_position(), t.local_rotation(), t.local_scale()};
    for (const Transform* a = t.parent(); a != nullptr; a = a->parent()) {
        // Scale, then rotate, then translate. A child at local (1, 0, 0) under an unrotated parent
        // with scale 2 at (5, 0, 0) comes out at (7, 0, 0).
        w.position = a->local_position() + a->local_rotation() * (a->local_scale() * w.position);
        // The ancestor's rotation goes on the left, since quaternion products do not commute and
        // the outer turn must apply last.
        w.rotation = a->local_rotation() * w.rotation;
        // Scales multiply per axis and ignore rotation, so the skew of a turned child under an
        // unevenly scaled parent is lost. That is why the scale is called lossy.
        w.scale = a->local_scale() * w.scale;
    }
    return w;
}

// The pose of `t` relative to `ancestor` (unscaled by the ancestor), or nothing when `ancestor`
// is not above it.
std::optional<phys::Pose> relative_pose(const Transform& t, const Transform& ancestor,
                                        const glm::vec3 ancestor_scale) {
    // Starts at the origin of `t`. When `t` is the ancestor itself the loop does not run and the
    // result is the identity pose.
    glm::vec3 position(0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    const Transform* at = &t;
    while (at != &ancestor) {
        // The walk ran past the root without meeting the ancestor, so `t` hangs from some other
        // branch. sync_collider uses this to notice that a collider has left its body.
        if (at == nullptr) {
            return std::nullopt;
        }
        // The ancestor's own position and rotation are not applied, because the loop stops on
        // reaching it. Its scale is applied at the end: a child at (1, 0, 0) under an ancestor
        // scaled by 2 sits 2 units from the body's origin.
        position = at->local_position() + at->local_rotation() * (at->local_scale() * position);
        rotation = at->local_rotation() * rotation;
        at = at->parent();
    }
    // `position` is in the ancestor's local space, which its own scale stretches.
    return phys::Pose{ancestor_scale * position, rotation};
}

// Exact: a pose is pushed again only when something wrote a different one.
inline bool same_pose(const phys::Pose& a, const phys::Pose& b) {
    // No tolerance, so even a rounding difference counts as a write. A quaternion and its negation
    // are the same rotation but compare as different here, which costs one extra push and changes
    // nothing else.
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.position.z == b.position.z && a.rotation.w == b.rotation.w &&
           a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
           a.rotation.z == b.rotation.z;
}

// True when the object or anything above it is flagged destroyed. sync_transforms uses it to avoid
// finding a new owner for a collider that is about to go.
bool doomed(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o->destroyed()) {
            return true;
        }
    }
    return false;
}

phys::QueryFilter filter_of(const LayerMask mask, const bool hit_triggers) {
    return phys::QueryFilter{mask.bits, hit_triggers};
}

// The hook of each phase (enter, stay, exit, in the order of phys::Phase), with the name errors
// are logged under.
template <class Arg>
struct ContactHook {
    const char* name;
    // A pointer to member, so one dispatch routine can serve all three phases and both kinds of
    // argument.
    void (Component::*call)(Arg);
};
// The rows are picked by the numeric value of the phase, so their order must follow phys::Phase.
// Swapping two rows would call the wrong hook without any error.
constexpr ContactHook<Collider&> k_trigger_hooks[] = {
    {"on_trigger_enter", &Component::on_trigger_enter},
    {"on_trigger_stay", &Component::on_trigger_stay},
    {"on_trigger_exit", &Component::on_trigger_exit},
};
// Same row order as the trigger table, for the same reason.
constexpr ContactHook<const Collision&> k_collision_hooks[] = {
    {"on_collision_enter", &Component::on_collision_enter},
    {"on_collision_stay", &Component::on_collision_stay},
    {"on_collision_exit", &Component::on_collision_exit},
};
template <class Arg, std::size_t N>
const ContactHook<Arg>& hook_of(const ContactHook<Arg> (&hooks)[N], const phys::Phase phase) {
    // The index is not checked against N, so a phase added to phys::Phase needs a row in both
    // tables.
    return hooks[static_cast<std::size_t>(phase)];
}

// Pushes a setting to Bullet only when the component's value differs from the one sent last.
template <class V, class Set>
void sync_setting(const V& wanted, V& sent, Set&& set) {
    // Written as a negated equality so that V needs only operator==, which keys such as ShapeKey
    // also have to provide.
    if (!(wanted == sent)) {
        // The record is updated before the setter runs, and the setter gets the stored copy. A
        // second sync with the same value then does nothing: mass going from 1 to 3 is sent once,
        // not once per step.
        sent = wanted;
        set(sent);
    }
}

} // namespace

// Links a collider component to its Bullet collider and remembers what Bullet was last told. The
// constructor copies the values from the description just added, so the first sync finds no
// differences to send.
struct PhysicsSystem::ColliderRecord {
    ColliderRecord(Collider& c, const phys::ColliderId added, const phys::ColliderDesc& given)
        : component(&c), id(added), pose(given.pose), scale(given.scale), layer(given.layer),
          trigger(given.trigger), center(given.centre), shape(c.shape_key()) {}

    // Must stay valid as long as the record exists: erase_slot writes the new slot through it when
    // the record is moved.
    Collider* component = nullptr;
    phys::ColliderId id = phys::ColliderId::none;
    // Follows collider_enabled and collider_disabled. A disabled record keeps its id and its
    // owner, so switching the collider on again needs no new Bullet object.
    bool enabled = true;
    // The body the collider moves with, or null for a static one. While it is set, this collider
    // is also listed in that body's `attached`; the two must change together.
    Rigidbody* body = nullptr;
    const Transform* parent = nullptr; // its object's parent when its owner was last found
    // What the Bullet world was last given.
    phys::Pose pose; // world pose (static) or pose on its body
    // The collider's world scale, also when it sits on a body, since a pose carries none.
    glm::vec3 scale{1.0f};
    int layer = 0;
    bool trigger = false;
    glm::vec3 center{0.0f};
    Collider::ShapeKey shape;
    // Keeps the mesh warning to one per record, though resolve_owner may run many times.
    bool warned_mesh = false;
};

// The same kind of shadow copy for a rigid body. sync_body compares the settings and
// sync_transforms compares the pose.
struct PhysicsSystem::BodyRecord {
    BodyRecord(Rigidbody& b, const phys::BodyId added, const phys::BodyDesc& given)
        : component(&b), id(added), pose(given.pose), mass(given.mass), drag(given.drag),
          angular_drag(given.angular_drag), max_angular_velocity(given.max_angular_velocity),
          use_gravity(given.use_gravity), kinematic(given.kinematic) {}

    Rigidbody* component = nullptr;
    phys::BodyId id = phys::BodyId::none;
    bool enabled = true;
    phys::Pose pose; // the object's pose as last pushed or written back
    float mass = 1.0f;
    float drag = 0.0f;
    float angular_drag = 0.05f;
    float max_angular_velocity = phys::k_default_max_angular_velocity;
    bool use_gravity = true;
    bool kinematic = false;
    // The colliders whose record names this body, each listed once. remove_body walks the list to
    // cut them loose, so a collider has to be taken out before its own record goes.
    std::vector<Collider*> attached;
};

// The shadow copy for a character controller. It has two ids: one for the character that is moved,
// and one for the capsule collider that contacts and queries report.
struct PhysicsSystem::CharacterRecord {
    CharacterRecord(CharacterController& ch, const phys::CharacterId added,
                    const phys::ColliderId capsule, const phys::CharacterDesc& given)
        : component(&ch), id(added), collider(capsule), position(given.position),
          height(given.height), radius(given.radius), center(given.centre), layer(given.layer) {}

    CharacterController* component = nullptr;
    phys::CharacterId id = phys::CharacterId::none;
    // The capsule's id. Enabling, layers and the `by_id` lookup go through this one, not through
    // the character's id.
    phys::ColliderId collider = phys::ColliderId::none;
    bool enabled = true;
    // World position last pushed or moved to. Rotation and scale are not tracked for characters.
    glm::vec3 position{0.0f};
    float height = 2.0f;
    float radius = 0.5f;
    glm::vec3 center{0.0f};
    int layer = 0;
};

struct PhysicsSystem::Records {
    std::vector<ColliderRecord> colliders;   // by Collider::physics_slot_ (characters excluded)
    std::vector<BodyRecord> bodies;          // by Rigidbody::physics_slot_
    std::vector<CharacterRecord> characters; // by the controller's Collider::physics_slot_
    std::vector<Collider*> by_id;            // ColliderId - 1 -> component; null once removed
    std::vector<Ref<Collider>> orphans;      // their body went: owners found at the next sync
    std::uint64_t seen_moves = 0;            // the world's watched moves at the last pass
    bool statics_seen = false;               // a pass has read every static pose
    // Counts the world poses read for static colliders, in both resolve_owner and sync_collider,
    // so the saving from the transform watch can be measured.
    std::uint64_t static_pose_reads = 0;

    // Sets or, with a null component, clears the component behind an id. collider_of is the
    // matching lookup.
    void name(const phys::ColliderId id, Collider* c) {
        const auto index = static_cast<std::size_t>(id);
        // Ids count from 1 and 0 means none, so id 5 is stored at index 4.
        if (index == 0) {
            return;
        }
        // Grows the table just far enough, filling the gap with nulls. With 2 entries, naming id 5
        // resizes it to 5, and ids 3 and 4 read as unknown until they are named.
        if (by_id.size() < index) {
            by_id.resize(index, nullptr);
        }
        by_id[index - 1] = c;
    }
};

template <class Record, class Owner>
void PhysicsSystem::add_slot(std::vector<Record>& records, Owner& owner, Record record) {
    // The slot is the size before the push, which is the index the new record is about to get.
    owner.physics_slot_ = static_cast<std::int32_t>(records.size());
    records.push_back(std::move(record));
}

// Removes a record in constant time by moving the last one into its place. Record references and
// slot numbers taken earlier may then point at another record, so callers finish with them first.
template <class Record, class Owner>
void PhysicsSystem::erase_slot(std::vector<Record>& records, Owner& owner) {
    const auto slot = static_cast<std::size_t>(owner.physics_slot_);
    // Skipped when the record is already last, which would otherwise be moved onto itself. With
    // four records, erasing slot 1 moves record 3 there and tells its component that its slot is
    // now 1.
    if (slot + 1 != records.size()) {
        records[slot] = std::move(records.back());
        records[slot].component->physics_slot_ = static_cast<std::int32_t>(slot);
    }
    records.pop_back();
    // A negative slot means the component has no record. The other methods test for this before
    // they index.
    owner.physics_slot_ = -1;
}

// ---------------------------------------------------------------- hits

GameObject* RaycastHit::game_object() const {
    // The hit holds a reference that can stop resolving after the query, so it is resolved at each
    // call and may give null.
    Collider* c = collider.get();
    return c != nullptr ? &c->game_object() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c != nullptr ? c->attached_rigidbody() : nullptr;
}

// ---------------------------------------------------------------- system

PhysicsSystem::PhysicsSystem(World& world) : world_(world), records_(std::make_unique<Records>()) {}

// Defaulted here and not in the class, because destroying the unique_ptr needs the complete
// Records type, which is defined in this file.
PhysicsSystem::~PhysicsSystem() = default;

// Turns an id reported by Bullet into its component. Gives null for the none id, for an id beyond
// the table and for a collider that has been removed.
Collider* PhysicsSystem::collider_of(const phys::ColliderId id) const {
    const auto index = static_cast<std::size_t>(id);
    if (index == 0 || index > records_->by_id.size()) {
        return nullptr;
    }
    return records_->by_id[index - 1];
}

Rigidbody* PhysicsSystem::attached_body(const Collider& collider) const {
    // A character's slot indexes the character records, so it has to be turned away before the
    // collider records are indexed with it.
    if (collider.physics_slot_ < 0 || collider.character_) {
        return nullptr;
    }
    const ColliderRecord& r = records_->colliders[static_cast<std::size_t>(collider.physics_slot_)];
    // A disabled collider still remembers its body for later, but reports none meanwhile.
    return r.enabled ? r.body : nullptr;
}

// Gives none for a body without a record and also for a disabled one, so callers treat both as not
// being in the simulation.
phys::BodyId PhysicsSystem::body_id(const Rigidbody& body) const {
    if (body.physics_slot_ < 0) {
        return phys::BodyId::none;
    }
    const BodyRecord& r = records_->bodies[static_cast<std::size_t>(body.physics_slot_)];
    return r.enabled ? r.id : phys::BodyId::none;
}

// For callers about to change the body directly. Pending component settings are sent first, so a
// mass set just before a push already counts for it. The pose is not sent here.
phys::BodyId PhysicsSystem::body_for_write(Rigidbody& body) {
    const phys::BodyId id = body_id(body);
    if (id != phys::BodyId::none) {
        sync_body(records_->bodies[static_cast<std::size_t>(body.physics_slot_)]);
    }
    return id;
}

// ---------------------------------------------------------------- colliders

void PhysicsSystem::collider_enabled(Collider& c) {
    Records& rs = *records_;
    // A character controller is itself a Collider and shares the slot field, but its slot refers
    // to the character records, so it has to be told apart before the slot is used.
    if (auto* ch = dynamic_cast<CharacterController*>(&c)) {
        // No slot yet means this is the first time it is enabled, so the Bullet character is
        // created. Later calls reuse the record.
        if (c.physics_slot_ < 0) {
            const WorldPose w = world_pose(c.transform());
            phys::CharacterDesc desc;
            desc.height = ch->height;
            desc.radius = ch->radius;
            desc.centre = ch->center;
            desc.step_offset = ch->stepOffset;
            // Only the world position is passed on; the object's rotation and scale do not reach
            // the capsule.
            desc.position = w.position;
            desc.layer = c.game_object().layer();
            const phys::CharacterId id = scene_.add_character(desc);
            const phys::ColliderId capsule = scene_.character_collider(id);
            // Registers the capsule's id, so hits and contacts on the capsule resolve to the
            // controller.
            rs.name(capsule, &c);
            add_slot(rs.characters, c, CharacterRecord(*ch, id, capsule, desc));
            return;
        }
        CharacterRecord& r = rs.characters[static_cast<std::size_t>(c.physics_slot_)];
        r.enabled = true;
        scene_.set_collider_enabled(r.collider, true);
        // Catches up with capsule, layer and position changes made while the controller was off,
        // since sync_transforms passes over disabled records.
        sync_character(r);
        return;
    }
    if (c.physics_slot_ < 0) {
        const WorldPose w = world_pose(c.transform());
        phys::ColliderDesc desc;
        desc.shape = c.physics_shape();
        desc.centre = c.center;
        // Added with its world pose, as if static. resolve_owner below then attaches it if there
        // is a body above.
        desc.pose = phys::Pose{w.position, w.rotation};
        desc.scale = w.scale;
        desc.trigger = c.isTrigger;
        desc.layer = c.game_object().layer();
        const phys::ColliderId id = scene_.add_collider(desc);
        rs.name(id, &c);
        // The slot must be set before resolve_owner, which finds the record through it.
        add_slot(rs.colliders, c, ColliderRecord(c, id, desc));
        resolve_owner(c);
        return;
    }
    ColliderRecord& r = rs.colliders[static_cast<std::size_t>(c.physics_slot_)];
    r.enabled = true;
    scene_.set_collider_enabled(r.id, true);
    // The hierarchy may have changed while the collider was off, so the owner is looked up again
    // before the settings are compared.
    resolve_owner(c);
    sync_collider(rs.colliders[static_cast<std::size_t>(c.physics_slot_)]);
}

// Keeps the record, the id and the link to the body, and only switches the Bullet collider off.
// remove_collider is what takes it out for good.
void PhysicsSystem::collider_disabled(Collider& c) {
    if (c.physics_slot_ < 0) {
        return;
    }
    const auto slot = static_cast<std::size_t>(c.physics_slot_);
    if (dynamic_cast<CharacterController*>(&c)) {
        CharacterRecord& r = records_->characters[slot];
        r.enabled = false;
        scene_.set_collider_enabled(r.collider, false);
        return;
    }
    ColliderRecord& r = records_->colliders[slot];
    r.enabled = false;
    scene_.set_collider_enabled(r.id, false);
}

void PhysicsSystem::remove_collider(Collider& c) {
    if (c.physics_slot_ < 0) {
        return;
    }
    Records& rs = *records_;
    const auto slot = static_cast<std::size_t>(c.physics_slot_);
    if (dynamic_cast<CharacterController*>(&c)) {
        // A reference into the records, so it is used for the name and the scene first; erase_slot
        // may put another record in its place.
        const CharacterRecord& r = rs.characters[slot];
        rs.name(r.collider, nullptr);
        scene_.remove_character(r.id);
        erase_slot(rs.characters, c);
        return;
    }
    const ColliderRecord& r = rs.colliders[slot];
    // Takes the collider out of its body's list. Otherwise remove_body would later follow a
    // pointer to a collider that has no record.
    if (r.body != nullptr && r.body->physics_slot_ >= 0) {
        std::erase(rs.bodies[static_cast<std::size_t>(r.body->physics_slot_)].attached, &c);
    }
    // From here on collider_of gives null for this id, so events and hits that still carry it are
    // dropped.
    rs.name(r.id, nullptr);
    scene_.remove_collider(r.id);
    erase_slot(rs.colliders, c);
}

// Finds the body this collider should move with and updates both sides of the link, then gives
// Bullet either a pose on that body or a static world pose. The collider must already have a
// record.
void PhysicsSystem::resolve_owner(Collider& c) {
    ColliderRecord& r = records_->colliders[static_cast<std::size_t>(c.physics_slot_)];
    // Remembered so that sync_collider can notice a change of parent and come back here.
    r.parent = c.transform().parent();
    Rigidbody* owner = nullptr;
    for (GameObject* o = &c.game_object(); o != nullptr; o = o->parent()) {
        if (Rigidbody* b = o->get_component<Rigidbody>()) {
            // The nearest Rigidbody ends the search even if it has no record yet. The collider
            // does not fall through to a body higher up; it stays static until body_enabled
            // creates the record and attaches the subtree.
            owner = b->physics_slot_ >= 0 ? b : nullptr;
            break;
        }
    }
    // A mesh shape is used for static geometry only, so the owner found is dropped and the
    // collider takes the static path below.
    if (owner != nullptr && std::holds_alternative<phys::MeshShape>(c.physics_shape())) {
        if (!r.warned_mesh) {
            r.warned_mesh = true;
            world_.log().warnf("{}: a mesh collider cannot move with a rigid body; it stays static",
                               c.game_object().path());
        }
        owner = nullptr;
    }
    // Leaves the old body's list when the owner changes. The slot test skips a body that no longer
    // has a record, and so has no list.
    if (r.body != nullptr && r.body != owner && r.body->physics_slot_ >= 0) {
        std::erase(records_->bodies[static_cast<std::size_t>(r.body->physics_slot_)].attached, &c);
    }
    if (owner == nullptr) {
        // Detaches only when there was a body. For an orphan remove_body has already cleared the
        // pointer, and just the new pose is left to set.
        if (r.body != nullptr) {
            r.body = nullptr;
            scene_.detach(r.id);
        }
        const WorldPose w = world_pose(c.transform());
        // From now on a write to this object or to one above it is noticed, and the next sync
        // reads the static poses again.
        watch_chain(c.transform());
        ++records_->static_pose_reads;
        r.pose = phys::Pose{w.position, w.rotation};
        scene_.set_collider_pose(r.id, r.pose);
        return;
    }
    BodyRecord& b = records_->bodies[static_cast<std::size_t>(owner->physics_slot_)];
    // The body's world scale is needed to place the collider, because the pose on the body is in
    // unscaled units.
    const WorldPose body_world = world_pose(owner->transform());
    // If the owner does not turn up among the transform's ancestors, the last known pose is kept.
    r.pose = relative_pose(c.transform(), owner->transform(), body_world.scale).value_or(r.pose);
    // Added only when the owner is new. Resolving again with the same body must not list the
    // collider twice.
    if (r.body != owner) {
        b.attached.push_back(&c);
    }
    r.body = owner;
    // Called even when the owner is the same, since the pose on it may differ.
    scene_.attach(r.id, b.id, r.pose);
}

// Brings one enabled collider up to date. `statics_moved` tells whether a watched transform was
// written since the last pass. Colliders on a body are compared in any case, because watches cover
// static ones only.
void PhysicsSystem::sync_collider(ColliderRecord& r, const bool statics_moved) {
    Collider& c = *r.component;
    // The usual case for scenery: a few comparisons and no walk up the hierarchy.
    if (r.body == nullptr && !statics_moved && c.isTrigger == r.trigger && c.center == r.center &&
        c.game_object().layer() == r.layer && c.shape_key() == r.shape) {
        return; // a static collider that neither moved nor changed
    }
    Transform& t = c.transform();
    // A static collider's parent changes only through a write to its watched transform.
    if ((r.body != nullptr || statics_moved) && t.parent() != r.parent) {
        // This may attach, detach or change the owner. `r` stays valid because no record is added
        // or removed, and the tests of `r.body` below see the new owner.
        resolve_owner(c);
    }
    const phys::ColliderId id = r.id;
    // The key only serves to detect a change; the shape itself is built from the component when
    // the key differs.
    sync_setting(c.shape_key(), r.shape,
                 [&](const Collider::ShapeKey&) { scene_.set_shape(id, c.physics_shape()); });
    sync_setting(c.isTrigger, r.trigger, [&](const bool v) { scene_.set_trigger(id, v); });
    sync_setting(c.center, r.center, [&](const glm::vec3 v) { scene_.set_centre(id, v); });
    sync_setting(c.game_object().layer(), r.layer,
                 [&](const int v) { scene_.set_collider_layer(id, v); });
    if (r.body != nullptr) {
        const WorldPose body_world = world_pose(r.body->transform());
        // A collider on the body's own object sits at the body's origin without rotation, so the
        // walk is skipped.
        const std::optional<phys::Pose> local =
            &r.body->game_object() == &c.game_object()
                ? std::optional<phys::Pose>(phys::Pose{})
                : relative_pose(t, r.body->transform(), body_world.scale);
        // The direct parent is unchanged, but something further up was moved out from under the
        // body, which the parent test above cannot see. The owner has to be found again.
        if (!local) {
            resolve_owner(c);
            return;
        }
        // Normally equal while the body moves, as the pose is relative to it. It differs when a
        // transform between the two was written or the body's scale changed.
        if (!same_pose(*local, r.pose)) {
            r.pose = *local;
            scene_.attach(
                r.id, records_->bodies[static_cast<std::size_t>(r.body->physics_slot_)].id, r.pose);
        }
        // The full world scale, not the scale relative to the body, because Bullet is given no
        // scale for the body itself.
        const glm::vec3 scale =
            &r.body->game_object() == &c.game_object() ? body_world.scale : world_pose(t).scale;
        sync_setting(scale, r.scale, [&](const glm::vec3 v) { scene_.set_collider_scale(id, v); });
        return;
    }
    // A static collider that got here because of a changed setting alone. Its pose cannot have
    // changed, so it is not read.
    if (!statics_moved) {
        return;
    }
    const WorldPose w = world_pose(t);
    // Watches the chain again under the generation that sync_transforms has just started; marks
    // from older generations no longer count.
    watch_chain(t);
    ++records_->static_pose_reads;
    sync_setting(w.scale, r.scale, [&](const glm::vec3 v) { scene_.set_collider_scale(id, v); });
    const phys::Pose pose{w.position, w.rotation};
    if (!same_pose(pose, r.pose)) {
        r.pose = pose;
        scene_.set_collider_pose(r.id, pose);
    }
}

// ---------------------------------------------------------------- bodies

void PhysicsSystem::body_enabled(Rigidbody& b) {
    Records& rs = *records_;
    // The first time it is enabled the Bullet body is created from the component's values. Later
    // the same body is switched back on.
    if (b.physics_slot_ < 0) {
        const WorldPose w = world_pose(b.transform());
        phys::BodyDesc desc;
        desc.mass = b.mass;
        desc.drag = b.drag;
        desc.angular_drag = b.angularDrag;
        desc.use_gravity = b.useGravity;
        desc.kinematic = b.isKinematic;
        desc.max_angular_velocity = b.maxAngularVelocity;
        desc.pose = phys::Pose{w.position, w.rotation};
        add_slot(rs.bodies, b, BodyRecord(b, scene_.add_body(desc), desc));
    } else {
        BodyRecord& r = rs.bodies[static_cast<std::size_t>(b.physics_slot_)];
        if (!r.enabled) {
            r.enabled = true;
            const WorldPose w = world_pose(b.transform());
            r.pose = phys::Pose{w.position, w.rotation};
            // The object may have been moved while the body was off, so the pose is set before the
            // body is enabled. Otherwise it would resume from where it stopped.
            scene_.set_body_pose(r.id, r.pose);
            scene_.set_body_enabled(r.id, true);
        }
    }
    // Done in both cases. Colliders enabled before their body were static until now, and those
    // switched on while it was off may need their pose renewed.
    attach_subtree(b);
}

// The colliders stay attached and the record stays in place; body_id reports none until the body
// is enabled again.
void PhysicsSystem::body_disabled(Rigidbody& b) {
    if (b.physics_slot_ < 0) {
        return;
    }
    BodyRecord& r = records_->bodies[static_cast<std::size_t>(b.physics_slot_)];
    r.enabled = false;
    scene_.set_body_enabled(r.id, false);
}

void PhysicsSystem::attach_subtree(Rigidbody& b) {
    // Colliders of the body's object and its active children, down to the next body.
    std::vector<Collider*> found;
    // A std::function because the lambda has to call itself for the children.
    const std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // Another body further down owns whatever hangs from it. The start object is exempt, as it
        // carries `b` itself.
        if (&o != &b.game_object() && o.get_component<Rigidbody>() != nullptr) {
            return;
        }
        for (Collider* c : o.get_components<Collider>()) {
            // Colliders without a record find their owner when they are first enabled. Characters
            // move on their own and never attach to a body.
            if (c->physics_slot_ >= 0 && !c->character_) {
                found.push_back(c);
            }
        }
        for (GameObject* child : o.children()) {
            // Inactive branches are left out; collider_enabled resolves their owners when they
            // come on.
            if (child->active_self() && !child->destroyed()) {
                walk(*child);
            }
        }
    };
    walk(b.game_object());
    for (Collider* c : found) {
        resolve_owner(*c);
    }
}

void PhysicsSystem::remove_body(Rigidbody& b) {
    if (b.physics_slot_ < 0) {
        return;
    }
    Records& rs = *records_;
    BodyRecord& r = rs.bodies[static_cast<std::size_t>(b.physics_slot_)];
    // Cuts the colliders loose but leaves the search for a new owner to sync_transforms. Often the
    // whole object is going and the search would be wasted.
    for (Collider* c : r.attached) {
        rs.colliders[static_cast<std::size_t>(c->physics_slot_)].body = nullptr;
        // Stored as a Ref, so a collider destroyed before the next sync reads as null there.
        rs.orphans.emplace_back(c);
    }
    scene_.remove_body(r.id);
    erase_slot(rs.bodies, b);
}

void PhysicsSystem::sync_body(BodyRecord& r) {
    // Scripts write the component's fields directly, so changes are found by comparing them with
    // the record and not by notification.
    const Rigidbody& b = *r.component;
    const phys::BodyId id = r.id;
    sync_setting(b.isKinematic, r.kinematic, [&](const bool v) { scene_.set_kinematic(id, v); });
    sync_setting(b.mass, r.mass, [&](const float v) { scene_.set_mass(id, v); });
    sync_setting(b.drag, r.drag, [&](const float v) { scene_.set_drag(id, v); });
    sync_setting(b.angularDrag, r.angular_drag,
                 [&](const float v) { scene_.set_angular_drag(id, v); });
    sync_setting(b.useGravity, r.use_gravity, [&](const bool v) { scene_.set_use_gravity(id, v); });
    sync_setting(b.maxAngularVelocity, r.max_angular_velocity,
                 [&](const float v) { scene_.set_max_angular_velocity(id, v); });
}

// Copies simulated poses to the transforms after a step. It has to run before the next sync, which
// would otherwise take the old transforms for the wanted poses.
void PhysicsSystem::write_back() {
    for (BodyRecord& r : records_->bodies) {
        // Kinematic bodies are driven by their transform, and a sleeping body has not moved, so
        // writing either back would be wasted work.
        if (!r.enabled || r.kinematic || scene_.is_sleeping(r.id)) {
            continue;
        }
        const phys::Pose pose = scene_.body_pose(r.id);
        Transform& t = r.component->transform();
        t.set_position(pose.position);
        t.set_rotation(pose.rotation);
        // The pose is read back from the transform, not taken from Bullet. Under a parent, going
        // from world to local and back can round the last digits, and the exact comparison in
        // sync_transforms would take that for a script's write and push it.
        const WorldPose w = world_pose(t);
        r.pose = phys::Pose{w.position, w.rotation};
    }
}

// ---------------------------------------------------------------- characters

void PhysicsSystem::sync_character(CharacterRecord& r) {
    const CharacterController& ch = *r.component;
    // Height, radius and centre go to Bullet in one call, so a change in one of them sends all
    // three.
    if (ch.height != r.height || ch.radius != r.radius || ch.center != r.center) {
        r.height = ch.height;
        r.radius = ch.radius;
        r.center = ch.center;
        scene_.set_character_capsule(r.id, r.height, r.radius, r.center);
    }
    sync_setting(ch.game_object().layer(), r.layer,
                 [&](const int v) { scene_.set_collider_layer(r.collider, v); });
    // Differs only when something other than move_character placed the object, and then the
    // character is put there directly, without a sweep.
    sync_setting(world_pose(ch.transform()).position, r.position,
                 [&](const glm::vec3 v) { scene_.set_character_position(r.id, v); });
}

std::uint32_t PhysicsSystem::move_character(CharacterController& ch, const glm::vec3 motion) {
    // Without an enabled record nothing moves, and the velocity and flags of the last move stay as
    // they were.
    if (ch.physics_slot_ < 0) {
        return collision_flags_none;
    }
    CharacterRecord& r = records_->characters[static_cast<std::size_t>(ch.physics_slot_)];
    if (!r.enabled) {
        return collision_flags_none;
    }
    // Applies a position written since the last sync, so the move starts from where the object is
    // now.
    sync_character(r);
    // Taken after the sync, so a jump made by writing the transform does not show up as velocity.
    const glm::vec3 before = scene_.character_position(r.id);
    const phys::MoveResult moved = scene_.move_character(r.id, motion);
    Transform& t = ch.transform();
    t.set_position(moved.position);
    // Reads back what the transform holds, as write_back does for bodies, so rounding under a
    // parent is not mistaken for a new position.
    r.position = world_pose(t).position;
    const float dt = world_.time().delta_time();
    // The velocity is the distance really covered, not the one asked for. Asked for 0.1 but
    // stopped by a wall after 0.04, with a delta time of 0.02, it is 2 units per second. With no
    // time passed it is zero, which avoids a division by zero.
    ch.velocity_ = dt > 0.0f ? (moved.position - before) / dt : glm::vec3(0.0f);
    // The flags combine: a character standing on the floor and pressed against a wall gets both
    // sides and below.
    std::uint32_t flags = collision_flags_none;
    flags |= moved.sides ? collision_flags_sides : 0u;
    flags |= moved.above ? collision_flags_above : 0u;
    flags |= moved.below ? collision_flags_below : 0u;
    ch.flags_ = flags;
    return flags;
}

bool PhysicsSystem::character_grounded(const CharacterController& ch) const {
    if (ch.physics_slot_ < 0) {
        return false;
    }
    const CharacterRecord& r = records_->characters[static_cast<std::size_t>(ch.physics_slot_)];
    // A disabled character counts as not grounded, whatever it last stood on.
    return r.enabled && scene_.character_grounded(r.id);
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::sync_transforms() {
    Records& rs = *records_;
    // Orphans come first, so that the collider pass at the end already sees their new owners.
    if (!rs.orphans.empty()) {
        // Takes the list out of the records, so each entry is handled once.
        const std::vector<Ref<Collider>> orphans = std::move(rs.orphans);
        rs.orphans.clear();
        for (const Ref<Collider>& ref : orphans) {
            Collider* c = ref.get();
            // In the meantime the collider may have been destroyed, have lost its record, or be on
            // an object that is about to go.
            if (c != nullptr && c->physics_slot_ >= 0 && !doomed(c->game_object())) {
                resolve_owner(*c);
            }
        }
    }
    for (CharacterRecord& r : rs.characters) {
        if (r.enabled) {
            sync_character(r);
        }
    }
    for (BodyRecord& r : rs.bodies) {
        if (!r.enabled) {
            continue;
        }
        // Settings go before the pose, so a body just made kinematic is already so when its new
        // pose arrives.
        sync_body(r);
        const WorldPose w = world_pose(r.component->transform());
        const phys::Pose pose{w.position, w.rotation};
        // write_back stores the pose it wrote, so a difference here means that something else
        // moved the object or one of its parents.
        if (!same_pose(pose, r.pose)) {
            r.pose = pose;
            scene_.set_body_pose(r.id, pose);
        }
    }
    // Static colliders' poses are read again only after a write to a transform one of them
    // hangs from; the pass then starts a new watch generation, so transforms that no longer
    // hold a static collider (its object took a body, it went away) stop counting.
    TransformWatch& watch = world_.transform_watch();
    // The first pass reads all enabled static colliders. Later, with 7 moves seen and 7 counted
    // nothing is read; one more write makes it 8 and they are all read again.
    const bool statics_moved = !rs.statics_seen || watch.moves != rs.seen_moves;
    if (statics_moved && ++watch.generation == 0) {
        watch.generation = 1; // 0 marks a transform never watched
    }
    for (std::size_t i = 0; i < rs.colliders.size(); ++i) {
        // Disabled colliders are passed over; collider_enabled brings them up to date when they
        // return.
        if (rs.colliders[i].enabled) {
            sync_collider(rs.colliders[i], statics_moved);
        }
    }
    // Stored after the loop, so the next pass compares with the count as it stands now.
    rs.seen_moves = watch.moves;
    rs.statics_seen = true;
}

std::uint64_t PhysicsSystem::static_pose_reads() const {
    return records_->static_pose_reads;
}

// The order matters. Transforms go in before the step so Bullet works on current poses, and poses
// come out before the events so that handlers see where things ended up.
void PhysicsSystem::fixed_step(World& world) {
    sync_transforms();
    // Held in a local variable, so handlers that change the scene during dispatch do not touch the
    // list being walked.
    const phys::StepEvents events = scene_.step(world.time().fixed_delta_time());
    write_back();
    dispatch(events);
}

void PhysicsSystem::dispatch(const phys::StepEvents& events) {
    if (events.triggers.empty() && events.collisions.empty()) {
        return;
    }
    // Removed and switched-off colliders both fail this. A pair with such a side gets no event,
    // whatever its phase.
    const auto live = [this](const phys::ColliderId id) {
        return collider_of(id) != nullptr && scene_.collider_enabled(id);
    };
    // The components with the hook on the collider's object, then on its body's object.
    std::vector<Ref<Component>> targets;
    const auto gather = [&](Collider& self, const std::uint32_t hook) {
        targets.clear();
        GameObject* objects[2] = {&self.game_object(), nullptr};
        // The body's object is added only when it is a different one; otherwise its components
        // would hear the same event twice.
        if (Rigidbody* b = attached_body(self); b != nullptr && &b->game_object() != objects[0]) {
            objects[1] = &b->game_object();
        }
        for (GameObject* o : objects) {
            if (o == nullptr) {
                continue;
            }
            for (const auto& c : o->components()) {
                // Each component reports its hooks as a bit mask, so those without this one are
                // left out and cost no call.
                if (c->hooks() & hook) {
                    targets.emplace_back(c.get());
                }
            }
        }
        return !targets.empty();
    };
    // Both sides of a pair while both colliders are live: the side's components with the hook,
    // each while still active, get the argument that `argument_for(a_side, other)` makes. A pair
    // `judged_once` is judged before its first side hears it, so a side whose own handler
    // switches its object off does not take the event from the other side (triggers); otherwise
    // it is judged again before every call (collisions).
    const auto each_side = [&](const phys::ColliderId a, const phys::ColliderId b,
                               const std::uint32_t mask, const auto& hook, const auto& argument_for,
                               const bool judged_once) {
        if (!live(a) || !live(b)) {
            return;
        }
        // Resolved to Refs before any handler runs, so a collider destroyed by the first side's
        // handler reads as null for the second.
        const Ref<Collider> colliders[2] = {Ref<Collider>(collider_of(a)),
                                            Ref<Collider>(collider_of(b))};
        const auto pair_live = [&](const phys::ColliderId self_id,
                                   const phys::ColliderId other_id) {
            return judged_once || (live(self_id) && live(other_id));
        };
        // Side `a` hears the event first, then `b`.
        for (const bool a_side : {true, false}) {
            const phys::ColliderId self_id = a_side ? a : b;
            const phys::ColliderId other_id = a_side ? b : a;
            Collider* self = colliders[a_side ? 0 : 1].get();
            Collider* other = colliders[a_side ? 1 : 0].get();
            // Leaves the loop instead of skipping the side: with one collider gone, the other side
            // has nothing to be told about either.
            if (self == nullptr || other == nullptr || !pair_live(self_id, other_id)) {
                break;
            }
            // This side has no listener, but the other may still have one.
            if (!gather(*self, mask)) {
                continue;
            }
            // Made once per side, and only when somebody listens. decltype(auto) keeps the
            // trigger's Collider as a reference, while a Collision is held by value and shared by
            // the side's handlers.
            decltype(auto) argument = argument_for(a_side, *other);
            for (const Ref<Component>& ref : targets) {
                Component* c = ref.get();
                // Checked again before each call, since the previous handler may have destroyed
                // this component or switched its object off.
                if (c == nullptr || !pair_live(self_id, other_id) ||
                    !c->game_object().active_in_hierarchy()) {
                    continue;
                }
                world_.guarded(*c, hook.name, [&] { (c->*hook.call)(argument); });
            }
        }
    };

    // All trigger events of the step are delivered before any collision event.
    for (const phys::TriggerEvent& e : events.triggers) {
        // The lambda's explicit return type keeps the collider a reference; a plain `return other`
        // would otherwise be deduced as a copy.
        each_side(
            e.a, e.b, hook_trigger, hook_of(k_trigger_hooks, e.phase),
            [](bool, Collider& other) -> Collider& { return other; }, true);
    }
    for (const phys::CollisionEvent& e : events.collisions) {
        each_side(
            e.a, e.b, hook_collision, hook_of(k_collision_hooks, e.phase),
            [&](const bool a_side, Collider& other) {
                Collision collision;
                collision.collider = Ref<Collider>(&other);
                collision.rigidbody = Ref<Rigidbody>(attached_body(other));
                // The event is stored from the view of `a`, so `b` gets it reversed: (3, 0, 0) for
                // `a` is (-3, 0, 0) for `b`.
                collision.relative_velocity = a_side ? e.relative_velocity : -e.relative_velocity;
                collision.contacts.reserve(e.contacts.size());
                for (const phys::ContactPoint& p : e.contacts) {
                    // The normal is turned round for `b` as well. Point and separation are the
                    // same from both sides.
                    collision.contacts.push_back(
                        ContactPoint{p.point, a_side ? p.normal : -p.normal, p.separation});
                }
                return collision;
            },
            false);
    }
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> PhysicsSystem::to_hit(const phys::RaycastHit& hit) const {
    // A hit whose id no longer has a component gives nothing, so callers never get a hit with an
    // empty collider.
    Collider* c = collider_of(hit.collider);
    if (c == nullptr) {
        return std::nullopt;
    }
    return RaycastHit{Ref<Collider>(c), hit.point, hit.normal, hit.distance};
}

std::vector<Collider*>
PhysicsSystem::to_colliders(const std::vector<phys::OverlapHit>& hits) const {
    std::vector<Collider*> out;
    out.reserve(hits.size());
    for (const phys::OverlapHit& h : hits) {
        // Drops unknown ids and keeps the order of the rest, so the result can be shorter than the
        // list of hits.
        if (Collider* c = collider_of(h.collider)) {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<RaycastHit> PhysicsSystem::raycast(const glm::vec3 origin, const glm::vec3 direction,
                                                 const float max_distance,
                                                 const LayerMask layer_mask,
                                                 const bool hit_triggers) {
    // Transforms may have been written since the last step. Syncing first lets the query see them,
    // and costs little when nothing has changed.
    sync_transforms();
    const auto hit = scene_.raycast_closest(origin, direction, max_distance,
                                            filter_of(layer_mask, hit_triggers));
    // Only the closest hit is looked at. If it does not resolve to a component the result is
    // empty; the next hit along the ray is not tried.
    return hit ? to_hit(*hit) : std::nullopt;
}

std::vector<RaycastHit> PhysicsSystem::raycast_all(const glm::vec3 origin,
                                                   const glm::vec3 direction,
                                                   const float max_distance,
                                                   const LayerMask layer_mask,
                                                   const bool hit_triggers) {
    sync_transforms();
    std::vector<RaycastHit> out;
    for (const phys::RaycastHit& h :
         scene_.raycast_all(origin, direction, max_distance, filter_of(layer_mask, hit_triggers))) {
        // Hits that do not resolve are left out, and the others keep the order in which the scene
        // returned them.
        if (auto hit = to_hit(h)) {
            out.push_back(std::move(*hit));
        }
    }
    return out;
}

std::optional<RaycastHit> PhysicsSystem::sphere_cast(const glm::vec3 origin, const float radius,
                                                     const glm::vec3 direction,
                                                     const float max_distance,
                                                     const LayerMask layer_mask,
                                                     const bool hit_triggers) {
    sync_transforms();
    // Like raycast, this reports a single hit at most, after the same sync.
    const auto hit = scene_.sphere_cast(origin, radius, direction, max_distance,
                                        filter_of(layer_mask, hit_triggers));
    return hit ? to_hit(*hit) : std::nullopt;
}

std::vector<Collider*> PhysicsSystem::overlap_sphere(const glm::vec3 centre, const float radius,
                                                     const LayerMask layer_mask,
                                                     const bool hit_triggers) {
    sync_transforms();
    return to_colliders(scene_.overlap_sphere(centre, radius, filter_of(layer_mask, hit_triggers)));
}

std::vector<Collider*> PhysicsSystem::overlap_box(const glm::vec3 centre,
                                                  const glm::vec3 half_extents,
                                                  const glm::quat rotation,
                                                  const LayerMask layer_mask,
                                                  const bool hit_triggers) {
    // The sync comes before the overlap here too, so a box placed around an object that was just
    // moved finds it.
    sync_transforms();
    return to_colliders(
        scene_.overlap_box(centre, half_extents, rotation, filter_of(layer_mask, hit_triggers)));
}

// ---------------------------------------------------------------- layers

int PhysicsSystem::name_to_layer(const std::string_view name) const {
    if (const SceneManager* scenes = world_.system<SceneManager>()) {
        return scenes->scene_set().layers.find(name);
    }
    // Without a scene manager there are no project layers, so the name is looked up in a default
    // table.
    return LayerTable().find(name);
}

void PhysicsSystem::ignore_layer_collision(const int a, const int b, const bool ignore) {
    // The scene stores which layers collide, the opposite of what is asked here, hence the
    // negation. layer_collision_ignored turns it back.
    scene_.set_layers_collide(a, b, !ignore);
}

bool PhysicsSystem::layer_collision_ignored(const int a, const int b) const {
    return !scene_.layers_collide(a, b);
}

void PhysicsSystem::ignore_collision(Collider& a, Collider& b, const bool ignore) {
    // The slot means a different list for a character, so the flag decides which one is read.
    // Disabled colliders have an id as well, so a pair can be set up while one of them is off.
    const auto id_of = [this](const Collider& c) {
        if (c.physics_slot_ < 0) {
            return phys::ColliderId::none;
        }
        const auto slot = static_cast<std::size_t>(c.physics_slot_);
        return c.character_ ? records_->characters[slot].collider : records_->colliders[slot].id;
    };
    const phys::ColliderId ia = id_of(a);
    const phys::ColliderId ib = id_of(b);
    // A collider gets its id when it is first enabled. Before that there is nothing to attach the
    // rule to, so the call logs a warning and has no effect.
    if (ia == phys::ColliderId::none || ib == phys::ColliderId::none) {
        world_.log().warnf("ignore_collision: {} or {} has never been in the physics world",
                           a.game_object().path(), b.game_object().path());
        return;
    }
    scene_.ignore_collision(ia, ib, ignore);
}

// ---------------------------------------------------------------- lifetime

void PhysicsSystem::forget(Component& component) {
    // Character controllers are colliders too and take this branch. Components of other kinds are
    // ignored.
    if (auto* c = dynamic_cast<Collider*>(&component)) {
        remove_collider(*c);
    } else if (auto* b = dynamic_cast<Rigidbody*>(&component)) {
        remove_body(*b);
    }
}

void PhysicsSystem::object_destroyed(GameObject& object) {
    // The order of the components does not matter. If the body goes first its colliders become
    // orphans, and removing them clears their slots so the next sync skips them. If a collider
    // goes first, it leaves the body's list.
    for (const auto& c : object.components()) {
        forget(*c);
    }
}

void PhysicsSystem::component_destroyed(Component& component) {
    forget(component);
}

void PhysicsSystem::shutdown(World& /*world*/) {
    // Fresh records also reset the watch state, so the first sync after this reads all static
    // poses again.
    records_ = std::make_unique<Records>();
    scene_ = phys::PhysicsScene();
}

// ---------------------------------------------------------------- installation

namespace {

bool has_tappable_collider(const GameObject& object) {
    for (const auto& c : object.components()) {
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        // Colliders that are switched off do not make an object tappable.
        if (collider == nullptr || !collider->is_active_and_enabled()) {
            continue;
        }
        // A character's capsule is never a trigger, whatever its flag says.
        if (!collider->isTrigger || collider->is_character()) {
            // One solid collider is enough. This matches under_screen_point, whose ray passes
            // through triggers.
            return true;
        }
    }
    return false;
}

// The object of the first solid collider on the main camera's ray through a screen point.
GameObject* under_screen_point(World& world, const glm::vec2 point) {
    const Camera* camera = main_camera(world);
    if (camera == nullptr) {
        return nullptr;
    }
    const ScreenRay ray = camera->screen_point_to_ray(point);
    // The ray's length is the distance between the clip planes: 0.5 and 100 give 99.5. Planes in
    // the wrong order give 0 and not a negative length.
    const float reach = std::max(camera->far_clip_plane - camera->near_clip_plane, 0.0f);
    const auto hit =
        physics(world).raycast(ray.origin, ray.direction, reach, k_default_raycast_layers, false);
    // Null both when the ray meets nothing and when the collider hit no longer resolves.
    return hit ? hit->game_object() : nullptr;
}

// A tap on empty space is delivered to nobody.
void tap_at(World& world, const glm::vec2 point) {
    if (GameObject* o = under_screen_point(world, point)) {
        input(world).deliver_tap(*o);
    }
}

} // namespace

void install_physics(World& world) {
    // Calling this twice is harmless: the system already there is kept, with its records.
    if (world.system<PhysicsSystem>() != nullptr) {
        return;
    }
    world.add_system<PhysicsSystem>(world);
    // The input system is optional. The handlers are connected only if it is already in the world
    // at this point, so it has to be added before physics for taps to reach objects.
    if (auto* in = world.system<InputSystem>()) {
        in->set_screen_tap_handler(tap_at);
        in->set_collider_test(has_tappable_collider);
        in->set_pointer_ray(under_screen_point);
    }
}

PhysicsSystem& physics(World& world) {
    auto* p = world.system<PhysicsSystem>();
    // Throws instead of returning null, so callers can use the reference without a check.
    if (p == nullptr) {
        throw EngineError("the physics system is not installed");
    }
    return *p;
}

} // namespace engine
