// Plain value types shared by the navigation mesh and its agents: area masks, paths, ray hits
// and off-mesh link descriptions. Positions are world metres, Y up.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine::nav {

// Bit i allows polygons and links of area i. Areas run from 0 to k_max_areas - 1: each area is one
// of Detour's 16 polygon flag bits, which is what lets a mask filter queries.
using AreaMask = std::uint32_t;
inline constexpr int k_max_areas = 16;
inline constexpr AreaMask k_all_areas = 0xffffffffu;

enum class PathStatus {
    complete, // reaches the polygon of the goal
    partial,  // ends on the reachable polygon nearest the goal
    invalid,  // no polygon near the start or the goal, or the search failed
};

struct Path {
    PathStatus status = PathStatus::invalid;
    // The straight path, start point first; an off-mesh link shows as the corner where it begins.
    std::vector<glm::vec3> corners;
    // Where the path ends: the goal on the mesh, or the nearest reachable point when partial.
    glm::vec3 end{0.0f};
    // The polygons crossed, start to end (Detour references); lets an agent follow this path.
    std::vector<std::uint32_t> polygons;
};

struct RaycastHit {
    bool hit = false;      // the ray was stopped before its end (or started off the mesh)
    glm::vec3 position{0}; // where it stopped, on the mesh; the end when clear
    glm::vec3 normal{0};   // horizontal normal of the edge hit, facing the ray's start
    float distance = 0.0f; // from the start (snapped onto the mesh) to position
};

// A link between two points of the mesh that walking cannot join (a gap, a ledge). Each end must
// lie within radius horizontally, and within the mesh's climb vertically, of a polygon.
struct OffMeshLink {
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    float radius = 0.5f;
    bool bidirectional = true;
    std::uint8_t area = 0;
    std::uint32_t user_id = 0; // the game's identity for the link, handed back by agents
};

// The link an agent stands on: ends in the order it travels them.
struct OffMeshLinkInfo {
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    std::uint32_t user_id = 0;
};

} // namespace engine::nav
