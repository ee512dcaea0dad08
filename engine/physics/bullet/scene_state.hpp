// Inside of a PhysicsScene, shared by the layer's source files only: the Bullet world, the
// records behind the ids and the bookkeeping that keeps Bullet in step with them.
#pragma once

#include "engine/physics/bullet/physics_types.hpp"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <vector>

namespace engine::phys {

inline btVector3 to_bt(const glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 to_glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(const glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat to_glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform to_bt(const Pose& pose); // normalises the rotation (a zero one reads as identity)
Pose to_pose(const btTransform& transform);
inline std::uint32_t layer_bit(const int layer) {
    return 1u << static_cast<unsigned>(layer);
}
inline bool valid_layer(const int layer) {
    return layer >= 0 && layer < k_layer_count;
}

// What a Bullet collision object stands for, kept in its user index (the id in user index 2,
// the owning SceneState in the user pointer).
enum class ObjectKind : int { collider = 1, body = 2 };

struct BuiltShape {
    std::unique_ptr<btTriangleMesh> mesh_data; // meshes only; must outlive `shape`
    std::unique_ptr<btCollisionShape> shape;
};
BuiltShape build_shape(const Shape& shape, glm::vec3 scale);
// A box whose margin fits inside it, so thin boxes keep their true size.
std::unique_ptr<btBoxShape> make_box(glm::vec3 half_extents);

struct Collider {
    ColliderId id = ColliderId::none;
    ColliderDesc desc;
    std::unique_ptr<btTriangleMesh> mesh_data;
    std::unique_ptr<btCollisionShape> shape;
    // Its own Bullet object: used unless it is a solid part of a body's compound.
    std::unique_ptr<btCollisionObject> object;
    bool object_in_world = false;
    BodyId body = BodyId::none;
    Pose local; // pose relative to its body
    CharacterId character = CharacterId::none;
};

struct Body {
    BodyId id = BodyId::none;
    BodyDesc desc;
    bool enabled = true;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    bool in_world = false;
    std::vector<ColliderId> attached; // in attach order
    std::vector<ColliderId> parts;    // compound child index -> collider
};

struct Character {
    CharacterId id = CharacterId::none;
    CharacterDesc desc;
    ColliderId collider = ColliderId::none;
    bool grounded = false;
};

struct PairKey {
    ColliderId a = ColliderId::none; // the smaller id
    ColliderId b = ColliderId::none;
    auto operator<=>(const PairKey&) const = default;
};
PairKey make_pair_key(ColliderId x, ColliderId y);

struct SceneState;

// Broadphase pair filter of one world: layers (two-way), ignored pairs, parts of one body,
// and static against static, which can never matter.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const SceneState& state) : state(state) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

private:
    const SceneState& state;
};

// The narrowphase of one world, which skips the pairs whose contacts nothing reads: two objects
// that neither move by the solver (static, kinematic, a character's) nor are a trigger. Their
// points would be computed every step only for the solver to ignore them and for the step's
// events to drop them. Judged again every step, so a pair that starts to matter is computed
// from that step on.
class PairDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

// The depth of a deep overlap, which Bullet computes when the two shapes' cores overlap. A
// trigger pair reads only whether it touches, and a deep overlap always does: while the world
// steps, such a pair is noted as touching and its costly depth search skipped (it adds no
// point). Every other pair, and every query outside a step, gets Bullet's own answer.
class TriggerDepthSolver final : public btConvexPenetrationDepthSolver {
public:
    explicit TriggerDepthSolver(SceneState& state) : state(state) {}
    bool calcPenDepth(btSimplexSolverInterface& simplex, const btConvexShape* shape_a,
                      const btConvexShape* shape_b, const btTransform& transform_a,
                      const btTransform& transform_b, btVector3& axis, btVector3& witness_a,
                      btVector3& witness_b, btIDebugDraw* draw) override;

private:
    SceneState& state;
    btGjkEpaPenetrationDepthSolver full;
};

struct SceneState {
    SceneState();
    ~SceneState();
    SceneState(const SceneState&) = delete;
    SceneState& operator=(const SceneState&) = delete;

    PairFilter pair_filter{*this};
    btDefaultCollisionConfiguration configuration;
    PairDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    TriggerDepthSolver depth_solver{*this};
    bool stepping = false;           // inside the world's step
    std::set<PairKey> deep_triggers; // trigger pairs found deep in each other this step

    std::array<std::uint32_t, k_layer_count> layer_rows{};
    std::vector<std::unique_ptr<Collider>> colliders; // index = id - 1
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<std::unique_ptr<Character>> characters;
    std::set<PairKey> ignored;
    std::set<PairKey> touching_triggers;   // as of the end of the last step
    std::set<PairKey> touching_collisions; // as of the end of the last step
    std::map<PairKey, glm::vec3> impacts;  // relative velocities of contacts started this step

    // Marks a Bullet object as ours, so hooks and callbacks can find their way back.
    void tag(btCollisionObject& object, ObjectKind kind, int id);
    ColliderId create_collider(const ColliderDesc& desc, CharacterId character);

    Collider* collider(ColliderId id) const;
    Body* body(BodyId id) const;
    Character* character(CharacterId id) const;

    // The collider a Bullet object stands for; `part` is the compound child index for bodies.
    ColliderId collider_at(const btCollisionObject* object, int part) const;
    std::span<const ColliderId> colliders_of(const btCollisionObject* object) const;
    BodyId body_of(const btCollisionObject* object) const;
    bool is_static_object(const btCollisionObject* object) const;
    bool pair_ignored(const btCollisionObject* object0, const btCollisionObject* object1) const;

    // Trigger pairs need one side on a body or a character; collisions a dynamic body.
    bool has_body(const Collider& collider) const;
    bool is_dynamic(const Collider& collider) const;
    glm::vec3 collider_velocity(const Collider& collider) const;

    btTransform collider_transform(const Collider& collider) const; // of its shape, in world
    btTransform part_transform(const Collider& collider) const;     // of its shape, on its body

    // Every change to a collider goes: withdraw, change the record, restore.
    void withdraw(Collider& collider);
    void restore(Collider& collider);
    void rebuild(Body& body);        // compound, mass, filter, presence in the world
    void apply_settings(Body& body); // mass, drag, gravity, kinematic flags from its desc
    void follow(Body& body);         // moves its triggers to where it is
    void refresh_proxy(btCollisionObject* object); // re-runs the pair filter on its pairs
    btCollisionObject* current_object(const Collider& collider) const;
    void wake_bodies_near(const btCollisionObject& object);
    void drop_pairs(ColliderId id);
    void refresh_layer(int layer);

    std::uint32_t collider_group(const Collider& collider) const;
    std::uint32_t collider_mask(const Collider& collider) const;

    static void on_contact_started(btPersistentManifold* const& manifold);
    static void on_tick(btDynamicsWorld* world, btScalar dt);
    void record_impact(const btPersistentManifold& manifold);
    StepEvents collect_events();
};

} // namespace engine::phys
