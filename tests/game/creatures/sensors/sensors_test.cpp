// The monster's senses: who enters and leaves a volume, sight past blockers, hearing by
// loudness, the health in percent and its regeneration, the waypoint registry across scene loads
// and the scene data that sets them up.
#include <gmock/gmock.h>

#include "kits/fpc/controller.hpp"
#include "tests/game/creatures/sensors/sensor_fixture.hpp"

namespace lowlight::testing {
namespace {

using namespace game::Sensors;
using game::AI::Waypoint;
using game::Decorations::Destructable;

// Counts an event list's raises and keeps the providers it was raised with.
struct Recorder {
    // The listener keeps this recorder's address, so a recorder has to stay where it was
    // constructed for as long as the list can raise. The tests hold it as a local beside the
    // sensor.
    explicit Recorder(engine::EventList& list) {
        list.add_listener([this](const engine::Value& v) {
            providers.push_back(engine::value_as_component(v).get());
        });
    }
    // In order of the raises with repeats kept, so the size is the number of raises and comparing
    // the whole list also checks their order.
    std::vector<engine::Component*> providers;
};

// An audio provider as loud as it is told.
class FixedLoudness : public AudioSensorDataProvider {
public:
    float volume = 0.0f;
    // The listening position is ignored, which keeps distance out of the hearing tests: only the
    // number set above decides.
    float GetVolume(glm::vec3) const override { return volume; }
};

class Senses : public SensorTest {};

TEST_F(Senses, TouchStartsOnceAndEndsWhenTheProviderLeaves) {
    // The sphere reaches 2 units from its centre, so z = 1 is inside and z = 10 is well outside,
    // even with the controller's own radius of 0.3 added.
    auto& skin = volume<TouchSensor>({0, 1, 0}, 2.0f);
    Recorder started(skin.onTouchStart);
    Recorder ended(skin.onTouchEnd);
    engine::GameObject& rock = make("Rock");
    rock.add_component<engine::CharacterController>();
    rock.transform().set_position({0, 1, 1});
    engine::GameObject& p = player({0, 1, 10});
    step(4);
    EXPECT_TRUE(started.providers.empty()) << "a collider without a provider changes nothing";

    p.transform().set_position({0, 1, 1});
    step(4);
    auto* provider = p.get_component<TouchSensorDataProvider>();
    // The player is already inside when this entry is delivered by hand. It must add neither a
    // second raise nor a second copy of the provider to the sensor's list.
    skin.on_trigger_enter(*p.get_component<engine::CharacterController>());
    EXPECT_THAT(started.providers, ::testing::ElementsAre(provider));
    EXPECT_EQ(skin.providers.size(), 1u);

    p.transform().set_position({0, 1, 10});
    step(4);
    EXPECT_THAT(ended.providers, ::testing::ElementsAre(provider));
    EXPECT_TRUE(skin.providers.empty());
}

TEST_F(Senses, SightIsBlockedOnlyByTheBlockerLayers) {
    auto& eyes = volume<VisualSensor>({0, 1, 0}, 10.0f);
    // Bit 9 stands for layer 9, the layer the wall is given below.
    eyes.visibilityBlockers = engine::LayerMask{1u << 9};
    Recorder shown(eyes.onBecomeVisible);
    Recorder hidden(eyes.onBecomeInvisible);
    engine::GameObject& wall = make("Wall");
    wall.set_layer(9);
    // The wall covers x from -2 to 2 and z from 2.25 to 2.75. The line from the sensor at (0, 1,
    // 0) to the player's visibility point at (0, 1, 5) therefore passes through its middle.
    wall.transform().set_position({0, 1, 2.5f});
    wall.add_component<engine::BoxCollider>().size = {4, 4, 0.5f};
    engine::GameObject& p = player({0, 0, 5});
    auto* provider = p.get_component<VisualSensorDataProvider>();
    step(8);
    // Being in the volume and being seen are tracked apart: at distance 5 of 10 the provider is
    // listed, although the wall hides it.
    EXPECT_EQ(eyes.dataProviders.size(), 1u);
    EXPECT_TRUE(shown.providers.empty()) << "behind a wall on a blocker layer";
    EXPECT_EQ(eyes.VisibleCount(), 0);
    EXPECT_EQ(eyes.GetVisible(0), nullptr);

    // The wall does not move; only its layer changes, so the mask alone explains the new result.
    wall.set_layer(10);
    step(2);
    EXPECT_THAT(shown.providers, ::testing::ElementsAre(provider)) << "other layers do not block";
    EXPECT_EQ(eyes.GetVisible(0), provider);
    // An index at or past the visible count gives null, so callers may probe without asking for
    // the count first.
    EXPECT_EQ(eyes.GetVisible(1), nullptr);

    wall.set_layer(9);
    step(2);
    EXPECT_THAT(hidden.providers, ::testing::ElementsAre(provider));
    EXPECT_EQ(eyes.VisibleCount(), 0);
}

TEST_F(Senses, AProviderSeenAsItLeavesTheVolumeBecomesInvisible) {
    auto& eyes = volume<VisualSensor>({0, 1, 0}, 6.0f);
    Recorder shown(eyes.onBecomeVisible);
    Recorder hidden(eyes.onBecomeInvisible);
    engine::GameObject& p = player({0, 0, 4});
    step(8);
    ASSERT_EQ(shown.providers.size(), 1u) << "seen once, not again every frame";
    // This goes straight from seen to outside the volume with no blocker involved. The exit itself
    // has to raise the invisible event, or listeners would go on believing the player is in view.
    p.transform().set_position({0, 0, 20});
    step(8);
    EXPECT_EQ(hidden.providers, shown.providers);
    EXPECT_TRUE(eyes.dataProviders.empty());
    // Both lists must let go of the provider; one left here would still be a candidate for sight
    // after it had gone.
    EXPECT_TRUE(eyes.potentiallyVisible.empty());
}

TEST_F(Senses, PartlyHiddenProviderRaisesBothEventsAndCountsAsVisible) {
    auto& eyes = volume<VisualSensor>({0, 1, 0}, 10.0f);
    eyes.visibilityBlockers = engine::LayerMask{1u << 9};
    Recorder shown(eyes.onBecomeVisible);
    Recorder hidden(eyes.onBecomeInvisible);
    engine::GameObject& wall = make("Wall");
    wall.set_layer(9);
    // The wall covers x from 1 to 5. The line to the first point stays at x = 0 and misses it,
    // while the line to the second, at (3, 1, 5), crosses z = 2.5 at x = 1.5 and is stopped.
    wall.transform().set_position({3, 1, 2.5f});
    wall.add_component<engine::BoxCollider>().size = {4, 4, 0.5f};
    engine::GameObject& p = player({0, 0, 5});
    // The first point is in plain view, the second behind the wall.
    p.get_component<VisualSensorDataProvider>()->visibilityPoints = {{0, 1, 0}, {3, 1, 0}};
    step(3);
    // Unlike a provider in full view, which is announced once, one with mixed points raises both
    // events repeatedly. The bounds are minimums, as the number of frames after the volume reports
    // the player is not fixed here.
    EXPECT_GE(shown.providers.size(), 2u);
    EXPECT_GE(hidden.providers.size(), 2u);
    // One visible point is enough, and the provider counts once however often its events are
    // raised.
    EXPECT_EQ(eyes.VisibleCount(), 1);
}

TEST_F(Senses, HearingAsksOneProviderAFrameAndRestsBetweenPasses) {
    auto& ears = volume<AudioSensor>({0, 1, 0}, 5.0f);
    std::vector<double> heard;
    ears.onDetected.add_listener([&](const engine::Value&) { heard.push_back(now()); });
    auto& loud = make("Loud").add_component<FixedLoudness>();
    // The two volumes lie on either side of the sensor's default threshold: 10 is heard and 9.9 is
    // not.
    loud.volume = 10.0f;
    auto& quiet = make("Quiet").add_component<FixedLoudness>();
    quiet.volume = 9.9f;
    // The list is filled directly, as these providers have no collider that could enter the
    // volume. The quiet one comes first, so a pass has to go on past a provider that is too soft.
    ears.dataProviders = {engine::Ref<AudioSensorDataProvider>(&quiet),
                          engine::Ref<AudioSensorDataProvider>(&loud)};
    run(1.0);
    // Passes of two frames each, 0.3 s apart: the loud one is heard about three times a second.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_LE(heard.size(), 4u);
    // From one hearing to the next lie the rest of 0.3 s and one frame for each of the two
    // providers. The tolerance of two frames covers the rounding to whole frames.
    EXPECT_NEAR(heard[1] - heard[0], 0.3 + 2 * frame_step, 2 * frame_step);

    ears.set_enabled(false);
    // Emptied after disabling, so the next check covers only the time the sensor was off.
    heard.clear();
    run(1.0);
    EXPECT_TRUE(heard.empty()) << "a disabled sensor hears nothing";

    // Only the quiet provider remains after this. Silence is then expected from an enabled sensor,
    // and the list must shrink from two to one.
    world().destroy(loud.game_object());
    ears.set_enabled(true);
    run(1.0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(ears.dataProviders.size(), 1u) << "destroyed providers are dropped";
}

TEST_F(Senses, AProviderThatLeavesTheVolumeDuringAPassIsDroppedAtOnce) {
    auto& ears = volume<AudioSensor>({0, 1, 0}, 5.0f);
    Recorder heard(ears.onDetected);
    // Loud providers on colliders away from the volume: only the calls below move them in and out.
    const auto loud = [&](const char* name, const float x) -> FixedLoudness& {
        engine::GameObject& o = make(name);
        o.transform().set_position({x, 1, 50});
        o.add_component<engine::CharacterController>();
        auto& provider = o.add_component<FixedLoudness>();
        provider.volume = 10.0f;
        return provider;
    };
    FixedLoudness& first = loud("First", 0);
    FixedLoudness& second = loud("Second", 5);
    FixedLoudness& third = loud("Third", 10);
    // The sensor's trigger handlers take a collider and not a provider, so this finds the
    // controller that the helper above put on the same object.
    const auto collider = [](FixedLoudness& p) -> engine::Collider& {
        return *p.game_object().get_component<engine::CharacterController>();
    };
    ears.on_trigger_enter(collider(first));
    ears.on_trigger_enter(collider(second));
    ears.on_trigger_enter(collider(third));
    // The second leaves once the first has been heard, before its own turn in the pass.
    bool left = false;
    // This runs in the middle of a pass, so the sensor's list shrinks while it is being worked
    // through. The flag limits it to one exit; otherwise hearing the first again would send the
    // second out after its return below.
    ears.onDetected.add_listener([&](const engine::Value& v) {
        if (!left && engine::value_as_component(v).get() == &first) {
            left = true;
            ears.on_trigger_exit(collider(second));
        }
    });
    run(1.0);
    EXPECT_THAT(heard.providers, ::testing::Not(::testing::Contains(&second)));
    // Dropping the second of three moves the third from index 1 + 1 = 2 to index 1. A pass that
    // simply stepped on to index 2 would miss it.
    EXPECT_THAT(heard.providers, ::testing::Contains(&third)) << "the rest of the pass goes on";
    EXPECT_EQ(ears.dataProviders.size(), 2u);

    // Leaving must not bar a provider for good: a new entry puts it back into later passes.
    ears.on_trigger_enter(collider(second));
    run(1.0);
    EXPECT_THAT(heard.providers, ::testing::Contains(&second)) << "back in the volume, heard again";
}

TEST_F(Senses, APlayerStandingStillMakesNoSound) {
    engine::GameObject& p = player({0, 0, 0});
    auto& controller = p.add_component<kits::FPController>();
    controller.set_enabled(false);
    // The controller has to be on the object before this line, since the link to it is checked
    // straight afterwards with no frame run in between.
    auto& loudness = p.add_component<PlayerAudioSensorDataProvider>();
    EXPECT_EQ(loudness.characterController.get(), &controller);
    EXPECT_FLOAT_EQ(loudness.GetVolume({0, 0, 0}), 0.0f);

    engine::GameObject& stone = make("Stone");
    auto& mute = stone.add_component<PlayerAudioSensorDataProvider>();
    EXPECT_FLOAT_EQ(mute.GetVolume({0, 0, 0}), 0.0f) << "no controller, no sound";
    // The curves the loudness multiplies: linear, held outside their keys.
    EXPECT_FLOAT_EQ(loudness.falloff.evaluate(5.0f), 0.5f);
    EXPECT_FLOAT_EQ(loudness.falloff.evaluate(15.0f), 0.0f);
    // Speed 2.5 gives 5, twice the speed, but speed 8 gives 10 and not 16, because the curve stays
    // at its last value.
    EXPECT_FLOAT_EQ(loudness.runVolumeBySpeed.evaluate(2.5f), 5.0f);
    EXPECT_FLOAT_EQ(loudness.runVolumeBySpeed.evaluate(8.0f), 10.0f);
}

TEST_F(Senses, DamageSensorPassesTheProviderOn) {
    auto& pain = make("Monster").add_component<DamageSensor>();
    Recorder hurt(pain.onDamage);
    auto& p = player({0, 0, 0});
    auto* provider = p.get_component<DamageSensorDataProvider>();
    // Called directly, so the test covers only the step from the handler to the event, without any
    // hit having to reach the player.
    pain.HandleDamage(provider);
    EXPECT_THAT(hurt.providers, ::testing::ElementsAre(provider));
}

// ---------------------------------------------------------------- health

class Health : public SensorTest {
protected:
    void SetUp() override {
        SensorTest::SetUp();
        health = &make("Monster").add_component<Destructable>();
        // A maximum other than 100 keeps amount and percent apart: losing 10 of 50 is 20 percent.
        health->maxHealth = 50.0f;
        health->onDamage.add_listener([this](const engine::Value&) { events.push_back("damage"); });
        health->onDestroyed.add_listener(
            [this](const engine::Value&) { events.push_back("destroyed"); });
        health->onRespawn.add_listener(
            [this](const engine::Value&) { events.push_back("respawn"); });
        // This signal carries the amount and place of a hit, which the event lists above do not
        // record here, so both routes are checked side by side.
        health->OnDamage().connect([this](const float amount, const glm::vec3 where) {
            amounts.push_back(amount);
            places.push_back(where);
        });
    }
    // Points at a component on an object in the test world; the fixture does not own it.
    Destructable* health = nullptr;
    std::vector<std::string> events;
    std::vector<float> amounts;
    std::vector<glm::vec3> places;
};

TEST_F(Health, DamageLowersThePercentAndTheLastHitDestroys) {
    health->GetDamage(10.0f, {1, 2, 3});
    // 50 - 10 leaves 40, and 40 of 50 is 80 percent.
    EXPECT_FLOAT_EQ(health->currentHealthPercent, 80.0f);
    EXPECT_FLOAT_EQ(health->HealthAmount(), 40.0f);
    // Only 40 is left, so health stops at 0, yet listeners are told the full 1000 as it was dealt.
    // The killing hit raises damage first and destroyed after it.
    health->GetDamage(1000.0f, {0, 0, 0});
    EXPECT_FLOAT_EQ(health->currentHealthPercent, 0.0f);
    EXPECT_TRUE(health->IsDestroyed());
    EXPECT_THAT(events, ::testing::ElementsAre("damage", "damage", "destroyed"));
    EXPECT_THAT(amounts, ::testing::ElementsAre(10.0f, 1000.0f));
    EXPECT_EQ(places[0], glm::vec3(1, 2, 3));

    health->GetDamage(5.0f, {0, 0, 0});
    EXPECT_EQ(events.size(), 3u) << "a destroyed health takes nothing more";

    health->Restore();
    EXPECT_FLOAT_EQ(health->currentHealthPercent, 100.0f);
    EXPECT_EQ(events.back(), "respawn");
}

TEST_F(Health, TheAmountIsKeptWithinTheMaximum) {
    struct Case {
        float max, set, percent;
    };
    for (const Case& c :
         {Case{50, 25, 50}, Case{50, 80, 100}, Case{50, -5, 0}, Case{0, 5, 100}, Case{0, 0, 0}}) {
        // The maximum goes in first because the amount is held against it: 80 of 50 becomes 100
        // percent and -5 becomes 0. With a maximum of 0 there is nothing to divide by, so a
        // positive amount reads as 100 and zero as 0.
        health->maxHealth = c.max;
        health->SetHealthAmount(c.set);
        EXPECT_FLOAT_EQ(health->currentHealthPercent, c.percent) << c.max << " " << c.set;
    }
}

TEST_F(Health, RegenerationHealsUpToTheMaximumButNeverRaisesTheDead) {
    auto& regen = health->game_object().add_component<game::Regenerator>();
    regen.amount = 10.0f;
    // The regenerator finds the health on its own object, with no field set and no frame run.
    EXPECT_EQ(regen.destructable.get(), health);
    health->SetHealthAmount(20.0f);
    run(1.0);
    // 20 plus 10 a second for one second; the margin allows for whole frames. Five more seconds
    // would give 80, so the next check shows the stop at 50.
    EXPECT_NEAR(health->HealthAmount(), 30.0f, 0.5f);
    run(5.0);
    EXPECT_FLOAT_EQ(health->HealthAmount(), 50.0f);
    health->GetDamage(100.0f, {0, 0, 0});
    run(1.0);
    EXPECT_FLOAT_EQ(health->HealthAmount(), 0.0f);
}

// ---------------------------------------------------------------- waypoints and scene data

class Waypoints : public SensorTest {};

TEST_F(Waypoints, TheRegistryHoldsOnlyTheLoadedScenesPoints) {
    // Read before the next scene begins, as the current scene is a different one from then on.
    const int first = world().current_scene();
    make("A").add_component<Waypoint>();
    engine::GameObject& b = make("B");
    b.add_component<Waypoint>();
    EXPECT_EQ(Waypoint::WaypointsCount(world()), 2);
    world().destroy(b);
    EXPECT_EQ(Waypoint::WaypointsCount(world()), 1) << "destroyed points are dropped";
    // With one point left, index 1 is just past the end; a negative index gives null as well.
    EXPECT_EQ(Waypoint::GetWaypoint(world(), 1), nullptr);
    EXPECT_EQ(Waypoint::GetWaypoint(world(), -1), nullptr);

    world().begin_scene("Next");
    engine::GameObject& c = make("C");
    c.add_component<Waypoint>();
    make("D").add_component<Waypoint>();
    make("E").add_component<Waypoint>();
    // The new points are made while the old scene is still loaded, so both sets exist for a
    // moment. A count of 3 and not 4 shows that A went with its scene, and C, the first made in
    // the new one, takes index 0.
    world().unload_scene(first);
    world().notify_scene_loaded("Next");
    EXPECT_EQ(Waypoint::WaypointsCount(world()), 3);
    EXPECT_EQ(&Waypoint::GetWaypoint(world(), 0)->game_object(), &c);
}

TEST_F(Waypoints, SceneDataSetsUpTheSensesAndTheirCurves) {
    const engine::BuildResult built = build(nlohmann::json::array(
        {{{"name", "Player"},
          {"components",
           {{{"type", "Sensors.VisualSensorDataProvider"}, {"visibilityPoints", {{0, 1.6, 0}}}},
            {{"type", "Sensors.PlayerAudioSensorDataProvider"},
             {"falloff", {{0, 1}, {20, 0}}},
             {"runVolumeBySpeed", {{0, 0}, {4, 8}}}}}}},
         {{"name", "Eyes"},
          {"components",
           {{{"type", "Sensors.VisualSensor"}, {"minHole", 0.5}, {"visibilityBlockers", 512}},
            {{"type", "Sensors.AudioSensor"}, {"threshold", 3}}}}},
         {{"name", "Point"}, {"components", {{{"type", "AI.Waypoint"}}}}},
         {{"name", "Body"},
          {"components",
           {{{"type", "Decorations.Destructable"}, {"maxHealth", 80}},
            {{"type", "Regenerator"}, {"amount", 2}}}}}}));
    // Objects are spawned only when the build succeeds, so the lookups below depend on this
    // stopping the test. The message is evaluated only on failure, when there is an error to show.
    ASSERT_TRUE(built.ok()) << built.errors.front();
    auto* loudness = world().find("Player")->get_component<PlayerAudioSensorDataProvider>();
    // Between the keys (0, 1) and (20, 0), distance 5 gives 1 - 5/20 = 0.75. The default curve
    // gives 0.5 there, so the data really replaced it.
    EXPECT_FLOAT_EQ(loudness->falloff.evaluate(5.0f), 0.75f) << "straight between the keys";
    EXPECT_FLOAT_EQ(loudness->runVolumeBySpeed.evaluate(1.0f), 2.0f);
    auto* eyes = world().find("Eyes")->get_component<VisualSensor>();
    EXPECT_FLOAT_EQ(eyes->minHole, 0.5f);
    EXPECT_EQ(eyes->visibilityBlockers.bits, 512u);
    EXPECT_EQ(Waypoint::WaypointsCount(world()), 1);

    // A string stands where a list of keys belongs. The build must fail, and its first error must
    // name both the field and the object so that the entry can be found in a large scene.
    const engine::BuildResult bad = build(nlohmann::json::array(
        {{{"name", "Bad"},
          {"components",
           {{{"type", "Sensors.PlayerAudioSensorDataProvider"}, {"falloff", "loud"}}}}}}));
    ASSERT_FALSE(bad.ok());
    EXPECT_THAT(bad.errors.front(), ::testing::HasSubstr("falloff"));
    EXPECT_THAT(bad.errors.front(), ::testing::HasSubstr("Bad"));
}

} // namespace
} // namespace lowlight::testing
