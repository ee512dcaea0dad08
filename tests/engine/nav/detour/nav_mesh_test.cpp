// Tests of the navigation mesh: building from polygons and from geometry, nearest points, paths,
// mesh ray casts and heights.
#include "engine/nav/detour/nav_mesh.h"

#include "test_meshes.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace engine::nav {
namespace {

using test::add_square;
using test::build;

// Each test builds its own mesh from a few squares with round coordinates, queries it and compares
// the answer with a value that can be worked out from those coordinates, so no state passes
// between tests. Meshes expected to be sound come from the shared build helper, which itself
// expects an empty error and no warnings. Tests about errors or warnings call NavMesh directly and
// search the message for a fragment. ASSERT guards sizes, pointers and optionals before they are
// used; EXPECT lets the remaining checks run.
constexpr float k_eps = 1e-4f;
// As a max_distance this leaves the search without a limit, as the FarUnlimited case needs.
constexpr float k_unlimited = std::numeric_limits<float>::infinity();

// The tolerance holds for each axis on its own, not for the distance between the points.
void expect_near(const glm::vec3 actual, const glm::vec3 expected, const float tolerance = k_eps) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Sums the straight pieces between corners. With no corner or just one the loop never runs and the
// length is 0.
float path_length(const Path& path) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        length += glm::distance(path.corners[i - 1], path.corners[i]);
    }
    return length;
}

// ---- building from polygons

TEST(NavMeshBuild, JoinsSquaresThatShareAnEdge) {
    // The squares do not share indices: the edge at x = 10 is vertices 1 and 2 in the first and 4
    // and 7 in the second, so joining them depends on equal positions.
    const auto mesh = build(test::two_squares());
    const Path path = mesh->calculate_path({1, 0, 5}, {19, 0, 5});
    EXPECT_EQ(path.status, PathStatus::complete);
    // The way is straight, so crossing the shared edge adds no corner. The size must be asserted
    // first, because front and back of an empty vector are undefined.
    ASSERT_EQ(path.corners.size(), 2u);
    expect_near(path.corners.front(), {1, 0, 5});
    expect_near(path.corners.back(), {19, 0, 5});
    EXPECT_EQ(path.polygons.size(), 2u);
}

TEST(NavMeshBuild, JoinsPolygonsWoundEitherWay) {
    PolygonMesh source = test::two_squares();
    auto& indices = source.polygons[1].indices;
    // The second square becomes 7, 6, 5, 4. Both squares now run along the shared edge from z = 0
    // to z = 10, where neighbours wound alike run along it in opposite directions.
    std::reverse(indices.begin(), indices.end());
    const auto mesh = build(source);
    EXPECT_EQ(mesh->calculate_path({1, 0, 5}, {19, 0, 5}).status, PathStatus::complete);
    EXPECT_FALSE(mesh->raycast({1, 0, 5}, {19, 0, 5}).hit);
}

TEST(NavMeshBuild, JoinsAnEdgeSplitByAVertexOfTheNeighbour) {
    // A 20 m square beside two 10 m ones: its edge has a straight-run vertex in the middle.
    PolygonMesh source;
    source.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {10, 0, 20}, {0, 0, 20}};
    // Vertex 2 lies on the line from 1 to 3, so this polygon meets the first neighbour along edge
    // 1-2 and the second along edge 2-3.
    source.polygons.push_back({{0, 1, 2, 3, 4}, 0});
    add_square(source, 10, 0, 20, 10);
    add_square(source, 10, 10, 20, 20);
    const auto mesh = build(source);
    // The direct line at z = 15 crosses edge 2-3, and the one at z = 5 below crosses edge 1-2.
    EXPECT_EQ(mesh->calculate_path({5, 0, 15}, {15, 0, 15}).status, PathStatus::complete);
    EXPECT_EQ(mesh->calculate_path({5, 0, 5}, {15, 0, 5}).status, PathStatus::complete);
}

TEST(NavMeshBuild, KeepsAuthoredHeightsExactly) {
    PolygonMesh source;
    add_square(source, 0, 0, 10, 10, 0, 0.123f, 2.371f);
    const auto mesh = build(source);
    // Detour keeps vertices in cells; a centimetre cell would shift these by millimetres.
    const std::optional<float> quarter = mesh->sample_height({2.5f, 1.0f, 5.0f});
    const std::optional<float> three_quarters = mesh->sample_height({7.5f, 1.0f, 5.0f});
    // This tests that both optionals hold a value, not that the heights differ from zero.
    ASSERT_TRUE(quarter && three_quarters);
    // The rise is 2.248 over 10 m, so the heights are 0.123 + 0.562 = 0.685 here and 0.123 + 1.686
    // = 1.809 below. The tolerance is a hundredth of a millimetre, so a shift of even one
    // millimetre fails.
    EXPECT_NEAR(*quarter, 0.123f + 0.25f * (2.371f - 0.123f), 1e-5f);
    EXPECT_NEAR(*three_quarters, 0.123f + 0.75f * (2.371f - 0.123f), 1e-5f);
}

TEST(NavMeshBuild, ConnectsALinkAcrossAGap) {
    const auto mesh = build(test::gap_with_link());
    const Path path = mesh->calculate_path({5, 0, 5}, {20, 0, 5});
    EXPECT_EQ(path.status, PathStatus::complete);
    // Start, link start, link end and goal all lie on z = 5. The link's ends must stay as corners
    // although the path does not bend there.
    ASSERT_EQ(path.corners.size(), 4u);
    expect_near(path.corners[1], test::k_link_start);
    expect_near(path.corners[2], test::k_link_end);
}

TEST(NavMeshBuild, OneWayLinkIsNotTakenBackwards) {
    const auto mesh = build(test::gap_with_link(false));
    EXPECT_EQ(mesh->calculate_path({5, 0, 5}, {20, 0, 5}).status, PathStatus::complete);
    // Partial, not invalid: the goal is on the mesh but cannot be reached from this side.
    EXPECT_EQ(mesh->calculate_path({20, 0, 5}, {5, 0, 5}).status, PathStatus::partial);
}

TEST(NavMeshBuild, WarnsOfLinksThatDoNotReachTheMesh) {
    // This mesh already has one good link, which must add no warning to the two expected below.
    PolygonMesh source = test::gap_with_link();
    OffMeshLink dangling;
    dangling.start = {5, 0, 5};
    dangling.end = {12, 0, 5}; // in the gap, 2 m from either square
    dangling.user_id = 7;
    source.links.push_back(dangling);
    OffMeshLink above;
    above.start = {5, 10, 5}; // far above the mesh
    above.end = {20, 0, 5};
    above.user_id = 8;
    source.links.push_back(above);

    // Called directly because the build helper would fail on the warnings wanted here.
    const NavMeshBuild result = NavMesh::build_from_polygons(source);
    // A link that misses the mesh costs a warning, not the whole build.
    ASSERT_NE(result.mesh, nullptr);
    ASSERT_EQ(result.warnings.size(), 2u);
    // The warnings are checked by index, so they must come in the order the links were added.
    EXPECT_NE(result.warnings[0].find("(id 7): its end is not on the mesh"), std::string::npos)
        << result.warnings[0];
    EXPECT_NE(result.warnings[1].find("(id 8): its start is off the mesh"), std::string::npos)
        << result.warnings[1];
}

// One way to break a good mesh. The spoil function edits the mesh in place, error is a fragment of
// the expected message, and name becomes part of the test's name, so it must be unique and hold
// just letters, digits or underscores.
struct BadPolygonsCase {
    const char* name;
    std::function<void(PolygonMesh&)> spoil;
    const char* error;
};

class NavMeshBuildRejects : public ::testing::TestWithParam<BadPolygonsCase> {};

TEST_P(NavMeshBuildRejects, WithAMessage) {
    // Starting from a mesh that builds, the spoiled part is the reason for the rejection.
    PolygonMesh source = test::two_squares();
    GetParam().spoil(source);
    const NavMeshBuild result = NavMesh::build_from_polygons(source);
    EXPECT_EQ(result.mesh, nullptr);
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
}

// The cases edit two_squares, which has vertices 0 to 7 and polygons 0 and 1. Index 99 is
// therefore missing, while the seven indices 0 to 6 all exist and only their number is wrong.
INSTANTIATE_TEST_SUITE_P(
    BadInput, NavMeshBuildRejects,
    ::testing::Values(
        BadPolygonsCase{"NoPolygons", [](PolygonMesh& m) { m.polygons.clear(); }, "no polygons"},
        BadPolygonsCase{"TwoVertices", [](PolygonMesh& m) { m.polygons[0].indices.resize(2); },
                        "has 2 vertices"},
        BadPolygonsCase{"SevenVertices",
                        [](PolygonMesh& m) { m.polygons[0].indices = {0, 1, 2, 3, 4, 5, 6}; },
                        "has 7 vertices"},
        BadPolygonsCase{"MissingVertex", [](PolygonMesh& m) { m.polygons[1].indices[2] = 99; },
                        "uses vertex 99"},
        BadPolygonsCase{"RepeatedVertex", [](PolygonMesh& m) { m.polygons[0].indices[3] = 0; },
                        "uses one vertex twice"},
        BadPolygonsCase{"Collinear",
                        [](PolygonMesh& m) {
                            // This becomes vertex 8, halfway along the edge from 0 to 1, so the
                            // triangle 0, 8, 1 is flat.
                            m.vertices.push_back({5, 0, 0});
                            m.polygons.push_back({{0, 8, 1}, 0});
                        },
                        "has no area"},
        BadPolygonsCase{"NotConvex",
                        [](PolygonMesh& m) {
                            // Vertex 2 moves from (10, 10) to (3, 3) in x and z, inside the
                            // diagonal from vertex 1 to vertex 3, so the outline turns the other
                            // way there.
                            m.vertices[2] = {3, 0, 3}; // pulls a corner of the first square in
                        },
                        "polygon 0 is not convex"},
        BadPolygonsCase{"AreaOutOfRange", [](PolygonMesh& m) { m.polygons[1].area = 16; },
                        "has area 16"},
        BadPolygonsCase{"Overlapping", [](PolygonMesh& m) { m.polygons.push_back(m.polygons[0]); },
                        "polygons 0 and 2 overlap"},
        BadPolygonsCase{
            "NonFiniteVertex",
            [](PolygonMesh& m) { m.vertices[0].y = std::numeric_limits<float>::quiet_NaN(); },
            "vertex 0 is not finite"},
        BadPolygonsCase{"LinkWithoutRadius",
                        [](PolygonMesh& m) {
                            OffMeshLink link;
                            link.radius = 0.0f;
                            m.links.push_back(link);
                        },
                        "needs a positive radius"}),
    [](const ::testing::TestParamInfo<BadPolygonsCase>& info) { return info.param.name; });

// ---- building from geometry

TEST(NavMeshGeometry, RoutesAroundABox) {
    const test::Geometry geometry = test::floor_with_box();
    const NavMeshBuild result = NavMesh::build_from_geometry(geometry.vertices, geometry.indices);
    ASSERT_EQ(result.error, "");
    const NavMesh& mesh = *result.mesh;

    // The straight line, 16 m long, runs through the middle of the box.
    const Path path = mesh.calculate_path({2, 0, 10}, {18, 0, 10});
    ASSERT_EQ(path.status, PathStatus::complete);
    EXPECT_GE(path.corners.size(), 3u);
    // Passing the corners 0.5 m clear, at (7.5, 7.5) and (12.5, 7.5), takes about 6.04 + 5 + 6.04
    // = 17.08 m. The bound leaves room for the cell grid but rules out the direct 16 m.
    EXPECT_GT(path_length(path), 16.5f);
    expect_near(path.corners.back(), {18, 0, 10}, 0.2f);
    // No point of the path comes within the agent radius (0.5 m) of the box.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        // Takes 21 points on each piece, both ends included, so a piece that cuts across the box
        // is caught even when its corners are clear.
        for (int s = 0; s <= 20; ++s) {
            const glm::vec3 p =
                glm::mix(path.corners[i - 1], path.corners[i], static_cast<float>(s) / 20.0f);
            // The box grown by the radius spans 7.5 to 12.5. The test area is 5 cm smaller on each
            // side, so a path that hugs that border passes.
            const bool near_box = p.x > 7.55f && p.x < 12.45f && p.z > 7.55f && p.z < 12.45f;
            EXPECT_FALSE(near_box) << p.x << ", " << p.z;
        }
    }

    const RaycastHit hit = mesh.raycast({2, 0, 10}, {18, 0, 10});
    EXPECT_TRUE(hit.hit);
    // The ray should stop near x = 8 - 0.5 = 7.5, where the walkable floor ends before the box.
    EXPECT_GT(hit.position.x, 6.5f);
    EXPECT_LT(hit.position.x, 7.6f);
}

TEST(NavMeshGeometry, BoxTopIsAnIslandOutOfReach) {
    const test::Geometry geometry = test::floor_with_box();
    const auto mesh = NavMesh::build_from_geometry(geometry.vertices, geometry.indices).mesh;
    ASSERT_NE(mesh, nullptr);
    // The floor lies below the same point, so the sample at y = 2.5 must pick the nearer surface,
    // the box top at 2.
    const std::optional<float> top = mesh->sample_height({10, 2.5f, 10});
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(*top, 2.0f, 0.15f);
    EXPECT_EQ(mesh->calculate_path({2, 0, 10}, {10, 2, 10}).status, PathStatus::partial);
}

TEST(NavMeshGeometry, CarriesOffMeshLinks) {
    test::Geometry geometry;
    test::add_quad(geometry, {0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0});
    test::add_quad(geometry, {14, 0, 0}, {14, 0, 10}, {24, 0, 10}, {24, 0, 0});
    OffMeshLink link;
    // Both ends lie 1 m inside their floors, because the walkable surface built from geometry
    // stops about an agent radius short of each edge.
    link.start = {9, 0, 5};
    link.end = {15, 0, 5};
    link.user_id = 3;
    const OffMeshLink links[] = {link};
    const NavMeshBuild result =
        NavMesh::build_from_geometry(geometry.vertices, geometry.indices, {}, links);
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(result.mesh->calculate_path({5, 0, 5}, {20, 0, 5}).status, PathStatus::complete);
}

TEST(NavMeshGeometry, RejectsBadInputWithAMessage) {
    const test::Geometry box = test::floor_with_box();
    // Both indices exist, so only their count is wrong. The next case has a full triangle, but its
    // index 500 is beyond the 24 vertices.
    const std::vector<std::uint32_t> two_indices{0, 1};
    EXPECT_NE(NavMesh::build_from_geometry(box.vertices, two_indices).error.find("multiple of 3"),
              std::string::npos);

    const std::vector<std::uint32_t> past_end{0, 1, 500};
    EXPECT_NE(NavMesh::build_from_geometry(box.vertices, past_end).error.find("past the last"),
              std::string::npos);

    RecastSettings no_cells;
    no_cells.cell_size = 0.0f;
    EXPECT_NE(
        NavMesh::build_from_geometry(box.vertices, box.indices, no_cells).error.find("cell size"),
        std::string::npos);

    // An upright quad is valid input, yet it has nothing level to stand on, so the build fails
    // late with its own message.
    test::Geometry wall;
    test::add_quad(wall, {0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {0, 3, 0});
    const NavMeshBuild none = NavMesh::build_from_geometry(wall.vertices, wall.indices);
    EXPECT_EQ(none.mesh, nullptr);
    EXPECT_NE(none.error.find("no walkable surface"), std::string::npos) << none.error;
}

// ---- nearest point

struct NearestCase {
    const char* name;
    glm::vec3 position;
    float max_distance;
    std::optional<glm::vec3> expected;
};

class NavMeshNearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NavMeshNearest, FindsThePointWithinTheDistance) {
    const auto mesh = build(test::two_squares());
    const std::optional<glm::vec3> found =
        mesh->nearest_point(GetParam().position, GetParam().max_distance);
    // Comparing presence first makes it safe to read the expected point whenever one was found.
    ASSERT_EQ(found.has_value(), GetParam().expected.has_value());
    if (found) {
        expect_near(*found, *GetParam().expected);
    }
}

// The limit is a true distance: (23, 13) is 3 m from the corner (20, 10) on each axis but about
// 4.24 m in all, so 4 m finds nothing. Height counts too, since 3 m above is within 5 m but not
// within 2 m.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshNearest,
    ::testing::Values(NearestCase{"Above", {5, 3, 5}, 5.0f, glm::vec3(5, 0, 5)},
                      NearestCase{"AboveTooHigh", {5, 3, 5}, 2.0f, std::nullopt},
                      NearestCase{"BesideWithin", {25, 0, 5}, 6.0f, glm::vec3(20, 0, 5)},
                      NearestCase{"BesideOutside", {25, 0, 5}, 4.0f, std::nullopt},
                      NearestCase{"DiagonalOutside", {23, 0, 13}, 4.0f, std::nullopt},
                      NearestCase{"FarUnlimited", {500, 40, 5}, k_unlimited, glm::vec3(20, 0, 5)},
                      NearestCase{"NegativeDistance", {5, 0, 5}, -1.0f, std::nullopt}),
    [](const ::testing::TestParamInfo<NearestCase>& info) { return info.param.name; });

TEST(NavMeshNearest, SkipsAreasOutsideTheMask) {
    const auto mesh = build(test::two_squares(3));
    // The point lies in the second square, whose area 3 has its bit cleared in the mask. The
    // answer is then the first square's edge, 5 m away.
    const std::optional<glm::vec3> found =
        mesh->nearest_point({15, 0, 5}, 10.0f, k_all_areas & ~(1u << 3));
    ASSERT_TRUE(found.has_value());
    expect_near(*found, {10, 0, 5});
}

// ---- paths

TEST(NavMeshPath, TurnsTheCornerOfAnL) {
    const auto mesh = build(test::l_shape());
    const Path path = mesh->calculate_path({18, 0, 5}, {5, 0, 18});
    EXPECT_EQ(path.status, PathStatus::complete);
    // The straight line would pass through (11.5, 11.5) in the missing square, so the path has to
    // bend at the inner corner (10, 10).
    ASSERT_EQ(path.corners.size(), 3u);
    expect_near(path.corners[0], {18, 0, 5});
    expect_near(path.corners[1], {10, 0, 10});
    expect_near(path.corners[2], {5, 0, 18});
    expect_near(path.end, {5, 0, 18});
}

TEST(NavMeshPath, ToAnIslandIsPartialAndEndsNearest) {
    const auto mesh = build(test::square_and_island());
    const Path path = mesh->calculate_path({5, 0, 5}, {35, 0, 5});
    EXPECT_EQ(path.status, PathStatus::partial);
    // The end is the reachable point nearest the goal: the right edge of the first square, level
    // with the goal in z.
    expect_near(path.end, {10, 0, 5});
    expect_near(path.corners.back(), path.end);
}

TEST(NavMeshPath, IsInvalidWhenAnEndIsOffTheMesh) {
    const auto mesh = build(test::two_squares());
    // The point is 40 m from the mesh, too far to be moved onto it. An invalid path carries no
    // corners or polygons.
    const Path from_off = mesh->calculate_path({5, 0, 50}, {5, 0, 5});
    EXPECT_EQ(from_off.status, PathStatus::invalid);
    EXPECT_TRUE(from_off.corners.empty());
    EXPECT_TRUE(from_off.polygons.empty());
    EXPECT_EQ(mesh->calculate_path({5, 0, 5}, {5, 0, 50}).status, PathStatus::invalid);
}

TEST(NavMeshPath, AreaMaskClosesALink) {
    const auto mesh = build(test::gap_with_link(true, 2));
    EXPECT_EQ(mesh->calculate_path({5, 0, 5}, {20, 0, 5}).status, PathStatus::complete);
    // Clearing bit 2 shuts the link but neither square, so the path ends at the gap's near edge, x
    // = 10.
    const Path blocked = mesh->calculate_path({5, 0, 5}, {20, 0, 5}, k_all_areas & ~(1u << 2));
    EXPECT_EQ(blocked.status, PathStatus::partial);
    EXPECT_NEAR(blocked.end.x, 10.0f, k_eps);
}

TEST(NavMeshPath, SameQueryGivesTheSamePath) {
    const auto mesh = build(test::l_shape());
    const Path first = mesh->calculate_path({18, 0, 5}, {5, 0, 18});
    // An unrelated query in between shows that nothing left from one search changes the next.
    mesh->calculate_path({1, 0, 1}, {19, 0, 9});
    const Path second = mesh->calculate_path({18, 0, 5}, {5, 0, 18});
    // Compared exactly, without a tolerance: the repeated query must give identical results.
    EXPECT_EQ(first.polygons, second.polygons);
    EXPECT_EQ(first.corners, second.corners);
}

// ---- ray casts and heights

TEST(NavMeshRaycast, CrossesJoinedEdgesAndStopsAtTheBorder) {
    const auto mesh = build(test::two_squares());
    const RaycastHit clear = mesh->raycast({5, 0, 5}, {15, 0, 5});
    EXPECT_FALSE(clear.hit);
    // A ray that meets no border reports its own end as the position.
    expect_near(clear.position, {15, 0, 5});

    const RaycastHit wall = mesh->raycast({5, 0, 5}, {25, 0, 5});
    EXPECT_TRUE(wall.hit);
    expect_near(wall.position, {20, 0, 5});
    // The normal points back into the mesh, against the ray. The distance is 20 - 5 = 15 m.
    expect_near(wall.normal, {-1, 0, 0});
    EXPECT_NEAR(wall.distance, 15.0f, k_eps);
}

TEST(NavMeshRaycast, HitsTheInsideEdgeOfAnL) {
    const auto mesh = build(test::l_shape());
    // Starts in the square at z 10 to 20 and runs towards the missing one, so the edge at x = 10
    // is a border here.
    const RaycastHit hit = mesh->raycast({5, 0, 15}, {15, 0, 15});
    EXPECT_TRUE(hit.hit);
    expect_near(hit.position, {10, 0, 15});
    expect_near(hit.normal, {-1, 0, 0});
}

TEST(NavMeshRaycast, StartOffTheMeshIsAHitWhereItStarts) {
    const auto mesh = build(test::two_squares());
    const RaycastHit hit = mesh->raycast({5, 0, 40}, {5, 0, 5});
    EXPECT_TRUE(hit.hit);
    // The position is the start as given, not moved to the mesh 30 m away.
    expect_near(hit.position, {5, 0, 40});
}

TEST(NavMeshRaycast, FollowsTheHeightOfASlope) {
    PolygonMesh source;
    add_square(source, 0, 0, 10, 10, 0, 0.0f, 2.0f);
    const auto mesh = build(source);
    // The slope rises 0.2 per metre, so the start is on the surface. The end is given with y = 0,
    // but the result has the mesh height, 9 * 0.2 = 1.8.
    const RaycastHit clear = mesh->raycast({1, 0.2f, 5}, {9, 0, 5});
    EXPECT_FALSE(clear.hit);
    expect_near(clear.position, {9, 1.8f, 5});
}

TEST(NavMeshHeight, IsNoneBesideTheMesh) {
    const auto mesh = build(test::two_squares());
    ASSERT_TRUE(mesh->sample_height({5, 1, 5}).has_value());
    // One metre past the border is already none: a height is not taken from the nearest edge.
    EXPECT_FALSE(mesh->sample_height({21, 0, 5}).has_value());
    EXPECT_FALSE(mesh->sample_height({5, 0, 50}).has_value());
}

} // namespace
} // namespace engine::nav
