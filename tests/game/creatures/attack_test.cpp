// The attack: the start-wait, the reach of a blow, the run to a position another creature gave,
// fleeing after a blow, and the chase's waits ending when their target goes.
#include <gmock/gmock.h>

#include "game/creatures/attack_behaviour.hpp"
#include "game/creatures/creature_eyes.hpp"
#include "game/creatures/patrol_behaviour.hpp"
#include "game/creatures/reaction_behaviours.hpp"
#include "tests/game/creatures/creature_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::BasicAttackCreatureBehaviour;
using game::CreatureTarget;

// Counts the attack-started signals it hears.
class StartListener : public engine::Component, public game::IAttackHasStartedSignalHandler {
public:
    void OnAttackStarted() override { ++started; }
    int started = 0;
};

// The pointers are borrowed from objects the world owns. spawn and player refill them, so a test
// that calls SetUp again has to call both again before it reads them.
class Attack : public CreatureTest {
protected:
    // A creature standing still by default, with an attack and a stun; switched on at once.
    void spawn(const glm::vec3 position) {
        body = &creature_body(position);
        agent = body->get_component<engine::NavMeshAgent>();
        still = &body->add_component<game::StayStillCreatureBehaviour>();
        attack = &body->add_component<BasicAttackCreatureBehaviour>();
        stun = &body->add_component<game::StunBehaviour>();
        starts = &body->add_component<StartListener>();
        brain = &body->add_component<game::CreatureBrain>();
        // Default and current are set before the body is switched on below, so the brain finds a
        // behaviour when it is enabled.
        brain->defaultBehaviour = still;
        brain->currentBehaviour = still;
        body->set_active(true);
        // Runs the starts now instead of leaving them to the first step, so that a test can raise
        // signals straight after spawn.
        world().run_pending_starts();
    }
    CreatureTarget& player(const glm::vec3 position) {
        engine::GameObject& o = make("Player");
        o.transform().set_position(position);
        // Follows the newest player: after a second call the first player's blows can no longer be
        // read through it.
        receiver = &o.add_component<DamageReceiver>();
        return o.add_component<CreatureTarget>();
    }
    void see(CreatureTarget& target) {
        // Goes through the brain, so each listener of this interface gathered from the body hears
        // it, not just the attack.
        brain->RaiseSignal<game::ISeeEnemySignalListener>(
            [&](game::ISeeEnemySignalListener& l) { l.OnSeeEnemy(*brain, target); });
    }
    bool attacking() const { return brain->IsCurrentBehaviour<BasicAttackCreatureBehaviour>(); }

    engine::GameObject* body = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    game::StayStillCreatureBehaviour* still = nullptr;
    BasicAttackCreatureBehaviour* attack = nullptr;
    game::StunBehaviour* stun = nullptr;
    StartListener* starts = nullptr;
    game::CreatureBrain* brain = nullptr;
    DamageReceiver* receiver = nullptr;
};

TEST_F(Attack, TwoSignalsInOneFrameStartOneStartWait) {
    floor({{-10, -10, 10, 10}});
    spawn({0, 0, 0});
    CreatureTarget& target = player({5, 0, 0});
    see(target);
    // Keeps the handle of the wait the first signal started. A second wait would store a new
    // handle and fail the comparison below.
    const engine::RoutineHandle wait = attack->waitForAttackCoroutine;
    attack->OnDamage(3.0f, &target);
    EXPECT_EQ(attack->waitForAttackCoroutine, wait);
    EXPECT_FALSE(attacking()); // the wait looks at the stun in the next frame
    step();
    EXPECT_TRUE(attacking());
    EXPECT_EQ(starts->started, 1);
    EXPECT_FLOAT_EQ(agent->speed(), 8.0f);
}

TEST_F(Attack, ABlowReachesAsFarAsTheAttackDistanceAndNoFarther) {
    struct Case {
        const char* name;
        float distance;
        bool dealt;
    };
    // 1.65 lands and 1.66 does not, so the reach includes its limit and is pinned to a centimetre.
    for (const Case c : {Case{"Close", 0.75f, true}, Case{"AtTheReach", 1.65f, true},
                         Case{"JustBeyond", 1.66f, false}}) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once and runs TearDown once more after the body, so the
        // fixture has to allow repeated calls of both.
        SetUp();
        // The strength of a blow is drawn from the world's random source; the seed makes each case
        // repeatable.
        world().random().seed(42);
        floor({{-10, -10, 10, 10}});
        spawn({0, 0, 0});
        // The creature's object stays where it is, so the distance at the blow is the one set.
        agent->set_update_position(false);
        see(player({c.distance, 0, 0}));
        // The first blow is due a little after 1.0 s, so 2.5 s without one means out of reach and
        // not too early.
        run(2.5);
        EXPECT_EQ(!receiver->amounts.empty(), c.dealt);
        for (const float amount : receiver->amounts) {
            EXPECT_GE(amount, 10.0f);
            EXPECT_LE(amount, 20.0f);
        }
        if (c.dealt) {
            // Chase, 0.5 s before, 0.5 s turning, then the blow.
            EXPECT_GT(receiver->times.front(), 1.0);
            EXPECT_TRUE(attacking());
        }
        TearDown();
    }
}

TEST_F(Attack, ABlowsThreeEventsComeInOrderAroundTheDamage) {
    floor({{-10, -10, 10, 10}});
    spawn({0, 0, 0});
    // A snapshot taken while a listener runs. The number of blows received by then shows where the
    // damage falls among the events.
    struct Moment {
        const char* event;
        double time;
        std::size_t blows_dealt;
    };
    std::vector<Moment> moments;
    const auto record = [&](engine::EventList& list, const char* event) {
        // The name is captured by value because the parameter is gone once record returns.
        // receiver is read when the event fires, so registering before player() has set it is
        // fine.
        list.add_listener([&, event](const engine::Value&) {
            moments.push_back({event, now(), receiver->amounts.size()});
        });
    };
    record(attack->onBeforeAttack, "before");
    record(attack->onAttack, "attack");
    record(attack->onAfterAttack, "after");
    see(player({1, 0, 0}));
    // Stops on the first frame with three entries, before another round of events can begin, so
    // exactly one blow can be expected below.
    ASSERT_TRUE(step_until([&] { return moments.size() >= 3; }, 4.0));
    ASSERT_EQ(moments.size(), 3u);
    EXPECT_STREQ(moments[0].event, "before");
    EXPECT_STREQ(moments[1].event, "attack");
    EXPECT_STREQ(moments[2].event, "after");
    // The damage goes out with the second, after its listeners: dealt by the third.
    EXPECT_EQ(moments[0].blows_dealt, 0u);
    EXPECT_EQ(moments[1].blows_dealt, 0u);
    EXPECT_EQ(moments[2].blows_dealt, 1u);
    ASSERT_EQ(receiver->times.size(), 1u);
    // The damage arrives in the same frame as the event, so the times are equal and need no
    // tolerance.
    EXPECT_EQ(receiver->times.front(), moments[1].time);
    // 0.5 s standing, 0.5 s turning, then the blow; 0.5 s after it.
    EXPECT_NEAR(moments[1].time - moments[0].time, 1.0, 2 * frame_step);
    EXPECT_NEAR(moments[2].time - moments[1].time, 0.5, frame_step);
}

TEST_F(Attack, ABlowNobodyAnswersIsReportedAndTheAttackGoesOn) {
    floor({{-10, -10, 10, 10}});
    spawn({0, 0, 0});
    // Built by hand and not with player(), because it must be a target without a DamageReceiver.
    engine::GameObject& dummy = make("Dummy");
    dummy.transform().set_position({1, 0, 0});
    CreatureTarget& target = dummy.add_component<CreatureTarget>();
    int blows = 0;
    attack->onAttack.add_listener([&](const engine::Value&) { ++blows; });
    see(target);
    run(4.0);
    ASSERT_GE(blows, 2) << "it strikes again";
    std::size_t reported = 0;
    for (const engine::LogLine& line : log().lines()) {
        // Matches level, message and object name, so other errors in the log do not spoil the
        // count.
        if (line.level == engine::LogLevel::error &&
            line.text.find("message 'Damage' to Dummy has no receiver") != std::string::npos) {
            ++reported;
        }
    }
    EXPECT_EQ(reported, static_cast<std::size_t>(blows)) << "one error for each blow";
}

TEST_F(Attack, TheSameSeedDealsTheSameBlows) {
    std::vector<float> first;
    for (int run_index = 0; run_index < 2; ++run_index) {
        SetUp();
        world().random().seed(7);
        floor({{-10, -10, 10, 10}});
        spawn({0, 0, 0});
        see(player({1, 0, 0}));
        run(4.0);
        // At least two blows are needed so that the comparison covers a sequence of draws and not
        // a single one.
        ASSERT_GE(receiver->amounts.size(), 2u);
        if (run_index == 0) {
            first = receiver->amounts;
        } else {
            EXPECT_EQ(receiver->amounts, first);
        }
        TearDown();
    }
}

TEST_F(Attack, ANotifiedCreatureRunsToThePositionGivenAndReturnsToItsDefault) {
    floor({{0, 0, 40, 10}});
    spawn({2, 0, 5});
    CreatureTarget& target = player({30, 0, 5});
    brain->RaiseSignal<game::INotifiedAboutEnemySignalHandler>(
        [&](game::INotifiedAboutEnemySignalHandler& l) { l.OnNotifiedAboutEnemy(target); });
    // The start-wait lets a frame pass before it switches, so one step must go by before the
    // attack is current.
    step(2);
    ASSERT_TRUE(attacking());
    EXPECT_FLOAT_EQ(agent->speed(), 8.0f);
    target.transform().set_position({30, 0, 9}); // it moved on: the creature goes where it was told
    ASSERT_TRUE(step_until([&] { return !attacking(); }, 10.0));
    EXPECT_EQ(brain->currentBehaviour.get(), still);
    // The target now stands 4 m away at z 9, so ending within 0.1 m of z 5 shows that the position
    // stored with the signal was used.
    EXPECT_LT(flat_distance(body->transform().position(), {30, 0, 5}), 0.1f);
    EXPECT_FLOAT_EQ(agent->speed(), 3.5f);
    EXPECT_FALSE(attack->lastEnemyKnownPosition);
    EXPECT_TRUE(receiver->amounts.empty());
    // 28 m at up to 8 m/s.
    EXPECT_GT(now(), 3.5);
    // 28 / 8 = 3.5 s is the least the run can take; the second above it leaves room for the
    // start-wait and for changes of speed.
    EXPECT_LT(now(), 4.5);
}

TEST_F(Attack, ATargetSeenDuringAStunIsAttackedOnlyOnceTheStunIsOver) {
    floor({{-10, -10, 10, 10}});
    spawn({0, 0, 0});
    brain->StartBehaviour(stun);
    see(player({5, 0, 0}));
    ASSERT_TRUE(step_until([&] { return attacking(); }, 3.0));
    // The stun holds 0.3 s and 1 s, each ending on the first frame at or past its time.
    EXPECT_GE(now(), 1.3125);
    EXPECT_LE(now(), 1.3125 + 2 * frame_step);
    // Each switch records the behaviour being left. The stun's start records still, its end
    // records the stun, and the attack's start records still again. Had the attack cut in on the
    // stun, the last entry would be the stun.
    EXPECT_EQ(brain->behavioursHistory.back().get(), still);
}

TEST_F(Attack, AStartWaitThatDiedWithItsObjectIsNotPending) {
    floor({{-10, -10, 10, 10}});
    spawn({0, 0, 0});
    brain->StartBehaviour(stun);
    CreatureTarget& target = player({5, 0, 0});
    see(target);
    step();
    // Switching the object off kills the start-wait while the attack may still hold its handle. If
    // that dead handle counted as pending, the second signal would be ignored and the attack would
    // not begin. The stun is still current afterwards and starts over.
    body->set_active(false);
    body->set_active(true);
    see(target);
    ASSERT_TRUE(step_until([&] { return attacking(); }, 3.0));
}

TEST_F(Attack, AfterABlowTheCreatureFleesAtItsOwnHeightAndComesBackForMore) {
    world().random().seed(3);
    floor({{-10, -10, 10, 10}}, 20.0f); // far above height 0
    spawn({0, 20, 0});
    attack->runAwayAfterAttack = true;
    CreatureTarget& target = player({1, 20, 0});
    see(target);
    ASSERT_TRUE(step_until([&] { return receiver->amounts.size() == 1; }, 4.0));
    const double first = now();
    float farthest = 0.0f;
    ASSERT_TRUE(step_until(
        [&] {
            // The condition runs as the frames pass, so it doubles as a sampler: farthest ends up
            // as the peak distance between the two blows.
            farthest = std::max(farthest, flat_distance(body->transform().position(),
                                                        target.transform().position()));
            return receiver->amounts.size() == 2;
        },
        8.0));
    // The creature was within its 1.65 m reach when it struck, so more than 2 m means it moved
    // away.
    EXPECT_GT(farthest, 2.0f);
    // 0.5 s after the blow, at most 1.5 s of flight, the run back, 0.5 s and the turn.
    EXPECT_LT(now() - first, 0.5 + 1.5 + 1.5 + 1.0 + 0.25);
}

TEST_F(Attack, TheWaitForAPathEndsWhenItsTargetIsGone) {
    floor({{-10, -10, 10, 10}});
    spawn({0, 0, 0});
    CreatureTarget& target = player({0, 0, 50}); // nowhere near the mesh
    see(target);
    step(32);
    // An unreachable target does not end the attack: the chase goes on waiting for a path as long
    // as the target exists.
    ASSERT_TRUE(attacking());
    EXPECT_EQ(agent->path_status(), engine::NavMeshPathStatus::invalid);
    world().destroy(target.game_object());
    step(3);
    EXPECT_EQ(brain->currentBehaviour.get(), still);
}

TEST_F(Attack, ALostTargetIsFollowedToWhereItWasLastSeen) {
    floor({{0, 0, 40, 10}});
    spawn({2, 0, 5});
    CreatureTarget& target = player({20, 0, 5});
    see(target);
    step(8);
    brain->RaiseSignal<game::IStopVisualContactWithEnemySignalListener>(
        [&](game::IStopVisualContactWithEnemySignalListener& l) {
            l.OnLostEnemySight(*brain, target);
        });
    // The move comes after the signal, so the place last seen stays x 20. Following the live
    // target would end near x 38 instead.
    target.transform().set_position({38, 0, 5});
    ASSERT_TRUE(step_until([&] { return !attacking(); }, 10.0));
    EXPECT_LT(flat_distance(body->transform().position(), {20, 0, 5}), 0.6f);
    EXPECT_EQ(brain->currentBehaviour.get(), still);
}

} // namespace
} // namespace lowlight::testing
