// Physics props: the push a prop gets from the player's trigger or at its start, with its
// sound, and the prop that clatters on impacts.
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/level/physics_props.hpp"
#include "tests/game/level/level_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Gravity is off for the prop, so a velocity seen by these tests comes from a push and not from
// falling. Its source has playOnAwake off, so a one-shot counted on it was started by the script
// under test.
class PhysicsProps : public LevelScriptTest {
protected:
    static json prop() {
        return {{"name", "Prop"},
                {"position", {0, 5, 0}},
                {"components",
                 {{{"type", "BoxCollider"}},
                  {{"type", "Rigidbody"}, {"useGravity", false}},
                  {{"type", "AudioSource"}, {"playOnAwake", false}}}}};
    }
    glm::vec3 prop_velocity() {
        return object("Prop").get_component<engine::Rigidbody>()->velocity();
    }
};

TEST_F(PhysicsProps, APropPushedAtStartMovesWithItsSound) {
    for (const char* type : {"ForceStartOBJ", "ForceObjectSaund"}) {
        json script = {{"type", type}, {"OBJAction", "scare"}, {"OBJPref", "Prop"}, {"x", 50.0}};
        // This type takes one more field, the object whose AudioSource plays; here that is the
        // prop itself, so the count below can read the same source for both types.
        if (std::string(type) == "ForceObjectSaund") {
            script["OBJSaund"] = "Prop";
        }
        play_scene(json::array({prop(), {{"name", "Push"}, {"components", {script}}}}));
        // The sound starts with the scene, before the test's timeline.
        EXPECT_EQ(object("Prop").get_component<engine::AudioSource>()->one_shots_playing(), 1)
            << type;
        run(0.25);
        // The test checks direction and a small threshold, not an exact speed, so mass and step
        // length may change without breaking it.
        EXPECT_GT(prop_velocity().x, 0.1f) << type;
        next_case();
    }
}

TEST_F(PhysicsProps, ThePlayersTriggerPushesThePropOnceAndRemovesItself) {
    // The trigger has no position of its own and is 2 units wide, while the prop hangs at height
    // 5, clear of it. What enters is what the test moves there.
    const json trigger = {
        {"name", "Trigger"},
        {"components",
         {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
          {{"type", "ForceOBJ"}, {"OBJAction", "scare"}, {"OBJPref", "Prop"}, {"x", 50.0}}}}};
    // Kinematic bodies stay where the test puts them. Both wait at x = 20, outside the trigger,
    // and differ in name and tag alone.
    const auto body = [](const std::string& name, const std::string& tag) {
        return json{{"name", name},
                    {"tag", tag},
                    {"position", {20, 0, 0}},
                    {"components",
                     {{{"type", "BoxCollider"}}, {{"type", "Rigidbody"}, {"isKinematic", true}}}}};
    };
    play_scene(json::array({prop(), trigger, body("Other", "Untagged"), body("Player", "Player")}));
    // The untagged body goes in first: the trigger has to stay and no sound may be logged. time_of
    // gives -1.0 for an event that has not happened.
    object("Other").transform().set_position({0, 0, 0});
    run(0.25);
    EXPECT_TRUE(find("Trigger"));
    EXPECT_EQ(time_of("sound scare"), -1.0);
    // Other is still inside when the player arrives, so the tag is what makes the difference.
    object("Player").transform().set_position({0, 0, 0});
    run(0.25);
    EXPECT_FALSE(find("Trigger"));
    EXPECT_EQ(times_of("sound scare").size(), 1u);
    EXPECT_GT(prop_velocity().x, 0.1f);
}

class FallingObject : public LevelScriptTest {
protected:
    // Returns the live script so that a test can call its collision handler directly. The
    // reference belongs to the scene just played, so fetch a new one for the next case.
    game::mn_FallingObject& play_falling(const float persistence, const bool clips) {
        json falling = {{"type", "mn_FallingObject"}, {"m_Persistence", persistence}};
        if (clips) {
            falling["m_BounceSounds"] = {"pick", "button"};
        }
        // The floor is 1 thick and centred on the origin, so its top lies at 0.5 and the prop
        // starts well above it.
        play_scene(
            json::array({{{"name", "Floor"},
                          {"components", {{{"type", "BoxCollider"}, {"size", {20, 1, 20}}}}}},
                         {{"name", "Prop"},
                          {"position", {0, 5, 0}},
                          {"components",
                           {{{"type", "BoxCollider"}},
                            {{"type", "Rigidbody"}},
                            {{"type", "AudioSource"}},
                            falling}}}}));
        return *object("Prop").get_component<game::mn_FallingObject>();
    }
    bool collider_kept() { return object("Prop").get_component<engine::Collider>()->enabled(); }
};

TEST_F(FallingObject, AHardImpactSpinsThePropAndPlaysABounceSound) {
    for (const bool clips : {true, false}) {
        play_falling(1.0f, clips);
        // The scene data leaves playOnAwake out for this source, so the flag has to be false by
        // the time play_falling returns without the data asking for it.
        EXPECT_FALSE(object("Prop").get_component<engine::AudioSource>()->play_on_awake);
        run(1.5);
        // Either clip counts, because the test does not fix which of the two is picked. Without a
        // clip list the impact must stay silent.
        const bool sounded = time_of("sound pick") != -1.0 || time_of("sound button") != -1.0;
        EXPECT_EQ(sounded, clips) << dump_events();
        EXPECT_TRUE(collider_kept());
        next_case();
    }
}

TEST_F(FallingObject, SoftImpactsSwitchTheColliderOffOnlyBeyondThePersistence) {
    struct Case {
        float persistence;
        double low, high; // share of soft impacts that switch the collider off
    };
    // A persistence of 1 must keep the collider in all 200 tries. For 0.3 the accepted band is
    // centred on 0.7, which is 1 - 0.3.
    for (const Case c : {Case{1.0f, 0.0, 0.0}, Case{0.3f, 0.55, 0.85}}) {
        game::mn_FallingObject& falling = play_falling(c.persistence, false);
        // Soft contacts are made by hand at speed 1.5 and passed straight to the handler, so no
        // time runs between the tries.
        engine::Collision soft;
        soft.relative_velocity = {0, 1.5f, 0};
        int lost = 0;
        // With a chance of 0.7 the share over 200 tries spreads by about 0.03, so a margin of 0.15
        // either side leaves room for random runs.
        constexpr int tries = 200;
        for (int i = 0; i < tries; ++i) {
            // Without this reset a single loss would be counted again in the tries that follow it.
            object("Prop").get_component<engine::Collider>()->set_enabled(true);
            falling.on_collision_enter(soft);
            lost += collider_kept() ? 0 : 1;
        }
        // The cast matters: integer division would turn every share below 1 into 0.
        EXPECT_GE(lost / double(tries), c.low) << c.persistence;
        EXPECT_LE(lost / double(tries), c.high) << c.persistence;
        next_case();
    }
}

} // namespace
} // namespace lowlight::testing
