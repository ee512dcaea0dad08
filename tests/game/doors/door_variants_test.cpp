// The doors with extra steps: the key stage, the jump scare, the door held open until a blocker
// slams it, the door that opens once, and the code-locked door.
#include <gmock/gmock.h>

#include "engine/render/camera.hpp"
#include "game/doors/door_variants.hpp"
#include "tests/game/doors/door_fixture.hpp"

namespace lowlight::testing {
namespace {

constexpr double frame = 1.0 / 64;

class DoorVariants : public DoorWorld {};

// The first tap waits for the whole "unlock" sound before the opening begins: with 1.25 s of sound
// and a 1 s clip, the door counts as open at 2.25 s. keyclosed is cleared when the wait ends, so
// the next tap goes straight to the plain toggle.
TEST_F(DoorVariants, TheKeyDoorFirstPlaysOnlyItsUnlockingSoundThenOpens) {
    nlohmann::json door = toggle_door("DoorMonstrKey");
    door["OpenDSound"] = "unlock"; // 1.25 s
    door["KeyFind"] = "KeyHint";
    door_scene(door, {object("KeyHint")});
    auto& d = component<game::DoorMonstrKey>("Door");

    send("Door", "opendoor");
    EXPECT_EQ(plays("unlock"), 1);
    EXPECT_EQ(plays("creak"), 0);
    EXPECT_FALSE(shown("KeyHint"));
    EXPECT_FALSE(collider_on("Pick1"));
    EXPECT_EQ(clip_starts("open"), 0);
    run(1.25 - frame);
    EXPECT_EQ(plays("creak"), 0);
    EXPECT_TRUE(d.keyclosed);
    run(frame);
    EXPECT_FALSE(d.keyclosed);
    EXPECT_EQ(plays("creak"), 1);
    EXPECT_TRUE(component<engine::Animation>("Door").is_playing("open"));
    run(1.0);
    EXPECT_FALSE(d.dclosed);
    EXPECT_TRUE(collider_on("Pick1"));

    send("Door", "opendoor"); // the second tap closes
    EXPECT_EQ(plays("bang"), 1);
    EXPECT_EQ(plays("unlock"), 1);
    run(0.75);
    EXPECT_TRUE(d.dclosed);
}

// Open skips the key stage and leaves it pending. The next tap therefore runs that stage on a door
// already open, and the stage ends by opening rather than toggling: "creak" and the clip "open"
// start a second time and "bang" stays silent.
TEST_F(DoorVariants, OnADoorACreatureOpenedTheKeyStageStillRunsAndReopensIt) {
    nlohmann::json door = toggle_door("DoorMonstrKey");
    door["OpenDSound"] = "unlock";
    door["KeyFind"] = "KeyHint";
    door_scene(door, {object("KeyHint")});
    auto& d = component<game::DoorMonstrKey>("Door");
    send("Door", "Open"); // what the creature entry starts
    run(1.0);
    ASSERT_FALSE(d.dclosed);

    send("Door", "opendoor");
    EXPECT_EQ(plays("unlock"), 1);
    run(1.25);
    EXPECT_EQ(plays("creak"), 2);
    EXPECT_EQ(clip_starts("open"), 2);
    run(1.0);
    EXPECT_FALSE(d.dclosed);
    EXPECT_EQ(plays("bang"), 0);
    send("Door", "OpenD"); // the plain toggle
    EXPECT_EQ(plays("bang"), 1);
}

class ScareDoor : public DoorVariants {
protected:
    void SetUp() override {
        DoorVariants::SetUp();
        nlohmann::json door = toggle_door("DoorSobitiya");
        door.update({{"Camera1", {{"component", "Cam1/Camera"}}},
                     {"Camera2", {{"component", "Cam2/Camera"}}},
                     {"Ispug", "Ghost"},
                     {"SaundGHUM", "Hum"},
                     {"Horror1", "Shadow"},
                     {"SaundObjectPlay", {{"component", "Speaker/AudioSource"}}},
                     {"SaundPlay", "scream"},
                     {"volume", 0.75}});
        nlohmann::json ghost = object("Ghost");
        ghost["active"] = false;
        nlohmann::json hum = object("Hum");
        hum["active"] = false;
        door_scene(door,
                   {object("Cam1", {{{"type", "Camera"}}}), object("Cam2", {{{"type", "Camera"}}}),
                    ghost, hum, object("Shadow"), object("Speaker", {{{"type", "AudioSource"}}})});
    }
    // Cameras off and the scare objects shown, or the other way round.
    bool scare_showing() {
        // Both states are spelled out in full, so a phase that switches only some of the four
        // objects matches neither and fails the check below; the return value alone could not tell
        // that case from the cameras being on.
        const bool off = !component<engine::Camera>("Cam1").enabled() &&
                         !component<engine::Camera>("Cam2").enabled() && shown("Ghost") &&
                         shown("Hum");
        const bool on = component<engine::Camera>("Cam1").enabled() &&
                        component<engine::Camera>("Cam2").enabled() && !shown("Ghost") &&
                        !shown("Hum");
        EXPECT_TRUE(off || on) << "cameras and scare objects disagree at " << now();
        return off;
    }
};

TEST_F(ScareDoor, TheFirstOpeningFlickersTheCamerasFromTwoSecondsOnForOnePointThree) {
    const double t0 = now();
    send("Door", "opendoor");
    // Mid-gap times between the phase changes at 2, 2.15, 2.3, 2.45, 2.8 and 3.3 s.
    const std::pair<double, bool> timeline[] = {
        {1.0, false},  {1.9375, false}, {2.078125, true}, {2.21875, false},
        {2.375, true}, {2.625, false},  {3.046875, true}, {3.5, false},
    };
    // The sample times are whole numbers of frames, 2.078125 being 133/64, while a change such as
    // 2.15 falls between frames, so the samples keep clear of the frame where a change takes
    // effect. Only the last row, 3.5 s, is past 3.3, when Shadow goes and the scream sounds.
    for (const auto& [at, showing] : timeline) {
        run_to(t0 + at);
        EXPECT_EQ(scare_showing(), showing) << at;
        EXPECT_EQ(shown("Shadow"), at < 3.3) << at;
        EXPECT_EQ(plays("scream"), at < 3.3 ? 0 : 1) << at;
    }
    EXPECT_FLOAT_EQ(last_play().volume, 0.75f);
    EXPECT_FALSE(component<game::DoorSobitiya>("Door").sobitiya);
}

TEST_F(ScareDoor, OnlyTheFirstOpeningScaresUnlessASecondBeginsBeforeItEnds) {
    // The taps at 0, 1 and 2 s open, close and reopen the door. A scare from the third would
    // scream at 2 + 3.3 = 5.3 s, and the run lasts to 6 s, so a count of one rules it out.
    send("Door", "opendoor");
    run(1.0);
    send("Door", "opendoor");
    run(1.0);
    send("Door", "opendoor");
    run(4.0);
    EXPECT_EQ(plays("scream"), 1);

    SetUp();
    send("Door", "opendoor");
    run(0.5);
    // At 0.5 s the one-second opening clip is still running, so both openings carry a scare: the
    // screams fall due at 3.3 and 3.8 s, before the run ends at 4.5 s.
    send("Door", "Open"); // scene data invoking it again meanwhile
    run(4.0);
    EXPECT_EQ(plays("scream"), 2);
}

class HeldDoor : public DoorVariants {
protected:
    void SetUp() override {
        DoorVariants::SetUp();
        nlohmann::json door = toggle_door("DoorOpenAvtomativa");
        door["DoorCloseOBJ"] = "Wardrobe";
        nlohmann::json wardrobe = object("Wardrobe");
        wardrobe["active"] = false;
        door_scene(door, {wardrobe});
    }
    bool closed() { return component<game::ToggleDoor>("Door").dclosed; }
};

TEST_F(HeldDoor, OpenedBeforeTheBlockerItStaysOpenUntilTapped) {
    send("Door", "opendoor");
    // Well past the 11 s at which an armed auto-close would act: 1 s of opening and 10 s of
    // holding.
    run(20.0);
    EXPECT_FALSE(closed());
    EXPECT_EQ(plays("bang"), 0);
    send("Door", "opendoor");
    EXPECT_EQ(plays("bang"), 1);
}

TEST_F(HeldDoor, TheBlockerSlamsItAfterASecondEvenWhenClosedAndArmsTheAutoClose) {
    send("Door", "DoorAvtoBlock");
    // 0.6875 s is 44 frames and one more makes 0.703125 s, so the two runs pin the slam to a
    // single frame.
    run(0.6875);
    EXPECT_EQ(plays("bang"), 0);
    EXPECT_FALSE(shown("Wardrobe"));
    run(frame);
    EXPECT_TRUE(shown("Wardrobe"));
    EXPECT_EQ(plays("bang"), 1); // a closed door replays its closing
    run(1.0);
    EXPECT_TRUE(closed());

    const double t0 = now();
    send("Door", "opendoor");
    // The same tap left the door open for 20 s in the test above; now DoorAvtoBlock has armed the
    // auto-close, which acts ten seconds after the one-second opening.
    run_to(t0 + 1.0 + 10.0 - frame);
    EXPECT_EQ(plays("bang"), 1);
    run_to(t0 + 11.0);
    EXPECT_EQ(plays("bang"), 2);

    send("Door", "DoorAvtoBlock2");
    run(0.75);
    EXPECT_FALSE(shown("Wardrobe"));
}

TEST_F(HeldDoor, ASlamOfAnOpenDoorClosesIt) {
    send("Door", "opendoor");
    run(2.0);
    send("Door", "DoorAvtoBlock2");
    run(0.75);
    EXPECT_EQ(plays("bang"), 1);
    // The slam began within the previous 0.75 s and its clip lasts 0.75 s, so the door is shut by
    // the end of this run.
    run(0.75);
    EXPECT_TRUE(closed());
}

class OnceDoor : public DoorVariants {
protected:
    void SetUp() override {
        DoorVariants::SetUp();
        // The slam has a clip and a sound of its own, so the tests can tell Close2 ("slam",
        // "thud") from the plain Close ("close", "bang").
        nlohmann::json door = toggle_door("DoorOpenWan");
        door.update({{"DoorClosed", "Shut"},
                     {"DoorOpened", "Gap"},
                     {"DoorClose1", "slam"},
                     {"closeSound1", "thud"}});
        nlohmann::json shut = object("Shut");
        shut["active"] = false;
        door_scene(door, {shut, object("Gap")});
    }
};

TEST_F(OnceDoor, OnceOpenItCannotBeTappedAndTheSlamShutsItForGood) {
    send("Door", "opendoor");
    run(1.0);
    auto& d = component<game::DoorOpenWan>("Door");
    EXPECT_FALSE(d.dclosed);
    EXPECT_TRUE(d.autoclose);
    EXPECT_FALSE(collider_on("Pick1"));
    // autoclose is set, yet no closing follows: 12 s is longer than the ten-second hold seen on
    // the other doors.
    run(12.0);
    EXPECT_FALSE(d.dclosed);

    send("Door", "Close2");
    EXPECT_EQ(plays("thud"), 1);
    EXPECT_FLOAT_EQ(last_play().volume, 0.25f);
    EXPECT_TRUE(component<engine::Animation>("Door").is_playing("slam"));
    run(0.5 - frame);
    EXPECT_FALSE(shown("Shut"));
    run(frame);
    EXPECT_TRUE(d.dclosed);
    EXPECT_FALSE(d.autoclose);
    EXPECT_FALSE(portal_open());
    EXPECT_TRUE(shown("Shut"));
    EXPECT_FALSE(shown("Gap"));
    EXPECT_FALSE(collider_on("Pick1"));
}

// Close2 does not need an open door: the sound and the swap run from the shut state too, and Pick1
// goes off although nothing was tapped.
TEST_F(OnceDoor, TheSlamOfADoorNeverOpenedStillSwapsInTheClosedDoor) {
    send("Door", "Close2");
    run(0.5);
    EXPECT_EQ(plays("thud"), 1);
    EXPECT_TRUE(shown("Shut"));
    EXPECT_FALSE(collider_on("Pick1"));
}

// Unlike Close2, Close gives the pick collider back, so the door can be tapped again; both clear
// autoclose and shut the portal.
TEST_F(OnceDoor, SceneDataClosingTheOpenDoorLeavesItTappable) {
    send("Door", "opendoor");
    run(1.0);
    send("Door", "Close");
    run(0.75);
    auto& d = component<game::DoorOpenWan>("Door");
    EXPECT_TRUE(d.dclosed);
    EXPECT_FALSE(d.autoclose);
    EXPECT_FALSE(portal_open());
    EXPECT_TRUE(collider_on("Pick1"));
}

TEST_F(DoorVariants, TheAcceptedCodeMakesTheDoorTappable) {
    // This door is given no portal, and its pick collider goes under the field DoorOFFpicap1
    // instead of the usual name.
    nlohmann::json door = toggle_door("DoorOpenAvtoCod", false, "DoorOFFpicap1");
    door.update({{"BlockCode1", "Bars1"},
                 {"BlockCode2", "Bars2"},
                 {"OpenCODE", "Green"},
                 {"PanelCode", "Panel"}});
    nlohmann::json green = object("Green");
    green["active"] = false;
    door_scene(door, {object("Bars1"), object("Bars2"), green, pick("Panel")});
    find("Pick1").set_active(false); // untappable until the code is accepted
    send("Door", "CODEON");
    EXPECT_FALSE(collider_on("Panel"));
    EXPECT_TRUE(shown("Green"));
    EXPECT_TRUE(shown("Pick1"));
    EXPECT_FALSE(shown("Bars1"));
    EXPECT_FALSE(shown("Bars2"));
    send("Door", "opendoor");
    // One second of opening and the ten-second hold, so the closing sound is due just as the run
    // ends.
    run(1.0 + 10.0);
    EXPECT_EQ(plays("bang"), 1); // an auto-close door from now on
}

} // namespace
} // namespace lowlight::testing
