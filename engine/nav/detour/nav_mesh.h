// engine/nav/detour: the pure navigation layer on Recast and Detour (library lowlight_detour).
//
// It may use Recast, Detour and glm only: no objects, components or world.
// A navigation mesh on Detour: built from authored convex polygons or from walkable triangles with
// Recast, with off-mesh links, and queried for nearest points, paths, mesh ray casts and heights.
#pragma once

#include "engine/nav/detour/nav_types.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine::nav {

class NavMesh;

// One walkable polygon: 3 to 6 vertex indices, convex seen from above, either winding. Polygons
// are joined where they share an edge (both of its vertices; vertices at the same position count
// as one).
struct NavPolygon {
    std::vector<std::uint32_t> indices;
    std::uint8_t area = 0;
};

struct PolygonMesh {
    std::vector<glm::vec3> vertices;
    std::vector<NavPolygon> polygons;
    std::vector<OffMeshLink> links;
    float climb = 0.4f; // how far above or below a polygon a link's end may lie
};

// Recast settings for building from geometry; lengths in metres, the slope in degrees.
struct RecastSettings {
    float agent_radius = 0.5f;
    float agent_height = 2.0f;
    float agent_climb = 0.4f;
    float max_slope = 45.0f;
    float cell_size = 0.2f;
    float cell_height = 0.1f;
    float min_region_size = 1.6f; // smaller islands are dropped
    float max_edge_length = 12.0f;
    std::uint8_t area = 0; // area of every walkable polygon
};

struct NavMeshBuild {
    std::unique_ptr<NavMesh> mesh; // null when the build failed
    std::string error;             // why it failed; empty on success
    // Things that built but will not work as authored, such as a link whose end is off the mesh.
    std::vector<std::string> warnings;
};

// Queries accept an area mask and look for the mesh within k_search_extents of the points they
// are given (half extents of a box: horizontal, vertical, horizontal).
// Queries share one Detour query object, so a mesh is for one thread at a time. Agents keep a
// pointer to their mesh: it must outlive them, and it never moves (it is only handed out boxed).
class NavMesh {
public:
    static constexpr glm::vec3 k_search_extents{2.0f, 4.0f, 2.0f};

    static NavMeshBuild build_from_polygons(const PolygonMesh& source);
    // Triangles are walkable where (b - a) x (c - a) points up within max_slope (counter-clockwise
    // seen from above).
    static NavMeshBuild build_from_geometry(std::span<const glm::vec3> vertices,
                                            std::span<const std::uint32_t> indices,
                                            const RecastSettings& settings = {},
                                            std::span<const OffMeshLink> links = {});

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The mesh point nearest position within max_distance (may be infinite).
    std::optional<glm::vec3> nearest_point(glm::vec3 position, float max_distance,
                                           AreaMask mask = k_all_areas) const;
    Path calculate_path(glm::vec3 start, glm::vec3 end, AreaMask mask = k_all_areas) const;
    // Walks a ray along the mesh surface from start towards end (horizontally) and reports the
    // first edge it cannot cross. A start off the mesh is a hit at the start.
    RaycastHit raycast(glm::vec3 start, glm::vec3 end, AreaMask mask = k_all_areas) const;
    // Height of the mesh at position's x and z, on the polygon nearest it; none off the mesh.
    std::optional<float> sample_height(glm::vec3 position, AreaMask mask = k_all_areas) const;

    glm::vec3 bounds_min() const { return bounds_low; }
    glm::vec3 bounds_max() const { return bounds_high; }

private:
    friend class Agent;

    struct NearestPolygon {
        std::uint32_t polygon = 0;
        glm::vec3 point{0.0f};
    };

    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    NavMesh() = default;
    static NavMeshBuild finish_build(unsigned char* data, int size,
                                     std::span<const OffMeshLink> links);

    std::optional<NearestPolygon> find_nearest(glm::vec3 position, glm::vec3 half_extents,
                                               const dtQueryFilter& filter) const;
    Path calculate_path_from(std::uint32_t start_polygon, glm::vec3 start, glm::vec3 end,
                             const dtQueryFilter& filter) const;
    // The game's user id of the link behind an off-mesh connection polygon.
    std::uint32_t link_user_id(std::uint32_t connection_polygon) const;
    dtNavMeshQuery* query() const { return scratch_query.get(); }
    const dtNavMesh* detour() const { return mesh.get(); }

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    // Detour's searches write into the query's node pool; nothing else of the mesh changes.
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> scratch_query;
    std::vector<std::uint32_t> link_user_ids; // by link index, which is Detour's userId
    glm::vec3 bounds_low{0.0f};
    glm::vec3 bounds_high{0.0f};
};

} // namespace engine::nav
