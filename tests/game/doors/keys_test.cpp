// Keys: the key-locked door and its count of missing keys (across scenes too), the counted key,
// the key notes, the found-key message door and the key caption.
#include <gmock/gmock.h>

#include "game/doors/keys.hpp"
#include "tests/game/doors/door_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::KeyDoorOpen;

// One step of the simulated clock. 1/64 has an exact binary form, so running 1.0 - frame and then
// frame lands on 1.0 without rounding error.
constexpr double frame = 1.0 / 64;

nlohmann::json inactive(nlohmann::json o) {
    o["active"] = false;
    return o;
}

// A chapter's key-locked door, the HUD's two key icons and one counted key.
nlohmann::json key_door(const std::string& name, const bool active = true) {
    nlohmann::json o =
        DoorWorld::object(name, {{{"type", "KeyDoorOpen"},
                                  {"ObjectRootAnimation", "DoorModel"},
                                  {"AnimationPlay", "open"},
                                  {"SaundObjectPlay", {{"component", "DoorModel/AudioSource"}}},
                                  {"SaundPlay", "creak"},
                                  {"SaundPlayClose", "locked"},
                                  {"volume", 0.5},
                                  {"DoorClose", "ClosedDoor"},
                                  {"KeyGUIOFF", "HUD/KeyMissing"},
                                  {"KeyGUION", "HUD/KeyHeld"}}});
    // An inactive door has not started, so it leaves the count alone until a test switches it on.
    return active ? o : inactive(o);
}

// The script sits on an object of its own, apart from the key it hides. Both keys of a chapter
// drive the same relays, icons and signs; they differ in script object and Key.
nlohmann::json counted_key(const std::string& script, const std::string& key) {
    return DoorWorld::object(script, {{{"type", "KeyPicap"},
                                       {"Key", key},
                                       {"TargetM1", "Relay1"},
                                       {"TargetM2", "Relay2"},
                                       {"KeyGUIOFF", "HUD/KeyMissing"},
                                       {"KeyGUION", "HUD/KeyHeld"},
                                       {"DoorON1", "OpenSign1"},
                                       {"DoorON2", "OpenSign2"},
                                       {"DoorOFF1", "LockedSign1"},
                                       {"DoorOFF2", "LockedSign2"}}});
}

// The icons are children, which is why the fields and checks use the paths HUD/KeyMissing and
// HUD/KeyHeld. Both begin hidden.
nlohmann::json hud() {
    nlohmann::json o = DoorWorld::object("HUD");
    o["children"] = {inactive(DoorWorld::object("KeyMissing")),
                     inactive(DoorWorld::object("KeyHeld"))};
    return o;
}

// The order matters: tests patch this array by index, entry 3 being KeyDoor and entry 7 the object
// Key. An entry added before them shifts both.
nlohmann::json key_chapter() {
    return {DoorWorld::animated("DoorModel"),
            DoorWorld::object("ClosedDoor"),
            hud(),
            key_door("KeyDoor"),
            key_door("SecondDoor", false),
            counted_key("KeyScript", "Key"),
            counted_key("KeyScript2", "Key2"),
            DoorWorld::pick("Key"),
            DoorWorld::pick("Key2"),
            inactive(DoorWorld::object("Relay1")),
            inactive(DoorWorld::object("Relay2")),
            inactive(DoorWorld::object("OpenSign1")),
            inactive(DoorWorld::object("OpenSign2")),
            DoorWorld::object("LockedSign1"),
            DoorWorld::object("LockedSign2")};
}

class Keys : public DoorWorld {
protected:
    void chapter() {
        build(key_chapter());
        step();
    }
};

enum class Do { tap, doorkey, take_key, take_second_key, start_second_door };

// One row: the acts in order, then the state expected after the last of them. The two sound fields
// are totals over the whole row; open_sounds also stands for the number of starts of the clip
// "open".
struct KeyCase {
    const char* what;
    std::vector<Do> acts;
    int count;
    int locked_sounds;
    int open_sounds;
    bool door_blocked; // ClosedDoor shown
    bool key_missing_icon;
    bool key_held_icon;
};

TEST_F(Keys, TheKeyLockedDoorOpensOnlyWhenNoKeyIsMissing) {
    // The door opens at a count of exactly 0, not at 0 or less. In the row with two keys the count
    // goes 1, 0, -1, so the tap plays "locked", shows KeyMissing and leaves KeyHeld on. A
    // successful opening hides ClosedDoor and both icons.
    const KeyCase cases[] = {
        {"locked before the key", {Do::tap}, 1, 1, 0, true, true, false},
        {"the key shows its icon", {Do::tap, Do::take_key}, 0, 1, 0, true, false, true},
        {"opens after the key", {Do::tap, Do::take_key, Do::tap}, 0, 1, 1, false, false, false},
        {"an opened door tapped again replays its opening",
         {Do::take_key, Do::tap, Do::tap},
         0,
         0,
         2,
         false,
         false,
         false},
        {"a door starting after the key locks it again",
         {Do::take_key, Do::start_second_door, Do::tap},
         1,
         1,
         0,
         true,
         true,
         true},
        {"a second key takes the count below 0 and the door stays locked",
         {Do::take_key, Do::take_second_key, Do::tap},
         -1,
         1,
         0,
         true,
         true,
         true},
        {"doorkey is opendoor on a closed door",
         {Do::take_key, Do::doorkey},
         0,
         0,
         1,
         false,
         false,
         false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one TEST_F, so the fixture is torn down and set up by hand; otherwise
        // sounds, clip starts and hidden objects of one row would count in the next.
        TearDown();
        SetUp();
        chapter();
        // The count is a static of KeyDoorOpen and not part of the world. The row before may have
        // left it at -1 or 0; the door's start has to bring it back to 1.
        EXPECT_EQ(KeyDoorOpen::mainCount, 1);
        for (const Do d : c.acts) {
            switch (d) {
            case Do::tap:
                send("KeyDoor", "opendoor");
                break;
            case Do::doorkey:
                send("KeyDoor", "doorkey");
                break;
            case Do::take_key:
                send("KeyScript", "Picap");
                break;
            case Do::take_second_key:
                send("KeyScript2", "Picap");
                break;
            case Do::start_second_door:
                // The door starts during the run below, and its start sets the count from 0 back
                // to 1, so the key already taken no longer helps.
                find("SecondDoor").set_active(true);
                break;
            }
            // Longer than the 1 s clip "open", so a second opening counts as a new start of the
            // clip instead of falling into one that still plays.
            run(1.25);
        }
        EXPECT_EQ(KeyDoorOpen::mainCount, c.count);
        EXPECT_EQ(plays("locked"), c.locked_sounds);
        EXPECT_EQ(plays("creak"), c.open_sounds);
        EXPECT_EQ(clip_starts("open"), c.open_sounds);
        EXPECT_EQ(shown("ClosedDoor"), c.door_blocked);
        EXPECT_EQ(shown("HUD/KeyMissing"), c.key_missing_icon);
        EXPECT_EQ(shown("HUD/KeyHeld"), c.key_held_icon);
    }
}

TEST_F(Keys, ADoorStartedOpenTakesItsFirstDoorkeyAsAClose) {
    nlohmann::json scene = key_chapter();
    // Entry 3 is KeyDoor and component 0 its KeyDoorOpen. With dclosed false the door counts as
    // open from the start.
    scene[3]["components"][0]["dclosed"] = false;
    build(scene);
    step();
    auto& door = component<KeyDoorOpen>("KeyDoor");
    send("KeyDoor", "doorkey");
    EXPECT_TRUE(door.dclosed);
    EXPECT_EQ(plays("locked"), 1);
    EXPECT_TRUE(shown("HUD/KeyMissing"));
    send("KeyScript", "Picap");
    send("KeyDoor", "doorkey");
    EXPECT_EQ(plays("creak"), 1);
    door.dclosed = false;
    send("KeyDoor", "TargetM");
    EXPECT_TRUE(door.dclosed);
}

TEST_F(Keys, TheCountedKeyFiresItsFirstRelayAtOnceAndItsSecondASecondLater) {
    chapter();
    // No step runs between this call and the checks, so the key, signs, icon and first relay must
    // change inside the call itself.
    send("KeyScript", "Picap");
    EXPECT_FALSE(shown("Key"));
    EXPECT_TRUE(shown("OpenSign1"));
    EXPECT_TRUE(shown("OpenSign2"));
    EXPECT_FALSE(shown("LockedSign1"));
    EXPECT_FALSE(shown("LockedSign2"));
    EXPECT_TRUE(shown("HUD/KeyHeld"));
    EXPECT_TRUE(shown("Relay1"));
    EXPECT_FALSE(shown("Relay2"));
    // Stops one frame short of the second, then takes that frame: Relay2 may come neither early
    // nor late.
    run(1.0 - frame);
    EXPECT_FALSE(shown("Relay2"));
    run(frame);
    EXPECT_TRUE(shown("Relay2"));
}

TEST_F(Keys, AKeyScriptHostedOnTheKeyWarnsThatItsSecondRelayWouldNeverFire) {
    nlohmann::json scene = key_chapter();
    scene[7] = counted_key("Key", "Key"); // the script on the key object itself
    scene[7]["components"].push_back({{"type", "BoxCollider"}});
    build(scene);
    step();
    // The warning comes when the scene starts, before Picap is sent.
    EXPECT_TRUE(logged("Picap switches off Key, the object that hosts it"));
    send("Key", "Picap");
    // Twice the relay's delay. Picap switches its own host off and the pending wait ends with it,
    // so Relay2 stays hidden.
    run(2.0);
    EXPECT_FALSE(shown("Relay2"));
}

TEST_F(Keys, TheCountOutlivesASceneButEveryKeyDoorThatStartsPutsItBackToOne) {
    scene_set({{"Chapter", key_chapter()},
               {"Corridor", {object("Nothing")}},
               {"NextChapter",
                {animated("DoorModel"), object("ClosedDoor"), hud(), key_door("KeyDoor")}}});
    ASSERT_TRUE(scenes().start());
    step();
    send("KeyScript", "Picap");
    EXPECT_EQ(KeyDoorOpen::mainCount, 0);
    scenes().load_scene("Corridor");
    step(2);
    // Without this a load that had not happened would go unnoticed, because the count would be 0
    // in the old scene as well.
    ASSERT_EQ(scenes().active_scene_name(), "Corridor");
    EXPECT_EQ(KeyDoorOpen::mainCount, 0);
    scenes().load_scene("NextChapter");
    step(2);
    ASSERT_EQ(scenes().active_scene_name(), "NextChapter");
    EXPECT_EQ(KeyDoorOpen::mainCount, 1);
}

// ---------------------------------------------------------------- key notes

struct NoteRow {
    const char* name;
    bool shows_find_key;
    // False also means that the class has no KayPicap handler at all.
    bool takes_key;
    // Whether openkey also shows "Relay" and hides "Lock"; where it is false both must stay as
    // built.
    bool relay;
};

class KeyNotes : public DoorWorld {
protected:
    // Builds the same objects for each type but sets just the fields its row says it has, so that
    // a check by name finds its object in each case. dclosed true stands for a note already shown.
    void note(const NoteRow& r, const bool dclosed) {
        nlohmann::json script = {{"type", r.name}, {"Zametka", "Note"}, {"dclosed", dclosed}};
        if (r.takes_key) {
            script.update({{"FindKey", "Found"},
                           {"KeyON", "KeyIcon"},
                           {"KeyP", "KeyInWorld"},
                           {"openSound", "unlock"},
                           {"SaundRoot", "Speaker"}});
        }
        if (r.relay) {
            script.update({{"TartgetM", "Relay"}, {"DoorOpenKay", "Lock"}});
        }
        build({object("Script", {script}), inactive(object("Note")), inactive(object("Found")),
               object("KeyIcon"), pick("KeyInWorld"),
               object("Speaker", {{{"type", "AudioSource"}}}), inactive(object("Relay")),
               object("Lock")});
        step();
    }
};

const NoteRow k_notes[] = {
    {"FindKey", true, true, true},
    {"KeyPicapLL7", true, true, false},
    {"DoorCloseL5", false, false, false},
};

TEST_F(KeyNotes, TheNoteShowsOnlyOnceAndOnlyInASceneThatStartsItUnshown) {
    for (const NoteRow& r : k_notes) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        note(r, true);
        send("Script", "Picap");
        EXPECT_FALSE(shown("Note"));

        TearDown();
        SetUp();
        note(r, false);
        send("Script", "Picap");
        EXPECT_TRUE(shown("Note"));
        EXPECT_EQ(shown("Found"), r.shows_find_key);
        // Hidden by hand, so a second showing would be seen. The first Picap used the note up.
        find("Note").set_active(false);
        send("Script", "Picap");
        EXPECT_FALSE(shown("Note"));
    }
}

TEST_F(KeyNotes, TakingTheKeyHidesItAfterAMomentWithItsSound) {
    for (const NoteRow& r : k_notes) {
        if (!r.takes_key) {
            EXPECT_EQ(world().registry().find(r.name)->find_handler("KayPicap"), nullptr);
            continue;
        }
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        note(r, true);
        send("Script", "KayPicap");
        // 19 frames of 1/64 s. One more frame brings the time to 0.3125 s, so the key must vanish
        // between those two moments.
        run(0.296875);
        EXPECT_TRUE(shown("KeyInWorld"));
        run(frame);
        EXPECT_FALSE(shown("KeyInWorld"));
        EXPECT_EQ(plays("unlock"), 1);
        // note() sets no volume, so 0.7 is the type's own default.
        EXPECT_FLOAT_EQ(last_play().volume, 0.7f);

        send("Script", "openkey");
        EXPECT_FALSE(shown("KeyIcon"));
        EXPECT_EQ(shown("Relay"), r.relay);
        EXPECT_EQ(shown("Lock"), !r.relay);
    }
}

TEST_F(Keys, TheFoundKeyDoorShowsItsMessageAndSwapsTheDoorOnlyTheFirstTime) {
    build({object("Script", {{{"type", "DoorLockKey"},
                              {"KeyFound", "Found"},
                              {"KeyInfoZnak", "Sign"},
                              {"KeyInfo", "Info"},
                              {"SMS", "Message"},
                              {"DoorClosd01", "Door1"},
                              {"DoorClosd02", "Door2"}}}),
           inactive(object("Found")), object("Sign"), inactive(object("Info")),
           inactive(object("Message")), object("Door1"), inactive(object("Door2"))});
    step();
    send("Script", "opendoor");
    EXPECT_TRUE(shown("Found"));
    EXPECT_FALSE(shown("Sign"));
    EXPECT_TRUE(shown("Info"));
    EXPECT_TRUE(shown("Message"));
    EXPECT_FALSE(shown("Door1"));
    EXPECT_TRUE(shown("Door2"));
    // The objects the first call switched go back to their starting state, so the second call
    // shows what it still does: key, sign and info repeat, while the message and the door swap do
    // not.
    for (const char* o : {"Found", "Info", "Message", "Door2"}) {
        find(o).set_active(false);
    }
    find("Sign").set_active(true);
    find("Door1").set_active(true);
    send("Script", "opendoor");
    EXPECT_TRUE(shown("Found"));
    EXPECT_FALSE(shown("Sign"));
    EXPECT_TRUE(shown("Info"));
    EXPECT_FALSE(shown("Message"));
    EXPECT_TRUE(shown("Door1"));
    EXPECT_FALSE(shown("Door2"));
}

TEST_F(Keys, TheKeyCaptionShowsForFiveSecondsWithItsClips) {
    build({object("Caption", {{{"type", "KeyInfoL5"},
                               {"TextLebel1", "Text"},
                               {"TextAnimationRoot", "TextRoot"},
                               {"TextOpen", "open"},
                               {"TextClose", "close"}}}),
           inactive(object("Text")), animated("TextRoot")});
    step();
    // Taken after the step in which the caption started, so the five seconds are counted from
    // there and not from the build.
    const double t0 = now();
    EXPECT_TRUE(shown("Text"));
    EXPECT_EQ(clip_starts("open"), 1);
    run_to(t0 + 5.0 - frame);
    EXPECT_TRUE(shown("Text"));
    run_to(t0 + 5.0);
    EXPECT_FALSE(shown("Text"));
    EXPECT_EQ(clip_starts("close"), 1);
}

} // namespace
} // namespace lowlight::testing
