// Small navigation meshes the navigation tests share: squares joined or apart, an L, a gap
// crossed by an off-mesh link, and a floor with a box for Recast.
#pragma once

#include "engine/nav/detour/nav_mesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::nav::test {

// A flat square (or a sloped one: y0 at x0, y1 at x1), corners welded with its neighbours'.
inline void add_square(PolygonMesh& mesh, const float x0, const float z0, const float x1,
                       const float z1, const std::uint8_t area = 0, const float y0 = 0.0f,
                       const float y1 = 0.0f) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(),
                         {{x0, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y0, z1}});
    mesh.polygons.push_back({{first, first + 1, first + 2, first + 3}, area});
}

inline std::unique_ptr<NavMesh> build(const PolygonMesh& source) {
    NavMeshBuild build = NavMesh::build_from_polygons(source);
    EXPECT_EQ(build.error, "");
    EXPECT_TRUE(build.warnings.empty());
    return std::move(build.mesh);
}

// Two 10 m squares side by side along x: 0..20 by 0..10; the second has second_area.
inline PolygonMesh two_squares(const std::uint8_t second_area = 0) {
    PolygonMesh mesh;
    add_square(mesh, 0, 0, 10, 10);
    add_square(mesh, 10, 0, 20, 10, second_area);
    return mesh;
}

// An L: 0..20 by 0..10 and 0..10 by 10..20; the square 10..20 by 10..20 is missing.
inline PolygonMesh l_shape() {
    PolygonMesh mesh;
    add_square(mesh, 0, 0, 10, 10);
    add_square(mesh, 10, 0, 20, 10);
    add_square(mesh, 0, 10, 10, 20);
    return mesh;
}

constexpr glm::vec3 k_link_start{9.5f, 0.0f, 5.0f};
constexpr glm::vec3 k_link_end{14.5f, 0.0f, 5.0f};
constexpr std::uint32_t k_link_id = 42;

// Two squares with a 4 m gap between them (0..10 and 14..24), joined by one off-mesh link.
inline PolygonMesh gap_with_link(const bool bidirectional = true, const std::uint8_t area = 0) {
    PolygonMesh mesh;
    add_square(mesh, 0, 0, 10, 10);
    add_square(mesh, 14, 0, 24, 10);
    OffMeshLink link;
    link.start = k_link_start;
    link.end = k_link_end;
    link.radius = 0.5f;
    link.bidirectional = bidirectional;
    link.area = area;
    link.user_id = k_link_id;
    mesh.links.push_back(link);
    return mesh;
}

// A square and an island 20 m away with nothing joining them.
inline PolygonMesh square_and_island() {
    PolygonMesh mesh;
    add_square(mesh, 0, 0, 10, 10);
    add_square(mesh, 30, 0, 40, 10);
    return mesh;
}

struct Geometry {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

// A quad counter-clockwise seen from above when a, b, c, d run that way.
inline void add_quad(Geometry& geometry, const glm::vec3 a, const glm::vec3 b, const glm::vec3 c,
                     const glm::vec3 d) {
    const auto first = static_cast<std::uint32_t>(geometry.vertices.size());
    geometry.vertices.insert(geometry.vertices.end(), {a, b, c, d});
    geometry.indices.insert(geometry.indices.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
}

// A 20 m floor with a 4 m box, 2 m tall, in its middle (8..12 by 8..12).
inline Geometry floor_with_box() {
    Geometry geometry;
    // Counter-clockwise seen from above: +x is right, +z is down the screen.
    add_quad(geometry, {0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0});
    const float low = 8.0f;
    const float high = 12.0f;
    const float top = 2.0f;
    add_quad(geometry, {low, top, low}, {low, top, high}, {high, top, high}, {high, top, low});
    add_quad(geometry, {low, 0, low}, {high, 0, low}, {high, top, low}, {low, top, low});
    add_quad(geometry, {high, 0, low}, {high, 0, high}, {high, top, high}, {high, top, low});
    add_quad(geometry, {high, 0, high}, {low, 0, high}, {low, top, high}, {high, top, high});
    add_quad(geometry, {low, 0, high}, {low, 0, low}, {low, top, low}, {low, top, high});
    return geometry;
}

} // namespace engine::nav::test
