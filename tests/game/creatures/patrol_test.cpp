// Patrolling: the order of the points, pauses, points that go away, random wandering, and a
// patrol taken up again after the creature was stopped.
#include <gmock/gmock.h>

#include "game/creatures/patrol_behaviour.hpp"
#include "tests/game/creatures/creature_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::PatroolCreatureBehaviour;
using Mode = PatroolCreatureBehaviour::PatroolMode;

// Fixture with a 30 by 10 floor and three points 10 apart along z = 5. Tests read the patrol from
// outside, through the agent's destination and the times at which onStart fired.
class Patrol : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        // Some tests call SetUp again on the same fixture object, so times left from the previous
        // round have to go.
        starts.clear();
        floor({{0, 0, 30, 10}});
        a = &point("A", {5, 0, 5});
        b = &point("B", {15, 0, 5});
        c = &point("C", {25, 0, 5});
        points = {a, b, c};
    }
    // A creature patrolling the given points; switched on at once.
    void spawn(const Mode mode, const std::vector<engine::GameObject*>& points,
               const glm::vec3 position = {15, 0, 2}) {
        // The body is filled in while inactive: mode, points and the brain's behaviours are all in
        // place before set_active(true) lets them run.
        body = &creature_body(position);
        agent = body->get_component<engine::NavMeshAgent>();
        patrol = &body->add_component<PatroolCreatureBehaviour>();
        patrol->mode = mode;
        // No pauses by default, so that legs follow one another directly; tests about pauses raise
        // the chance after spawning.
        patrol->stoppingChance = 0.0f;
        for (engine::GameObject* p : points) {
            patrol->patroolPoints.emplace_back(p);
        }
        // Attached before the body is switched on, so that no onStart goes unrecorded.
        patrol->onStart.add_listener([&](const engine::Value&) { starts.push_back(now()); });
        still = &body->add_component<game::StayStillCreatureBehaviour>();
        brain = &body->add_component<game::CreatureBrain>();
        brain->defaultBehaviour = patrol;
        brain->currentBehaviour = patrol;
        body->set_active(true);
        world().run_pending_starts();
    }
    // The names of the points the creature is sent to, in order, over `seconds`.
    std::vector<std::string> legs(const double seconds) {
        // Steps frame by frame and adds a name when the destination changes to a spot exactly
        // equal to a point's position. Two visits in a row to the same point give one name, since
        // the destination does not change between them.
        std::vector<std::string> names;
        // No point lies at (-1, -1, -1), so the first destination counts as a change.
        glm::vec3 last{-1.0f};
        const int frames = static_cast<int>(seconds / frame_step);
        for (int i = 0; i < frames; ++i) {
            step();
            const glm::vec3 d = agent->destination();
            // A new destination without a path leaves `last` alone, so it is looked at again in
            // the next frame.
            if (d != last && agent->has_path()) {
                last = d;
                for (const engine::Ref<engine::GameObject>& held : points) {
                    // A destroyed point's handle gives null and is skipped. A destination that
                    // matches no living point still updates `last` but adds no name.
                    if (const engine::GameObject* p = held.get();
                        p && p->transform().position() == d) {
                        names.push_back(p->name());
                    }
                }
            }
        }
        return names;
    }

    engine::GameObject* a = nullptr;
    engine::GameObject* b = nullptr;
    engine::GameObject* c = nullptr;
    // The three as handles: a test may destroy one.
    std::vector<engine::Ref<engine::GameObject>> points;
    engine::GameObject* body = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    PatroolCreatureBehaviour* patrol = nullptr;
    game::StayStillCreatureBehaviour* still = nullptr;
    game::CreatureBrain* brain = nullptr;
    std::vector<double> starts;
};

TEST_F(Patrol, PointOrderTable) {
    struct Case {
        const char* name;
        Mode mode;
        int points;
        std::vector<std::string> order;
        bool fires_on_start;
    };
    // Both orders begin at A and wrap around: forward A, B, C, A; backward A, C, B, A. Only the
    // forward patrol is expected to fire onStart.
    const Case cases[] = {
        {"Forward", Mode::Forward, 3, {"A", "B", "C", "A", "B"}, true},
        {"Backward", Mode::Backward, 3, {"A", "C", "B", "A", "C"}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each row gets its own SetUp and TearDown, besides the pair GoogleTest runs around the
        // test.
        SetUp();
        spawn(k.mode, {a, b, c});
        std::vector<std::string> order = legs(30.0);
        // 30 s may bring more legs than the row lists, so the result is cut to the expected
        // length. The check comes first because resize would pad a shorter list with empty names.
        ASSERT_GE(order.size(), k.order.size());
        order.resize(k.order.size());
        EXPECT_EQ(order, k.order);
        EXPECT_EQ(!starts.empty(), k.fires_on_start);
        TearDown();
    }
}

// Asks GetNextPoint directly, without walking. With no current point both modes answer A; from the
// last point forward goes from C to A, and from the first backward goes from A to C.
TEST_F(Patrol, NextPointTable) {
    spawn(Mode::Forward, {a, b, c});
    struct Case {
        Mode mode;
        engine::GameObject* current;
        engine::GameObject* next;
    };
    // A living object that is not among the patrol's points: both modes answer null for it instead
    // of falling back to A.
    engine::GameObject& stranger = point("Stranger", {1, 0, 1});
    for (const Case k :
         {Case{Mode::Forward, nullptr, a}, Case{Mode::Forward, a, b}, Case{Mode::Forward, c, a},
          Case{Mode::Backward, nullptr, a}, Case{Mode::Backward, a, c}, Case{Mode::Backward, b, a},
          Case{Mode::Forward, &stranger, nullptr}, Case{Mode::Backward, &stranger, nullptr}}) {
        patrol->mode = k.mode;
        EXPECT_EQ(patrol->GetNextPoint(k.current), k.next)
            << (k.mode == Mode::Forward ? "Forward from " : "Backward from ")
            << (k.current ? k.current->name() : "none");
    }
}

TEST_F(Patrol, ForwardFiresOnStartOncePerChosenPointAndASinglePointIsVisitedAgain) {
    // Over three points: one onStart in each frame a point is chosen, and in no other.
    spawn(Mode::Forward, {a, b, c});
    // Collects the frames in which the destination changed, found independently of the event, to
    // hold against the times the event recorded.
    std::vector<double> chosen;
    glm::vec3 last = agent->destination();
    for (int i = 0; i < static_cast<int>(30.0 / frame_step); ++i) {
        step();
        if (agent->destination() != last) {
            last = agent->destination();
            chosen.push_back(now());
        }
    }
    ASSERT_GE(chosen.size(), 4u);
    // Compares doubles exactly. This works because both lists take their times from now(), one
    // inside the callback and the other right after the same step.
    EXPECT_EQ(starts, chosen);

    // A single point is chosen again after every pause of 0.5 s: one onStart each time.
    SetUp();
    // With one point the destination never changes between visits, so the event is the only sign
    // that the point was chosen again.
    spawn(Mode::Forward, {a});
    patrol->stoppingChance = 1.0f;
    patrol->minStoppingTime = 0.5f;
    patrol->maxStoppingTime = 0.5f;
    run(10.0);
    EXPECT_LT(flat_distance(body->transform().position(), a->transform().position()), 0.25f);
    // Walking there takes under 4 s; each later visit is the pause and a frame or two.
    ASSERT_GE(starts.size(), 8u);
    // Starts at 2 because the first gap also holds the walk of about 10.4 m from (15, 0, 2) to A;
    // the later gaps are pauses only.
    for (std::size_t i = 2; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 0.5) << i;
        EXPECT_LE(starts[i] - starts[i - 1], 0.5 + 3 * frame_step) << i;
    }
}

TEST_F(Patrol, PausesLastBetweenTheSmallerAndTheLargerStoppingTime) {
    // Spawned on B itself, so there is no walk and every gap, the first included, is a pause.
    spawn(Mode::Forward, {b}, {15, 0, 5});
    patrol->stoppingChance = 1.0f;
    // The minimum is larger than the maximum on purpose: the pause must still fall between 1 and 3
    // s, whichever field holds the smaller value.
    patrol->minStoppingTime = 3.0f;
    patrol->maxStoppingTime = 1.0f;
    run(30.0);
    ASSERT_GE(starts.size(), 8u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const double gap = starts[i] - starts[i - 1];
        EXPECT_GE(gap, 1.0);
        EXPECT_LE(gap, 3.0 + 4 * frame_step);
    }
}

TEST_F(Patrol, ADestroyedCurrentPointIsDroppedAndThePatrolStartsOver) {
    spawn(Mode::Forward, {a, b, c});
    // Waits until B is the destination, so that the point destroyed next is the one in use and not
    // one further down the list.
    ASSERT_TRUE(step_until([&] { return agent->destination() == b->transform().position(); }));
    world().destroy(*b);
    const std::vector<std::string> order = legs(20.0);
    ASSERT_GE(order.size(), 3u);
    // After losing B the patrol goes back to A, the first point, and not on to C, which would have
    // followed B.
    EXPECT_EQ(order[0], "A");
    EXPECT_EQ(order[1], "C");
    // The dead entry is removed from the list itself, not just passed over.
    EXPECT_EQ(patrol->patroolPoints.size(), 2u);
}

TEST_F(Patrol, WithNoPointsLeftTheCreatureWaitsWithoutMoving) {
    spawn(Mode::Forward, {});
    const glm::vec3 start = body->transform().position();
    run(3.0);
    EXPECT_EQ(body->transform().position(), start);
    EXPECT_TRUE(starts.empty());
}

TEST_F(Patrol, RandomModeWandersWithinItsRadiusOfTheStartAndIgnoresThePoints) {
    // A fixed seed keeps the wandering the same from run to run.
    world().random().seed(11);
    // The circle of radius 10 around (30, 0, 30) spans 20 to 40 on both axes and so lies wholly on
    // the second rectangle. No destination needs to be cut short by an edge.
    floor({{30, 0, 60, 10}, {0, 10, 60, 60}});
    spawn(Mode::Random, {a, b, c}, {30, 0, 30});
    // Set after spawning but before the first step, so the radius has to be read when a
    // destination is chosen.
    patrol->randomPatroolRadius = 10.0f;
    std::vector<glm::vec3> destinations;
    for (int i = 0; i < static_cast<int>(30.0 / frame_step); ++i) {
        step();
        // Keeps one entry per change of destination, so the count below is a count of wanderings,
        // not of frames.
        if (destinations.empty() || agent->destination() != destinations.back()) {
            destinations.push_back(agent->destination());
        }
    }
    EXPECT_GE(destinations.size(), 4u);
    for (const glm::vec3 d : destinations) {
        EXPECT_LE(flat_distance(d, {30, 0, 30}), 10.0f + 1e-3f);
        for (engine::GameObject* p : {a, b, c}) {
            EXPECT_NE(d, p->transform().position());
        }
    }
    EXPECT_TRUE(starts.empty());
}

TEST_F(Patrol, PatrolPointsAreMovedOntoTheMeshAtTheFirstEnabling) {
    // A hangs 3 above the mesh and C lies 4 past its edge at z = 10. Both are moved before spawn,
    // since the correction happens when the patrol is first enabled: A drops to height 0 and C is
    // pulled back to z = 10.
    a->transform().set_position({5, 3, 5});
    c->transform().set_position({25, 0, 14}); // beside the mesh
    spawn(Mode::Forward, {a, b, c});
    EXPECT_EQ(a->transform().position(), glm::vec3(5, 0, 5));
    EXPECT_NEAR(c->transform().position().z, 10.0f, 1e-3f);
}

TEST_F(Patrol, APatrolTakenUpAfterAStopWalksAgain) {
    spawn(Mode::Forward, {a, c});
    step(16);
    // The other behaviour takes over in mid-walk and stops the agent, so the position must then
    // hold exactly, without drift.
    brain->StartBehaviour(still);
    EXPECT_TRUE(agent->is_stopped());
    const glm::vec3 held = body->transform().position();
    step(16);
    EXPECT_EQ(body->transform().position(), held);
    // The default behaviour is the same patrol component, enabled for a second time. It has to
    // release the agent's stop itself, or the creature would have a destination and never move.
    brain->StartDefaultBehaviour();
    step(64);
    EXPECT_FALSE(agent->is_stopped());
    EXPECT_GT(flat_distance(body->transform().position(), held), 0.5f);
}

} // namespace
} // namespace lowlight::testing
