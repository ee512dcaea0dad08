// The navigation agent on its object: walking to a destination through frames, stopping and
// resuming, being switched off, positions and rotations written from outside, off-mesh links,
// and where in the frame agents move.
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/nav/nav_fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::NavMeshAgent;
using engine::NavMeshPathStatus;

// What remaining_distance() reports without a path or with a link ahead. Infinity equals itself,
// so EXPECT_EQ can be used on it.
constexpr float k_infinity = std::numeric_limits<float>::infinity();

// ---- arrival

struct ArrivalCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within the suite.
    const char* name;
    float stopping_distance;
    bool auto_braking;
};

// GoogleTest finds this by argument-dependent lookup and uses it in messages; without it a
// parameter would be printed as raw bytes.
void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.name;
}

// NavTest is already a test fixture, so only the parameter interface is added. TestWithParam would
// bring in a second ::testing::Test base.
class AgentArrival : public NavTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(AgentArrival, WalksThereThroughFramesAndStopsWithinTheStoppingDistance) {
    two_squares();
    NavMeshAgent& walker = agent({1, 0, 5});
    walker.set_stopping_distance(GetParam().stopping_distance);
    walker.set_auto_braking(GetParam().auto_braking);
    EXPECT_FALSE(walker.has_path());
    EXPECT_EQ(walker.remaining_distance(), k_infinity);

    // Asked above the mesh: the destination reads back as asked, the path ends on the mesh.
    const glm::vec3 asked{19, 0.25f, 5};
    ASSERT_TRUE(walker.set_destination(asked));
    // Checked before any step: the path is worked out inside set_destination(), so its status and
    // length can be used right away.
    EXPECT_FALSE(walker.path_pending());
    EXPECT_EQ(walker.destination(), asked);
    EXPECT_EQ(walker.path_status(), NavMeshPathStatus::complete);
    // From x = 1 to x = 19 in a straight line is 18. The 0.25 of height in the request adds
    // nothing, since the path ends on the mesh.
    EXPECT_NEAR(walker.remaining_distance(), 18.0f, 1e-3f);

    step();
    EXPECT_GT(walker.transform().position().x, 1.0f);
    const float stop = GetParam().stopping_distance;
    ASSERT_TRUE(step_until([&] { return walker.remaining_distance() <= stop + 1e-3f; }));
    // Half a second more at 64 frames a second, to show that the agent has settled and does not
    // creep on towards the destination.
    step(32);
    const glm::vec3 end{19, 0, 5};
    // Holds from both sides: with a stopping distance of 1.5 the agent must stand at x = 17.5,
    // neither nearer nor farther.
    EXPECT_NEAR(glm::distance(walker.transform().position(), end), stop, 1e-3f);
    EXPECT_EQ(walker.velocity(), glm::vec3(0.0f));
    // Arriving does not use up the path. Game code has to compare distances to notice the arrival,
    // since has_path() stays true.
    EXPECT_TRUE(walker.has_path());
    EXPECT_EQ(walker.destination(), asked);
}

INSTANTIATE_TEST_SUITE_P(Navigation, AgentArrival,
                         ::testing::Values(ArrivalCase{"OnTheSpot", 0.0f, true},
                                           ArrivalCase{"Short", 1.5f, true},
                                           ArrivalCase{"WithoutBraking", 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- stop, resume, switching off

TEST_F(NavTest, StopKeepsThePathAndResumeGoesOn) {
    two_squares();
    NavMeshAgent& walker = agent({1, 0, 5});
    ASSERT_TRUE(walker.set_destination({19, 0, 5}));
    step(32);
    walker.stop();
    // Read straight after stop(), with no frame between. The exact comparison below therefore
    // rules out any gliding to a halt.
    const glm::vec3 held = walker.transform().position();
    const float remaining = walker.remaining_distance();
    step(32);
    EXPECT_TRUE(walker.is_stopped());
    EXPECT_EQ(walker.transform().position(), held);
    EXPECT_TRUE(walker.has_path());
    EXPECT_NEAR(walker.remaining_distance(), remaining, 1e-4f);
    EXPECT_EQ(walker.velocity(), glm::vec3(0.0f));

    // A new destination does not resume a stopped agent.
    ASSERT_TRUE(walker.set_destination({15, 0, 8}));
    step(16);
    EXPECT_EQ(walker.transform().position(), held);

    walker.resume();
    step();
    EXPECT_GT(glm::distance(walker.transform().position(), held), 0.0f);
    // The agent ends at the second destination: the one set while it was stopped had replaced the
    // first without moving it.
    ASSERT_TRUE(step_until([&] { return walker.remaining_distance() <= 1e-3f; }));
    expect_near(walker.transform().position(), {15, 0, 8});
}

struct SwitchCase {
    const char* name;
    bool whole_object; // deactivate the object rather than disable the component
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class AgentSwitchedOff : public NavTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // Lets one test body cover both ways of switching off, which must look the same to the agent.
    void switch_agent(NavMeshAgent& walker, const bool on) {
        if (GetParam().whole_object) {
            walker.game_object().set_active(on);
        } else {
            walker.set_enabled(on);
        }
    }
};

TEST_P(AgentSwitchedOff, KeepsItsPathAndGoesOnWhenSwitchedBackOn) {
    two_squares();
    NavMeshAgent& walker = agent({1, 0, 5});
    ASSERT_TRUE(walker.set_destination({19, 0, 5}));
    step(32);
    switch_agent(walker, false);
    const glm::vec3 held = walker.transform().position();
    const float remaining = walker.remaining_distance();
    step(32);
    EXPECT_EQ(walker.transform().position(), held);
    EXPECT_TRUE(walker.has_path());
    EXPECT_NEAR(walker.remaining_distance(), remaining, 1e-4f);
    EXPECT_EQ(walker.velocity(), glm::vec3(0.0f));

    // No new destination is given here; the path kept through the pause is enough to finish the
    // walk.
    switch_agent(walker, true);
    ASSERT_TRUE(step_until([&] { return walker.remaining_distance() <= 1e-3f; }));
    expect_near(walker.transform().position(), {19, 0, 5});
}

INSTANTIATE_TEST_SUITE_P(Navigation, AgentSwitchedOff,
                         ::testing::Values(SwitchCase{"ComponentDisabled", false},
                                           SwitchCase{"ObjectInactive", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the object and the agent

TEST_F(NavTest, APositionWrittenToTheObjectIsPickedUp) {
    two_squares();
    NavMeshAgent& walker = agent({1, 0, 5});
    ASSERT_TRUE(walker.set_destination({19, 0, 5}));
    step(8);

    // Before the next move: the agent walks on from where it was put.
    walker.transform().set_position({15, 0, 2});
    step();
    const glm::vec3 after = walker.transform().position();
    // One frame's travel at 3.5 units a second is 3.5 / 64, about 0.055. A larger distance would
    // mean that the agent had jumped back to its old route.
    EXPECT_LE(glm::distance(after, glm::vec3(15, 0, 2)), 3.5f / 64.0f + 1e-4f);
    // From (15, 0, 2) to (19, 0, 5) is 4 across and 3 along, so exactly 5. Anything less shows
    // that the step went towards the destination.
    EXPECT_LT(glm::distance(after, glm::vec3(19, 0, 5)), 5.0f);

    // Before a call: the answer is from where it was put.
    walker.transform().set_position({5, 0, 5});
    // No frame has run since the object was moved, so the query itself must take up the new
    // position: 19 - 5 = 14.
    EXPECT_NEAR(walker.remaining_distance(), 14.0f, 1e-3f);
    EXPECT_EQ(walker.next_position(), glm::vec3(5, 0, 5));
    ASSERT_TRUE(step_until([&] { return walker.remaining_distance() <= 1e-3f; }));
    expect_near(walker.transform().position(), {19, 0, 5});
}

TEST_F(NavTest, TheAgentTurnsItsObjectButKeepsARotationGivenWhileItStands) {
    two_squares();
    NavMeshAgent& walker = agent({1, 0, 5}); // facing +z
    ASSERT_TRUE(walker.set_destination({19, 0, 5}));
    step(64); // 120 degrees a second: a quarter turn takes 0.75 s
    expect_near(walker.transform().forward(), {1, 0, 0});

    // Game code turns a stopped creature itself (to face the player, say).
    walker.stop();
    walker.transform().set_rotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    // The stopped agent runs through these frames and must not write its own heading over the
    // rotation just given.
    step(8);
    expect_near(walker.transform().forward(), {0, 0, -1});

    // Walking again, it turns from there at its angular speed.
    walker.resume();
    step();
    // The angle between the old and the new facing. Rounding can push the dot product of two unit
    // vectors just past 1, where acos gives NaN, hence the clamp.
    const float turned = glm::degrees(std::acos(
        glm::clamp(glm::dot(walker.transform().forward(), glm::vec3(0, 0, -1)), -1.0f, 1.0f)));
    EXPECT_GT(turned, 0.0f);
    // 120 degrees a second over one frame is 120 / 64 = 1.875 degrees. More would mean that it had
    // snapped to the walking direction or turned from an outdated heading.
    EXPECT_LE(turned, 120.0f / 64.0f + 1e-2f);
}

TEST_F(NavTest, WithoutUpdatePositionTheObjectStaysAndTheSimulationMovesOn) {
    two_squares();
    NavMeshAgent& walker = agent({1, 0, 5});
    walker.set_update_position(false);
    ASSERT_TRUE(walker.set_destination({19, 0, 5}));
    step(32);
    EXPECT_EQ(walker.transform().position(), glm::vec3(1, 0, 5));
    // next_position() is where the simulation stands, now apart from the object, which has not
    // moved at all.
    EXPECT_GT(walker.next_position().x, 1.5f);
}

TEST_F(NavTest, MoveSlidesAlongTheMeshAndKeepsThePath) {
    two_squares();
    NavMeshAgent& walker = agent({5, 0, 5});
    ASSERT_TRUE(walker.set_destination({15, 0, 5}));
    // Takes effect within the call: the object has its new position with no step in between.
    walker.move({0, 0, 2});
    expect_near(walker.transform().position(), {5, 0, 7});
    EXPECT_TRUE(walker.has_path());
    // The length is measured afresh from the new spot: 10 across and 2 along give about 10.2, not
    // the 10 of before.
    EXPECT_NEAR(walker.remaining_distance(), glm::distance(glm::vec3(5, 0, 7), {15, 0, 5}), 1e-3f);
    walker.move({1, 0, 10}); // into the mesh's edge at z = 10: slides along it
    // The full move would end at (6, 0, 17). The edge stops z at 10 while x still gains its 1,
    // hence (6, 0, 10).
    expect_near(walker.transform().position(), {6, 0, 10});
    ASSERT_TRUE(step_until([&] { return walker.remaining_distance() <= 1e-3f; }));
    expect_near(walker.transform().position(), {15, 0, 5});
}

// Records where its object stands when its update runs.
class PositionWatcher : public engine::Component {
public:
    void update() override { seen.push_back(transform().position()); }
    std::vector<glm::vec3> seen;
};

TEST_F(NavTest, AgentsMoveBeforeUpdate) {
    two_squares();
    NavMeshAgent& walker = agent({1, 0, 5});
    // Sits on the agent's own object, so what it records is the very transform the agent writes.
    auto& watcher = walker.game_object().add_component<PositionWatcher>();
    ASSERT_TRUE(walker.set_destination({19, 0, 5}));
    for (int frame = 0; frame < 4; ++frame) {
        step();
        ASSERT_EQ(watcher.seen.size(), static_cast<std::size_t>(frame + 1));
        // If agents moved after update, the watcher would have seen the position of the frame
        // before and the two would differ while the agent walks.
        EXPECT_EQ(watcher.seen.back(), walker.transform().position());
    }
    EXPECT_GT(watcher.seen.front().x, 1.0f); // the first update already sees the first move
}

// ---- off-mesh links

struct LinkCase {
    const char* name;
    glm::vec3 from;
    glm::vec3 to;
    glm::vec3 near_end; // the link end it reaches first
    glm::vec3 far_end;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class AgentOnLink : public NavTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(AgentOnLink, WaitsOnTheLinkUntilTheGameCompletesIt) {
    // Kept as a reference because the link's address is compared below with the one the agent
    // reports.
    const engine::OffMeshLink& gap = gap_with_link();
    NavMeshAgent& walker = agent(GetParam().from);
    walker.set_auto_traverse_off_mesh_link(false);
    ASSERT_TRUE(walker.set_destination(GetParam().to));
    EXPECT_EQ(walker.remaining_distance(), k_infinity); // a link lies ahead

    ASSERT_TRUE(step_until([&] { return walker.is_on_off_mesh_link(); }, 10.0));
    const engine::OffMeshLinkData data = walker.current_off_mesh_link_data();
    EXPECT_TRUE(data.valid);
    EXPECT_TRUE(data.activated);
    EXPECT_EQ(data.link.get(), &gap);
    // Start and end follow the direction of travel rather than the way the link was set up:
    // walking backwards, the start is x = 14.5.
    expect_near(data.start_pos, GetParam().near_end);
    expect_near(data.end_pos, GetParam().far_end);
    expect_near(walker.transform().position(), GetParam().near_end);
    // A full second of frames in which a waiting agent must neither cross nor drift from the
    // link's near end.
    step(64);
    EXPECT_TRUE(walker.is_on_off_mesh_link());
    expect_near(walker.transform().position(), GetParam().near_end);

    // The game's crossing: agent off, the creature carried over by hand, agent on, completed.
    walker.set_enabled(false);
    // Halfway is x = 12, raised by 2, so (12, 2, 5): a point in the air over the gap, far from any
    // position the agent would choose.
    const glm::vec3 middle = (GetParam().near_end + GetParam().far_end) * 0.5f + glm::vec3(0, 2, 0);
    walker.transform().set_position(middle);
    step(16);
    walker.set_enabled(true);
    // Switched on again, the agent has to leave the object where the game put it and still count
    // as on the link, instead of pulling it back to the near end.
    step();
    EXPECT_TRUE(walker.is_on_off_mesh_link());
    EXPECT_EQ(walker.current_off_mesh_link_data().link.get(), &gap);
    EXPECT_EQ(walker.transform().position(), middle);

    walker.complete_off_mesh_link();
    EXPECT_FALSE(walker.is_on_off_mesh_link());
    EXPECT_FALSE(walker.current_off_mesh_link_data().valid);
    // Completing places the agent at the far end at once, with no frame in between, wherever the
    // object was carried before.
    expect_near(walker.transform().position(), GetParam().far_end);
    ASSERT_TRUE(step_until([&] { return walker.remaining_distance() <= 1e-3f; }));
    expect_near(walker.transform().position(), GetParam().to);
}

// The same link walked both ways. In the second case the ends change places, since near and far
// are meant as seen from the start.
INSTANTIATE_TEST_SUITE_P(
    Navigation, AgentOnLink,
    ::testing::Values(LinkCase{"Forwards", {2, 0, 5}, {22, 0, 5}, {9.5f, 0, 5}, {14.5f, 0, 5}},
                      LinkCase{"Backwards", {22, 0, 5}, {2, 0, 5}, {14.5f, 0, 5}, {9.5f, 0, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, WithAutoTraverseTheAgentCrossesALinkByItself) {
    gap_with_link();
    NavMeshAgent& walker = agent({2, 0, 5});
    ASSERT_TRUE(walker.set_destination({22, 0, 5}));
    bool was_on_link = false;
    ASSERT_TRUE(step_until([&] {
        // Latched within the predicate, as the crossing is over by the time the agent arrives and
        // is_on_off_mesh_link() is false again.
        was_on_link = was_on_link || walker.is_on_off_mesh_link();
        return walker.remaining_distance() <= 1e-3f;
    }));
    EXPECT_TRUE(was_on_link);
    expect_near(walker.transform().position(), {22, 0, 5});
}

} // namespace
} // namespace lowlight::testing
