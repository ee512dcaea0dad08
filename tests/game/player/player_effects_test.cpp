// Player effects: freezing and releasing the player, the start-of-scene camera shake, the noise
// shake, footsteps by ground tag and the device-shake counter that outlives its scene.
#include <gmock/gmock.h>

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/gui/canvas.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/player/player_effects.hpp"
#include "kits/fpc/camera.hpp"
#include "kits/fpc/controller.hpp"
#include "kits/fpc/hud.hpp"
#include "kits/fpc/input.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

// Spawns small scenes from JSON and checks effects that unfold over several frames. Most tests
// hold a component found by on(), act on it directly or through the input system, then advance
// time with step() or run() and look at the state again. Two further fixtures build on this one:
// one lays out two floors with a walker above them, the other creates shake counters whose value
// passes through the preferences. A frame lasts 1/64 s, which the timed checks count on.
class EffectsTest : public WorldTest {
protected:
    engine::GameObject& build(const std::string& json) {
        engine::SceneLoader loader(world(), engine::LayerTable());
        const engine::BuildResult built =
            loader.build_tree(nlohmann::json::parse(json), "effects.json");
        if (!built.ok()) {
            ADD_FAILURE() << built.errors.front();
            throw std::runtime_error("bad test scene data");
        }
        // No frame is run after the spawn, so a caller can act before the first update or has to
        // step() itself.
        loader.spawn(built);
        return *built.roots.front().object;
    }
    template <class T>
    T& on(const engine::GameObject& o) {
        // The result is dereferenced at once, so the component must exist on the object or below
        // it. In the player rig the FPCamera is found on the child.
        return *o.get_component_in_children<T>(true);
    }
    engine::InputSystem& in() { return engine::input(world()); }
};

// The player with the package's parts; the crosshair only when asked.
std::string rig(const bool crosshair) {
    // Both the controller and the camera define a state called Freeze, so there is one to switch
    // on in each. The crosshair text brings its own trailing comma, which keeps the JSON valid
    // with or without it.
    return std::string(R"({"name": "Player", "components": [
        {"type": "CharacterController"},
        {"type": "FPController", "gravity": 0, "states": [{"name": "Freeze", "walkSpeed": 0}]},
        {"type": "FPInput"}, {"type": "FPPlayerEventHandler"}, {"type": "FPSimpleHUD"},)") +
           (crosshair ? R"({"type": "FPSimpleCrosshair"},)" : "") + R"(
        {"type": "FPFreezePlayer"}],
      "children": [{"name": "Camera", "components": [
        {"type": "FPCamera", "states": [{"name": "Freeze", "lookEnabled": false}]}]}]})";
}

TEST_F(EffectsTest, FreezingStopsThePlayerAndUnfreezingGivesItBack) {
    engine::GameObject& p = build(rig(true));
    auto& freezer = on<game::FPFreezePlayer>(p);
    // Locked first, so the later restore to locked can be told from a cursor that was never
    // locked.
    in().set_cursor_locked(true);
    freezer.Freeze();
    EXPECT_TRUE(on<kits::FPController>(p).state_on("Freeze"));
    EXPECT_TRUE(on<kits::FPCamera>(p).state_on("Freeze"));
    EXPECT_FALSE(on<kits::FPInput>(p).enabled());
    EXPECT_FALSE(on<kits::FPSimpleHUD>(p).enabled());
    EXPECT_FALSE(on<kits::FPSimpleCrosshair>(p).enabled());
    EXPECT_TRUE(in().cursor_locked()); // noted and unlocked a frame later
    step();
    EXPECT_TRUE(freezer.wasCursorLocked);
    EXPECT_FALSE(in().cursor_locked());

    freezer.Unfreeze();
    EXPECT_FALSE(on<kits::FPController>(p).state_on("Freeze"));
    EXPECT_FALSE(on<kits::FPCamera>(p).state_on("Freeze"));
    EXPECT_TRUE(on<kits::FPInput>(p).enabled());
    EXPECT_TRUE(on<kits::FPSimpleHUD>(p).enabled());
    EXPECT_TRUE(on<kits::FPSimpleCrosshair>(p).enabled());
    // Unfreeze puts back the lock noted in wasCursorLocked, which the frame in between has set to
    // true.
    EXPECT_TRUE(in().cursor_locked());

    // Conversations freeze only while asked to.
    world().send_message(p, "OnConversationStart", p.ref());
    EXPECT_FALSE(on<kits::FPInput>(p).enabled());
    // This must unfreeze the player again. If it didn't, FPInput would still be off at the last
    // check, where the new conversation no longer freezes.
    world().send_message(p, "OnConversationEnd", p.ref());
    freezer.freezeDuringConversations = false;
    world().send_message(p, "OnConversationStart", p.ref());
    EXPECT_TRUE(on<kits::FPInput>(p).enabled());
}

TEST_F(EffectsTest, AnUnfreezeInTheFreezesFrameRestoresTheEarlierNoteAndTheNoteStillComes) {
    engine::GameObject& p = build(rig(false)); // and no crosshair to note
    auto& freezer = on<game::FPFreezePlayer>(p);
    in().set_cursor_locked(true);
    freezer.Freeze();
    EXPECT_FALSE(freezer.wasCrosshairVisible);
    freezer.Unfreeze();
    EXPECT_FALSE(in().cursor_locked()); // nothing noted yet: false
    // Locked again before the frame runs, because Unfreeze doesn't cancel the note that is still
    // to come. The note then finds a locked cursor, stores true and unlocks it.
    in().set_cursor_locked(true);
    step();
    EXPECT_TRUE(freezer.wasCursorLocked) << "noted a frame after the freeze";
    EXPECT_FALSE(in().cursor_locked()) << "and unlocked then";
}

TEST_F(EffectsTest, TheCameraShakeIsRaisedForSevenSeconds) {
    engine::GameObject& rig = build(R"({"name": "Rig", "children": [
        {"name": "Cam", "components": [{"type": "FPCamera"}]},
        {"name": "Snake", "components": [{"type": "CameraSnake", "PlayerCamera": "Rig/Cam"}]}]})");
    engine::GameObject& cam = *rig.find_child("Cam");
    // CameraSnake raises the values by the end of the first frame.
    step();
    auto& camera = on<kits::FPCamera>(cam);
    EXPECT_FLOAT_EQ(camera.shakeSpeed, 1.81f);
    EXPECT_FLOAT_EQ(camera.headBobLimit, 400.0f);
    // The step and this run come to about 6.92 s, just short of seven. The next 0.2 s goes past it
    // to about 7.12 s.
    run(6.9);
    EXPECT_FLOAT_EQ(camera.shakeSpeed, 1.81f);
    run(0.2);
    EXPECT_FLOAT_EQ(camera.shakeSpeed, 0.1f);
    EXPECT_FLOAT_EQ(camera.headBobLimit, 100.0f);
}

TEST_F(EffectsTest, TheNoiseShakeMovesOnTheWorldXAndYAxesOnly) {
    engine::GameObject& o = build(R"({"name": "Lamp", "position": [1, 2, 3],
        "components": [{"type": "CameraShake"}]})");
    step();
    float max_offset = 0.0f;
    glm::vec3 last = o.transform().position();
    bool moved = false;
    // 200 frames are a little over 3 s of movement.
    for (int i = 0; i < 200; ++i) {
        step();
        const glm::vec3 p = o.transform().position();
        EXPECT_FLOAT_EQ(p.z, 3.0f);
        // Measured from the lamp's start at (1, 2), so the bound holds for the whole path and not
        // for the move of a single frame.
        max_offset = std::max(max_offset, glm::length(glm::vec2(p.x - 1.0f, p.y - 2.0f)));
        moved = moved || p != last;
        last = p;
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(max_offset, 3.5f * 1.5f); // within the two radii
}

// Two floors and a walker for the footsteps. Both boxes have their top at y = 0 and are 4 wide, so
// they cover x from -2 to 2 and from 8 to 12 without touching. The walker hangs at y = 1 above the
// grass, and setting its x to 10 puts it above the metal.
class FootstepsTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        for (const char* clip : {"grass1", "metal1"}) {
            // 0.4 s is about 25 frames, so a step sound is still running when the test changes
            // keys or ground a frame later.
            world().assets().add<engine::AudioClip>(clip).length = 0.4f;
        }
        build(R"({"name": "Grass", "tag": "Grass", "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]})");
        build(R"({"name": "Metal", "tag": "Metal", "position": [10, -0.5, 0],
            "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]})");
        walker = &build(R"({"name": "Walker", "position": [0, 1, 0], "components": [
            {"type": "AudioSource", "playOnAwake": false},
            {"type": "FootStepSound", "RayGo": "Walker", "AS": "Walker", "PitchWalk": 1,
             "PitchRun": 1.5, "clipsGrass": ["grass1"], "clipsMetal": ["metal1"]}]})");
        step();
    }
    engine::AudioSource& source() { return on<engine::AudioSource>(*walker); }
    std::string playing() {
        // Empty when the source is silent or has no clip, so one comparison covers both.
        return source().is_playing() && source().clip() ? source().clip()->name : "";
    }
    engine::GameObject* walker = nullptr;
};

TEST_F(FootstepsTest, StepsFollowTheGroundTagAndTheKeys) {
    in().press("S");
    step();
    EXPECT_EQ(playing(), "grass1");
    EXPECT_FLOAT_EQ(source().pitch(), 1.0f);
    in().release("S");
    in().press("LeftShift");
    in().press("W");
    step();
    EXPECT_FLOAT_EQ(source().pitch(), 1.5f);
    EXPECT_EQ(playing(), "grass1");
    // W and LeftShift are still held, so the ground tag is the one thing that changes.
    walker->transform().set_position({10.0f, 1.0f, 0.0f});
    step();
    EXPECT_EQ(playing(), "metal1"); // the grass step is cut
    EXPECT_EQ(on<game::FootStepSound>(*walker).go, 1);
    EXPECT_EQ(on<game::FootStepSound>(*walker).go2, 0);
    // LeftShift stays down, which shows that the run key alone makes no steps. The source is
    // stopped and its clip taken away.
    in().release("W");
    step();
    EXPECT_EQ(playing(), "");
    EXPECT_EQ(source().clip(), nullptr);
}

// Builds counters that write to a Text on their own object. The name is used both for the object
// and in the path to that Text, so two counters in one world need different names.
class ShakeTest : public EffectsTest {
protected:
    game::Shake& counter(const std::string& name = "Counter") {
        return on<game::Shake>(counter_object(name));
    }
    engine::GameObject& counter_object(const std::string& name) {
        return build(R"({"name": ")" + name + R"(", "components": [
            {"type": "Text"}, {"type": "Shake", "view": {"counter": {"component": ")" +
                     name + R"(/Text"}}}]})");
    }
    std::string shown(const char* name = "Counter") {
        return world().find(name)->get_component<engine::Text>()->text;
    }
};

TEST_F(ShakeTest, AWindowCountsAtMostOneShake) {
    // Stored before the counter exists, so it starts from 4 and not from zero.
    prefs().set_int("AccelerationCounter", 4);
    game::Shake& shake = counter();
    EXPECT_EQ(shown(), "4");
    const std::pair<int, int> windows[] = {{1, 5}, {6, 6}, {0, 6}}; // shakes in it, count after
    for (const auto& [shakes, expected] : windows) {
        for (int i = 0; i < shakes; ++i) {
            in().shake();
            step(2);
        }
        // Each shake has used two frames, or 1/32 s, so this fills the row up to 0.6 s, past the
        // end of a half-second window. Six shakes take 0.1875 s and leave 0.4125 s.
        run(0.6 - shakes * 2.0 / 64.0);
        EXPECT_EQ(shake.AccelerationCounter(), expected) << shakes;
        // Runs to 0.05 s after the next multiple of 0.5. At 0.6 s the run is 0.5 - 0.1 + 0.05 =
        // 0.45 s and ends at 1.05 s.
        run(0.5 - std::fmod(now(), 0.5) + 0.05); // into the next window
    }
    EXPECT_EQ(shown(), std::to_string(shake.AccelerationCounter()));
}

TEST_F(ShakeTest, ASecondCounterGivesWayAndTheCountIsStoredWhenTheFirstGoes) {
    game::Shake& first = counter();
    first.set_AccelerationCounter(3);
    counter_object("Second"); // gives way at once
    step();
    EXPECT_EQ(world().find("Second"), nullptr);
    EXPECT_EQ(game::Shake::Instance(), &first);
    EXPECT_EQ(shown(), "3");
    // Neither setting the count nor the removal of the second counter writes the key. It is stored
    // when the first one is destroyed.
    EXPECT_FALSE(prefs().has("AccelerationCounter"));
    world().destroy(first.game_object());
    step();
    EXPECT_EQ(prefs().get_int("AccelerationCounter"), 3);

    // A new counter can take over once the first is gone, and it picks up the stored 3.
    game::Shake& again = counter("Again");
    EXPECT_EQ(again.AccelerationCounter(), 3);
    again.ResetCounter();
    EXPECT_EQ(shown("Again"), "0");
    // A reset deletes the key instead of storing 0.
    EXPECT_FALSE(prefs().has("AccelerationCounter"));
}

} // namespace
} // namespace lowlight::testing
