// The scene's navigation: owns the navigation mesh built from the scene's NavMeshSurface and
// OffMeshLink components, answers game code's mesh queries, and moves every NavMeshAgent once a
// frame, after the fixed steps and before update.
//
// What it promises:
// - The mesh is built when it is first needed (an agent, a query or the navigation phase with
//   agents in the scene) after a surface or link was switched on, off, changed or destroyed. All
//   the enabled surfaces of the scene make one mesh; a scene without a surface has no mesh, and
//   then every query answers "nothing there".
// - A rebuild puts every agent on the new mesh where its object stands, keeping its settings, its
//   stop state and its destination (its path is computed again); a link crossing in progress is
//   dropped.
// - Agents move in the order they woke, with the frame's game delta time. A switched-off agent
//   (component disabled or object inactive) is not moved and keeps its path and link.
// - Off-mesh links carry their component's id through the mesh, so an agent on a link names the
//   OffMeshLink component that made it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world.hpp"
#include "engine/nav/detour/nav_mesh.h"
#include "engine/nav/detour/nav_types.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class OffMeshLink;

using NavMeshPathStatus = nav::PathStatus;
// A mesh ray cast's result: hit, where it stopped, the edge's normal, the distance.
using NavMeshHit = nav::RaycastHit;

// A path that game code computes and hands to an agent later.
class NavMeshPath {
public:
    NavMeshPath() = default;
    explicit NavMeshPath(nav::Path path) : path_(std::move(path)) {}

    NavMeshPathStatus status() const { return path_.status; }
    // Corners of the straight path, start first; empty for an invalid path.
    const std::vector<glm::vec3>& corners() const { return path_.corners; }
    // Where the path ends: the goal on the mesh, or the nearest reachable point when partial.
    glm::vec3 end() const { return path_.end; }
    void clear_corners() { path_ = nav::Path{}; }
    const nav::Path& detour_path() const { return path_; }

private:
    nav::Path path_;
};

class NavigationSystem final : public System {
public:
    explicit NavigationSystem(World& world) : world_(world) {}

    // ---- queries (they may build the mesh first, hence not const) ----
    // The mesh point nearest position within max_distance (may be infinite).
    std::optional<glm::vec3> sample_position(glm::vec3 position, float max_distance,
                                             nav::AreaMask area_mask = nav::k_all_areas);
    NavMeshPath calculate_path(glm::vec3 from, glm::vec3 to,
                               nav::AreaMask area_mask = nav::k_all_areas);
    // Game code keeps one path object and refills it; true when a complete or partial path was
    // found.
    bool calculate_path(glm::vec3 from, glm::vec3 to, nav::AreaMask area_mask, NavMeshPath& path);
    // A ray along the mesh surface; a start off the mesh is a hit at the start.
    NavMeshHit raycast(glm::vec3 from, glm::vec3 to, nav::AreaMask area_mask = nav::k_all_areas);

    // ---- the mesh ----
    // The current mesh, built first if something changed; null when the scene has none.
    const nav::NavMesh* mesh();
    // Surfaces and links call this when what they describe changes.
    void mark_dirty() { dirty_ = true; }
    // How many times the mesh was built; tests use it to see a rebuild happen or not.
    int build_count() const { return build_count_; }

    // ---- components (they call these themselves) ----
    void add_agent(NavMeshAgent& agent);
    void add_surface(NavMeshSurface& surface);
    void remove_surface(NavMeshSurface& surface);
    // Gives the link its id (never 0) the first time: the id it carries through the mesh.
    void add_link(OffMeshLink& link);
    void remove_link(OffMeshLink& link);
    // An enabled link by its id; null for none.
    OffMeshLink* find_link(std::uint32_t id) const;

    // ---- System ----
    void navigation_phase(World& world) override;
    void object_destroyed(GameObject& object) override;
    void component_destroyed(Component& component) override;
    void shutdown(World& world) override;

private:
    void rebuild();
    nav::NavMeshBuild build_mesh();
    void forget(Component& component);

    World& world_;
    std::unique_ptr<nav::NavMesh> mesh_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<OffMeshLink*> links_;
    std::uint32_t next_link_id_ = 1;
    int build_count_ = 0;
    bool dirty_ = false;
};

// Adds the navigation system to a world (the run's setup and the test fixture call it).
void install_navigation(World& world);

} // namespace engine
