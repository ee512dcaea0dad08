// Tests of the navigation agent: arrival, stops, remaining distance, warps and moves, taking paths,
// turning, and waiting on or crossing off-mesh links.
#include "engine/nav/detour/nav_agent.h"

#include "test_meshes.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace engine::nav {
namespace {

// The step length for every update in these tests, in seconds. Time passes only through update(),
// so results do not depend on the machine's speed.
constexpr float k_dt = 1.0f / 30.0f;
constexpr float k_eps = 1e-3f;

// Compares axis by axis, so a failure tells which coordinate is off and by how much.
void expect_near(const glm::vec3 actual, const glm::vec3 expected, const float tolerance = k_eps) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Steps the agent until done() holds or max_seconds of updates have run; returns whether it held.
bool run_until(Agent& agent, const std::function<bool()>& done, const float max_seconds = 30.0f) {
    // A bound on the loop: the default of 30 s allows about 900 updates, so an agent that never
    // gets there fails the test instead of hanging it.
    const int steps = static_cast<int>(max_seconds / k_dt);
    for (int i = 0; i < steps; ++i) {
        // Asked before each update, so a condition that already holds costs no time. It also means
        // that a predicate sees every position on the way, which several tests use for checks and
        // for latching values.
        if (done()) {
            return true;
        }
        agent.update(k_dt);
    }
    // The state after the last update has not been looked at yet.
    return done();
}

void run_for(Agent& agent, const float seconds) {
    // Rounded, not cut off: k_dt is slightly more than a thirtieth as a float, so 1 s divided by
    // it can come out just under 30 and lose an update. Half a second gives 15 updates.
    const int steps = static_cast<int>(std::lround(seconds / k_dt));
    for (int i = 0; i < steps; ++i) {
        agent.update(k_dt);
    }
}

bool at_rest(const Agent& agent) {
    // Compares with exactly zero, so an agent still creeping along does not count as resting.
    return glm::length(agent.velocity()) == 0.0f;
}

class AgentOnSquares : public ::testing::Test {
protected:
    // Agents are built on a reference to this mesh. Held by the fixture, it outlives the agents,
    // which are locals of the test bodies.
    std::unique_ptr<NavMesh> mesh = test::build(test::two_squares());
};

// ---- arrival

struct ArrivalCase {
    // Used as the test's name suffix, so letters, digits and underscores only, and no duplicates.
    const char* name;
    float stopping_distance;
    bool auto_braking;
};

class AgentArrival : public ::testing::TestWithParam<ArrivalCase> {
protected:
    std::unique_ptr<NavMesh> mesh = test::build(test::two_squares());
};

TEST_P(AgentArrival, HaltsAtTheStoppingDistanceAndKeepsThePath) {
    Agent agent(*mesh, {1, 0, 5});
    agent.set_stopping_distance(GetParam().stopping_distance);
    agent.set_auto_braking(GetParam().auto_braking);
    const glm::vec3 goal{19, 0, 5};
    ASSERT_TRUE(agent.set_destination(goal));
    EXPECT_NEAR(agent.remaining_distance(), 18.0f, k_eps);

    float last_speed = 0.0f;
    ASSERT_TRUE(run_until(agent, [&] {
        // Overwritten as long as more than 0.3 is left before the stop. What remains after the run
        // is thus the speed about 0.3 short of it, the value that tells braking from not braking.
        if (agent.remaining_distance() > GetParam().stopping_distance + 0.3f) {
            last_speed = glm::length(agent.velocity());
        }
        return agent.remaining_distance() <= GetParam().stopping_distance + k_eps;
    }));
    EXPECT_NEAR(glm::distance(agent.position(), goal), GetParam().stopping_distance, k_eps);

    // Rest is asked for one update after arrival, since the update that arrives may still have
    // moved the agent.
    agent.update(k_dt);
    EXPECT_TRUE(at_rest(agent));
    const glm::vec3 halted = agent.position();
    run_for(agent, 1.0f);
    // Exact equality over another second: an agent that has arrived may not jitter around its
    // stopping point.
    EXPECT_EQ(agent.position(), halted);
    EXPECT_TRUE(agent.has_path());
    EXPECT_EQ(agent.path_status(), PathStatus::complete);
    EXPECT_LE(agent.remaining_distance(), GetParam().stopping_distance + k_eps);
    // Some 30 cm before the stop, a braking agent is slower than its full speed.
    if (GetParam().auto_braking) {
        EXPECT_LT(last_speed, agent.speed() * 0.9f);
    } else {
        // Without braking the agent keeps its full speed until right before the stop, yet has to
        // halt at the same place.
        EXPECT_NEAR(last_speed, agent.speed(), k_eps);
    }
}

// Both stopping distances are combined with both braking modes, since each mode has its own way of
// hitting the stopping point.
INSTANTIATE_TEST_SUITE_P(Cases, AgentArrival,
                         ::testing::Values(ArrivalCase{"OnTheSpotBraking", 0.0f, true},
                                           ArrivalCase{"OnTheSpotNoBraking", 0.0f, false},
                                           ArrivalCase{"ShortOfItBraking", 1.5f, true},
                                           ArrivalCase{"ShortOfItNoBraking", 1.5f, false}),
                         [](const ::testing::TestParamInfo<ArrivalCase>& info) {
                             return info.param.name;
                         });

// Game code waits for "remaining distance <= stopping distance"; rounding must never leave an
// arrived agent a hair beyond it, whatever the distances.
TEST_F(AgentOnSquares, AnArrivedAgentIsNeverBeyondItsStoppingDistance) {
    // Twenty pairs of stop and goal, mostly with decimals that a float can't hold exactly. Even
    // the nearest goal is about 2.6 away, farther than the largest stop of 1.3, so the agent has
    // to walk in each case.
    for (const float stop : {0.1f, 0.5f, 0.7f, 1.1f, 1.3f}) {
        for (const glm::vec3 goal : {glm::vec3{3.3f, 0, 1.1f}, glm::vec3{7.77f, 0, 5},
                                     glm::vec3{12.1f, 0, 8.3f}, glm::vec3{19.3f, 0, 5}}) {
            Agent agent(*mesh, {1.3f, 0, 2.7f});
            agent.set_speed(8.0f);
            agent.set_stopping_distance(stop);
            ASSERT_TRUE(agent.set_destination(goal));
            // Gets the agent moving first. It begins at rest, so waiting for at_rest() straight
            // away would succeed before it had walked at all.
            run_for(agent, 0.25f);
            ASSERT_TRUE(run_until(agent, [&] { return at_rest(agent); }));
            // No tolerance here, unlike in the other tests: this is the very comparison game code
            // makes, and being over by one rounding step would leave it waiting forever.
            EXPECT_LE(agent.remaining_distance(), stop) << "stop " << stop << " at " << goal.x;
            // The other side of the bound: the agent may not meet it by walking noticeably too
            // far.
            EXPECT_GT(agent.remaining_distance(), stop - 1e-4f);
        }
    }
}

TEST_F(AgentOnSquares, AcceleratesFromRestAndNeverExceedsItsSpeed) {
    Agent agent(*mesh, {1, 0, 5});
    agent.set_speed(4.0f);
    agent.set_acceleration(2.0f);
    ASSERT_TRUE(agent.set_destination({19, 0, 5}));
    agent.update(k_dt);
    // One update at 2 units per second squared gives 2 / 30, about 0.067, far below the top speed
    // of 4.
    EXPECT_NEAR(glm::length(agent.velocity()), 2.0f * k_dt, 1e-4f);
    // The desired velocity has the full speed from the first update on; only the actual velocity
    // is held back by the acceleration.
    expect_near(agent.desired_velocity(), {4, 0, 0}, 1e-4f);
    // Reaching 4 at 2 a second takes 2 s, or 60 updates, so 200 updates go well beyond the point
    // where the limit matters.
    for (int i = 0; i < 200; ++i) {
        agent.update(k_dt);
        EXPECT_LE(glm::length(agent.velocity()), 4.0f + 1e-4f);
    }
}

TEST(AgentPath, TurnsTheCornerOfAnLWithoutLeavingTheMesh) {
    const auto mesh = test::build(test::l_shape());
    Agent agent(*mesh, {18, 0, 5});
    ASSERT_TRUE(agent.set_destination({5, 0, 18}));
    ASSERT_TRUE(run_until(agent, [&] {
        const glm::vec3 p = agent.position();
        // The L lacks the corner where both x and z exceed 10. The check sits in the predicate and
        // so covers each position on the way; the extra 0.001 leaves room for rounding where the
        // path touches the inner corner.
        EXPECT_FALSE(p.x > 10.001f && p.z > 10.001f) << p.x << ", " << p.z;
        return agent.remaining_distance() <= k_eps;
    }));
    expect_near(agent.position(), {5, 0, 18});
}

TEST_F(AgentOnSquares, DestinationReadsBackAsAskedWhereverThePathEnds) {
    Agent agent(*mesh, {1, 0, 5});
    const glm::vec3 asked{21.25f, 0.75f, 5.5f}; // beside the mesh: the path ends on its border
    ASSERT_TRUE(agent.set_destination(asked));
    EXPECT_EQ(agent.destination(), asked);
    EXPECT_FALSE(agent.path_pending());
    ASSERT_TRUE(run_until(agent, [&] { return agent.remaining_distance() <= k_eps; }));
    // The path ends at the border point nearest to the request: x is cut from 21.25 to 20, the
    // height drops to 0 and z stays at 5.5.
    expect_near(agent.position(), {20, 0, 5.5f});
    EXPECT_EQ(agent.destination(), asked);
}

TEST(AgentPath, KeepsToTheHeightOfASlope) {
    PolygonMesh source;
    test::add_square(source, 0, 0, 10, 10, 0, 0.0f, 2.0f);
    const auto mesh = test::build(source);
    Agent agent(*mesh, {1, 5, 5});
    // Created at a height of 5, the agent is put onto the surface. The slope rises 2 over 10, so
    // at x = 1 the height is 0.2.
    EXPECT_NEAR(agent.position().y, 0.2f, k_eps);
    ASSERT_TRUE(agent.set_destination({9, 0, 5}));
    ASSERT_TRUE(run_until(agent, [&] {
        // Checked at every step, so the height must follow the surface along the way and not just
        // match at the two ends.
        EXPECT_NEAR(agent.position().y, agent.position().x * 0.2f, k_eps);
        return agent.remaining_distance() <= k_eps;
    }));
    expect_near(agent.position(), {9, 1.8f, 5});
}

TEST(AgentPath, WalksAroundABoxOnARecastMesh) {
    const test::Geometry geometry = test::floor_with_box();
    const auto mesh = NavMesh::build_from_geometry(geometry.vertices, geometry.indices).mesh;
    // The build hands back a null mesh when it fails, and the next line dereferences it, so the
    // test has to end here in that case.
    ASSERT_NE(mesh, nullptr);
    Agent agent(*mesh, {2, 0, 10});
    ASSERT_TRUE(agent.set_destination({18, 0, 10}));
    ASSERT_TRUE(run_until(agent, [&] {
        const glm::vec3 p = agent.position();
        // The straight line along z = 10 would lead right through this area, so arriving without
        // entering it takes a real detour.
        EXPECT_FALSE(p.x > 7.6f && p.x < 12.4f && p.z > 7.6f && p.z < 12.4f) << p.x << ", " << p.z;
        return agent.remaining_distance() <= k_eps;
    }));
    EXPECT_NEAR(agent.position().x, 18.0f, k_eps);
    EXPECT_NEAR(agent.position().z, 10.0f, k_eps);
}

TEST(AgentPath, ToAnIslandIsPartialAndStopsAtTheNearestPoint) {
    const auto mesh = test::build(test::square_and_island());
    Agent agent(*mesh, {5, 0, 5});
    // Succeeds although the island can't be reached: a partial path counts as a path, and a caller
    // who needs to get there has to look at path_status().
    ASSERT_TRUE(agent.set_destination({35, 0, 5}));
    EXPECT_EQ(agent.path_status(), PathStatus::partial);
    ASSERT_TRUE(run_until(agent, [&] { return agent.remaining_distance() <= k_eps; }));
    // The point of the agent's own square that lies nearest to the island. The remaining distance
    // counts to there, so it reaches zero without the destination being reached.
    expect_near(agent.position(), {10, 0, 5});
}

TEST_F(AgentOnSquares, UnreachableDestinationLeavesNoPath) {
    Agent agent(*mesh, {1, 0, 5});
    // Gives the agent a good path first, to show that the failing request below discards it
    // instead of leaving the agent walking to the old goal.
    ASSERT_TRUE(agent.set_destination({19, 0, 5}));
    const glm::vec3 off_mesh{5, 0, 60};
    EXPECT_FALSE(agent.set_destination(off_mesh));
    EXPECT_FALSE(agent.has_path());
    EXPECT_EQ(agent.path_status(), PathStatus::invalid);
    // The refused point is still remembered as the destination, so destination() alone does not
    // tell whether there is a path.
    EXPECT_EQ(agent.destination(), off_mesh);
    run_for(agent, 1.0f);
    expect_near(agent.position(), {1, 0, 5});
}

// ---- stop, resume, reset

TEST_F(AgentOnSquares, StopKeepsThePathAndResumeGoesOn) {
    Agent agent(*mesh, {1, 0, 5});
    ASSERT_TRUE(agent.set_destination({19, 0, 5}));
    run_for(agent, 1.0f);
    agent.stop();
    EXPECT_TRUE(agent.is_stopped());
    // Taken with no update after stop(), so the exact comparison below allows no braking distance.
    const glm::vec3 stopped_at = agent.position();
    const float remaining = agent.remaining_distance();
    run_for(agent, 2.0f);
    EXPECT_EQ(agent.position(), stopped_at);
    EXPECT_TRUE(at_rest(agent));
    EXPECT_TRUE(agent.has_path());
    EXPECT_FLOAT_EQ(agent.remaining_distance(), remaining);

    agent.resume();
    ASSERT_TRUE(run_until(agent, [&] { return agent.remaining_distance() <= k_eps; }));
    expect_near(agent.position(), {19, 0, 5});
}

TEST_F(AgentOnSquares, SettingADestinationDoesNotResume) {
    Agent agent(*mesh, {1, 0, 5});
    // Stopped before there is any path: being stopped is a state of the agent and not of the path
    // it follows.
    agent.stop();
    ASSERT_TRUE(agent.set_destination({19, 0, 5}));
    run_for(agent, 1.0f);
    expect_near(agent.position(), {1, 0, 5});
}

TEST_F(AgentOnSquares, ResetPathHaltsAndForgetsThePath) {
    Agent agent(*mesh, {1, 0, 5});
    ASSERT_TRUE(agent.set_destination({19, 0, 5}));
    run_for(agent, 1.0f);
    agent.reset_path();
    // As with stop(), the speed is gone at once, so this position must hold exactly for the second
    // that follows.
    const glm::vec3 here = agent.position();
    EXPECT_FALSE(agent.has_path());
    EXPECT_EQ(agent.remaining_distance(), Agent::k_infinity);
    run_for(agent, 1.0f);
    EXPECT_EQ(agent.position(), here);
}

// ---- remaining distance

TEST_F(AgentOnSquares, RemainingDistanceIsInfiniteWithoutAPath) {
    const Agent agent(*mesh, {1, 0, 5});
    EXPECT_FALSE(agent.has_path());
    EXPECT_EQ(agent.remaining_distance(), Agent::k_infinity);
}

TEST(AgentRemaining, RunsAlongTheCorners) {
    const auto mesh = test::build(test::l_shape());
    Agent agent(*mesh, {18, 0, 5});
    ASSERT_TRUE(agent.set_destination({5, 0, 18}));
    // The path bends at the inner corner (10, 0, 10). Both legs are 8 by 5, about 9.43 each, so
    // 18.87 in total, while the straight line across the missing corner would give 18.38.
    const float expected = glm::distance(glm::vec3(18, 0, 5), glm::vec3(10, 0, 10)) +
                           glm::distance(glm::vec3(10, 0, 10), glm::vec3(5, 0, 18));
    EXPECT_NEAR(agent.remaining_distance(), expected, k_eps);
}

// ---- warp, move, set_position

TEST_F(AgentOnSquares, WarpTeleportsAndClearsThePath) {
    Agent agent(*mesh, {1, 0, 5});
    ASSERT_TRUE(agent.set_destination({19, 0, 5}));
    run_for(agent, 0.5f);
    // The target lies 1 above the mesh and is brought down to it, hence y = 0 in the check.
    ASSERT_TRUE(agent.warp({15, 1, 2}));
    expect_near(agent.position(), {15, 0, 2});
    EXPECT_FALSE(agent.has_path());
    EXPECT_TRUE(at_rest(agent));
    EXPECT_EQ(agent.remaining_distance(), Agent::k_infinity);

    // There is no mesh near this point. A failed warp returns false and leaves the agent where it
    // was.
    EXPECT_FALSE(agent.warp({100, 0, 100}));
    expect_near(agent.position(), {15, 0, 2});
}

TEST_F(AgentOnSquares, MoveSlidesAlongTheBorderAndKeepsThePath) {
    Agent agent(*mesh, {1, 0, 5});
    ASSERT_TRUE(agent.set_destination({19, 0, 5}));
    // From (1, 0, 5) this aims at (-4, 3, 7). The border holds x at 0, the height is taken from
    // the mesh and z gets its full 2, so the agent stands at (0, 0, 7).
    agent.move({-5, 3, 2});
    expect_near(agent.position(), {0, 0, 7});
    EXPECT_TRUE(agent.has_path());
    EXPECT_NEAR(agent.remaining_distance(), glm::distance(glm::vec3(0, 0, 7), glm::vec3(19, 0, 5)),
                k_eps);

    agent.move({12, 0, 0}); // across the joined edge, in several steps
    expect_near(agent.position(), {12, 0, 7});
    ASSERT_TRUE(run_until(agent, [&] { return agent.remaining_distance() <= k_eps; }));
    expect_near(agent.position(), {19, 0, 5});
}

TEST_F(AgentOnSquares, SetPositionFollowsShortMovesAndReplansAfterTeleports) {
    Agent agent(*mesh, {1, 0, 5});
    const glm::vec3 goal{19, 0, 5};
    ASSERT_TRUE(agent.set_destination(goal));
    // A short way off, with a height of 0.3 that is dropped again when the point is put onto the
    // mesh.
    agent.set_position({1.5f, 0.3f, 5.5f});
    expect_near(agent.position(), {1.5f, 0, 5.5f});
    EXPECT_TRUE(agent.has_path());

    // Too far to count as a walk along the path. Unlike warp(), this keeps the destination and
    // plans a new path from the new place.
    agent.set_position({15, 0, 9});
    expect_near(agent.position(), {15, 0, 9});
    EXPECT_TRUE(agent.has_path());
    EXPECT_EQ(agent.destination(), goal);
    // A fresh straight line of 4 by 4, about 5.66. A path still following the old route would be
    // longer.
    EXPECT_NEAR(agent.remaining_distance(), glm::distance(glm::vec3(15, 0, 9), goal), k_eps);
}

TEST_F(AgentOnSquares, StartsOffTheMeshUntilWarpedOnto) {
    Agent agent(*mesh, {50, 0, 50});
    EXPECT_FALSE(agent.is_on_mesh());
    // The goal is on the mesh, but the agent is not, and a path needs both ends there.
    EXPECT_FALSE(agent.set_destination({5, 0, 5}));
    run_for(agent, 1.0f);
    // Without a place on the mesh the agent keeps the position it was given, and updates leave it
    // alone.
    expect_near(agent.position(), {50, 0, 50});
    ASSERT_TRUE(agent.warp({5, 0, 5}));
    EXPECT_TRUE(agent.is_on_mesh());
    EXPECT_TRUE(agent.set_destination({15, 0, 5}));
}

// ---- paths from outside

TEST_F(AgentOnSquares, FollowsAPathComputedEarlier) {
    Agent agent(*mesh, {1, 0, 5});
    // Only computes. The agent takes the path up when it is handed to set_path(), which the check
    // on has_path() in between confirms.
    const Path path = agent.calculate_path({19, 0, 8});
    ASSERT_EQ(path.status, PathStatus::complete);
    EXPECT_FALSE(agent.has_path());
    ASSERT_TRUE(agent.set_path(path));
    EXPECT_EQ(agent.destination(), path.end);
    ASSERT_TRUE(run_until(agent, [&] { return agent.remaining_distance() <= k_eps; }));
    expect_near(agent.position(), {19, 0, 8});
}

TEST_F(AgentOnSquares, PathFromElsewhereStillLeadsToItsEnd) {
    Agent agent(*mesh, {1, 0, 5});
    const Path path = mesh->calculate_path({15, 0, 2}, {18, 0, 2}); // never passes the agent
    ASSERT_TRUE(agent.set_path(path));
    // The agent stands at (1, 0, 5) while the path begins at (15, 0, 2), so it first has to find
    // its own way there.
    ASSERT_TRUE(run_until(agent, [&] { return agent.remaining_distance() <= k_eps; }));
    expect_near(agent.position(), {18, 0, 2});
}

TEST_F(AgentOnSquares, InvalidPathIsRefused) {
    Agent agent(*mesh, {1, 0, 5});
    ASSERT_TRUE(agent.set_destination({19, 0, 5}));
    // A default-made path is invalid. Refusing it also drops the path the agent had, as the next
    // check shows.
    EXPECT_FALSE(agent.set_path(Path{}));
    EXPECT_FALSE(agent.has_path());
}

// ---- heading

TEST_F(AgentOnSquares, TurnsTowardsItsMotionAtItsAngularSpeed) {
    Agent agent(*mesh, {1, 0, 5});
    agent.set_angular_speed(90.0f);
    EXPECT_EQ(agent.heading(), 0.0f); // facing +Z
    ASSERT_TRUE(agent.set_destination({19, 0, 5}));
    run_for(agent, 0.5f);
    // 90 degrees a second for half a second is 45, halfway from +Z to +X.
    EXPECT_NEAR(agent.heading(), 45.0f, 0.01f);
    run_for(agent, 1.0f);
    // A further second would allow 90 degrees more, but the turn ends at the direction of motion
    // and does not overshoot.
    EXPECT_NEAR(agent.heading(), 90.0f, 0.01f); // facing +X

    agent.set_heading(-90.0f);
    // Headings are brought into the range from 0 up to 360, so -90 reads back as 270.
    EXPECT_NEAR(agent.heading(), 270.0f, 0.01f);
    // By now the agent has walked some way towards +X, so going back to its start means walking
    // towards -X.
    ASSERT_TRUE(agent.set_destination({1, 0, 5}));
    run_for(agent, 0.5f);
    EXPECT_NEAR(agent.heading(), 270.0f, 0.01f); // already facing -X, the way it goes
}

// ---- determinism

TEST(AgentDeterminism, SameCallsGiveTheSameMotion) {
    const auto mesh = test::build(test::l_shape());
    // Each call makes a new agent, so two runs share nothing but the mesh. A difference would mean
    // that the mesh keeps state between queries or that something outside influences the motion.
    const auto trace = [&] {
        Agent agent(*mesh, {18, 0, 5});
        agent.set_speed(5.0f);
        agent.set_acceleration(3.0f);
        agent.set_destination({5, 0, 18});
        std::vector<glm::vec3> positions;
        for (int i = 0; i < 120; ++i) {
            agent.update(k_dt);
            // A push in the middle of the walk, so that the correction of the path after a move is
            // part of the comparison too.
            if (i == 40) {
                agent.move({0.3f, 0, -0.2f});
            }
            positions.push_back(agent.position());
        }
        return positions;
    };
    // Compares all 120 positions exactly; a tolerance would hide small differences that grow over
    // a longer run.
    EXPECT_EQ(trace(), trace());
}

// ---- off-mesh links

class AgentAtALink : public ::testing::Test {
protected:
    std::unique_ptr<NavMesh> mesh = test::build(test::gap_with_link());
};

TEST_F(AgentAtALink, WithoutAutoTraverseWaitsOnTheLinkUntilCompleted) {
    Agent agent(*mesh, {5, 0, 5});
    agent.set_auto_traverse_off_mesh_links(false);
    ASSERT_TRUE(agent.set_destination({20, 0, 5}));
    EXPECT_EQ(agent.remaining_distance(), Agent::k_infinity); // the link lies ahead
    EXPECT_FALSE(agent.current_link().has_value());

    ASSERT_TRUE(run_until(agent, [&] { return agent.is_on_off_mesh_link(); }));
    expect_near(agent.position(), test::k_link_start);
    const std::optional<OffMeshLinkInfo> link = agent.current_link();
    ASSERT_TRUE(link.has_value());
    expect_near(link->start, test::k_link_start);
    expect_near(link->end, test::k_link_end);
    // The id given to the link when the mesh was built comes back here, so a caller can find its
    // own object for the link.
    EXPECT_EQ(link->user_id, test::k_link_id);

    run_for(agent, 3.0f);
    EXPECT_TRUE(agent.is_on_off_mesh_link());
    expect_near(agent.position(), test::k_link_start);
    EXPECT_TRUE(at_rest(agent));
    EXPECT_TRUE(agent.has_path());
    // Finite now, while it was infinite during the approach: once the agent stands on the link, no
    // further link lies ahead.
    EXPECT_NEAR(agent.remaining_distance(), 10.5f, k_eps); // across the link, then on

    agent.complete_off_mesh_link();
    EXPECT_FALSE(agent.is_on_off_mesh_link());
    EXPECT_FALSE(agent.current_link().has_value());
    // Completing moves the agent across at once, without an update, and the old path then leads on
    // from there.
    expect_near(agent.position(), test::k_link_end);
    ASSERT_TRUE(run_until(agent, [&] { return agent.remaining_distance() <= k_eps; }));
    expect_near(agent.position(), {20, 0, 5});
}

TEST_F(AgentAtALink, GivesTheLinkEndsInTheOrderTravelled) {
    Agent agent(*mesh, {20, 0, 5});
    agent.set_auto_traverse_off_mesh_links(false);
    ASSERT_TRUE(agent.set_destination({5, 0, 5}));
    ASSERT_TRUE(run_until(agent, [&] { return agent.is_on_off_mesh_link(); }));
    const std::optional<OffMeshLinkInfo> link = agent.current_link();
    ASSERT_TRUE(link.has_value());
    // Start and end change places compared with the way the link was built, so game code can move
    // a creature from start to end without asking for the direction.
    expect_near(link->start, test::k_link_end);
    expect_near(link->end, test::k_link_start);
    expect_near(agent.position(), test::k_link_end);
}

TEST_F(AgentAtALink, WithAutoTraverseCrossesByItself) {
    Agent agent(*mesh, {5, 0, 5});
    ASSERT_TRUE(agent.set_destination({20, 0, 5}));
    // The run is split in two: this part ends as the agent gets onto the link, the next as it
    // leaves it. Without the first, the second would end at once, as the agent starts off the
    // link.
    ASSERT_TRUE(run_until(agent, [&] { return agent.is_on_off_mesh_link(); }));
    bool seen_between_ends = false;
    ASSERT_TRUE(run_until(agent, [&] {
        const float x = agent.position().x;
        // Latches whether the agent was ever well inside the link. The margin of 0.1 at either end
        // leaves out standing on an end, so a plain jump from one to the other would fail.
        seen_between_ends =
            seen_between_ends || (agent.is_on_off_mesh_link() && x > test::k_link_start.x + 0.1f &&
                                  x < test::k_link_end.x - 0.1f);
        return !agent.is_on_off_mesh_link();
    }));
    EXPECT_TRUE(seen_between_ends);
    ASSERT_TRUE(run_until(agent, [&] { return agent.remaining_distance() <= k_eps; }));
    expect_near(agent.position(), {20, 0, 5});
}

TEST_F(AgentAtALink, WarpLeavesTheLink) {
    Agent agent(*mesh, {5, 0, 5});
    agent.set_auto_traverse_off_mesh_links(false);
    ASSERT_TRUE(agent.set_destination({20, 0, 5}));
    ASSERT_TRUE(run_until(agent, [&] { return agent.is_on_off_mesh_link(); }));
    // The warp goes to the near side. It must end the waiting as well as the path, or a later
    // complete_off_mesh_link() would carry the agent over the gap.
    ASSERT_TRUE(agent.warp({2, 0, 2}));
    EXPECT_FALSE(agent.is_on_off_mesh_link());
    EXPECT_FALSE(agent.has_path());
}

TEST_F(AgentAtALink, NewDestinationOnTheLinkStartsFromItsFarEnd) {
    Agent agent(*mesh, {5, 0, 5});
    agent.set_auto_traverse_off_mesh_links(false);
    ASSERT_TRUE(agent.set_destination({20, 0, 5}));
    ASSERT_TRUE(run_until(agent, [&] { return agent.is_on_off_mesh_link(); }));
    // Accepted in mid-link. The agent stays on the link, and the new path is planned from its far
    // end, so after completing it can walk on without another request.
    ASSERT_TRUE(agent.set_destination({22, 0, 8}));
    EXPECT_TRUE(agent.is_on_off_mesh_link());
    agent.complete_off_mesh_link();
    ASSERT_TRUE(run_until(agent, [&] { return agent.remaining_distance() <= k_eps; }));
    expect_near(agent.position(), {22, 0, 8});
}

} // namespace
} // namespace engine::nav
