// The navigation agent a creature walks with: a component around the mesh agent of
// engine/nav/detour that keeps it and its object together.
//
// Scene data: {"type": "NavMeshAgent", "speed": 3.5, "angularSpeed": 120, "acceleration": 8,
//   "stoppingDistance": 0, "autoBraking": true, "autoTraverseOffMeshLink": true, "radius": 0.5,
//   "height": 2, "areaMask": -1, "updatePosition": true, "updateRotation": true}
//
// What it promises, on top of the mesh agent's own promises (nav_agent.h):
// - Its position is its object's position. It moves in the navigation phase, after the fixed
//   steps and before update, and then writes its position to the object (updatePosition) and,
//   when it turned, its heading (updateRotation). A position or rotation written to the object
//   from outside is picked up before the agent next moves or answers a call.
// - A path is computed in the call that asks for one; destination() reads back the point asked.
// - Switched off (component disabled or object inactive) it is not moved and keeps its path and
//   its link; velocity reads zero meanwhile. Calls still work on it.
// - Away from any mesh (no mesh in the scene, or none near its object) it logs one warning, has
//   no path, reads +infinity as remaining distance and tries again wherever its object is put.
//   A destination asked while the scene has no mesh, or a path held when its mesh went away, is
//   taken up again once a mesh is built.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/nav/detour/nav_agent.h"
#include "engine/nav/navigation_system.hpp"

namespace engine {

class Registry;
class OffMeshLink;
void register_nav(Registry& registry);

// The link an agent stands on.
struct OffMeshLinkData {
    bool valid = false;        // the agent stands on a link
    bool activated = false;    // its component is alive and activated
    glm::vec3 start_pos{0.0f}; // the end it crosses from
    glm::vec3 end_pos{0.0f};   // the end it crosses to
    Ref<OffMeshLink> link;     // the component that made the link
};

class NavMeshAgent final : public Component {
public:
    static constexpr float k_infinity = nav::Agent::k_infinity;

    NavMeshAgent();
    ~NavMeshAgent() override;

    void awake() override;

    // ---- settings ----
    float speed() const { return speed_; }
    void set_speed(float value);
    float angular_speed() const { return angular_speed_; }
    void set_angular_speed(float value);
    float acceleration() const { return acceleration_; }
    void set_acceleration(float value);
    float stopping_distance() const { return stopping_distance_; }
    void set_stopping_distance(float value);
    bool auto_braking() const { return auto_braking_; }
    void set_auto_braking(bool on);
    bool auto_traverse_off_mesh_link() const { return auto_traverse_off_mesh_link_; }
    void set_auto_traverse_off_mesh_link(bool on);
    float radius() const { return radius_; }
    void set_radius(float value);
    float height() const { return height_; }
    void set_height(float value);
    nav::AreaMask area_mask() const { return static_cast<nav::AreaMask>(area_mask_); }
    void set_area_mask(nav::AreaMask mask);
    bool update_position() const { return update_position_; }
    void set_update_position(const bool on) { update_position_ = on; }
    bool update_rotation() const { return update_rotation_; }
    void set_update_rotation(const bool on) { update_rotation_ = on; }

    // ---- paths (non-const: each first picks up where the object was put) ----
    // Computes and takes a path; false, with no path, when none can be found.
    bool set_destination(glm::vec3 target);
    glm::vec3 destination();
    NavMeshPath calculate_path(glm::vec3 target);
    // Into a path object game code keeps; true when a complete or partial path was found.
    bool calculate_path(glm::vec3 target, NavMeshPath& path);
    bool set_path(const NavMeshPath& path);
    void reset_path();
    bool has_path();
    bool path_pending() const { return false; }
    NavMeshPathStatus path_status();
    // Along the path's corners; +infinity while undetermined.
    float remaining_distance();

    bool is_stopped() const { return stopped_; }
    void set_is_stopped(bool stopped);
    void stop() { set_is_stopped(true); }
    void resume() { set_is_stopped(false); }

    // ---- motion ----
    glm::vec3 velocity();
    glm::vec3 desired_velocity();
    // Where the agent's simulation has it (its object's position unless updatePosition is off).
    glm::vec3 next_position();
    // Moves by offset along the mesh, sliding along its edges, keeping the path.
    void move(glm::vec3 offset);
    // Teleports onto the mesh point nearest position, dropping the path and any link.
    bool warp(glm::vec3 position);
    bool is_on_nav_mesh();

    // ---- off-mesh links ----
    bool is_on_off_mesh_link();
    OffMeshLinkData current_off_mesh_link_data();
    // Puts an agent standing on a link at its far end; it goes on along its path.
    void complete_off_mesh_link();

    // For the system: one frame's move, and a new mesh to stand on (null: none).
    void step(float dt);
    void attach_mesh(const nav::NavMesh* mesh);
    void detach();

private:
    friend void register_nav(Registry& registry);

    // The mesh agent, with the object's position picked up; null away from any mesh.
    nav::Agent* ensure();
    void create_agent(const nav::NavMesh& mesh);
    void apply_settings();
    void write_position();
    void warn_off_mesh();
    float object_heading() const;
    float heading_of(const glm::quat& rotation) const;

    NavigationSystem* system_ = nullptr;
    std::unique_ptr<nav::Agent> agent_;
    glm::vec3 synced_position_{0.0f};
    glm::quat synced_rotation_{1.0f, 0.0f, 0.0f, 0.0f}; // the object's rotation the agent last saw
    bool rotation_synced_ = false;
    glm::vec3 asked_destination_{0.0f};

    float speed_ = 3.5f;
    float angular_speed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stopping_distance_ = 0.0f;
    bool auto_braking_ = true;
    bool auto_traverse_off_mesh_link_ = true;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int area_mask_ = -1;
    bool update_position_ = true;
    bool update_rotation_ = true;
    bool stopped_ = false;
    // Whether the agent follows a path, kept while there is no mesh so that a rebuilt mesh
    // takes it up again.
    bool path_wanted_ = false;
    bool warned_ = false;
};

} // namespace engine
