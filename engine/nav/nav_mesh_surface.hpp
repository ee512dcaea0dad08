// What a scene's navigation mesh is made of: NavMeshSurface (authored polygons, or boxes for
// Recast to find the walkable tops of), NavMeshBox (one such box) and OffMeshLink (a jump or a
// climb between two points that walking cannot join). The NavigationSystem builds one mesh from
// all of them.
//
// Scene data:
//   {"type": "NavMeshSurface", "vertices": [[0, 0, 0], [10, 0, 0], ...],
//    "polygons": [[0, 1, 2, 3], ...], "areas": [0, ...], "climb": 0.4}
//   {"type": "NavMeshSurface", "buildFromGeometry": true, "agentRadius": 0.5, "agentHeight": 2,
//    "agentClimb": 0.4, "maxSlope": 45, "cellSize": 0.2, "cellHeight": 0.1, "area": 0}
//   {"type": "NavMeshBox", "center": [0, 1, 0], "size": [4, 2, 4]}
//   {"type": "OffMeshLink", "startTransform": "Gap/From", "endTransform": "Gap/To",
//    "biDirectional": true, "area": 0, "costOverride": -1, "activated": true}
// Authored vertices are in the surface object's space; polygons are 3 to 6 vertex indices,
// convex seen from above, joined where they share an edge; `areas` (0 to 15) gives each polygon
// its area and may be left out (all 0). With buildFromGeometry the surface instead collects every
// NavMeshBox on its object and its active descendants, each a solid box in its own object's
// space: the boxes' tops are walkable and their sides block. The surfaces of a scene are all of
// one kind; the first enabled one decides and the others are left out with a warning.
// Boxes, link ends and the surface's transform are read when the mesh is built; moving them
// later changes nothing until something else causes a rebuild.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/nav/detour/nav_mesh.h"
#include "engine/nav/detour/nav_types.h"

namespace engine {

class Registry;
class NavigationSystem;
void register_nav(Registry& registry);

class NavMeshSurface final : public Component {
public:
    struct Polygons {
        nav::PolygonMesh mesh; // world space, no links
        std::string error;     // why the data cannot make a mesh; empty when fine
    };
    struct Geometry {
        std::vector<glm::vec3> vertices; // world space
        std::vector<std::uint32_t> indices;
    };

    void on_enable() override;
    void on_disable() override;

    // Setters for code; each makes the mesh rebuild at its next use.
    void set_polygons(std::vector<glm::vec3> vertices, std::vector<std::vector<int>> polygons,
                      std::vector<int> areas = {});
    void set_climb(float climb);
    void set_build_from_geometry(bool on);
    void set_recast_settings(const nav::RecastSettings& settings);

    bool build_from_geometry() const { return build_from_geometry_; }
    Polygons polygons() const;
    Geometry geometry() const;
    nav::RecastSettings recast_settings() const;

private:
    friend void register_nav(Registry& registry);
    void changed() const;

    std::vector<glm::vec3> vertices_;
    std::vector<std::vector<int>> polygons_;
    std::vector<int> areas_;
    float climb_ = 0.4f;
    bool build_from_geometry_ = false;
    float agent_radius_ = 0.5f;
    float agent_height_ = 2.0f;
    float agent_climb_ = 0.4f;
    float max_slope_ = 45.0f;
    float cell_size_ = 0.2f;
    float cell_height_ = 0.1f;
    int area_ = 0;
};

// A solid box of walkable geometry for a surface built with Recast.
class NavMeshBox final : public Component {
public:
    glm::vec3 center{0.0f}; // in the box object's space
    glm::vec3 size{1.0f};
};

class OffMeshLink final : public Component {
public:
    // How far (horizontally) an end may lie from the mesh and still join it. Generous, because a
    // Recast mesh stops short of a ledge by the agent's radius.
    static constexpr float k_end_radius = 1.0f;

    void on_enable() override;
    void on_disable() override;

    // The id the link carries through the mesh (given by the system; 0 until it has one).
    std::uint32_t id() const { return id_; }
    void set_id(const std::uint32_t id) { id_ = id; }

    GameObject* start_transform() const { return start_transform_.get(); }
    GameObject* end_transform() const { return end_transform_.get(); }
    void set_ends(GameObject* start, GameObject* end);
    bool bi_directional() const { return bi_directional_; }
    void set_bi_directional(bool on);
    int area() const { return area_; }
    void set_area(int area);
    // Kept for game code; paths do not use it: Detour prices a link by its area like a polygon.
    float cost_override() const { return cost_override_; }
    void set_cost_override(const float cost) { cost_override_ = cost; }
    // A link that is not activated is left out of the mesh.
    bool activated() const { return activated_; }
    void set_activated(bool on);

    // The link as the mesh takes it; none, with the reason, when an end is missing.
    struct Description {
        std::optional<nav::OffMeshLink> link;
        std::string problem;
    };
    Description describe() const;

private:
    friend void register_nav(Registry& registry);
    void changed() const;

    Ref<GameObject> start_transform_;
    Ref<GameObject> end_transform_;
    bool bi_directional_ = true;
    int area_ = 0;
    float cost_override_ = -1.0f;
    bool activated_ = true;
    std::uint32_t id_ = 0;
};

} // namespace engine
