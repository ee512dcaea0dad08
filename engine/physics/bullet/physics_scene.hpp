// engine/physics/bullet: the pure physics layer on Bullet (library lowlight_bullet), addressed by
// ids. It may use Bullet and glm only: no objects, components or world.
//
// PhysicsScene: one Bullet world holding a scene's colliders, rigid bodies and character
// controllers, addressed by ids. It knows nothing of the engine's objects: the engine's
// components mirror their state into it and read poses and events back.
//
// Promises:
// - step(dt) advances exactly one Bullet step of dt (the engine calls it once per fixed step);
//   forces added before it act during that step only.
// - Events come out of step() sorted by collider pair. A trigger pair counts only when one
//   side is on a rigid body (kinematic included) or is a character; a collision pair needs a
//   non-kinematic body on one side. Enter on the first step the pair touches, stay on each
//   later one, exit on the first step it does not. A collider disabled or removed (or on a body
//   disabled or removed) while touching gives no exit: its pairs are dropped silently.
// - Triggers touch only when their shapes truly overlap (separation <= 0). Collisions touch
//   while Bullet keeps contact points for the pair (separation within about 2 cm).
// - A disabled collider is out of the Bullet world: no contacts, no triggers, no query hits.
// - Queries test layers one way (collider layer bit & mask); a ray or cast skips the colliders
//   it starts inside.
// - The same sequence of calls gives the same results, bit for bit.
// - Calls naming an unknown id do nothing and reads of one return defaults.
// - Bullet's contact-started hook is process-wide: it is installed only while step() runs and
//   finds its scene through the user pointer of the objects in contact, so several scenes can
//   live side by side.
//
// Colliders on a body share one Bullet compound; triggers on a body are separate objects that
// follow it. A body's centre of mass is its origin. Colliders of one body on different layers
// collide as the union of their layers; ignoring a pair of colliders that sit on bodies with
// several colliders ignores every contact between those two bodies.
#pragma once

#include "engine/physics/bullet/physics_types.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace engine::phys {

struct SceneState;

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;
    // A moved-from scene may only be destroyed or assigned to.
    PhysicsScene(PhysicsScene&&) noexcept;
    PhysicsScene& operator=(PhysicsScene&&) noexcept;

    // Layers: all pairs collide until told otherwise. Out-of-range layers are ignored.
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;
    std::uint32_t layer_row(int layer) const;

    // Colliders. Without a body a collider is static; set_collider_pose teleports it.
    ColliderId add_collider(const ColliderDesc& desc);
    void remove_collider(ColliderId id);
    void set_collider_enabled(ColliderId id, bool enabled);
    bool collider_enabled(ColliderId id) const;
    void set_collider_layer(ColliderId id, int layer);
    void set_trigger(ColliderId id, bool trigger);
    // Ignored for a collider on a body (it follows the body) and for a character's capsule.
    void set_collider_pose(ColliderId id, const Pose& pose);
    void set_collider_scale(ColliderId id, glm::vec3 scale);
    void set_shape(ColliderId id, const Shape& shape);
    void set_box_size(ColliderId id, glm::vec3 size); // ignored unless the shape is a box
    void set_centre(ColliderId id, glm::vec3 centre);
    Pose collider_pose(ColliderId id) const; // world pose, following its body or character

    // Ignored pairs neither touch nor trigger; queries still see both.
    void ignore_collision(ColliderId a, ColliderId b, bool ignore);

    // Rigid bodies. Removing a body leaves its colliders in place as statics.
    BodyId add_body(const BodyDesc& desc);
    void remove_body(BodyId id);
    void set_body_enabled(BodyId id, bool enabled);
    // Puts a collider on a body at a pose relative to it (again on the same body: moves it).
    // Refused (false) for meshes, character capsules and unknown ids.
    bool attach(ColliderId collider, BodyId body, const Pose& local);
    void detach(ColliderId collider); // it stays where it is, as a static
    BodyId body_of(ColliderId collider) const;

    Pose body_pose(BodyId id) const;
    // Dynamic bodies teleport (velocities kept); kinematic ones move there during the next step
    // and push what is in the way.
    void set_body_pose(BodyId id, const Pose& pose);
    glm::vec3 velocity(BodyId id) const;
    void set_velocity(BodyId id, glm::vec3 velocity);
    glm::vec3 angular_velocity(BodyId id) const;
    void set_angular_velocity(BodyId id, glm::vec3 angular_velocity);
    void add_force(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::force);
    void add_torque(BodyId id, glm::vec3 torque, ForceMode mode = ForceMode::force);
    // The torque is in the body's own axes.
    void add_relative_torque(BodyId id, glm::vec3 torque, ForceMode mode = ForceMode::force);
    void set_mass(BodyId id, float mass);
    void set_drag(BodyId id, float drag);
    void set_angular_drag(BodyId id, float angular_drag);
    void set_use_gravity(BodyId id, bool use_gravity);
    void set_kinematic(BodyId id, bool kinematic);
    void set_max_angular_velocity(BodyId id, float max_angular_velocity);
    bool is_sleeping(BodyId id) const;
    void wake_up(BodyId id);

    // Character controllers: upright kinematic capsules moved only by move_character, which
    // slides along the non-trigger colliders it meets (bodies included, without pushing them),
    // keeps 1 cm from them, treats slopes over 45 degrees as walls and, when grounded, climbs
    // ledges up to the step offset. A move of zero length changes nothing. The capsule counts
    // as a body for trigger pairs, and queries see it.
    CharacterId add_character(const CharacterDesc& desc);
    void remove_character(CharacterId id);
    // Its capsule: enable, disable, layer and ignore go through this collider.
    ColliderId character_collider(CharacterId id) const;
    MoveResult move_character(CharacterId id, glm::vec3 motion);
    void set_character_position(CharacterId id, glm::vec3 position); // a teleport
    glm::vec3 character_position(CharacterId id) const;
    void set_character_capsule(CharacterId id, float height, float radius, glm::vec3 centre);
    bool character_grounded(CharacterId id) const; // below flag of the last move (teleport: no)

    // Queries. max_distance beyond k_max_query_distance (or infinite) is clamped to it.
    std::optional<RaycastHit> raycast_closest(glm::vec3 origin, glm::vec3 direction,
                                              float max_distance,
                                              const QueryFilter& filter = {}) const;
    std::vector<RaycastHit> raycast_all(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                        const QueryFilter& filter = {}) const; // nearest first
    std::optional<RaycastHit> sphere_cast(glm::vec3 origin, float radius, glm::vec3 direction,
                                          float max_distance, const QueryFilter& filter = {}) const;
    std::vector<OverlapHit> overlap_sphere(glm::vec3 centre, float radius,
                                           const QueryFilter& filter = {}) const; // by id
    std::vector<OverlapHit> overlap_box(glm::vec3 centre, glm::vec3 half_extents,
                                        glm::quat rotation,
                                        const QueryFilter& filter = {}) const; // by id

    StepEvents step(float dt);

private:
    std::unique_ptr<SceneState> state;
};

} // namespace engine::phys
