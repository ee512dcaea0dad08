// A navigation agent on a NavMesh: follows a path corridor (Detour's dtPathCorridor) at its speed,
// stops and resumes keeping its path, and stops on off-mesh links until the game completes them.
#pragma once

#include "engine/nav/detour/nav_mesh.h"
#include "engine/nav/detour/nav_types.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

class dtPathCorridor;

namespace engine::nav {

// What the agent promises:
// - A path is computed in the call that asks for it (path_pending is always false); destination()
//   reads back exactly the point asked for, wherever the path really ends.
// - Only update() moves it along its path. It heads for the first corner (so it keeps to the
//   straight path, turning at corners without cutting them); its speed rises by its acceleration
//   up to its speed and, with auto braking, falls so as to reach zero at the stopping distance.
//   It halts where the remaining distance reaches the stopping distance (at most 0.05 mm
//   nearer, never farther, so that a remaining distance read after arrival is never above the
//   stopping distance), and keeps the path once arrived, so the remaining distance stays
//   determined.
// - The remaining distance runs along the corners and is +infinity while undetermined: no path,
//   or an off-mesh link (or more corners than it looks at) before the end. Once on a link it is
//   what is left of the link plus the path beyond.
// - stop() halts at once and keeps the path; resume() goes on along it.
// - Reaching an off-mesh link, it stands on the link's start. With auto traverse it crosses at its
//   speed by itself; without, it waits there until complete_off_mesh_link() puts it at the far end.
// - An agent the engine switches off is simply not updated, so it keeps its path and its link.
// - Same calls, same results: nothing depends on time or on anything but its calls.
// The mesh must outlive the agent. Positions are the agent's feet, on the mesh.
class Agent {
public:
    static constexpr float k_infinity = std::numeric_limits<float>::infinity();

    // Placed on the mesh point nearest position (within NavMesh::k_search_extents); when there is
    // none the agent is off the mesh and does nothing until warped onto it.
    Agent(const NavMesh& mesh, glm::vec3 position);
    ~Agent();
    Agent(Agent&&) noexcept;
    Agent& operator=(Agent&&) noexcept;
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    float speed() const { return max_speed; }
    void set_speed(float value);
    float angular_speed() const { return turn_speed; } // degrees per second
    void set_angular_speed(float value);
    float acceleration() const { return max_acceleration; }
    void set_acceleration(float value);
    float stopping_distance() const { return stop_distance; }
    void set_stopping_distance(float value);
    bool auto_braking() const { return braking; }
    void set_auto_braking(bool value) { braking = value; }
    bool auto_traverse_off_mesh_links() const { return auto_traverse; }
    void set_auto_traverse_off_mesh_links(bool value) { auto_traverse = value; }
    // Radius and height are kept for the game; movement ignores them (agents do not avoid each
    // other, and the mesh is already shrunk by the radius it was built for).
    float radius() const { return agent_radius; }
    void set_radius(float value);
    float height() const { return agent_height; }
    void set_height(float value);
    // Applies to paths computed and moves made from now on.
    AreaMask area_mask() const { return areas; }
    void set_area_mask(AreaMask mask);

    // Computes and takes a path to target; false, with no path, when none can be found. Does not
    // resume a stopped agent.
    bool set_destination(glm::vec3 target);
    glm::vec3 destination() const { return target_point; }
    // A path from where the agent stands (or, on a link, from the link's end), with its area mask.
    Path calculate_path(glm::vec3 target) const;
    // Takes a path computed earlier; the destination becomes its end. A path that does not pass
    // where the agent stands is replaced by a fresh one to the same end.
    bool set_path(const Path& path);
    bool has_path() const { return path_held; }
    bool path_pending() const { return false; }
    PathStatus path_status() const { return status; } // invalid while there is no path
    void reset_path();
    void stop();
    void resume() { stopped = false; }
    bool is_stopped() const { return stopped; }
    float remaining_distance() const;

    void update(float dt);
    // Moves by offset along the mesh (sliding along its edges), keeping the path. Does nothing on
    // a link or off the mesh.
    void move(glm::vec3 offset);
    // Teleports to the mesh point nearest position, dropping the path and any link; false, with
    // nothing changed, when there is no mesh near it.
    bool warp(glm::vec3 position);
    // For the engine, when something else moved the agent's object: a short unobstructed move is
    // followed along the mesh; otherwise the agent is placed on the mesh point nearest position
    // and computes its path to the destination again. On a link it only moves the position.
    void set_position(glm::vec3 position);
    glm::vec3 position() const { return feet; }
    // Where the agent's simulation has it; the same as position() since update() moves it there.
    glm::vec3 next_position() const { return feet; }
    glm::vec3 velocity() const { return current_velocity; }
    glm::vec3 desired_velocity() const { return wanted_velocity; }
    // Yaw in degrees about +Y, 0 facing +Z and 90 facing +X; turns towards the motion at the
    // angular speed.
    float heading() const { return yaw; }
    void set_heading(float degrees);
    bool is_on_mesh() const { return on_mesh; }

    bool is_on_off_mesh_link() const { return link.has_value(); }
    std::optional<OffMeshLinkInfo> current_link() const;
    // Puts an agent standing on a link at the link's end, and it goes on along its path.
    void complete_off_mesh_link();

private:
    struct CornerView;
    // The corners of the corridor as last found (valid until the corridor or the mask changes)
    // and the area filter: an agent that stands still, or is asked its remaining distance
    // between moves, does not search the corridor again.
    struct Scratch;
    struct LinkCrossing {
        OffMeshLinkInfo info;
        float travelled = 0.0f;
    };

    const CornerView& find_corners() const;
    void corridor_changed();
    float remaining_from(const CornerView& corners) const;
    bool take_path(const Path& path);
    void clear_path();
    void walk(float budget);
    bool enter_link(std::uint32_t connection);
    void cross_link(float dt);
    void turn_towards_motion(float dt);
    void face(float degrees);
    void move_along_mesh(glm::vec3 target, bool keeps_corners = false);

    const NavMesh* mesh;
    // Held by pointer so that const queries can call Detour's corner search, which only reads the
    // corridor but is not declared const.
    std::unique_ptr<dtPathCorridor> corridor;
    std::unique_ptr<Scratch> scratch;

    float max_speed = 3.5f;
    float turn_speed = 120.0f;
    float max_acceleration = 8.0f;
    float stop_distance = 0.0f;
    bool braking = true;
    bool auto_traverse = true;
    float agent_radius = 0.5f;
    float agent_height = 2.0f;
    AreaMask areas = k_all_areas;

    glm::vec3 feet{0.0f};
    glm::vec3 target_point{0.0f};
    glm::vec3 current_velocity{0.0f};
    glm::vec3 wanted_velocity{0.0f};
    float current_speed = 0.0f;
    float yaw = 0.0f;
    glm::vec2 facing{0.0f, 1.0f}; // (sin, cos) of yaw: the heading as a direction in x and z
    bool on_mesh = false;
    bool path_held = false;
    bool stopped = false;
    PathStatus status = PathStatus::invalid;
    std::optional<LinkCrossing> link;
};

} // namespace engine::nav
