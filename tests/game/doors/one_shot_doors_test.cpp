// One-shot door animations, the object swaps of the key events, exit doors and picture quest.
#include <sstream>

#include <gmock/gmock.h>

#include "engine/render/occlusion_portal.hpp"
#include "tests/game/doors/door_fixture.hpp"

namespace lowlight::testing {
namespace {

constexpr double frame = 1.0 / 64;

nlohmann::json inactive(nlohmann::json o) {
    o["active"] = false;
    return o;
}

class OneShotDoors : public DoorWorld {
protected:
    // The one-shot fields: clip "open" on "Door", sound "creak" on Door's source.
    static nlohmann::json one_shot(const std::string& type) {
        // Sound and clip both sit on "Door". The volume of 0.5 is not the full 1.0, so a type that
        // ignored the field would be noticed.
        return {{"type", type},
                {"ObjectRootAnimation", "Door"},
                {"SaundObjectPlay", {{"component", "Door/AudioSource"}}},
                {"SaundPlay", "creak"},
                {"AnimationPlay", "open"},
                {"volume", 0.5}};
    }
    bool opening() { return component<engine::Animation>("Door").is_playing("open"); }
};

TEST_F(OneShotDoors, AvtoAnimationPlaysItsSoundAndClipOnEveryCall) {
    build({animated("Door", {one_shot("AvtoAnimation")})});
    step();
    send("Door", "Avto");
    EXPECT_EQ(plays("creak"), 1);
    EXPECT_FLOAT_EQ(last_play().volume, 0.5f);
    EXPECT_TRUE(opening());
    // Outlasts the 1 s clip, so the second call starts it anew and the clip count can reach 2.
    run(1.5);
    send("Door", "Avto");
    EXPECT_EQ(plays("creak"), 2);
    EXPECT_EQ(clip_starts("open"), 2);
}

TEST_F(OneShotDoors, DoorsThatActWhenTheirObjectStarts) {
    build({animated(
        "Door",
        {{{"type", "AutoAnimL2"}, {"ObjectRootAnimation", "Door"}, {"AnimationPlay", "open"}}})});
    step();
    EXPECT_TRUE(opening());
    EXPECT_EQ(plays("creak"), 0);

    TearDown();
    SetUp();
    nlohmann::json closer = one_shot("AnimationDoorCloseOPen");
    closer["OccluBox"] = "Portal";
    build({animated("Door", {closer}), object("Portal", {{{"type", "OcclusionPortal"}}})});
    step();
    // The sound and clip have already begun in the step, without a message. The portal is built
    // with no "open" value and reads as open until 1 s has passed, the length of the clip.
    const double t0 = now();
    EXPECT_EQ(plays("creak"), 1);
    EXPECT_TRUE(opening());
    run_to(t0 + 1.0 - frame);
    EXPECT_TRUE(portal_open());
    run_to(t0 + 1.0);
    EXPECT_FALSE(portal_open());
}

TEST_F(OneShotDoors, TheTouchDoorOpensItsPortalAndDropsItsClosedDoor) {
    nlohmann::json door = one_shot("AutoAnimationTouch");
    door.update({{"DoorClose", "Closed"}, {"OccluBox", "Portal"}});
    // The portal starts closed, the reverse of the test above, so that opening it is a visible
    // change.
    build({animated("Door", {door}), object("Closed"),
           object("Portal", {{{"type", "OcclusionPortal"}, {"open", false}}})});
    step();
    send("Door", "Picap");
    EXPECT_TRUE(portal_open());
    EXPECT_EQ(plays("creak"), 1);
    EXPECT_TRUE(opening());
    EXPECT_FALSE(shown("Closed"));
}

TEST_F(OneShotDoors, TheQuestDoorHidesItsOwnPickObject) {
    // The script is on its own object and finds the door through DoorAnimationRoot. All five
    // effects are checked without a step between, so they belong to the call itself.
    build({object("Script", {{{"type", "QestWin00"},
                              {"DoorAnimationRoot", "Door"},
                              {"DoorOFFpicap", "Pick"},
                              {"DoorOpen", "open"},
                              {"openSound", "creak"},
                              {"openvolum", 0.5},
                              {"BlockOgon", "Fire"},
                              {"TriggerQest", "Quest"}}}),
           animated("Door"), pick("Pick"), object("Fire"), object("Quest")});
    step();
    send("Script", "Picap");
    EXPECT_FALSE(shown("Pick"));
    EXPECT_EQ(plays("creak"), 1);
    EXPECT_TRUE(opening());
    EXPECT_FALSE(shown("Fire"));
    EXPECT_FALSE(shown("Quest"));
}

TEST_F(OneShotDoors, TheLockedDoorRattlesAndThenShowsItsHint) {
    build({animated("Door", {{{"type", "DoorError"},
                              {"DoorRoot", "Door"},
                              {"DoorOpen", "open"},
                              {"openSound", "locked"},
                              {"BoxClosed", "Hint"},
                              {"openvolum", 0.5}}}),
           inactive(object("Hint"))});
    step();
    send("Door", "ErrorDoorClosed");
    EXPECT_EQ(plays("locked"), 1);
    EXPECT_TRUE(opening());
    // The hint waits for the length of the clip "open", 1 s, and shows in the frame that completes
    // it.
    run(1.0 - frame);
    EXPECT_FALSE(shown("Hint"));
    run(frame);
    EXPECT_TRUE(shown("Hint"));
}

TEST_F(OneShotDoors, TheScareDoorShowsHerAndHidesHerWhenItsClosingClipEnds) {
    nlohmann::json door = one_shot("DoorHorror");
    // The fields ending in 1 describe the closing. Their volume, 0.25, differs from the 0.5 of the
    // opening, so a mix-up of the two sets fails.
    door.update({{"ObjectRootAnimation1", "Door"},
                 {"SaundObjectPlay1", {{"component", "Door/AudioSource"}}},
                 {"SaundPlay1", "bang"},
                 {"AnimationPlay1", "close"},
                 {"volume1", 0.25},
                 {"Dorika", "Dorika"}});
    build({animated("Door", {door}), inactive(object("Dorika"))});
    step();
    send("Door", "HorrorOpen");
    EXPECT_EQ(plays("creak"), 1);
    EXPECT_TRUE(shown("Dorika"));
    EXPECT_TRUE(opening());
    // Past the end of the opening clip: she has to stay visible until the closing ends, 0.75 s
    // after HorrorClosed.
    run(2.0);
    send("Door", "HorrorClosed");
    EXPECT_EQ(plays("bang"), 1);
    EXPECT_FLOAT_EQ(last_play().volume, 0.25f);
    run(0.75 - frame);
    EXPECT_TRUE(shown("Dorika"));
    run(frame);
    EXPECT_FALSE(shown("Dorika"));
}

TEST_F(OneShotDoors, ThePictureFallsWhenTheDoorHasOpened) {
    build({object("Script", {{{"type", "CartinaOpenDoor"},
                              {"KartinaPhisix", "FallingPicture"},
                              {"Kartina1", "Picture"},
                              {"DoorAnimationRoot", "Door"},
                              {"openCartina", {{"component", "Picture/AudioSource"}}},
                              {"openSound", "thud"},
                              {"DoorOpen", "open"},
                              {"DoorCloseOFF", "Closed"}}}),
           animated("Door"), inactive(object("FallingPicture")),
           object("Picture", {{{"type", "AudioSource"}}}), object("Closed")});
    step();
    send("Script", "Picap");
    EXPECT_TRUE(opening());
    // The blocker and the sound are checked one frame before the clip ends, and again, with the
    // swap of pictures, when it does.
    run(1.0 - frame);
    EXPECT_TRUE(shown("Closed"));
    EXPECT_EQ(plays("thud"), 0);
    run(frame);
    EXPECT_FALSE(shown("Closed"));
    EXPECT_EQ(plays("thud"), 1);
    // No volume is set in the scene, so the sound plays at 1.0.
    EXPECT_FLOAT_EQ(last_play().volume, 1.0f);
    EXPECT_TRUE(shown("FallingPicture"));
    EXPECT_FALSE(shown("Picture"));
}

// ---------------------------------------------------------------- object swaps

struct Swap {
    const char* type;
    const char* handler;
    // Read by switches() as pairs of object name and "on" or "off", parted by commas. A name may
    // occur once in a row, because the test builds an object for it.
    const char* at_once; // the switches the call makes, in order
    double wait;         // 0: none
    const char* later;   // the switches after the wait
};

// Written from the designers' tables.
const Swap k_swaps[] = {
    {"KeyLevel02", "Key",
     "DoorClosed1 off, DoorClosed2 off, Monstr on, DoorOpen on, KeyOFF off, KeyON on, ObjectKey "
     "off",
     0.0, ""},
    {"KeyFind07", "Key",
     "Wave02 on, CubKey off, KeyON on, KeyOFF off, Doorlock off, DoorLock2 off, DoorOpen on, "
     "TeleportUP on, KeyPicap off",
     0.0, ""},
    {"KeyLevel-3", "Picap", "KeyOFF on, KeyGUI on", 0.0, ""},
    {"DoorAntiBlook", "Picap", "DoorClose off, DoorSaunLock on", 0.0, ""},
    {"DRW07", "Picap", "KeyInfo off, KeySaund on", 2.4,
     "DoorOpen off, WinLevel on, SoundOpenDoor on"},
    {"DoorWinLevel01", "Picap", "DoorOpen off, WinLevel on, SoundOpenDoor on", 0.0, ""},
    {"DoorOpenLevel02", "OK", "DoorSaund on, DoorClosed off, DoorWin on", 0.0, ""},
    {"DoorOpenLevel04", "Picap", "DoorCLosed off, DoorCLosed2 off, DoorWin on, DoorSaund on", 0.0,
     ""},
    {"Script1L5", "qest", "KartinaStart off, KartinaEND on", 0.0, ""},
    {"Scripty2L5", "qest", "CubeQest off, DoorClose off", 0.5, "KartinaEND off, KartinaGorit on"},
};

// Splits at white space and takes the words in pairs: "KeyOFF on, KeyGUI on" gives {KeyOFF, true},
// {KeyGUI, true}. An empty text gives an empty list. A state other than "on" counts as off.
std::vector<std::pair<std::string, bool>> switches(const std::string& text) {
    std::vector<std::pair<std::string, bool>> out;
    std::istringstream in(text);
    for (std::string name, state; in >> name >> state;) {
        if (state.back() == ',') {
            state.pop_back();
        }
        out.emplace_back(name, state == "on");
    }
    return out;
}

TEST_F(OneShotDoors, EachSwapSwitchesItsObjectsInOrderAndWaitsWhereItSays) {
    for (const Swap& s : k_swaps) {
        SCOPED_TRACE(s.type);
        TearDown();
        SetUp();
        const auto at_once = switches(s.at_once);
        const auto later = switches(s.later);
        // Every field names an object of its own name, starting in the state the swap changes.
        nlohmann::json script = {{"type", s.type}};
        nlohmann::json objects = nlohmann::json::array();
        for (const auto& list : {at_once, later}) {
            for (const auto& [name, on] : list) {
                script[name] = name;
                // An object to be switched on starts off and the other way round, so each switch
                // is a real change.
                objects.push_back(on ? inactive(object(name)) : object(name));
            }
        }
        objects.push_back(object("Script", {script}));
        build(objects);
        step();
        std::vector<std::pair<std::string, bool>> seen;
        // Set after the build and the first step, so that the list holds just what the message
        // causes.
        world().set_activation_observer(
            [&](engine::GameObject& o, const bool on) { seen.emplace_back(o.name(), on); });

        const double t0 = now();
        send("Script", s.handler);
        // Compares names, states, order and number at once; an extra or repeated switch fails too.
        EXPECT_EQ(seen, at_once);
        if (s.wait > 0) {
            run_to(t0 + s.wait - frame);
            EXPECT_EQ(seen, at_once);
            // One frame past the wait, since a wait need not end on a frame: 2.4 s is 153.6 frames
            // and is first reached at frame 154, 2.40625 s.
            run_to(t0 + s.wait + frame);
            auto all = at_once;
            all.insert(all.end(), later.begin(), later.end());
            EXPECT_EQ(seen, all);
        }
        // The observer refers to the local list seen, so it has to go before this round ends; the
        // next TearDown could otherwise call it with the list gone.
        world().set_activation_observer(nullptr);
    }
}

TEST_F(OneShotDoors, AnExitDoorHostedOnTheKeyNoteItHidesIsReported) {
    // DRW07 switches KeyInfo off first and the door 2.4 s later, so a script on that very object
    // would be cut off between the two. The report comes at the start, with no Picap sent.
    build({object("KeyInfo", {{{"type", "DRW07"}, {"KeyInfo", "KeyInfo"}}})});
    step();
    EXPECT_TRUE(logged("Picap switches off KeyInfo"));
}

TEST_F(OneShotDoors, TheLevelSevenExitHasNothingToSet) {
    const engine::ClassInfo* info = world().registry().find("DoorWinLevel07");
    // The type is registered although it has neither fields nor handlers. The ASSERT guards the
    // two reads through info.
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->fields.empty());
    EXPECT_TRUE(info->handlers.empty());
}

} // namespace
} // namespace lowlight::testing
