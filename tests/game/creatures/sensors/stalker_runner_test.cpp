// The teleporting stalker's jumps between its five points, and the fleeing runner that waits
// for the player at its trigger, runs its waypoints once and vanishes.
#include <set>

#include <gmock/gmock.h>

#include "engine/anim/animator.hpp"
#include "game/creatures/stalker_and_runner.hpp"
#include "game/doors/trigger_relays.hpp"
#include "tests/game/creatures/sensors/sensor_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::RunAwayBehaviour;
using game::Slender;

// Lays out the five points at x = 10 to 50, tagged Point1 to Point5, which the stalker looks up by
// tag.
class Stalker : public SensorTest {
protected:
    void SetUp() override {
        SensorTest::SetUp();
        for (int i = 1; i <= 5; ++i) {
            engine::GameObject& p = point("P" + std::to_string(i), {10.0f * i, 0, 0});
            p.set_tag("Point" + std::to_string(i));
        }
    }
    Slender& stalker(const float cool_down, const bool no_kill = true) {
        engine::GameObject& o = make("Slender");
        // Inactive while the fields are set, so the stalker does not come to life with its default
        // cool-down. It starts at x = -5, away from the points, so that a stalker that never
        // jumped can be told from one that did.
        o.set_active(false);
        o.transform().set_position({-5, 0, 0});
        auto& s = o.add_component<Slender>();
        s.coolDown = cool_down;
        s.NoKill = no_kill;
        o.set_active(true);
        return s;
    }
    // Game times of the jumps over `seconds`: a jump sets the timer back to the cool-down.
    std::vector<double> jumps(Slender& s, const double seconds) {
        std::vector<double> at;
        float last = s.attackTimer;
        for (int i = 0; i < static_cast<int>(seconds / frame_step); ++i) {
            step();
            // The timer otherwise runs down, so a rise between two frames marks a jump. This works
            // only for cool-downs clearly longer than a frame; with shorter ones the timer might
            // not be seen to rise.
            if (s.attackTimer > last) {
                at.push_back(now());
            }
            last = s.attackTimer;
        }
        return at;
    }
};

TEST_F(Stalker, JumpsEveryCoolDownAndTwentySecondsWhenUnset) {
    struct Case {
        float cool_down;
        double every;
    };
    // A cool-down of 0 counts as unset and becomes 20. The window of 2.5 intervals holds three
    // jumps: at about 0, 20 and 40 s of 50, or at 0, 7 and 14 s of 17.5.
    for (const Case& c : {Case{0.0f, 20.0}, Case{7.0f, 7.0}}) {
        SCOPED_TRACE(c.cool_down);
        const double began = now();
        Slender& s = stalker(c.cool_down);
        const std::vector<double> at = jumps(s, 2.5 * c.every);
        ASSERT_EQ(at.size(), 3u);
        EXPECT_LE(at[0] - began, 3 * frame_step) << "the first jump comes at once";
        EXPECT_NEAR(at[1] - at[0], c.every, 0.05);
        EXPECT_NEAR(at[2] - at[1], c.every, 0.05);
        // The fallback is written into the field itself, so 0 reads as 20 afterwards.
        EXPECT_FLOAT_EQ(s.coolDown, static_cast<float>(c.every));
        // The stalker goes before the next case starts, and the step lets the world finish
        // removing it.
        world().destroy(s.game_object());
        step();
    }
}

TEST_F(Stalker, LandsOnlyOnTheFivePoints) {
    // The short cool-down packs many draws into 600 frames, enough for each of the five numbers to
    // come up.
    Slender& s = stalker(0.05f);
    std::set<int> drawn;
    for (int i = 0; i < 600; ++i) {
        step();
        if (s.rand == 0) {
            continue; // no physics step yet
        }
        drawn.insert(s.rand);
        // Stops the test on a missing target, since the next lines dereference it.
        ASSERT_TRUE(s.target);
        EXPECT_EQ(s.target->tag(), s.teg);
        // Compared exactly: a jump takes over the point's position and does not travel towards it.
        EXPECT_EQ(s.game_object().transform().position(), s.target->transform().position());
    }
    EXPECT_THAT(drawn, ::testing::ElementsAre(1, 2, 3, 4, 5));
}

TEST_F(Stalker, StaysWhileNoKillIsOffAndReportsAMissingPoint) {
    Slender& still = stalker(7.0f, false);
    run(10.0);
    EXPECT_EQ(still.game_object().transform().position(), glm::vec3(-5, 0, 0));
    // The timer stays at 0 too, so with the flag off the stalker does not even count down to a
    // jump.
    EXPECT_FLOAT_EQ(still.attackTimer, 0.0f);

    // The object stays but can no longer be found by its tag. At one jump a second for 30 s, even
    // draws would miss number 3 every time in only about 0.1 percent of runs (0.8 to the power of
    // 30).
    world().find("P3")->set_tag("Untagged");
    Slender& s = stalker(1.0f);
    run(30.0);
    bool reported = false;
    for (const engine::LogLine& line : log().lines()) {
        reported = reported || line.text.find("'Point3'") != std::string::npos;
    }
    EXPECT_TRUE(reported);
    EXPECT_THAT(s.teg, ::testing::StartsWith("Point"));
}

// ---------------------------------------------------------------- runner

class Runner : public SensorTest {
protected:
    void SetUp() override {
        SensorTest::SetUp();
        floor({{0, 0, 30, 10}});
        engine::GameObject& t = make("Trigger");
        t.transform().set_position({2, 1, 5});
        auto& box = t.add_component<engine::BoxCollider>();
        box.isTrigger = true;
        // Centred on (2, 1, 5), the box covers x from 1 to 3 and z from 4 to 6; enter() puts the
        // player in its middle.
        box.size = {2, 2, 2};
        trigger = &t.add_component<game::PlayerEnterTrigger>();
    }
    RunAwayBehaviour& runner(const std::vector<glm::vec3>& points) {
        body = &creature_body({10, 0, 5}, "Runner");
        agent = body->get_component<engine::NavMeshAgent>();
        agent->set_stopping_distance(0.3f);
        engine::GameObject& look = make("Looks", body);
        animator = &look.add_component<engine::Animator>();
        engine::AnimatorController controller;
        // The runner writes its speed to this parameter by hash, so the controller needs it, but
        // no states or clips.
        controller.parameters.push_back({"Speed", engine::Animator::string_to_hash("Speed"),
                                         engine::AnimatorParameterType::number, 0.0f, 0, false,
                                         0.0f});
        animator->set_controller(controller);
        auto& r = body->add_component<RunAwayBehaviour>();
        // Trigger, waypoints and listeners are all in place before the body is activated below,
        // since an enabled runner listens to its trigger from then on.
        r.trigger = trigger;
        for (std::size_t i = 0; i < points.size(); ++i) {
            r.waypoints.emplace_back(&point("W" + std::to_string(i), points[i]));
        }
        r.onBecomeVisible.add_listener([this](const engine::Value&) {
            events.push_back({"visible", now()});
        });
        r.onStartRunAway.add_listener([this](const engine::Value&) {
            events.push_back({"run", now()});
        });
        r.onPathFinished.add_listener([this](const engine::Value&) {
            events.push_back({"finished", now()});
        });
        body->set_active(true);
        world().run_pending_starts();
        return r;
    }
    // Makes a new player, so a test calls it once. Later entries move the same player through
    // player_object, and leave() needs it to have been set here.
    void enter() {
        player_object = &player({2, 1, 5});
        step(4);
    }
    void leave() {
        player_object->transform().set_position({2, 1, -20});
        step(4);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            out.push_back(e.first);
        }
        return out;
    }

    // Set by SetUp(); the pointers after it are filled by runner() and enter() and are null until
    // then. The world owns the objects.
    game::PlayerEnterTrigger* trigger = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* player_object = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<std::pair<std::string, double>> events;
};

TEST_F(Runner, RunsItsWaypointsOnceAfterThePlayerEntersAndVanishes) {
    runner({{15, 0, 5}, {20, 0, 8}});
    run(1.0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(agent->has_path());
    enter();
    EXPECT_THAT(names(), ::testing::ElementsAre("visible"));
    run(1.0);
    ASSERT_THAT(names(), ::testing::ElementsAre("visible", "run"));
    // The entry makes the runner visible at once, and the run follows one second later.
    EXPECT_NEAR(events[1].second - events[0].second, 1.0, 2 * frame_step);
    EXPECT_FALSE(agent->auto_braking());
    run(0.5);
    EXPECT_GT(animator->get_float(RunAwayBehaviour::SpeedHash), 0.5f);
    EXPECT_EQ(RunAwayBehaviour::SpeedHash, engine::Animator::string_to_hash("Speed"));
    ASSERT_TRUE(step_until([&] { return !body->active_self(); }, 20.0));
    EXPECT_THAT(names(), ::testing::ElementsAre("visible", "run", "finished"));
    // The agent stops up to 0.3 short of its goal, and 0.05 more is allowed for the last step.
    EXPECT_LE(flat_distance(body->transform().position(), {20, 0, 8}), 0.35f);

    // Neither during nor after the run does a second entry start it again.
    body->set_active(true);
    // The player has to go out and come back in to cause a fresh entry. Three seconds is longer
    // than the one-second delay, so a second run would have shown by then.
    leave();
    player_object->transform().set_position({2, 1, 5});
    run(3.0);
    EXPECT_EQ(names().size(), 3u);
}

TEST_F(Runner, WithoutWaypointsItRaisesItsEventsAndVanishesWhereItStands) {
    runner({});
    enter();
    ASSERT_TRUE(step_until([&] { return !body->active_self(); }, 3.0));
    ASSERT_THAT(names(), ::testing::ElementsAre("visible", "run", "finished"));
    // With nowhere to go the delay still applies, and the finish follows the start of the run
    // directly, both one second after the entry.
    EXPECT_NEAR(events[2].second - events[0].second, 1.0, 2 * frame_step);
    EXPECT_EQ(body->transform().position(), glm::vec3(10, 0, 5));
}

TEST_F(Runner, DisabledItMissesThePlayer) {
    RunAwayBehaviour& r = runner({{15, 0, 5}});
    r.set_enabled(false);
    // Disabling removes the runner's listener from the trigger, so the entry below reaches nobody.
    EXPECT_EQ(trigger->onPlayerEnter.listener_count(), 0u);
    enter();
    run(2.0);
    EXPECT_TRUE(events.empty());
    r.set_enabled(true);
    // The missed entry is not made up for when the runner is enabled, and a player already inside
    // does not count, so he leaves and enters again. Four steps end before the delay does, hence
    // only the first event.
    leave();
    player_object->transform().set_position({2, 1, 5});
    step(4);
    EXPECT_THAT(names(), ::testing::ElementsAre("visible"));
}

} // namespace
} // namespace lowlight::testing
