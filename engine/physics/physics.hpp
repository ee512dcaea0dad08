// The physics area: mirrors the scene's colliders, rigid bodies and character controllers into
// one Bullet world, runs one Bullet step per fixed step (0.02 s of game time), writes body poses
// back, delivers trigger and collision events, answers game code's casts and turns screen taps
// into rays from the main camera.
//
// What it promises:
// - Before each step (and before each query) it picks up what game code changed: transforms
//   written (a kinematic body moves there during the step, any other collider, body or character
//   teleports), collider fields, layers, rigid-body settings. After the step it writes the pose
//   of every awake dynamic body into its object's transform. Static colliders cost no pose
//   reads while nothing moved: the transforms at and above them are watched (see Transform),
//   and their poses are read again only after a write to one; their fields are compared on
//   every pass, since game code writes them directly.
// - Events come after each step, in collider-pair order, to every component with the hook on
//   the object of each collider and, when the collider moves with a body on another object, on
//   the body's object too (disabled components included, by the engine's rule). A trigger pair
//   counts only when one side moves with a rigid body (kinematic included) or is a character
//   controller; a collision needs a non-kinematic body on one side. Enter on the first step of
//   contact, stay on every later one, exit on the first step without. A collider that is
//   disabled, deactivated or destroyed while touching gives no exit; nor does one whose object
//   a handler earlier in the same batch switched off: it gets nothing more from the batch.
//   A trigger event goes to both sides that were live when its delivery began: when the first
//   side's handler switches its own object off, the other side still hears it (a receiver
//   must itself be on an active object when its turn comes).
// - Casts test layers one way (the collider's layer bit against the mask) and skip colliders
//   they start inside. The default mask leaves out "Ignore Raycast" (layer 2). An infinite reach
//   stops at 10 km.
// - A tap at a screen point casts from the main camera through that point (its field of view
//   and the screen's size), ignoring triggers, up to the far clip plane, and sends on_tap to the
//   first object hit; a direct tap on an object needs an enabled non-trigger collider on it.
//   The input system's primary pointer finds the object under it by the same ray.
// - The play log gets no line per step: what trigger volumes do shows through the lines it
//   already has (objects switched, sounds started).
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/bullet/physics_scene.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

constexpr int k_default_layer = 0;
constexpr int k_ignore_raycast_layer = 2;
constexpr int k_weapon_layer = 8;
constexpr LayerMask k_all_layers_mask{0xFFFFFFFFu};
constexpr LayerMask k_default_raycast_layers{~(1u << k_ignore_raycast_layer)};
constexpr float k_infinite_distance = std::numeric_limits<float>::infinity();

// One point where two colliders touch, as the receiving side sees it.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // from the other collider towards this one
    float separation = 0.0f; // negative while the two overlap
};

// What a collision event tells a component about the other side.
struct Collision {
    Ref<Collider> collider;   // the other collider
    Ref<Rigidbody> rigidbody; // the body it moves with; unset when it has none
    // This side's velocity minus the other's: at the moment of impact for enter, after the step
    // for stay and exit.
    glm::vec3 relative_velocity{0.0f};
    std::vector<ContactPoint> contacts; // empty for exit

    GameObject& game_object() const { return collider->game_object(); }
    Transform& transform() const { return collider->transform(); }
};

struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    // Null once the collider is gone.
    GameObject* game_object() const;
    Rigidbody* rigidbody() const;
};

class PhysicsSystem final : public System {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    // ---- queries ----
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction,
                                      float max_distance = k_infinite_distance,
                                      LayerMask layer_mask = k_default_raycast_layers,
                                      bool hit_triggers = true);
    // Every collider on the ray, nearest first.
    std::vector<RaycastHit> raycast_all(glm::vec3 origin, glm::vec3 direction,
                                        float max_distance = k_infinite_distance,
                                        LayerMask layer_mask = k_default_raycast_layers,
                                        bool hit_triggers = true);
    std::optional<RaycastHit> sphere_cast(glm::vec3 origin, float radius, glm::vec3 direction,
                                          float max_distance = k_infinite_distance,
                                          LayerMask layer_mask = k_default_raycast_layers,
                                          bool hit_triggers = true);
    std::vector<Collider*> overlap_sphere(glm::vec3 centre, float radius,
                                          LayerMask layer_mask = k_default_raycast_layers,
                                          bool hit_triggers = true);
    std::vector<Collider*> overlap_box(glm::vec3 centre, glm::vec3 half_extents,
                                       glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                       LayerMask layer_mask = k_default_raycast_layers,
                                       bool hit_triggers = true);

    // ---- layers ----
    // A layer's number by its scene-data name (the built-in ones and the scene set's); -1 when
    // unknown.
    int name_to_layer(std::string_view name) const;
    // The layer collision matrix: every pair collides until told otherwise.
    void ignore_layer_collision(int a, int b, bool ignore = true);
    bool layer_collision_ignored(int a, int b) const;
    // The two colliders neither touch nor trigger each other; queries still see both.
    void ignore_collision(Collider& a, Collider& b, bool ignore = true);

    // Brings the Bullet world up to date with the scene now (queries and steps do it anyway).
    void sync_transforms();

    // The simulation itself, for tests and the benchmark.
    const phys::PhysicsScene& scene() const { return scene_; }
    // How many times a static collider's pose was read from its transforms; it stands still
    // across steps in which no transform that a static collider hangs from was written.
    std::uint64_t static_pose_reads() const;

    // ---- used by the components ----
    void collider_enabled(Collider& collider);
    void collider_disabled(Collider& collider);
    void body_enabled(Rigidbody& body);
    void body_disabled(Rigidbody& body);
    Rigidbody* attached_body(const Collider& collider) const;
    // The body behind a component; none while out of the world. The second form first hands
    // the Bullet world the settings written since the last step, for a force or velocity call.
    phys::BodyId body_id(const Rigidbody& body) const;
    phys::BodyId body_for_write(Rigidbody& body);
    std::uint32_t move_character(CharacterController& character, glm::vec3 motion);
    bool character_grounded(const CharacterController& character) const;
    phys::PhysicsScene& mutable_scene() { return scene_; }

    // ---- System ----
    void fixed_step(World& world) override;
    void object_destroyed(GameObject& object) override;
    void component_destroyed(Component& component) override;
    void shutdown(World& world) override;

private:
    struct ColliderRecord;
    struct BodyRecord;
    struct CharacterRecord;
    struct Records;

    template <class Record, class Owner>
    static void add_slot(std::vector<Record>& records, Owner& owner, Record record);
    template <class Record, class Owner>
    static void erase_slot(std::vector<Record>& records, Owner& owner);
    void forget(Component& component);
    void remove_collider(Collider& collider);
    void remove_body(Rigidbody& body);
    void resolve_owner(Collider& collider);
    void attach_subtree(Rigidbody& body);
    // A static collider's pose and parent are read only when `statics_moved`: a watched
    // transform was written since the last pass (its fields are compared every time).
    void sync_collider(ColliderRecord& record, bool statics_moved = true);
    void sync_body(BodyRecord& record);
    void sync_character(CharacterRecord& record);
    void write_back();
    void dispatch(const phys::StepEvents& events);
    Collider* collider_of(phys::ColliderId id) const;
    std::optional<RaycastHit> to_hit(const phys::RaycastHit& hit) const;
    std::vector<Collider*> to_colliders(const std::vector<phys::OverlapHit>& hits) const;

    World& world_;
    phys::PhysicsScene scene_;
    std::unique_ptr<Records> records_;
};

// Adds the physics system to a world and hooks the input system's taps to it (when the input
// system is there). A second call does nothing.
void install_physics(World& world);

// The world's physics; throws EngineError when it is not installed.
PhysicsSystem& physics(World& world);

} // namespace engine
