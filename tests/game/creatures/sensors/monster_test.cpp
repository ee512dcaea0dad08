// The sensor-driven monster: the order of its waypoints, a blow that reaches the player's damage
// handler (or misses), the retreat after it, the pause between blows, losing sight, hearing,
// panic, death and switching it off.
#include <gmock/gmock.h>

#include "engine/scene/scene_set.hpp"
#include "tests/game/creatures/sensors/sensor_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::AI::MonsterAI;
using game::AI::Waypoint;
using game::AI::WaypointMovementType;
using namespace game::Sensors;

// Fixture for a monster on a 30 by 10 floor. The usual order is waypoints, monster(), settings or
// further components, wake(), and then often a player. Many tests call the sensor handlers
// directly, to pick the moment of seeing, hearing or touching themselves.
class Monster : public SensorTest {
protected:
    void SetUp() override {
        SensorTest::SetUp();
        floor({{0, 0, 30, 10}});
    }
    // An inactive monster with eyes on a child; wake() switches it on.
    MonsterAI& monster(const glm::vec3 position) {
        // Stays inactive on return, so tests can change fields and add components that must be
        // there before the first enabling.
        body = &creature_body(position);
        agent = body->get_component<engine::NavMeshAgent>();
        eyes = &volume<VisualSensor>(position + glm::vec3(0, 1.5f, 0), 8.0f, body);
        ai = &body->add_component<MonsterAI>();
        // onHit marks the beginning of a blow, not the damage: a target that moves away at this
        // moment is not hurt.
        ai->onHit.add_listener([this](const engine::Value&) { hits.push_back(now()); });
        return *ai;
    }
    void wake() {
        body->set_active(true);
        world().run_pending_starts();
    }
    Waypoint& waypoint(const std::string& name, const glm::vec3 position) {
        return point(name, position).add_component<Waypoint>();
    }
    // A monster switched on between the waypoints (2, 0, 2) and (28, 0, 8).
    void patrolling_monster(const bool retreats_after_a_hit) {
        waypoint("P0", {2, 0, 2});
        waypoint("P1", {28, 0, 8});
        monster({5, 0, 5}).retreatAfterHit = retreats_after_a_hit;
        wake();
    }
    kits::FPDamageHandler& handler_of(engine::GameObject& p) {
        return *p.get_component<kits::FPDamageHandler>();
    }
    // The player as the shipped rig places it: its object a metre above the floor it stands on.
    // The rig gets the providers the monster perceives where it does not carry them yet.
    engine::GameObject& rig_player(const glm::vec3 feet) {
        // Reads the project's real data, so this test follows changes made to the shipped rig.
        const std::string data = LOWLIGHT_SOURCE_DATA;
        engine::AssetsRead assets = engine::read_assets(data);
        EXPECT_TRUE(assets.errors.empty());
        // Replaces the world's whole asset table, so anything registered there before is gone; the
        // rig can be looked up only after this.
        world().assets() = std::move(assets.table);
        const engine::Template* rig = world().assets().find<engine::Template>("PlayerRig");
        EXPECT_NE(rig, nullptr);
        engine::SceneLoader loader(world(), engine::read_scene_set(data).set.layers);
        EXPECT_NE(loader.instantiate(*rig, engine::Placement{feet, std::nullopt, nullptr}),
                  nullptr);
        world().run_pending_starts();
        engine::GameObject& p = *world().find_with_tag("Player");
        // Each provider is added only where the rig lacks it, so a rig that carries its own is
        // tested with its own. The point of sight lies 0.7 above the object, which is itself 1
        // above the feet, so about 1.7 above the floor.
        if (!p.get_component<VisualSensorDataProvider>()) {
            p.add_component<VisualSensorDataProvider>().visibilityPoints = {{0, 0.7f, 0}};
        }
        if (!p.get_component<TouchSensorDataProvider>()) {
            p.add_component<TouchSensorDataProvider>();
        }
        if (!p.get_component<DamageSensorDataProvider>()) {
            p.add_component<DamageSensorDataProvider>();
        }
        return p;
    }
    // A floor the player's capsule stands on, its top at height 0.
    void solid_floor() {
        engine::GameObject& f = make("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at 0. It covers x 0 to 30 and
        // z 0 to 10, the same area as the walkable floor.
        f.transform().set_position({15, -0.5f, 5});
        f.add_component<engine::BoxCollider>().size = {30, 1, 10};
    }
    // A provider the monster can be told about directly.
    SensorDataProvider* provider_of(engine::GameObject& p) {
        // The sensor handlers take the base type, and any provider on the player will do. The
        // result is null if the player has no visual one.
        return p.get_component<VisualSensorDataProvider>();
    }
    engine::GameObject* body = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    VisualSensor* eyes = nullptr;
    MonsterAI* ai = nullptr;
    std::vector<double> hits;
};

TEST_F(Monster, OrderedWaypointsGoCircularOrBackAndForth) {
    struct Case {
        WaypointMovementType type;
        std::vector<int> legs;
    };
    std::vector<engine::Ref<Waypoint>> points = {
        engine::Ref<Waypoint>(&waypoint("P0", {5, 0, 5})),
        engine::Ref<Waypoint>(&waypoint("P1", {10, 0, 5})),
        engine::Ref<Waypoint>(&waypoint("P2", {15, 0, 5}))};
    // Never woken: GetNextWaypoint is called directly, so no patrol of its own moves the index in
    // between.
    monster({2, 0, 2});
    // With the monster's own list empty it falls back to the scene's waypoints, which must come in
    // the same order.
    for (const bool local : {true, false}) {
        // The index moves before a waypoint is returned, so from 0 the first leg is 1. Circular
        // wraps from 2 to 0. PingPong turns at both ends without repeating them: 1, 2, 1, 0, 1.
        for (const Case& c : {Case{WaypointMovementType::Circular, {1, 2, 0, 1, 2, 0}},
                              Case{WaypointMovementType::PingPong, {1, 2, 1, 0, 1, 2, 1}}}) {
            SCOPED_TRACE(local ? "own waypoints" : "the scene's waypoints");
            ai->localWaypoints = local ? points : std::vector<engine::Ref<Waypoint>>{};
            ai->movementType = c.type;
            // The rows share one monster, and a PingPong row can leave the index and the direction
            // anywhere, so both are put back before each row.
            ai->currentWaypoint = 0;
            ai->indexDirection = 1;
            std::vector<int> legs;
            for (std::size_t i = 0; i < c.legs.size(); ++i) {
                const Waypoint* w = ai->GetNextWaypoint(false);
                // Turns the pointer into its index. A waypoint that is not in the list, or null,
                // becomes 3, which no row expects.
                legs.push_back(
                    static_cast<int>(std::find(points.begin(), points.end(), w) - points.begin()));
            }
            EXPECT_EQ(legs, c.legs);
        }
    }
}

TEST_F(Monster, WithItsDefaultsItStrikesThePlayerOfTheShippedRig) {
    // The walkable floor is only a mesh for the agent; the rig's capsule needs a collider to stand
    // on.
    solid_floor();
    monster({3, 0, 5});
    wake();
    // Heard after the monster's own listener: the stopping distance it has just set.
    std::vector<float> stopping_when_seen;
    eyes->onBecomeVisible.add_listener(
        [&](const engine::Value&) { stopping_when_seen.push_back(agent->stopping_distance()); });
    // Brought in after the monster is awake, so that its coming into view is an event both
    // listeners receive.
    engine::GameObject& p = rig_player({9, 0, 5});
    auto& handler = handler_of(p);
    // The blow is recognised by its source, not by lost health, because the default damage is 0.
    ASSERT_TRUE(step_until([&] { return handler.last_damage().source.is_set(); }, 10.0));
    EXPECT_GT(p.transform().position().y, 0.85f) << "the rig's object stands above the floor";
    EXPECT_EQ(handler.last_damage().source.get(), body);
    EXPECT_EQ(hits.size(), 1u);
    // Measured flat, since the rig's object stands a metre higher than the monster's and the reach
    // is only 1 m.
    EXPECT_LE(flat_distance(body->transform().position(), p.transform().position()),
              ai->attackDistance);
    // front() on an empty vector is undefined, so the test has to stop here if the player was
    // never seen.
    ASSERT_FALSE(stopping_when_seen.empty());
    EXPECT_FLOAT_EQ(stopping_when_seen.front(), ai->attackDistance)
        << "the visible stopping distance of 2.5 m is held to the 1 m reach";
}

TEST_F(Monster, OnAMeshBuiltFromBoxesItStrikesAPlayerWithTheirBackToAWall) {
    // Floor and wall are solid boxes on the Default layer, which blocks the eyes as a chapter's
    // walls do (the rig's own capsule stands on a layer of its own); the mesh is built from
    // them, so it keeps the agent's radius away from the wall, farther than the player stands.
    constexpr int k_walls = engine::k_default_layer;
    world().destroy(*world().find("Floor")); // instead of the authored floor
    engine::GameObject& room = make("Room");
    // The surface builds its mesh from the NavMeshBox components on the boxes below, which are
    // made as children of the room.
    room.add_component<engine::NavMeshSurface>().set_build_from_geometry(true);
    for (const auto& [name, centre, size] :
         {std::tuple{"Ground", glm::vec3(15, -0.5f, 10), glm::vec3(30, 1, 20)},
          std::tuple{"Wall", glm::vec3(15, 1.5f, 15.25f), glm::vec3(30, 3, 0.5f)}}) {
        engine::GameObject& box = make(name, &room);
        box.set_layer(k_walls);
        // The wall is 0.5 thick around z = 15.25, so its face lies at z = 15. The player stands at
        // z = 14.65, 0.35 in front of it.
        box.transform().set_position(centre);
        // Two components of the same size: the collider is what the player stands on and what
        // blocks sight, the NavMeshBox is what the mesh is built from.
        box.add_component<engine::BoxCollider>().size = size;
        box.add_component<engine::NavMeshBox>().size = size;
    }
    monster({15, 0, 8});
    // Only the boxes' layer blocks sight; the rig's capsule on its own layer does not hide the
    // player from the eyes.
    eyes->visibilityBlockers = engine::LayerMask{1u << k_walls};
    wake();
    engine::GameObject& p = rig_player({15, 0, 14.65f}); // its capsule touches the wall
    auto& handler = handler_of(p);
    ASSERT_TRUE(step_until([&] { return handler.last_damage().source.is_set(); }, 5.0));
    EXPECT_LE(flat_distance(body->transform().position(), p.transform().position()),
              ai->attackDistance);
}

TEST_F(Monster, ABlowReachesThePlayersDamageHandlerAndTheMonsterRetreats) {
    // Both waypoints lie beyond the player, well away from the place of the blow, so the monster
    // has somewhere to retreat to.
    waypoint("P0", {20, 0, 5});
    waypoint("P1", {25, 0, 5});
    monster({5, 0, 5});
    wake();
    engine::GameObject& p = player({9, 0, 5});
    auto& handler = handler_of(p);
    ASSERT_TRUE(step_until([&] { return handler.last_damage().source.is_set(); }, 10.0));
    EXPECT_FLOAT_EQ(handler.last_damage().amount, 0.0f) << "the default damage is 0";
    EXPECT_EQ(handler.last_damage().source.get(), body);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_LE(flat_distance(body->transform().position(), p.transform().position()), 1.0f);
    EXPECT_FALSE(ai->canAttack);

    // After the blow, a retreat of 1 to 3 s at pursuit speed, then back.
    ASSERT_TRUE(step_until([&] { return ai->runningAway; }, 2.0));
    EXPECT_FLOAT_EQ(agent->speed(), ai->initialSpeed + ai->presuitAdditionalSpeed);
    const double began = now();
    ASSERT_TRUE(step_until([&] { return !ai->runningAway; }, 4.0));
    // Both bounds give two frames, because the start and the end are each noticed only after a
    // whole step.
    EXPECT_GE(now() - began, 1.0 - 2 * frame_step);
    EXPECT_LE(now() - began, 3.0 + 2 * frame_step);
}

TEST_F(Monster, ATargetThatStepsAwayDuringTheWindUpIsNotHurt) {
    // With the default damage of 0 the health would stay at 100 even if the blow landed.
    monster({5, 0, 5}).damage = 10.0f;
    wake();
    engine::GameObject& p = player({9, 0, 5});
    // Moves the target 4 m aside at the moment the blow begins, far outside the 1 m reach by the
    // time it would land.
    ai->onHit.add_listener([&](const engine::Value&) { p.transform().set_position({9, 0, 9}); });
    ASSERT_TRUE(step_until([&] { return !hits.empty(); }, 10.0));
    // Gives the wind-up time to run out, so that a wrong hit would have arrived by now.
    run(1.0);
    EXPECT_FLOAT_EQ(handler_of(p).health, 100.0f);
    EXPECT_FALSE(handler_of(p).last_damage().source.is_set());
}

TEST_F(Monster, BlowsAreAtLeastTheAttackDelayApart) {
    monster({5, 0, 5});
    // Without the retreat the monster stays next to the player, so the delay alone spaces its
    // blows.
    ai->retreatAfterHit = false;
    ai->damage = 5.0f;
    wake();
    engine::GameObject& p = player({8, 0, 5});
    auto& handler = handler_of(p);
    std::vector<double> hurt;
    float last_health = handler.health;
    for (int i = 0; i < static_cast<int>(8.0 / frame_step); ++i) {
        step();
        // Each drop in health counts as one blow, which is why the damage must be above 0 here.
        if (handler.health < last_health) {
            hurt.push_back(now());
            last_health = handler.health;
        }
        // Touching it again right after a blow: the arrival skips the hit.
        if (hits.size() == 1 && hurt.size() == 1 && now() - hurt[0] < 0.5) {
            ai->OnTouch(provider_of(p));
        }
    }
    ASSERT_GE(hurt.size(), 2u);
    for (std::size_t i = 1; i < hurt.size(); ++i) {
        EXPECT_GE(hurt[i] - hurt[i - 1], 2.0 - frame_step);
    }
}

TEST_F(Monster, LosingSightFollowsTheLivePositionThenWalksThereAndSearches) {
    waypoint("P0", {25, 0, 2});
    waypoint("P1", {25, 0, 8});
    monster({5, 0, 5});
    // With no extra speed and the agent slowed to 1 before waking, the monster covers about 2.5 m
    // of the 15 m to the player in the first part, so it cannot arrive before the checks are done.
    ai->presuitAdditionalSpeed = 0.0f;
    agent->set_speed(1.0f);
    wake();
    engine::GameObject& p = player({20, 0, 5});
    ai->OnBecomeInvisible(provider_of(p));
    EXPECT_FLOAT_EQ(agent->stopping_distance(), ai->invisibleStoppingDistance);
    run(1.0);
    // Moved one second after sight was lost, inside the 2 s of following, so the destination must
    // change with the player.
    p.transform().set_position({20, 0, 8});
    step(2);
    EXPECT_EQ(agent->destination(), glm::vec3(20, 0, 8)) << "still following for 2 s";
    // Together with the second and the two frames before, this passes the 2 s limit.
    run(1.0);
    // Now it walks to where the player was when the 2 s ran out, whatever the player does.
    const glm::vec3 last_seen = p.transform().position();
    // Moved after the limit: the destination must now stay at (20, 0, 8).
    p.transform().set_position({25, 0, 5});
    run(0.5);
    EXPECT_EQ(agent->destination(), last_seen);

    // There, it searches around: short legs towards random waypoints.
    agent->set_speed(6.0f);
    ASSERT_TRUE(step_until(
        [&] { return flat_distance(body->transform().position(), last_seen) <= 1.0f; }, 10.0));
    // Both waypoints have x = 25, so the check holds whichever of them is drawn.
    ASSERT_TRUE(step_until([&] { return agent->destination().x == 25.0f; }, 6.0));
    EXPECT_FALSE(ai->runningAway);
}

TEST_F(Monster, ItsSpeedStaysItsOwnHoweverOftenItIsSwitchedOffMidAttack) {
    waypoint("P0", {2, 0, 2});
    monster({5, 0, 5});
    wake();
    engine::GameObject& p = player({25, 0, 5});
    // An error would build up over the rounds: if the own speed were read again at each enabling
    // while the agent still runs at 5.5, it would become 5.5 and the next pursuit 7.5.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ai->OnBecomeVisible(provider_of(p));
        step();
        EXPECT_FLOAT_EQ(agent->speed(), 3.5f + 2.0f) << "the pursuit speed";
        // Switched off while the agent still has the pursuit speed, which is the moment that could
        // spoil the stored one.
        body->set_active(false);
        body->set_active(true);
        step();
        EXPECT_FLOAT_EQ(ai->initialSpeed, 3.5f);
        EXPECT_FLOAT_EQ(agent->speed(), 3.5f) << "patrolling again at the agent's own speed";
    }
}

TEST_F(Monster, ATargetDestroyedMidAttackSendsItBackToItsWaypoints) {
    struct Case {
        const char* name;
        bool retreats;
        bool after_a_blow; // destroyed while it waits to strike again, or while it runs at it
    };
    // The retreat is off for "BetweenBlows", so that the monster waits beside the player for its
    // next blow instead of running off.
    for (const Case c : {Case{"RunningAtIt", true, false}, Case{"BetweenBlows", false, true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        patrolling_monster(c.retreats);
        // 20 m away it is still running after one second; 3 m away it reaches the player soon.
        engine::GameObject& p = player(c.after_a_blow ? glm::vec3(8, 0, 5) : glm::vec3(25, 0, 5));
        ai->OnBecomeVisible(provider_of(p));
        if (c.after_a_blow) {
            ASSERT_TRUE(step_until([&] { return !hits.empty(); }, 5.0));
            // Half a second after the blow began lies well within the 2 s delay, so the target
            // vanishes while the monster is waiting.
            run(0.5);
        } else {
            run(1.0);
            ASSERT_EQ(agent->destination(), p.transform().position());
        }
        world().destroy(p);
        // A patrol leg begins after a pause of 1 to 5 s.
        EXPECT_TRUE(step_until(
            [&] {
                // Either waypoint will do. The exact comparison also rules out the dead player's
                // last position, which it may still be heading for at first.
                const glm::vec3 d = agent->destination();
                return d == glm::vec3(2, 0, 2) || d == glm::vec3(28, 0, 8);
            },
            8.0));
        // The pursuit's extra 2.0 must be taken off again although the attack never reached its
        // normal end.
        EXPECT_FLOAT_EQ(agent->speed(), 3.5f);
        TearDown();
    }
}

TEST_F(Monster, ATouchRetreatsOrAttacksOrIsIgnoredWhileFleeing) {
    enum class Reaction { Nothing, Retreat, Attack };
    struct Case {
        const char* name;
        bool running_away;
        bool retreat_after_hit;
        Reaction reaction;
    };
    // The touch is ignored only if the monster flees and is also set to retreat. With the retreat
    // off it attacks, even while the fleeing flag is set.
    for (const Case c : {Case{"FleeingAndRetreating", true, true, Reaction::Nothing},
                         Case{"Retreating", false, true, Reaction::Retreat},
                         Case{"NotRetreating", false, false, Reaction::Attack},
                         Case{"FleeingButNotRetreating", true, false, Reaction::Attack}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        patrolling_monster(c.retreat_after_hit);
        engine::GameObject& p = player({20, 0, 9});
        // Set by hand, so no retreat is really under way: the monster is still on its patrol, and
        // its speed and destination show whether the touch changed anything.
        ai->runningAway = c.running_away;
        const glm::vec3 before = agent->destination();
        ai->OnTouch(p.get_component<TouchSensorDataProvider>());
        step();
        switch (c.reaction) {
        case Reaction::Nothing:
            EXPECT_TRUE(ai->runningAway);
            EXPECT_FLOAT_EQ(agent->speed(), 3.5f) << "still on its patrol";
            EXPECT_EQ(agent->destination(), before);
            break;
        case Reaction::Retreat:
            EXPECT_TRUE(ai->runningAway);
            EXPECT_FLOAT_EQ(agent->speed(), 5.5f);
            // Where it retreats to is not fixed by the test, only that it is not the player's
            // position.
            EXPECT_NE(agent->destination(), p.transform().position());
            break;
        case Reaction::Attack:
            // The attack leaves the flag as it was; it does not clear it.
            EXPECT_EQ(ai->runningAway, c.running_away);
            EXPECT_FLOAT_EQ(agent->speed(), 5.5f);
            EXPECT_EQ(agent->destination(), p.transform().position());
            break;
        }
        TearDown();
    }
}

TEST_F(Monster, HearingSendsItToTheSoundUnlessItIsFleeing) {
    monster({5, 0, 5});
    wake();
    engine::GameObject& p = player({20, 0, 8});
    ai->OnHearSomething(provider_of(p));
    // No step in between: the destination is set within the call.
    EXPECT_EQ(agent->destination(), glm::vec3(20, 0, 8));

    ai->runningAway = true;
    p.transform().set_position({25, 0, 2});
    ai->OnHearSomething(provider_of(p));
    // The player has moved to (25, 0, 2), but the destination is still the place of the first
    // sound.
    EXPECT_EQ(agent->destination(), glm::vec3(20, 0, 8));
}

TEST_F(Monster, PanicStartsAtThePanicHealthWhenSeenButBelowItWhenHit) {
    waypoint("Near", {6, 0, 5});
    waypoint("Far", {28, 0, 5});
    monster({5, 0, 5});
    auto& health = body->add_component<game::Decorations::Destructable>();
    wake();
    engine::GameObject& p = player({20, 0, 9});

    // Written straight into the field, so that the two handlers can be called one by one at
    // exactly this health.
    health.currentHealthPercent = 30.0f; // exactly the panic health
    ai->OnDamage(1.0f, glm::vec3(0.0f));
    step(2);
    // A hit panics only below 30, while being seen panics at 30 as well. The same health gives
    // both answers.
    EXPECT_FALSE(ai->runningAway) << "a hit at the panic health does not panic";

    ai->OnBecomeVisible(provider_of(p));
    EXPECT_TRUE(ai->runningAway) << "seen at the panic health, it runs";
    step(4);
    // Farthest from the monster, not from the player: seen from (5, 0, 5), Far is 23 away and Near
    // 1, whereas from the player at (20, 0, 9) Near would be the farther one, about 14.6 against
    // 8.9.
    EXPECT_EQ(agent->destination(), glm::vec3(28, 0, 5)) << "to the farthest waypoint";
    ASSERT_TRUE(step_until([&] { return !ai->runningAway; }, 20.0));
    // Arrived within the reach, give or take the frame it has walked since.
    EXPECT_LE(flat_distance(body->transform().position(), {28, 0, 5}), 1.1f);
}

TEST_F(Monster, DeathAndSwitchingOffLeaveTheSensorsAlone) {
    monster({5, 0, 5});
    // Added before waking, so that the monster finds its ears and subscribes to them when it is
    // enabled.
    auto& ears = volume<AudioSensor>({5, 1, 5}, 4.0f, body);
    auto& health = body->add_component<game::Decorations::Destructable>();
    wake();
    // Exactly one listener each: a second subscription would make every sighting or sound count
    // twice.
    EXPECT_EQ(eyes->onBecomeVisible.listener_count(), 1u);
    EXPECT_EQ(ears.onDetected.listener_count(), 1u);
    health.GetDamage(100.0f, {0, 0, 0});
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(agent->enabled());
    // The listeners must go with the death, or the sensors would go on calling a disabled monster.
    EXPECT_EQ(eyes->onBecomeVisible.listener_count(), 0u);
    EXPECT_EQ(ears.onDetected.listener_count(), 0u);
    // A dead monster does not react to its health any more either.
    health.Restore();
    // 90 off a health of 100 leaves 10, under the panic health of 30, so a monster that still
    // listened would start to run.
    health.GetDamage(90.0f, {0, 0, 0});
    EXPECT_FALSE(ai->runningAway);
}

TEST_F(Monster, SwitchedOffBetweenBlowsItCanStillAttackAfterwards) {
    monster({5, 0, 5});
    wake();
    player({8, 0, 5});
    ASSERT_TRUE(step_until([&] { return !hits.empty(); }, 10.0));
    EXPECT_FALSE(ai->canAttack);
    body->set_active(false);
    // Longer than the 2 s delay, so the delay has to be measured against the clock and not by
    // something that stops with the object.
    run(3.0);
    body->set_active(true);
    step();
    EXPECT_TRUE(ai->canAttack) << "the delay ran out while it was off";

    // Switched off and on within the delay, it waits out the rest of it.
    ASSERT_TRUE(step_until([&] { return hits.size() == 2u; }, 10.0));
    // The time of the blow, noted before switching off, since the rest of the delay is counted
    // from here.
    const double blow = hits.back();
    body->set_active(false);
    step(4);
    body->set_active(true);
    ASSERT_TRUE(step_until([&] { return ai->canAttack; }, 3.0));
    // If enabling restarted the delay, the wait would be about four frames longer than this
    // tolerance of two allows.
    EXPECT_NEAR(now() - blow, ai->minimumAttackDelay, 2 * frame_step);
}

TEST_F(Monster, WithoutWaypointsItWaitsButStillAttacks) {
    monster({5, 0, 5});
    wake();
    run(2.0);
    // No waypoints means no destination at all, not a walk to some default place.
    EXPECT_FALSE(agent->has_path());
    // The player comes only after the idle time, so the attack has to start from the waiting
    // state.
    player({9, 0, 5});
    EXPECT_TRUE(step_until([&] { return !hits.empty(); }, 10.0));
}

} // namespace
} // namespace lowlight::testing
