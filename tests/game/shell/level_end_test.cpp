// Chapter ends: every exit of the table, the finale before the last chapter, the steps that lead
// into a chapter end, the bonus exit, and chapter ends on faulty scene data.

#include <gmock/gmock.h>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "game/shell/level_end.hpp"
#include "tests/game/shell/sequence_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Every chapter exit as the designers list it, written here apart from the code's own table so
// that a wrong row there shows as a failing case.
struct Exit {
    // Used both as the component type placed on the Exit object and as the name looked up in the
    // registry, so it must match the registered spelling exactly.
    const char* name;
    bool picap;          // started by Picap; otherwise when its object is switched on
    bool tags;           // finds its roots by tag; otherwise takes them from its fields
    float fade;          // fade speed
    // Holds the field's name rather than an object's: exit_scene writes "SavePoint" under this
    // key, and the field test checks that the class has this key and not the other one.
    const char* save;    // the save point's field, nullptr when it saves nothing
    // Read only for rows with a save field; the rows without one leave it false.
    bool save_first;     // the save point is switched on before the fade is written
    bool tv_off;         // TVCub off first
    // Changes only the handler that enter invokes. The cut-scene itself is left out of the table's
    // run, so the row's 5 seconds count from endlevel.
    bool finale;         // the cut-scene first; the sequence is the routine endlevel
    float wait;          // seconds between the fade and the destroy
    const char* scene;   // nullptr: the scene named in Win
    const char* routine; // the sequence's public name, "" when it is the start itself
};

// clang-format off
const Exit k_exits[] = {
    //                  Picap  tags   fade  save        first  TV     finale wait  scene          routine
    {"WinLevel01",      false, true,  0.5f, "Batt",     false, false, false, 2.0f, "Load4",       "Dead"},
    {"WinLevel02",      false, true,  0.5f, "Batt",     false, false, false, 2.0f, "Load5",       "Dead"},
    {"WinLevelR2_5",    false, true,  0.5f, nullptr,    false, false, false, 3.0f, "LoadLevel6",  "Dead"},
    {"WinLostLevelEND", false, true,  0.1f, "Batt",     false, false, false, 9.0f, nullptr,       "Dead"},
    {"LevelWin00",      false, true,  0.5f, nullptr,    false, false, false, 3.0f, "Load3",       "Dead"},
    {"LevelWin03",      false, true,  0.5f, "Batt",     false, false, false, 2.0f, nullptr,       "Dead"},
    {"LevelWin06",      false, true,  0.4f, nullptr,    false, false, false, 3.0f, "Load9",       "Dead"},
    {"ENDL3",           false, false, 0.6f, "SaveBatt", true,  false, false, 2.0f, "LoadLevel4",  "Win"},
    {"ENDLevel4",       false, false, 0.6f, "SaveBatt", true,  false, false, 2.0f, "LoadLevel5",  "Win"},
    {"ENDLevel6Z",      false, false, 0.6f, "SaveBatt", true,  false, false, 1.0f, "LoadLevel7",  "Win"},
    {"LWIIURII",        false, false, 0.3f, "SaveBatt", true,  false, false, 1.0f, "LoadLevel3",  "Win"},
    {"LevelWin2",       false, false, 0.3f, nullptr,    false, false, false, 3.0f, "LoadLevel5",  ""},
    {"LevelWin1",       true,  false, 0.3f, nullptr,    false, false, false, 3.0f, "LoadLevel9",  "Picap"},
    {"LevelWin1II",     true,  false, 0.3f, "SaveBatt", true,  false, false, 3.0f, "LoadLevel2",  "Picap"},
    {"LevelWinL3",      true,  false, 0.3f, nullptr,    false, false, false, 3.0f, "LoadLevel6",  "Picap"},
    {"LevelWinL4",      true,  false, 0.3f, nullptr,    false, false, false, 3.0f, "LoadLevel7",  "Picap"},
    {"LevelWinLL7",     true,  false, 0.3f, "SaveBatt", true,  false, false, 3.0f, "LoadLevel8",  "Picap"},
    {"LevelWinS-1",     true,  false, 0.3f, nullptr,    false, false, false, 3.0f, "DayDown",     "Picap"},
    {"LevelWinStart",   true,  false, 0.3f, nullptr,    false, false, false, 3.0f, "LoadLevel2",  "Picap"},
    {"TVWin",           true,  false, 0.3f, nullptr,    false, true,  false, 3.0f, "Sinema",      "Picap"},
    {"LevelWin9L",      true,  false, 0.3f, "SaveBatt", true,  false, true,  5.0f, "LoadLevel10", "endlevel"},
};
// clang-format on

class LevelEnds : public SequenceTest {
protected:
    // The player rig's roots, a save point, the television and the exit for one row. Field
    // exits also get a decoy pair carrying the tags, which they must leave alone.
    static json exit_scene(const Exit& row) {
        // The player root carries a CineCamera with time 12.5. That number should come back as the
        // stored "Time" once a save point has run, which ties the saved value to this rig.
        const bool tags = row.tags;
        json objects = {
            {{"name", "PlayerRoot"},
             {"tag", tags ? "Player" : "Untagged"},
             {"children",
              {{{"name", "Camcorder"},
                {"components", {{{"type", "CineCamera"}, {"time", 12.5}}}}}}}},
            {{"name", "HudRoot"}, {"tag", tags ? "Hudo" : "Untagged"}},
            {{"name", "TV"}},
        };
        // Here the real roots are untagged and the tags sit on the decoys, so a field exit that
        // searched by tag would destroy the wrong pair and fail on both counts.
        if (!tags) {
            objects.push_back({{"name", "TaggedPlayer"}, {"tag", "Player"}});
            objects.push_back({{"name", "TaggedHud"}, {"tag", "Hudo"}});
        }
        json exit = {{"type", row.name}};
        if (!tags) {
            exit["Player"] = "PlayerRoot";
            exit["PlayerHudo"] = "HudRoot";
        }
        if (row.save != nullptr) {
            // Starts inactive because SaveData runs and removes its object as soon as it is
            // active; the exit has to be what switches it on.
            objects.push_back({{"name", "SavePoint"},
                               {"active", false},
                               {"components", {{{"type", "SaveData"}}}}});
            exit[row.save] = "SavePoint";
        }
        if (row.scene == nullptr) {
            // The scene name comes from the data for these rows. "Next" is what the load checks
            // expect whenever row.scene is null.
            exit["Win"] = "Next";
        }
        if (row.tv_off) {
            exit["TVCub"] = "TV";
        }
        // An exit that is invoked is active from the beginning. One that begins when switched on
        // has to start inactive, or it would run before the test calls enter.
        objects.push_back({{"name", "Exit"}, {"active", row.picap}, {"components", {exit}}});
        return objects;
    }

    // Starts the sequence as scene data would: switching the exit on, or invoking it.
    void enter(const Exit& row) {
        // Switching on only arms the component; its start runs in the following step, so that step
        // belongs to entering and the wait is counted after it.
        if (!row.picap) {
            object("Exit").set_active(true);
            step();
        } else {
            // An invoked handler fades at once, without a step. The finale row skips Picap, which
            // would play the cut-scene first, and goes straight to the routine that ends the
            // chapter.
            invoke("Exit", row.finale ? "endlevel" : "Picap");
        }
    }
};

TEST_F(LevelEnds, EveryExitFadesSavesWaitsDestroysItsRootsAndLoadsItsSceneOnce) {
    for (const Exit& row : k_exits) {
        SCOPED_TRACE(row.name);
        // The checks below need events, switches and preferences that belong to this row alone,
        // since they look for the first fade and for exactly one scene switch.
        next_case();
        play_scene(exit_scene(row));
        // The roots survive scene switches here, so only the exit can have destroyed them.
        const engine::ObjectRef player = object("PlayerRoot").ref();
        const engine::ObjectRef hud = object("HudRoot").ref();
        world().keep(*player);
        world().keep(*hud);
        std::vector<engine::ObjectRef> decoys;
        if (!row.tags) {
            decoys = {object("TaggedPlayer").ref(), object("TaggedHud").ref()};
            world().keep(object("TaggedPlayer"));
            world().keep(object("TaggedHud"));
        }
        // For a row that saves nothing the ref stays unset. Later, is_set() tells whether the row
        // had a save point at all, while the ref's truth value tells whether that object still
        // lives.
        const engine::ObjectRef save_point =
            find("SavePoint") ? object("SavePoint").ref() : nullptr;

        enter(row);
        EXPECT_EQ(fade_dir(), 1);
        EXPECT_FLOAT_EQ(fade_speed(), row.fade);
        // Positions in the event list give the order of effects within one frame, where timestamps
        // could not tell them apart.
        const int fade_at = index_of("fadeDir 1");
        ASSERT_GE(fade_at, 0);
        if (row.save == nullptr) {
            EXPECT_EQ(save_point, nullptr);
        } else {
            const int saved_at = index_of("on SavePoint");
            ASSERT_GE(saved_at, 0);
            // Compares the order in both directions: ENDL3 must switch the save point on before
            // the fade, WinLevel01 after it.
            EXPECT_EQ(saved_at < fade_at, row.save_first);
        }
        if (row.tv_off) {
            EXPECT_LT(index_of("off TV"), fade_at);
        } else {
            EXPECT_TRUE(object("TV").active_self());
        }
        if (row.tags) {
            // Tagged after the exit started, while the roots lost their tags: not its roots.
            player->set_tag("Untagged");
            hud->set_tag("Untagged");
            // These late objects join the decoys. An exit that searched for the tags again after
            // its wait would destroy them and leave the real roots standing.
            for (const char* tag : {"Player", "Hudo"}) {
                engine::GameObject& late = make(std::string("Late") + tag);
                late.set_tag(tag);
                world().keep(late);
                decoys.push_back(late.ref());
            }
        }
        // One second is 64 steps, so a wait of 2.0 gives 128 frames. The waits are whole seconds,
        // so the cast drops nothing.
        const int frames_to_wait = static_cast<int>(row.wait * 64.0f);
        if (row.picap) {
            // The second use comes a quarter of a second into the first run. Invoking takes no
            // frame, so with a 3 second wait the steps are 16 + 175 = 191, one short of 192.
            step(16);
            enter(row); // a second use of the exit starts a second run
            step(frames_to_wait - 1 - 16);
        } else {
            step(frames_to_wait - 1);
        }
        // One frame before the wait is over both roots must still be there; together with the
        // single step below this pins the destroy to an exact frame.
        EXPECT_TRUE(player && hud);
        if (save_point.is_set()) {
            EXPECT_FALSE(save_point) << "the save point ran and removed its object";
        }
        // The camcorder's state is in the preferences file before the rig goes.
        engine::Preferences stored(prefs_path);
        stored.load();
        EXPECT_EQ(stored.has("Time"), save_point.is_set());
        if (save_point.is_set()) {
            EXPECT_FLOAT_EQ(stored.get_float("Time"), 12.5f);
            // The fallback of -1 keeps a missing key from passing as the expected 0.
            EXPECT_EQ(stored.get_int("BatteryCount", -1), 0);
        }
        EXPECT_EQ(count("load " + std::string(row.scene ? row.scene : "Next")), 0);
        // This one step completes the wait: destroying the roots and loading the scene both have
        // to happen in it.
        step();
        EXPECT_FALSE(player);
        EXPECT_FALSE(hud);
        // Covers both kinds of decoy: the tagged pair beside a field exit, and the objects tagged
        // late beside a tag exit.
        for (const engine::ObjectRef& decoy : decoys) {
            EXPECT_TRUE(decoy) << "a decoy was destroyed";
        }
        const std::string scene = row.scene ? row.scene : "Next";
        int loads = 0;
        for (const Event& e : events) {
            // The prefix test counts a load of any scene, so an extra load under a wrong name is
            // caught as well as a repeated one.
            loads += e.what.rfind("load ", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(loads, 1);
        EXPECT_THAT(switches, ::testing::ElementsAre(scene));
        // The second run would have been due 16 frames after the first load, so this goes well
        // past it. A run that outlived its scene would add another switch.
        step(frames_to_wait + 32); // the second run died with its scene
        EXPECT_EQ(switches.size(), 1u);
    }
}

TEST_F(LevelEnds, EveryExitHasItsFieldsAndHandlersByTheirSceneNames) {
    const engine::Registry& registry = world().registry();
    for (const Exit& row : k_exits) {
        const engine::ClassInfo* info = registry.find(row.name);
        ASSERT_NE(info, nullptr) << row.name;
        EXPECT_NE(info->find_field("Player"), nullptr) << row.name;
        // The two kinds of exit name their HUD field differently, and each must lack the other's
        // name. A class with both would accept scene data that it then ignores.
        EXPECT_NE(info->find_field(row.tags ? "Hudo" : "PlayerHudo"), nullptr) << row.name;
        EXPECT_EQ(info->find_field(row.tags ? "PlayerHudo" : "Hudo"), nullptr) << row.name;
        // Both spellings are tried on each row, so a save field under the wrong name fails, and so
        // does one on an exit that should save nothing.
        for (const char* save : {"Batt", "SaveBatt"}) {
            const bool has = row.save != nullptr && std::string(row.save) == save;
            EXPECT_EQ(info->find_field(save) != nullptr, has) << row.name << " " << save;
        }
        EXPECT_EQ(info->find_field("Win") != nullptr, row.scene == nullptr) << row.name;
        EXPECT_EQ(info->find_field("TVCub") != nullptr, row.tv_off) << row.name;
        // LevelWin2 has no routine name because its sequence is the start itself, so there is no
        // handler to look up.
        if (row.routine[0] != '\0') {
            EXPECT_NE(info->find_handler(row.routine), nullptr) << row.name << " " << row.routine;
        }
        // Handlers have to match the way the exit is started: Picap exists on exactly the rows
        // that are invoked, including the finale, where it leads into endlevel.
        EXPECT_EQ(info->find_handler("Picap") != nullptr, row.picap) << row.name;
    }
}

// ---- faulty scene data ----

TEST_F(LevelEnds, MissingRootsAreReportedAndTheChapterStillEnds) {
    // A tag exit with nothing tagged, and a field exit whose fields were never set.
    struct Case {
        const char* type;
        bool picap;
        const char* scene;
        // The field name expected in the second warning; it differs between an exit that searches
        // by tag and one that reads its fields.
        const char* hud_field;
    };
    // Both exits wait 3 seconds, which lets one run length serve the two cases.
    for (const Case c : {Case{"WinLevelR2_5", false, "LoadLevel6", "Hudo"},
                         Case{"LevelWin1", true, "LoadLevel9", "PlayerHudo"}}) {
        SCOPED_TRACE(c.type);
        next_case();
        play_scene(json::array(
            {{{"name", "Exit"}, {"active", c.picap}, {"components", {{{"type", c.type}}}}}}));
        if (c.picap) {
            invoke("Exit", "Picap");
        } else {
            object("Exit").set_active(true);
        }
        // The extra 1/32 second is two frames. It covers the frame in which a switched-on exit
        // starts before its wait begins.
        run(3.0 + 1.0 / 32);
        EXPECT_THAT(switches, ::testing::ElementsAre(c.scene));
        // A tag search that finds nothing is reported under the field's name, in the same words as
        // a field left empty in the scene.
        EXPECT_TRUE(log().contains(std::string("Exit/") + c.type + ".Player is not set",
                                   engine::LogLevel::warning))
            << dump_log();
        EXPECT_TRUE(log().contains(std::string("Exit/") + c.type + "." + c.hud_field,
                                   engine::LogLevel::warning));
        // Missing roots must stay at warning level, because the chapter can still end without
        // them.
        EXPECT_EQ(log().count(engine::LogLevel::error), 0u) << dump_log();
    }
}

TEST_F(LevelEnds, AHudRootUnderThePlayerRootGoesWithItWithoutAWarning) {
    play_scene(json::array(
        {{{"name", "PlayerRoot"},
          {"tag", "Player"},
          {"children", {{{"name", "Hud"}, {"tag", "Hudo"}}}}},
         {{"name", "Exit"}, {"active", false}, {"components", {{{"type", "LevelWin00"}}}}}}));
    // Destroying the player root takes the HUD root along, so by the time the exit reaches its
    // second root it may already be gone. That must count as done, not as missing data.
    object("Exit").set_active(true);
    run(3.0 + 1.0 / 32);
    EXPECT_THAT(switches, ::testing::ElementsAre("Load3"));
    EXPECT_EQ(log().count(engine::LogLevel::warning), 0u) << dump_log();
}

TEST_F(LevelEnds, ASavePointThatAlreadyRanIsReportedAndTheChapterStillEnds) {
    // Active from the scene's start, the save point saved then and removed its object.
    play_scene(json::array({{{"name", "PlayerRoot"}, {"tag", "Player"}},
                            {{"name", "HudRoot"}, {"tag", "Hudo"}},
                            {{"name", "SavePoint"}, {"components", {{{"type", "SaveData"}}}}},
                            {{"name", "Exit"},
                             {"active", false},
                             {"components", {{{"type", "WinLevel02"}, {"Batt", "SavePoint"}}}}}}));
    // The save point runs in this step, which leaves the exit's Batt field pointing at an object
    // that no longer exists.
    step();
    EXPECT_EQ(find("SavePoint"), nullptr);
    object("Exit").set_active(true);
    run(2.0 + 1.0 / 32);
    EXPECT_THAT(switches, ::testing::ElementsAre("Load5"));
    // "is gone" is a different message from "is not set": the field was filled in correctly, but
    // its object was removed before the exit used it.
    EXPECT_TRUE(log().contains("Exit/WinLevel02.Batt is gone", engine::LogLevel::warning))
        << dump_log();
}

TEST_F(LevelEnds, AnExitWhoseWinNamesNoSceneSaysSoAndStays) {
    play_scene(json::array(
        {{{"name", "Exit"}, {"active", false}, {"components", {{{"type", "LevelWin03"}}}}}}));
    object("Exit").set_active(true);
    // Longer than this exit's 2 second wait, so an empty switch list means that it stayed and not
    // that it is still waiting.
    run(3.0);
    EXPECT_TRUE(switches.empty());
    // Unlike a missing root this is an error, since without a scene name there is nowhere to go.
    // The message carries the scene file, object, component and field so that the data can be
    // found.
    EXPECT_TRUE(log().contains("scenes/Test.json: Exit/LevelWin03.Win names no scene",
                               engine::LogLevel::error))
        << dump_log();
}

// ---- the finale before the last chapter ----

class Finale : public LevelEnds {
protected:
    // Objects the cut-scene switches on start inactive and those it switches off start active, so
    // each change leaves an event. SavePoint has no SaveData here, so only the switch is observed.
    // The cameras hang under the player root, and Pause under the HUD root, where the scene data
    // reaches them by path.
    void SetUp() override {
        LevelEnds::SetUp();
        play_scene(json::parse(R"([
            { "name": "PlayerRoot", "children": [
                { "name": "View", "components": [ { "type": "Camera" } ] },
                { "name": "View1", "components": [ { "type": "Camera" } ] },
                { "name": "View2", "components": [ { "type": "Camera" } ] } ] },
            { "name": "HudRoot", "children": [
                { "name": "Pause", "components": [ { "type": "BoxCollider" } ] } ] },
            { "name": "SavePoint", "active": false },
            { "name": "CameraTreler", "active": false },
            { "name": "Frez", "active": false },
            { "name": "AIOFFPack" },
            { "name": "AISteyPac", "active": false },
            { "name": "AISteyPacDislov", "active": false },
            { "name": "Effect", "active": false },
            { "name": "LiteOFF" }, { "name": "LiteON", "active": false },
            { "name": "LampOFF" }, { "name": "LampON", "active": false },
            { "name": "Exit", "components": [ { "type": "LevelWin9L",
                "Player": "PlayerRoot", "PlayerHudo": "HudRoot", "SaveBatt": "SavePoint",
                "PlayerCamera": "PlayerRoot/View", "PlayerCamera1": "PlayerRoot/View1",
                "PlayerCamera2": "PlayerRoot/View2", "CameraTreler": "CameraTreler",
                "Frez": "Frez", "Pause": "HudRoot/Pause", "AIOFFPack": "AIOFFPack",
                "AISteyPac": "AISteyPac", "AISteyPacDislov": "AISteyPacDislov",
                "Effect": "Effect", "LiteOFF": "LiteOFF", "LiteON": "LiteON",
                "LampOFF": "LampOFF", "LampON": "LampON" } ] }
        ])"));
    }
    bool views_off() const {
        for (const char* view : {"PlayerRoot/View", "PlayerRoot/View1", "PlayerRoot/View2"}) {
            // Looks at the camera component and not at the object's active state, because the
            // cut-scene disables the views without switching their objects off.
            if (object(view).get_component<engine::Camera>()->enabled()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(Finale, TheCutSceneRunsTenSecondsThenTheChapterEndsFiveSecondsLater) {
    const engine::ObjectRef player = object("PlayerRoot").ref();
    // No step follows, so the events gathered next are what the handler does immediately. The
    // exact list also shows that neither the views nor Pause were switched off as objects.
    invoke("Exit", "Picap");
    std::vector<std::string> first;
    for (const Event& e : events) {
        first.push_back(e.what);
    }
    EXPECT_THAT(first, ::testing::ElementsAre("off LampOFF", "on LampON", "off LiteOFF",
                                              "on LiteON", "on Frez", "on CameraTreler",
                                              "off AIOFFPack", "on AISteyPac"));
    EXPECT_TRUE(views_off());
    EXPECT_TRUE(active("HudRoot/Pause"));
    // Only the collider goes off. The Pause object stays active, which the check above it
    // confirms.
    EXPECT_FALSE(object("HudRoot/Pause").get_component<engine::Collider>()->enabled());

    // Stops at frame 383 of 384, so the change is shown to fall on the six second mark and not
    // merely before it.
    step(6 * 64 - 1);
    EXPECT_TRUE(active("AISteyPac"));
    step();
    EXPECT_FALSE(active("AISteyPac"));
    EXPECT_TRUE(active("Effect"));
    EXPECT_TRUE(active("AISteyPacDislov"));
    // A direction of -1 means that the chapter end has not begun to fade; it turns to 1 when
    // endlevel does.
    EXPECT_EQ(fade_dir(), -1);

    // Four more seconds bring the cut-scene to ten. The last frame of them starts the save and the
    // fade.
    step(4 * 64 - 1);
    EXPECT_EQ(count("on SavePoint"), 0);
    step();
    EXPECT_LT(index_of("on SavePoint"), index_of("fadeDir 1"));
    EXPECT_FLOAT_EQ(fade_speed(), 0.3f);

    // The chapter end's own 5 second wait starts at ten seconds, so 320 more frames lead to the
    // load, again checked one frame early.
    step(5 * 64 - 1);
    EXPECT_TRUE(views_off()) << "the player's own views stay off until the load";
    EXPECT_TRUE(player);
    EXPECT_TRUE(switches.empty());
    step();
    EXPECT_THAT(switches, ::testing::ElementsAre("LoadLevel10"));
    // 6 + 4 + 5 seconds after the first switch of the cut-scene.
    EXPECT_DOUBLE_EQ(time_of("load LoadLevel10"), 15.0 + time_of("off LampOFF"));
}

// ---- steps that lead into a chapter end ----

TEST_F(LevelEnds, LeWin2SwitchesEverythingAtOnceAndItsChapterEndTakesOver) {
    play_scene(json::array(
        {{{"name", "PlayerRoot"},
          {"children", {{{"name", "View"}, {"components", {{{"type", "Camera"}}}}}}}},
         {{"name", "HudRoot"}},
         {{"name", "DoorCol"}},
         {{"name", "Freez"}, {"active", false}},
         {{"name", "CameraStop"}, {"active", false}},
         {{"name", "Intro"}, {"active", false}},
         {{"name", "End"},
          {"active", false},
          {"components",
           {{{"type", "LevelWin2"}, {"Player", "PlayerRoot"}, {"PlayerHudo", "HudRoot"}}}}},
         {{"name", "Door"},
          {"components",
           {{{"type", "LeWin2"},
             {"PlayerCamera", "PlayerRoot/View"},
             {"Freez", "Freez"},
             {"LevelWin", "End"},
             {"Intro", "Intro"},
             {"DoorCol", "DoorCol"},
             {"CameraStop", "CameraStop"}}}}}}));
    // Everything LeWin2 does happens inside this call, so the list has to match without a step.
    // The camera is disabled as a component and leaves no event.
    invoke("Door", "Picap");
    std::vector<std::string> order;
    for (const Event& e : events) {
        order.push_back(e.what);
    }
    EXPECT_THAT(order, ::testing::ElementsAre("off DoorCol", "on Freez", "on CameraStop",
                                              "on Intro", "on End"));
    EXPECT_FALSE(object("PlayerRoot/View").get_component<engine::Camera>()->enabled());
    // End was switched on by the door, and its LevelWin2 starts in this step. From here the fade
    // and the 3 second wait are that component's, not LeWin2's.
    step();
    EXPECT_FLOAT_EQ(fade_speed(), 0.3f);
    run(3.0);
    EXPECT_THAT(switches, ::testing::ElementsAre("LoadLevel5"));
}

TEST_F(LevelEnds, Level6IntroWInPlaysTheCameraClipAfterTenSecondsAndTheEndAfterThirteen) {
    play_scene(json::array({{{"name", "CameraRoot"}, {"components", {{{"type", "Animation"}}}}},
                            {{"name", "End"}, {"active", false}},
                            {{"name", "Intro"},
                             {"components",
                              {{{"type", "Level6IntroWIn"},
                                {"CAmeraAnimationRoot", "CameraRoot"},
                                {"CameraOpen", "CameraOpen"},
                                {"ENDLevel", "End"}}}}}}));
    const double started = now();
    // The component starts by itself with the scene. This stops two frames short of ten seconds,
    // and the next run ends two frames beyond.
    run(10.0 - 1.0 / 32);
    EXPECT_TRUE(engine::animation(world()).plays().empty());
    run(1.0 / 16);
    ASSERT_EQ(engine::animation(world()).plays().size(), 1u);
    EXPECT_EQ(engine::animation(world()).plays()[0].clip, "CameraOpen");
    EXPECT_EQ(engine::animation(world()).plays()[0].object, "CameraRoot");
    // About 13.03 seconds in, still before the end is due; the quarter second that follows carries
    // the time to about 13.28.
    run(3.0);
    EXPECT_FALSE(active("End"));
    run(0.25);
    EXPECT_TRUE(active("End"));
    // 13.2 seconds is 844.8 frames, so the event cannot fall exactly on that time; two frames of
    // tolerance allow for the rounding.
    EXPECT_NEAR(time_of("on End") - started, 13.2, 1.0 / 32);
}

TEST_F(LevelEnds, MonstrENDSwitchesItsEndOnWhenItStartsAndWhenInvoked) {
    play_scene(json::array({{{"name", "EndGame"}, {"active", false}},
                            {{"name", "Monster"},
                             {"active", false},
                             {"components", {{{"type", "MonstrEND"}, {"ENDGame", "EndGame"}}}}}}));
    object("Monster").set_active(true);
    // The first activation comes from the component's start, which needs this step.
    step();
    EXPECT_TRUE(active("EndGame"));
    // Switched off again so that the second check can only pass through the handler, which acts at
    // once without a step.
    object("EndGame").set_active(false);
    invoke("Monster", "END");
    EXPECT_TRUE(active("EndGame"));
}

// ---- the bonus exit ----

TEST_F(LevelEnds, TheBonusExitCountsOncePerInstallationAndAlwaysLeavesForTheBriefing) {
    struct Case {
        // The stored value picks the outcome: 0 counts the bonus and leaves, 1 only leaves, and 2
        // does nothing at all.
        int counted; // NewFendwick9Save before
        bool sound;
        int count_after;
        int counted_after;
        bool leaves;
    };
    for (const Case c :
         {Case{0, true, 5, 1, true}, Case{1, false, 3, 1, true}, Case{2, false, 3, 2, false}}) {
        SCOPED_TRACE(c.counted);
        next_case();
        // Starting from 3 with 2 Coints, the first case must end at 5. The other two must still
        // read 3.
        prefs().set_int("CountB", 3);
        prefs().set_int("NewFendwick9Save", c.counted);
        // playOnAwake is off so that a recorded sound can only come from the win handler.
        play_scene(json::array({{{"name", "PlayerRoot"}, {"tag", "Player"}},
                                {{"name", "Bonus"},
                                 {"components",
                                  {{{"type", "AudioSource"}, {"playOnAwake", false}},
                                   {{"type", "LevelWin"},
                                    {"Coints", 2},
                                    {"pickSound", "pick"},
                                    {"audioEnter", {{"component", "Bonus/AudioSource"}}}}}}}}));
        const engine::ObjectRef player = object("PlayerRoot").ref();
        world().keep(*player);
        invoke("Bonus", "win");
        const auto& plays = engine::audio(world()).plays();
        // Testing for empty first keeps back() from being called on an empty list, which is the
        // normal state in the two silent cases.
        EXPECT_EQ(!plays.empty() && plays.back().clip == "pick", c.sound);
        EXPECT_EQ(prefs().get_int("CountB"), c.count_after);
        EXPECT_EQ(prefs().get_int("NewFendwick9Save"), c.counted_after);
        EXPECT_EQ(fade_dir(), c.leaves ? 1 : -1);
        // One frame short of the exit's one second wait; the two frames after it cross the mark.
        run(1.0 - 1.0 / 64);
        EXPECT_TRUE(switches.empty());
        run(1.0 / 32);
        if (c.leaves) {
            EXPECT_THAT(switches, ::testing::ElementsAre("Brifing"));
        } else {
            // Two further seconds rule out a late departure in the case that must stay.
            run(2.0);
            EXPECT_TRUE(switches.empty());
        }
        // The player was kept across scene switches above, so if it were missing here the exit
        // itself would have destroyed it.
        EXPECT_TRUE(player) << "the bonus exit leaves the player rig alone";
    }
}

} // namespace
} // namespace lowlight::testing
