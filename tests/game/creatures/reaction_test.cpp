// The stun that heavy damage brings on, and the camouflage that alternates during an attack.
#include <gmock/gmock.h>

#include "game/creatures/attack_behaviour.hpp"
#include "game/creatures/creature_health.hpp"
#include "game/creatures/patrol_behaviour.hpp"
#include "game/creatures/reaction_behaviours.hpp"
#include "tests/game/creatures/creature_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::CamuflageBehaviour;
using game::StunBehaviour;

// One creature that carries stun, camouflage, health and brain together, standing still by
// default. Listeners write what happened and when into `events`, so tests can check both the order
// and the spacing.
class Reactions : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        floor({{-10, -10, 10, 10}});
        body = &creature_body({0, 0, 0});
        agent = body->get_component<engine::NavMeshAgent>();
        still = &body->add_component<game::StayStillCreatureBehaviour>();
        stun = &body->add_component<StunBehaviour>();
        // A certain stun leaves the damage threshold as the only thing that decides; the test
        // about the chance sets it to 0.
        stun->stunChance = 1.0f;
        stun->onStun.add_listener([&](const engine::Value&) { note("stun"); });
        stun->onStunFinished.add_listener([&](const engine::Value&) { note("finished"); });
        camouflage = &body->add_component<CamuflageBehaviour>();
        camouflage->onBecomeInvincible.add_listener(
            [&](const engine::Value&) { note("invincible"); });
        camouflage->onBecomeUsual.add_listener([&](const engine::Value&) { note("usual"); });
        health = &body->add_component<game::CreatureHealth>();
        brain = &body->add_component<game::CreatureBrain>();
        brain->defaultBehaviour = still;
        brain->currentBehaviour = still;
        body->set_active(true);
        world().run_pending_starts();
    }
    void note(const std::string& what) { events.push_back({now(), what}); }
    // Asks the brain, not the event log: the behaviour is already current when the damage call
    // returns, while "stun" is logged only 0.3125 s later.
    bool stunned() const { return brain->IsCurrentBehaviour<StunBehaviour>(); }

    struct Event {
        double time;
        std::string what;
    };
    engine::GameObject* body = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    game::StayStillCreatureBehaviour* still = nullptr;
    StunBehaviour* stun = nullptr;
    CamuflageBehaviour* camouflage = nullptr;
    game::CreatureHealth* health = nullptr;
    game::CreatureBrain* brain = nullptr;
    std::vector<Event> events;
};

TEST_F(Reactions, StunThresholdTable) {
    struct Hit {
        double after; // seconds after the previous hit
        float amount;
    };
    struct Case {
        const char* name;
        std::vector<Hit> hits;
        bool stuns;
    };
    // The sum must go above 0.4; a hit of exactly 0.4 is not enough. Two quick hits: 0.3 fades by
    // 0.125 * 0.5 to 0.2375, and 0.3 more makes 0.5375, which stuns. After a full second the first
    // hit is gone and 0.3 is left.
    const Case cases[] = {
        {"TwoQuickHits", {{0.0, 0.3f}, {0.125, 0.3f}}, true},
        {"OneHitAtTheThreshold", {{0.0, 0.4f}}, false},
        {"OneHitAbove", {{0.0, 0.5f}}, true},
        // 0.5 per second fades the first hit away within 0.6 s.
        {"TwoSlowHits", {{0.0, 0.3f}, {1.0, 0.3f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const Hit& hit : c.hits) {
            // The wait comes before the hit, so that the fading acts on what the earlier hits
            // left.
            run(hit.after);
            health->Damage(hit.amount, nullptr);
        }
        EXPECT_EQ(stunned(), c.stuns);
        TearDown();
    }
}

TEST_F(Reactions, AStunFreezesThenHandsBackAndAllowsNoOtherForTwoToFourSeconds) {
    // Gives the agent somewhere to go, so that being stopped is an effect of the stun and not of
    // having nothing to do.
    agent->set_destination({8, 0, 0});
    health->Damage(0.5f, nullptr);
    ASSERT_TRUE(stunned());
    EXPECT_TRUE(agent->is_stopped());
    const double start = now();
    // Hits during the stun neither sum up nor stun again.
    health->Damage(5.0f, nullptr);
    // The hit of 5 is far above the threshold, yet nothing is stored. Otherwise it would count
    // towards another stun as soon as this one ended.
    EXPECT_FLOAT_EQ(stun->receivedDamage, 0.0f);
    ASSERT_TRUE(step_until([&] { return !stunned(); }, 3.0));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, "stun");
    // The event follows the hit by 0.3125 s, and the end comes one second after that. The
    // tolerance of 1e-9 does not allow a frame more or less.
    EXPECT_NEAR(events[0].time - start, 0.3125, 1e-9);
    EXPECT_EQ(events[1].what, "finished");
    EXPECT_NEAR(events[1].time - start, 1.3125, 1e-9);
    EXPECT_EQ(brain->currentBehaviour.get(), still);
    // The wait is counted from the end of the stun, not from the hit: now() is still the frame in
    // which the stun handed back.
    EXPECT_GE(stun->nextStunAllowedTime, now() + 2.0 - 1e-4);
    EXPECT_LE(stun->nextStunAllowedTime, now() + 4.0 + 1e-4);

    // Until then, hits do not count.
    health->Damage(5.0f, nullptr);
    EXPECT_FALSE(stunned());
    EXPECT_FLOAT_EQ(stun->receivedDamage, 0.0f);
    // Runs to the allowed time and one frame past it, so the next hit does not land on the
    // boundary.
    run(stun->nextStunAllowedTime - now() + frame_step);
    health->Damage(5.0f, nullptr);
    EXPECT_TRUE(stunned());
}

TEST_F(Reactions, TheStunsChanceIsDrawnOncePastTheThreshold) {
    stun->stunChance = 0.0f;
    // 0.5 passes the threshold, the draw fails, and the sum is cleared all the same. The next draw
    // therefore needs fresh damage above the threshold, not just another small hit.
    health->Damage(0.5f, nullptr);
    EXPECT_FALSE(stunned());
    EXPECT_FLOAT_EQ(stun->receivedDamage, 0.0f); // the sum starts again
}

TEST_F(Reactions, TheCamouflageAlternatesInItsRangesWhileAnAttackRuns) {
    world().random().seed(5);
    camouflage->OnAttackStarted();
    // Logged within the call itself, before any frame has run.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, "invincible");
    EXPECT_TRUE(camouflage->isInVincible);
    run(60.0);
    // A pair of phases lasts at most 10 + 5 = 15 s, so 60 s leave ample room for six events even
    // with the longest draws.
    ASSERT_GE(events.size(), 6u);
    for (std::size_t i = 1; i < events.size(); ++i) {
        const double phase = events[i].time - events[i - 1].time;
        // An invincible phase ends with "usual" after 4 to 10 s, a damageable one after 2 to 5.
        const bool invincible_ended = events[i].what == "usual";
        // The event before must be the opposite one, so a repeated "invincible" or "usual" fails
        // here. The name of the event that ends a phase tells which range applies to it.
        EXPECT_EQ(events[i - 1].what, invincible_ended ? "invincible" : "usual");
        EXPECT_GE(phase, invincible_ended ? 4.0 : 2.0);
        EXPECT_LE(phase, (invincible_ended ? 10.0 : 5.0) + frame_step);
    }
}

TEST_F(Reactions, AnAttackThatEndsInvincibleLeavesTheCreatureSoUntilTheNextOne) {
    camouflage->OnAttackStarted();
    camouflage->OnAttackHasFinished();
    // Drops the "invincible" of the start, so that whatever is logged from here on happened after
    // the attack ended.
    events.clear();
    // Twice the longest phase of 10 s: an alternation still running would have shown itself.
    run(20.0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(camouflage->isInVincible);
    camouflage->OnAttackStarted();
    // The next start first clears the leftover invincibility and then begins a new phase, both
    // within the call; hence two events and no time between them.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, "usual");
    EXPECT_EQ(events[1].what, "invincible");
}

TEST_F(Reactions, TheAttacksStartAndEndDriveTheCamouflage) {
    // A second creature, because the fixture's own has no attack behaviour. Here the camouflage is
    // driven through the brain's change of behaviour instead of by direct calls.
    engine::GameObject& creature = creature_body({0, 0, 5}, "Second");
    auto& calm = creature.add_component<game::StayStillCreatureBehaviour>();
    auto& hunt = creature.add_component<game::BasicAttackCreatureBehaviour>();
    auto& cover = creature.add_component<CamuflageBehaviour>();
    auto& second = creature.add_component<game::CreatureBrain>();
    second.defaultBehaviour = &calm;
    second.currentBehaviour = &calm;
    creature.set_active(true);
    world().run_pending_starts();

    second.StartBehaviour(&hunt);
    EXPECT_TRUE(cover.isInVincible);
    second.StartDefaultBehaviour();
    // The end of an attack leaves the creature invincible, so the state is changed by hand to make
    // a later return to invincible visible.
    cover.MakeDamagable();
    // Longer than the longest damageable phase of 5 s, after which a running alternation would
    // turn it invincible.
    run(12.0);
    EXPECT_FALSE(cover.isInVincible); // the alternation stopped with the attack
}

} // namespace
} // namespace lowlight::testing
