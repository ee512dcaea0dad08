// The steps before an attack closes in: the call for help (its reach, its chance and lock, its
// pauses) and the follow at a distance (when it ends, gives up or times out), alone and inside
// a hunting creature.
#include <gmock/gmock.h>

#include "engine/base/math.hpp"
#include "game/creatures/attack_behaviour.hpp"
#include "game/creatures/creature_eyes.hpp"
#include "game/creatures/help_and_follow.hpp"
#include "game/creatures/patrol_behaviour.hpp"
#include "tests/game/creatures/creature_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::BasicAttackCreatureBehaviour;
using game::CallForHelpBehaviour;
using game::CreatureTarget;
using game::FollowTargetBehaviour;

// Counts the calls for help that reach its creature.
class NotifiedProbe : public engine::Component, public game::INotifiedAboutEnemySignalHandler {
public:
    // Every notification is kept in order, repeats included, so an ElementsAre with one entry also
    // proves that the call arrived just once.
    void OnNotifiedAboutEnemy(CreatureTarget& target) override { heard.push_back(&target); }
    std::vector<CreatureTarget*> heard;
};

// Handles to the parts of one spawned creature. Parts that were not asked for stay null, so a test
// may only use attack, call or follow if it requested them in Parts.
struct Creature {
    engine::GameObject* body = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    game::CreatureBrain* brain = nullptr;
    game::StayStillCreatureBehaviour* still = nullptr;
    BasicAttackCreatureBehaviour* attack = nullptr;
    CallForHelpBehaviour* call = nullptr;
    FollowTargetBehaviour* follow = nullptr;
    game::CreatureEyes* eyes = nullptr;
    NotifiedProbe* probe = nullptr;
};

// Steps can be driven in two ways: run_step() runs one step alone and records how it ended, while
// see() lets the brain start the attack, which then runs the steps itself. The player's gaze and
// the eyes' list are set by hand, so a test decides exactly when a creature is watched or sees its
// target.
class Steps : public CreatureTest {
protected:
    struct Parts {
        bool attack = false;
        bool call = false;
        bool follow = false;
    };
    // A creature standing still by default with the parts asked for, a probe and eyes that see
    // only what a test puts in them; switched on at once.
    Creature spawn(const glm::vec3 position, const Parts parts,
                   const std::string& name = "Monstr") {
        Creature c;
        // The body comes back switched off, so all the parts are attached and set up before the
        // creature is switched on and their starts run.
        c.body = &creature_body(position, name);
        c.agent = c.body->get_component<engine::NavMeshAgent>();
        c.still = &c.body->add_component<game::StayStillCreatureBehaviour>();
        if (parts.attack) {
            c.attack = &c.body->add_component<BasicAttackCreatureBehaviour>();
        }
        if (parts.call) {
            c.call = &c.body->add_component<CallForHelpBehaviour>();
            // A draw fails when it is above the chance, so 1 makes the call certain and keeps the
            // tests free of luck.
            c.call->callChance = 1.0f;
        }
        if (parts.follow) {
            c.follow = &c.body->add_component<FollowTargetBehaviour>();
        }
        // These eyes get no raycastPosition, and eyes without an eye point spot nothing. The list
        // of visible targets therefore holds what sees() puts there.
        c.eyes = &c.body->add_component<game::CreatureEyes>();
        c.probe = &c.body->add_component<NotifiedProbe>();
        c.brain = &c.body->add_component<game::CreatureBrain>();
        // Default and current behaviour are both set to standing still, so the creature begins in
        // a known state and has somewhere to return to when an attack gives up.
        c.brain->defaultBehaviour = c.still;
        c.brain->currentBehaviour = c.still;
        c.body->set_active(true);
        world().run_pending_starts();
        return c;
    }
    // The player, looking along `looking` from its head 1.6 above its feet.
    CreatureTarget& player(const glm::vec3 position, const glm::vec3 looking) {
        engine::GameObject& o = make("Player");
        o.transform().set_position(position);
        head = &make("Head", &o);
        head->transform().set_position(position + glm::vec3(0, 1.6f, 0));
        receiver = &o.add_component<DamageReceiver>();
        target = &o.add_component<CreatureTarget>();
        // The look transform is the head, not the player's body, so turning the head alone changes
        // whether the creature counts as watched.
        target->lookTransform = head;
        look(looking);
        return *target;
    }
    void look(const glm::vec3 direction) {
        head->transform().set_rotation(engine::look_rotation(direction));
    }
    // Only fills the list, which is enough for a step run alone: a follow asks the eyes whether
    // its target is still in sight. The brain is not told, so no attack starts.
    static void sees(const Creature& c, CreatureTarget& t) {
        c.eyes->visibleTargets.emplace_back(&t);
    }
    // The list is filled before the signal goes out, so that a behaviour reacting to the signal
    // already finds the target among the visible ones.
    void see(const Creature& c, CreatureTarget& t) {
        sees(c, t);
        c.brain->RaiseSignal<game::ISeeEnemySignalListener>(
            [&](game::ISeeEnemySignalListener& l) { l.OnSeeEnemy(*c.brain, t); });
    }
    // Runs a step as the attack would, recording when it ends and whether it gave up the pass.
    template <class Step>
    void run_step(Step& step, CreatureTarget& t) {
        // Both flags are cleared on each run, so they describe the latest run_step() only. A step
        // that gives up the pass sets cancelled through its callback and still ends, so step_ended
        // becomes true as well.
        step_ended = false;
        cancelled = false;
        const engine::RoutineHandle running = step.start_routine(
            step.Execute(engine::Ref<CreatureTarget>(&t), [this] { cancelled = true; }));
        // The watcher waits on the step's routine and sets the flag afterwards, which is why tests
        // run at least one frame before they read step_ended.
        step.start_routine(watch(step, running));
    }
    engine::Routine watch(const engine::Component& host, const engine::RoutineHandle running) {
        co_await host.wait_for(running);
        step_ended = true;
    }
    // The listener holds a reference to the vector, so the vector must outlive every later raise
    // of the event. An event raised on several frames leaves one time for each.
    void record(engine::EventList& list, std::vector<double>& times) {
        list.add_listener([&times, this](const engine::Value&) { times.push_back(now()); });
    }

    engine::GameObject* head = nullptr;
    DamageReceiver* receiver = nullptr;
    CreatureTarget* target = nullptr;
    bool step_ended = false;
    bool cancelled = false;
};

// ---------------------------------------------------------------- the call for help

TEST_F(Steps, ACallReachesTheCreaturesWithinItsRadiusButNotTheCaller) {
    floor({{-40, -10, 40, 10}});
    const Creature caller = spawn({0, 0, 0}, {.call = true}, "Caller");
    // The reach is 25 and includes its edge: a creature at exactly 25 hears the call, and one at
    // 25.01 on the other side does not.
    const Creature at_reach = spawn({25, 0, 0}, {}, "AtTheReach");
    const Creature beyond = spawn({-25.01f, 0, 0}, {}, "JustBeyond");
    const Creature near = spawn({0, 0, 3}, {}, "Near");
    const Creature off = spawn({2, 0, 0}, {}, "SwitchedOff");
    // Only 2 away, well within reach, so its being switched off is the one thing that can keep the
    // call from it.
    off.body->set_active(false);
    CreatureTarget& t = player({0, 0, 8}, {0, 0, -1});
    std::vector<double> before, called, after;
    record(caller.call->onBeforeCallForHelp, before);
    record(caller.call->onCallForHelp, called);
    record(caller.call->onAfterCallForHelp, after);
    // The caller faces +x while the player stands towards +z, which gives it a quarter turn to
    // make. That turn accounts for the first second of the times checked below.
    caller.body->transform().set_rotation(engine::look_rotation({1, 0, 0}));

    run_step(*caller.call, t);
    EXPECT_TRUE(caller.call->isExecuting);
    EXPECT_TRUE(caller.agent->is_stopped());
    ASSERT_TRUE(step_until([&] { return step_ended; }, 5.0));
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(caller.call->isExecuting);
    EXPECT_FALSE(caller.agent->is_stopped()); // as it was before the call
    // About 1 s of turn, 0.5 s before the call and 0.5 s after it.
    ASSERT_EQ(called.size(), 1u);
    // No frame has run before the step began, so the recorded times can be read as time since the
    // call started: 1.0 after the turn, 1.5 at the call, 2.0 at its end.
    EXPECT_NEAR(before.at(0), 1.0, 2 * frame_step);
    EXPECT_NEAR(called.at(0), 1.5, 2 * frame_step);
    EXPECT_NEAR(after.at(0), 2.0, 2 * frame_step);
    // Turned to face the player.
    EXPECT_GT(glm::dot(caller.body->transform().forward(), glm::vec3(0, 0, 1)), 0.99f);

    EXPECT_THAT(at_reach.probe->heard, ::testing::ElementsAre(&t));
    EXPECT_THAT(near.probe->heard, ::testing::ElementsAre(&t));
    EXPECT_TRUE(beyond.probe->heard.empty());
    EXPECT_TRUE(off.probe->heard.empty());
    EXPECT_TRUE(caller.probe->heard.empty());
}

// The lock is taken only by a draw that succeeds. A chance of -1 fails every draw, so the step
// ends within a frame, the agent is never stopped and canPerformCall stays true.
TEST_F(Steps, AFailedDrawDoesNotLockTheCallAndACallLocksItForItsTime) {
    floor({{-10, -10, 10, 10}});
    const Creature caller = spawn({0, 0, 0}, {.call = true});
    CreatureTarget& t = player({0, 0, 5}, {0, 0, -1});
    std::vector<double> called;
    record(caller.call->onCallForHelp, called);

    // A draw above the chance: nothing happens and the next pass may draw again.
    caller.call->callChance = -1.0f;
    run_step(*caller.call, t);
    step();
    EXPECT_TRUE(step_ended);
    EXPECT_TRUE(caller.call->canPerformCall);
    EXPECT_TRUE(caller.call->ShouldBeExecutedForTarget(t));
    EXPECT_FALSE(caller.agent->is_stopped());

    caller.call->callChance = 1.0f;
    // With equal bounds the random wait has one possible value, 6 s, which can then be checked to
    // about a frame.
    caller.call->minumumTimeBeforeCall = 6.0f;
    caller.call->maximumTimeBeforeCall = 6.0f;
    const double began = now();
    run_step(*caller.call, t);
    // The lock is already set when run_step() returns, before any frame has run.
    EXPECT_FALSE(caller.call->canPerformCall);
    EXPECT_FALSE(caller.call->ShouldBeExecutedForTarget(t));
    ASSERT_TRUE(step_until([&] { return step_ended; }, 5.0));
    // Locked, so a second pass does nothing.
    EXPECT_FALSE(caller.call->ShouldBeExecutedForTarget(t));
    run_step(*caller.call, t);
    ASSERT_TRUE(step_until([&] { return caller.call->canPerformCall; }, 10.0));
    // The 6 s are counted from the start of the call, not from its end, so the time spent calling
    // is part of the lock. The second pass in between neither extends it nor calls again.
    EXPECT_NEAR(now() - began, 6.0, 1.5 * frame_step);
    EXPECT_EQ(called.size(), 1u);
}

// Switching the creature off stops the routine halfway, so the step cannot reach its own ending.
// The executing flag and the lock must be reset all the same, or the creature could never call
// again.
TEST_F(Steps, ACallCutShortLeavesTheCreatureFreeToCallAgain) {
    floor({{-10, -10, 10, 10}});
    const Creature caller = spawn({0, 0, 0}, {.call = true});
    CreatureTarget& t = player({0, 0, 5}, {0, 0, -1});
    run_step(*caller.call, t);
    // The pauses before and after the call take 0.5 s each, so after 0.5 s the step is still under
    // way.
    run(0.5);
    caller.body->set_active(false);
    caller.body->set_active(true);
    EXPECT_FALSE(caller.call->isExecuting);
    EXPECT_TRUE(caller.call->canPerformCall);
    EXPECT_TRUE(caller.call->ShouldBeExecutedForTarget(t));
}

TEST_F(Steps, ACallingCreatureBringsItsNeighbourToThePlayerBeforeItCharges) {
    floor({{-30, -10, 30, 10}});
    const Creature caller = spawn({0, 0, 0}, {.attack = true, .call = true}, "Caller");
    // The helper stands 20 away, inside the reach of 25, and has no call step of its own, so it
    // takes up the attack as soon as it is notified.
    const Creature helper = spawn({-20, 0, 0}, {.attack = true}, "Helper");
    CreatureTarget& t = player({6, 0, 0}, {-1, 0, 0});
    see(caller, t);
    step(2);
    ASSERT_TRUE(caller.brain->IsCurrentBehaviour<BasicAttackCreatureBehaviour>());
    EXPECT_TRUE(caller.call->isExecuting);
    EXPECT_TRUE(caller.agent->is_stopped());
    ASSERT_TRUE(step_until(
        [&] { return helper.brain->IsCurrentBehaviour<BasicAttackCreatureBehaviour>(); }, 3.0));
    // The same timeline as for a call run alone: about 1 s of turn and 0.5 s of pause before the
    // neighbour hears it.
    EXPECT_NEAR(now(), 1.5, 4 * frame_step);
    // The caller stood still through its call, then runs in.
    EXPECT_LT(glm::length(caller.body->transform().position()), 0.01f);
    ASSERT_TRUE(step_until([&] { return !receiver->amounts.empty(); }, 5.0));
    // The step lasts until about 2 s, and the attack waits for it, so no blow can land earlier.
    EXPECT_GT(now(), 2.0);
    // The helper heads for where the player was.
    EXPECT_LT(flat_distance(helper.agent->destination(), {6, 0, 0}), 0.01f);
}

// ---------------------------------------------------------------- following

TEST_F(Steps, TheWatchedAngleIsMeasuredFromTheTargetsEyes) {
    floor({{-10, -10, 10, 10}});
    const Creature c = spawn({0, 0, 0}, {.follow = true});
    CreatureTarget& t = player({0, 0, 5}, {0, 0, -1});
    struct Case {
        const char* name;
        glm::vec3 looking;
        float angle;
    };
    // The head stands 1.6 above the creature's feet: looking level, the angle is that slope.
    const float slope = glm::degrees(std::atan2(1.6f, 5.0f));
    // The line from the head to the creature's feet is (0, -1.6, -5). Looking along it gives 0,
    // the opposite direction gives 180, and +x is at right angles to it, which gives 90.
    for (const Case& k : {Case{"AtTheFeet", {0, -1.6f, -5}, 0.0f}, Case{"Level", {0, 0, -1}, slope},
                          Case{"Aside", {1, 0, 0}, 90.0f}, Case{"Away", {0, 1.6f, 5}, 180.0f}}) {
        SCOPED_TRACE(k.name);
        look(k.looking);
        EXPECT_NEAR(c.follow->CalculateAngle(t), k.angle, 0.05f);
    }
    // Without a look transform there is no gaze to measure, and the angle falls back to 0, the
    // same as being looked at directly.
    t.lookTransform.reset();
    EXPECT_EQ(c.follow->CalculateAngle(t), 0.0f);
}

TEST_F(Steps, AWatchingPlayerIsFollowedAtADistanceForever) {
    floor({{-30, -10, 30, 10}});
    const Creature c = spawn({0, 0, 0}, {.follow = true});
    CreatureTarget& t = player({15, 0, 0}, {-1, 0, 0});
    sees(c, t);
    std::vector<double> stops, starts;
    record(c.follow->onStop, stops);
    record(c.follow->onStart, starts);
    run_step(*c.follow, t);
    EXPECT_TRUE(c.agent->is_stopped());
    ASSERT_TRUE(step_until([&] { return !starts.empty(); }, 2.0));
    // Turned for about 0.5 s, announcing the stop on every frame of it.
    EXPECT_NEAR(starts.front(), 0.5, 2 * frame_step);
    // onStop is raised once a frame during the turn: 0.5 s at 64 frames a second makes 32.
    EXPECT_NEAR(static_cast<double>(stops.size()), 32.0, 1.0);
    // The start delay of 1.2 s has to pass before the agent moves, and the extra 0.1 s keeps the
    // check clear of that boundary.
    run(1.2 + 0.1);
    EXPECT_FALSE(c.agent->is_stopped());
    EXPECT_FLOAT_EQ(c.agent->stopping_distance(), 5.0f);
    run(60.0);
    EXPECT_FALSE(step_ended);
    // With a stopping distance of 5 and the player at x = 15, the creature waits at about x = 10.
    EXPECT_NEAR(flat_distance(c.body->transform().position(), {15, 0, 0}), 5.0f, 0.1f);
    EXPECT_TRUE(c.follow->ShouldBeExecutedForTarget(t));

    look({1, 0, 0}); // the player turns away: the attack may close in
    step(2);
    EXPECT_TRUE(step_ended);
    EXPECT_FALSE(cancelled);
    // A follow that has ended swaps the two answers: the target may be attacked and is no longer
    // to be followed.
    EXPECT_TRUE(c.follow->ShouldAttackTarget(t));
    EXPECT_FALSE(c.follow->ShouldBeExecutedForTarget(t));
    // Done with this target for good.
    run_step(*c.follow, t);
    step();
    EXPECT_TRUE(step_ended);
    // onStart has still been raised only once, which shows that the second run ended without
    // beginning a new follow.
    EXPECT_EQ(starts.size(), 1u);
}

// Ending and cancelling are separate results. Coming near, hurting the creature or being destroyed
// ends the follow and lets the pass go on, while a target out of sight ends it and gives up the
// pass too.
TEST_F(Steps, WhatEndsAFollow) {
    enum class What { comes_near, hurts, unseen, destroyed, hurt_by_another };
    struct Case {
        const char* name;
        What what;
        bool ends;
        bool cancels;
    };
    for (const Case& k : {Case{"ComesNear", What::comes_near, true, false},
                          Case{"HurtsTheCreature", What::hurts, true, false},
                          Case{"HurtByNobodyKnown", What::hurt_by_another, false, false},
                          Case{"OutOfTheEyes", What::unseen, true, true},
                          Case{"Destroyed", What::destroyed, true, false}}) {
        SCOPED_TRACE(k.name);
        // The cases share one test body, so SetUp() and TearDown() are called by hand to prepare
        // the world again for each. No pointer from one case may be used in the next.
        SetUp();
        floor({{-30, -10, 30, 10}});
        const Creature c = spawn({0, 0, 0}, {.follow = true});
        CreatureTarget& t = player({15, 0, 0}, {-1, 0, 0});
        sees(c, t);
        // Without the delay, the 3 s that follow cover the turn and leave the creature well into
        // its follow when the event strikes.
        c.follow->startDelay = 0.0f;
        run_step(*c.follow, t);
        run(3.0);
        ASSERT_FALSE(step_ended);
        switch (k.what) {
        case What::comes_near:
            // 1.9 is far inside the stopping distance of 5, a gap the creature would not close by
            // following.
            t.transform().set_position(c.body->transform().position() + glm::vec3(1.9f, 0, 0));
            break;
        case What::hurts:
            // The amount is 0 on purpose: being hit by the target is enough, however little it
            // hurts. The next case is the reverse, 30 damage with no known target, and the follow
            // goes on.
            c.brain->RaiseSignal<game::IGotDamageSignalHandler>(
                [&](game::IGotDamageSignalHandler& l) { l.OnDamage(0.0f, &t); });
            break;
        case What::hurt_by_another:
            c.brain->RaiseSignal<game::IGotDamageSignalHandler>(
                [&](game::IGotDamageSignalHandler& l) { l.OnDamage(30.0f, nullptr); });
            break;
        case What::unseen:
            c.eyes->visibleTargets.clear();
            break;
        case What::destroyed:
            world().destroy(t.game_object());
            break;
        }
        step(3);
        EXPECT_EQ(step_ended, k.ends);
        EXPECT_EQ(cancelled, k.cancels);
        // After the destroy case t no longer refers to a living target, so it must not be passed
        // to the follow again.
        if (k.what != What::destroyed) {
            EXPECT_EQ(c.follow->ShouldAttackTarget(t), k.ends);
        }
        TearDown();
    }
}

TEST_F(Steps, DamageIsSummedPerTarget) {
    floor({{-10, -10, 10, 10}});
    const Creature c = spawn({0, 0, 0}, {.follow = true});
    CreatureTarget& t = player({0, 0, 5}, {0, 0, -1});
    EXPECT_FALSE(c.follow->has_hurt(t));
    c.follow->OnDamage(2.0f, &t);
    c.follow->OnDamage(3.5f, &t);
    // Damage without a target is left out altogether: the list keeps its single entry with 2 + 3.5
    // = 5.5.
    c.follow->OnDamage(9.0f, nullptr);
    ASSERT_EQ(c.follow->damageByTargets.size(), 1u);
    EXPECT_FLOAT_EQ(c.follow->damageByTargets.front().second, 5.5f);
    EXPECT_TRUE(c.follow->has_hurt(t));
}

TEST_F(Steps, AFollowThatTimesOutHandsTheCreatureBackToItsDefault) {
    floor({{-30, -10, 30, 10}});
    const Creature c = spawn({0, 0, 0}, {.attack = true, .follow = true});
    CreatureTarget& t = player({15, 0, 0}, {-1, 0, 0});
    c.follow->maxPerioudOfFollowing = 2.0f;
    std::vector<double> timeouts;
    record(c.follow->onStopFollowingByTimeout, timeouts);
    see(c, t);
    step(2);
    ASSERT_TRUE(c.brain->IsCurrentBehaviour<BasicAttackCreatureBehaviour>());
    ASSERT_TRUE(step_until([&] { return !timeouts.empty(); }, 6.0));
    // 0.5 s of turn, 1.2 s before following, 2 s of following.
    EXPECT_NEAR(timeouts.front(), 3.7, 4 * frame_step);
    // The timeout does not end the attack at once. The creature stays in it for another 1.5 s
    // before the brain goes back to standing still.
    EXPECT_TRUE(c.brain->IsCurrentBehaviour<BasicAttackCreatureBehaviour>());
    ASSERT_TRUE(step_until([&] { return c.brain->currentBehaviour.get() == c.still; }, 3.0));
    EXPECT_NEAR(now() - timeouts.front(), 1.5, 2 * frame_step);
    // A timeout also settles the matter with this target: the next attack on it would skip the
    // follow and close in directly.
    EXPECT_TRUE(c.follow->ShouldAttackTarget(t));
    EXPECT_TRUE(receiver->amounts.empty());
}

TEST_F(Steps, AFollowerCanWaitUntilItIsWatched) {
    floor({{-30, -10, 30, 10}});
    const Creature c = spawn({0, 0, 0}, {.follow = true});
    CreatureTarget& t = player({15, 0, 0}, {1, 0, 0}); // looking away
    sees(c, t);
    // With the turn and the start delay both switched off below, waiting to be watched is the only
    // thing left that can hold the creature in place.
    c.follow->waitUntillBecomeVisible = true;
    c.follow->lookAtPlayerAtStart = false;
    c.follow->startDelay = 0.0f;
    run_step(*c.follow, t);
    run(3.0);
    EXPECT_FALSE(step_ended);
    EXPECT_LT(glm::length(c.body->transform().position()), 0.01f); // not following yet
    look({-1, 0, 0});
    // The creature has 10 units to cover, from x = 0 to its stopping distance of 5 before the
    // player at 15.
    run(5.0);
    EXPECT_FALSE(step_ended);
    EXPECT_NEAR(flat_distance(c.body->transform().position(), {15, 0, 0}), 5.0f, 0.1f);
}

TEST_F(Steps, AFollowingCreatureRushesInOnceThePlayerLooksAway) {
    floor({{-30, -10, 30, 10}});
    const Creature c = spawn({0, 0, 0}, {.attack = true, .follow = true});
    CreatureTarget& t = player({15, 0, 0}, {-1, 0, 0});
    see(c, t);
    // Turn and delay use up about 1.7 s, which leaves more than 4 s to reach the stopping
    // distance. While the player watches, no blow falls.
    run(6.0);
    EXPECT_TRUE(receiver->amounts.empty());
    EXPECT_NEAR(flat_distance(c.body->transform().position(), {15, 0, 0}), 5.0f, 0.1f);
    look({1, 0, 0});
    ASSERT_TRUE(step_until([&] { return !receiver->amounts.empty(); }, 4.0));
    // After the blow the follow is done with the player: the creature strikes again at once.
    look({-1, 0, 0});
    // The player is watching again, which would hold back a fresh follow, so a second blow within
    // 3 s shows that the follow is not repeated for this target.
    ASSERT_TRUE(step_until([&] { return receiver->amounts.size() == 2; }, 3.0));
}

} // namespace
} // namespace lowlight::testing
