// The scene's navigation mesh: built from authored polygons or from boxes with Recast, from
// scene files, rebuilt when its surfaces change, queried by game code; and agents away
// from any mesh.
#include <limits>
#include <ostream>
#include <vector>

#include "tests/engine/nav/nav_fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavMeshBox;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavMeshSurface;

// Small scenes are put together with the fixture's helpers, then asked for paths, points and rays
// through nav() or walked by an agent. A walking test sets a destination and steps frames until
// the remaining distance falls to the stopping point, so arrival is judged by the agent's own
// figure and then checked against its position. The later tests disable, destroy or break the
// surfaces and links that the mesh is made from, and check what agents and the log show
// afterwards. An infinite remaining distance stands for having no path.
constexpr float k_infinity = std::numeric_limits<float>::infinity();

// Starts at 1 and looks back, so a path with no corners or just one gives 0 and size() - 1 is
// never taken on an empty list.
float path_length(const NavMeshPath& path) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.corners().size(); ++i) {
        length += glm::distance(path.corners()[i - 1], path.corners()[i]);
    }
    return length;
}

TEST_F(NavTest, ARecastSurfaceRoutesAroundABox) {
    GameObject& ground = make("Ground");
    // The boxes are children of the surface's object and are added after this switch is set. The
    // first path query below must already see both, though no frame is stepped in between.
    ground.add_component<NavMeshSurface>().set_build_from_geometry(true);
    GameObject& slab = make("Slab", &ground);
    slab.transform().set_position({10, -0.5f, 10});
    slab.add_component<NavMeshBox>().size = {20, 1, 20}; // its top is the floor, at 0
    GameObject& block = make("Block", &ground);
    block.transform().set_position({10, 1, 10});
    block.add_component<NavMeshBox>().size = {4, 2, 4}; // 8..12 by 8..12, 2 m tall

    const NavMeshPath path = nav().calculate_path({2, 0, 10}, {18, 0, 10});
    ASSERT_EQ(path.status(), NavMeshPathStatus::complete);
    // The straight line is 16 m and has two corners. Rounding the block through (8, 8) and (12, 8)
    // takes 6.32 + 4 + 6.32 = 16.65 m even for a walker of no width, so 16.5 tells a detour from a
    // path through the block.
    EXPECT_GT(path.corners().size(), 2u);
    EXPECT_GT(path_length(path), 16.5f);

    NavMeshAgent& walker = agent({2, 0, 10});
    ASSERT_TRUE(walker.set_destination({18, 0, 10}));
    std::vector<glm::vec3> trail;
    // step_until calls the condition before every frame and once more after the last, so recording
    // the position here captures the start, each frame and the arrival.
    ASSERT_TRUE(step_until([&] {
        trail.push_back(walker.transform().position());
        return walker.remaining_distance() <= 1e-3f;
    }));
    for (const glm::vec3& p : trail) {
        // The bounds are strict, so a point exactly on the block's face would still count as
        // outside.
        const bool inside_block = p.x > 8.0f && p.x < 12.0f && p.z > 8.0f && p.z < 12.0f;
        ASSERT_FALSE(inside_block) << p.x << ", " << p.z;
    }
    const glm::vec3 end = walker.transform().position();
    // Only x and z are compared, because Recast builds its surface from voxels and the height may
    // lie a little off 0.
    EXPECT_NEAR(glm::distance(glm::vec2(end.x, end.z), glm::vec2(18, 10)), 0.0f, 0.05f);
}

TEST_F(NavTest, QueriesAnswerFromTheSceneMesh) {
    floor({{0, 0, 10, 10}, {30, 0, 40, 10}}); // a square and an island

    const auto near = nav().sample_position({5, 1, 5}, 2.0f);
    ASSERT_TRUE(near.has_value());
    expect_near(*near, {5, 0, 5});
    // The point is 5 m beyond the edge at z = 10, so a reach of 2 finds nothing while the reach of
    // 6 below finds the nearest edge point.
    EXPECT_FALSE(nav().sample_position({5, 0, 15}, 2.0f).has_value());
    const auto farther = nav().sample_position({5, 0, 15}, 6.0f);
    ASSERT_TRUE(farther.has_value());
    expect_near(*farther, {5, 0, 10});

    NavMeshPath path;
    // An unreachable goal still returns true: the path is partial and ends on the square's edge at
    // x = 10, as near the island as it can get.
    EXPECT_TRUE(nav().calculate_path({1, 0, 5}, {35, 0, 5}, engine::nav::k_all_areas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::partial);
    EXPECT_NEAR(path.end().x, 10.0f, 1e-3f);
    // Here the start itself is 40 m off the mesh. The same path object is passed again on purpose:
    // the failed call must clear the corners left by the partial path.
    EXPECT_FALSE(nav().calculate_path({1, 0, 50}, {35, 0, 5}, engine::nav::k_all_areas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::invalid);
    EXPECT_TRUE(path.corners().empty());

    // The ray runs along the mesh and stops at its border, x = 10, which is 5 m from the start.
    // The second ray stays within the square and so hits nothing.
    const engine::NavMeshHit hit = nav().raycast({5, 0, 5}, {15, 0, 5});
    EXPECT_TRUE(hit.hit);
    expect_near(hit.position, {10, 0, 5});
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_FALSE(nav().raycast({2, 0, 5}, {8, 0, 5}).hit);
}

TEST_F(NavTest, AnAgentTakesAPathComputedEarlier) {
    two_squares();
    NavMeshAgent& walker = agent({1, 0, 5});
    NavMeshPath path;
    ASSERT_TRUE(walker.calculate_path({15, 0, 9}, path));
    EXPECT_FALSE(walker.has_path()); // computing a path does not take it
    ASSERT_TRUE(walker.set_path(path));
    // The agent never had set_destination called; its destination comes from the end of the path
    // it was given.
    expect_near(walker.destination(), {15, 0, 9});
    ASSERT_TRUE(step_until([&] { return walker.remaining_distance() <= 1e-3f; }));
    expect_near(walker.transform().position(), {15, 0, 9});
}

TEST_F(NavTest, AScenesSurfaceAreasAndAgentFieldsAsItsFileWritesThem) {
    // The two polygons share vertices 1 and 2, which joins them along x = 10. The first has area 0
    // and the second area 3; the agent's mask of 1 admits the first only.
    load(R"({"objects": [
        {"name": "Level", "position": [0, 0, 10], "components": [{"type": "NavMeshSurface",
            "vertices": [[0, 0, 0], [10, 0, 0], [10, 0, 10], [0, 0, 10], [20, 0, 0], [20, 0, 10]],
            "polygons": [[0, 1, 2, 3], [1, 4, 5, 2]], "areas": [0, 3]}]},
        {"name": "Creature", "position": [1, 0, 15], "components": [{"type": "NavMeshAgent",
            "speed": 7, "acceleration": 100, "stoppingDistance": 0.5, "autoBraking": false,
            "areaMask": 1}]}]})");
    auto* walker = world().find("Creature")->get_component<NavMeshAgent>();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->speed(), 7.0f);
    EXPECT_EQ(walker->stopping_distance(), 0.5f);
    EXPECT_FALSE(walker->auto_braking());

    // The vertices are the surface object's: the mesh lies at z 10..20. The area 3 square is
    // shut to the agent, so nothing it may use lies near the goal.
    EXPECT_FALSE(walker->set_destination({19, 0, 15}));
    EXPECT_EQ(walker->path_status(), NavMeshPathStatus::invalid);
    // Opening the mask is the only change between the refused destination and the accepted one, so
    // the area alone was what shut the agent out.
    walker->set_area_mask(engine::nav::k_all_areas);
    ASSERT_TRUE(walker->set_destination({19, 0, 15}));
    EXPECT_EQ(walker->path_status(), NavMeshPathStatus::complete);
    // Reaching speed 7 at acceleration 100 takes 0.07 s. The 32 frames must cover that, yet end
    // before the agent arrives.
    step(32);
    EXPECT_NEAR(glm::length(walker->velocity()), 7.0f, 1e-3f);
    // The agent stops 0.5 short of its goal, so the remaining distance never has to reach 0: 19 -
    // 0.5 = 18.5 on x.
    ASSERT_TRUE(step_until([&] { return walker->remaining_distance() <= 0.5f + 1e-3f; }));
    expect_near(walker->transform().position(), {18.5f, 0, 15});
}

TEST_F(NavTest, AScenesOneWayLinkNamesItsEndsByPath) {
    load(R"({"objects": [
        {"name": "Level", "components": [{"type": "NavMeshSurface",
            "vertices": [[0, 0, 0], [10, 0, 0], [10, 0, 10], [0, 0, 10],
                         [14, 0, 0], [24, 0, 0], [24, 0, 10], [14, 0, 10]],
            "polygons": [[0, 1, 2, 3], [4, 5, 6, 7]]}]},
        {"name": "Gap", "components": [{"type": "OffMeshLink", "startTransform": "Gap/From",
            "endTransform": "Gap/To", "biDirectional": false}],
         "children": [{"name": "From", "position": [9.5, 0, 5]},
                      {"name": "To", "position": [14.5, 0, 5]}]},
        {"name": "Creature", "position": [2, 0, 5], "components": [{"type": "NavMeshAgent",
            "autoTraverseOffMeshLink": false}]}]})");
    auto* walker = world().find("Creature")->get_component<NavMeshAgent>();
    ASSERT_NE(walker, nullptr);
    // The link leads from the first square to the second only, so the way back ends at the gap.
    EXPECT_EQ(nav().calculate_path({22, 0, 5}, {2, 0, 5}).status(), NavMeshPathStatus::partial);
    ASSERT_TRUE(walker->set_destination({22, 0, 5}));
    // Automatic crossing is off in the scene, so the agent stays on the link until told otherwise
    // and the link data can be read after the loop.
    ASSERT_TRUE(step_until([&] { return walker->is_on_off_mesh_link(); }));
    EXPECT_EQ(walker->current_off_mesh_link_data().link.get(),
              world().find("Gap")->get_component<engine::OffMeshLink>());
}

TEST_F(NavTest, ALinkThatCannotBeBuiltIsReportedByItsObject) {
    floor({{0, 0, 10, 10}, {14, 0, 24, 10}});
    // The far end is at x = 50, well past the second square's edge at x = 24, so it has no mesh to
    // attach to.
    link("Dangling", k_link_start, {50, 0, 5});
    link("Unfinished", k_link_start, k_link_end).set_ends(nullptr, nullptr);
    // Two bad links must not cost the scene its mesh. Asking for the mesh also comes before the
    // log is read, so that the warnings have been written by then.
    ASSERT_NE(nav().mesh(), nullptr);
    EXPECT_TRUE(log().contains("Dangling/OffMeshLink: off-mesh link", engine::LogLevel::warning));
    EXPECT_TRUE(log().contains("Unfinished/OffMeshLink: left out of the navigation mesh: its "
                               "start transform is not set",
                               engine::LogLevel::warning));
    EXPECT_EQ(nav().calculate_path({2, 0, 5}, {22, 0, 5}).status(), NavMeshPathStatus::partial);
}

TEST_F(NavTest, BadPolygonsLeaveTheSceneWithoutAMeshAndSaySo) {
    auto& surface = make("Floor").add_component<NavMeshSurface>();
    // Three vertices allow indices 0 to 2, so index 7 makes the polygon unusable and with it the
    // whole mesh.
    surface.set_polygons({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, {{0, 1, 7}});
    EXPECT_EQ(nav().mesh(), nullptr);
    EXPECT_TRUE(log().contains("Floor/NavMeshSurface: no navigation mesh: polygon 0 uses vertex 7",
                               engine::LogLevel::error));
}

TEST_F(NavTest, ARebuiltMeshTakesUpTheAgentsPaths) {
    NavMeshSurface& surface = two_squares();
    NavMeshAgent& walker = agent({1, 0, 5});
    ASSERT_TRUE(walker.set_destination({19, 0, 5}));
    step(16);
    // Sixteen frames on an unchanged surface leave the count at one.
    EXPECT_EQ(nav().build_count(), 1);

    surface.set_enabled(false);
    step();
    // The position is taken after the frame that notices the loss, and the eight frames that
    // follow must not move the agent at all.
    const glm::vec3 held = walker.transform().position();
    EXPECT_FALSE(walker.has_path());
    EXPECT_EQ(walker.remaining_distance(), k_infinity);
    step(8);
    EXPECT_EQ(walker.transform().position(), held);

    surface.set_enabled(true);
    // No destination is set again: the agent has kept its goal and finds a new path to it. Until
    // then the remaining distance is infinite, so the loop can't end early.
    ASSERT_TRUE(step_until([&] { return walker.remaining_distance() <= 1e-3f; }));
    expect_near(walker.transform().position(), {19, 0, 5});
    // The three builds are the first one, the one after disabling and the one after enabling.
    EXPECT_EQ(nav().build_count(), 3); // once per change, not once per frame
}

TEST_F(NavTest, DestroyingAgentsAndSurfacesMidWalk) {
    NavMeshSurface& surface = two_squares();
    NavMeshAgent& doomed = agent({1, 0, 2}, "Doomed");
    NavMeshAgent& walker = agent({1, 0, 8});
    ASSERT_TRUE(doomed.set_destination({19, 0, 2}));
    ASSERT_TRUE(walker.set_destination({19, 0, 8}));
    step(8);
    // The doomed reference must not be used from here on. The other agent, walking 6 m away, has
    // to keep its path.
    world().destroy(doomed.game_object());
    step(8);
    EXPECT_TRUE(walker.has_path());
    world().destroy(surface.game_object());
    step(8);
    EXPECT_FALSE(walker.has_path());
    EXPECT_EQ(nav().mesh(), nullptr);
}

struct OffMeshCase {
    const char* name;
    bool with_mesh; // a mesh elsewhere in the scene, or none at all
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const OffMeshCase& c, std::ostream* os) {
    *os << c.name;
}

// NavTest already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class AgentOffMesh : public NavTest, public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(AgentOffMesh, WarnsOnceAndGoesNowhere) {
    if (GetParam().with_mesh) {
        two_squares();
    }
    // With the squares present the agent still stands 40 m from their edge at z = 10.
    NavMeshAgent& walker = agent({5, 0, 50});
    EXPECT_FALSE(walker.set_destination({5, 0, 5}));
    step(30);
    EXPECT_FALSE(walker.has_path());
    EXPECT_FALSE(walker.is_on_nav_mesh());
    EXPECT_EQ(walker.remaining_distance(), k_infinity);
    EXPECT_EQ(walker.transform().position(), glm::vec3(5, 0, 50));
    int warnings = 0;
    for (const engine::LogLine& line : log().lines()) {
        // The text starts with the agent's object name, which is the default of the agent()
        // helper. A failed destination and 30 frames may add up to one such line, not one per
        // frame.
        if (line.text.find("Walker/NavMeshAgent: not on a navigation mesh") != std::string::npos) {
            ++warnings;
        }
    }
    EXPECT_EQ(warnings, 1);
}

INSTANTIATE_TEST_SUITE_P(Navigation, AgentOffMesh,
                         ::testing::Values(OffMeshCase{"FarFromTheMesh", true},
                                           OffMeshCase{"NoMeshAtAll", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, WarpingOntoTheMeshMakesAStrayAgentWork) {
    two_squares();
    NavMeshAgent& walker = agent({5, 0, 50});
    EXPECT_FALSE(walker.warp({5, 0, 40})); // still far from any mesh
    // The target is half a metre above the floor; the warp puts the agent on the mesh, at height
    // 0.
    ASSERT_TRUE(walker.warp({5, 0.5f, 5}));
    expect_near(walker.transform().position(), {5, 0, 5});
    ASSERT_TRUE(walker.set_destination({15, 0, 5}));
    ASSERT_TRUE(step_until([&] { return walker.remaining_distance() <= 1e-3f; }));
    expect_near(walker.transform().position(), {15, 0, 5});
}

} // namespace
} // namespace lowlight::testing
