// The artefact hunt, the page countdown, the readable note and the keys that outlive a scene:
// what a player sees and hears as things are picked up, and what is stored.
#include "engine/base/preferences.hpp"
#include "engine/input/input.hpp"
#include "game/level/collectibles.hpp"
#include "tests/game/level/level_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Covers several small scripts that share two kinds of lasting state: the static mainCount
// counters and the stored preferences. Both outlive a scene, so tests set them beforehand to
// imitate an earlier scene and read them afterwards as results. The hunt goes through play_hunt
// and pick, which taps artefacts as a player would; the other scripts are called by message with
// invoke, or react to a counter the test writes.
class Collectibles : public LevelScriptTest {
protected:
    // The player at the origin, the monster, its places, the exit (unless `exit` is false), a
    // sound source, the watcher and `artefacts` artefacts, the k-th at (distance, 0, k).
    void play_hunt(const int artefacts, const float distance = 3.0f, const bool exit = true) {
        json objects = json::array({{{"name", "Main Player"}, {"position", {0, 0, 0}}},
                                    {{"name", "Monster"}, {"position", {0, 0, 0}}},
                                    {{"name", "Place"}, {"position", {4, 0, 4}}},
                                    {{"name", "Start"}, {"position", {-4, 0, -4}}},
                                    plain(exit ? "Exit" : "Gate"),
                                    with("Audio", {"AudioSource"}),
                                    {{"name", "Counter"},
                                     {"components",
                                      {{{"type", "ArtefactCounter"},
                                        {"monster", "Monster"},
                                        {"monsterPlace", "Place"},
                                        {"monsterStartPlace", "Start"},
                                        {"finalSound", "scare"},
                                        {"audioEnter", "Audio"}}}}}});
        // Counted from 1, so that pick(k) and the object's name agree.
        for (int k = 1; k <= artefacts; ++k) {
            const std::string name = "Artefact" + std::to_string(k);
            // All stay within reach of a player at the origin when `distance` is 3: the fifth is
            // about 5.8 units away and a sixth about 6.7, below the limit of 10.
            objects.push_back({{"name", name},
                               {"position", {distance, 0, k}},
                               {"components",
                                {{{"type", "BoxCollider"}},
                                 {{"type", "ArtefactPicker"},
                                  {"thisObject", name},
                                  {"pickSound", "pick"},
                                  {"audioEnter", "Audio"}}}}});
        }
        play_scene(objects);
    }
    // Each artefact can be picked only once, since a successful pick removes the object that is
    // looked up here.
    void pick(const int k) {
        engine::input(world()).deliver_tap(object("Artefact" + std::to_string(k)));
        // The watcher follows the shared count, so it needs a frame before its reaction can be
        // checked.
        run(frame);
    }
};

TEST_F(Collectibles, FiveArtefactsBringTheMonsterInAndThenOpenTheExit) {
    play_hunt(5);
    run(frame);
    // The scene has the monster active at the origin. The watcher itself hides it and moves it to
    // its starting place.
    EXPECT_FALSE(active("Monster"));
    EXPECT_EQ(object("Monster").transform().position(), glm::vec3(-4, 0, -4));

    pick(1);
    // The count runs down from 5, so it is the number still to be found.
    EXPECT_EQ(game::ArtefactCounter::mainCount, 4);
    EXPECT_FALSE(find("Artefact1"));
    EXPECT_TRUE(active("Monster"));
    EXPECT_EQ(object("Monster").transform().position(), glm::vec3(4, 0, 4));
    EXPECT_NE(time_of("sound pick"), -1.0);

    // These bring the count to 3, 2 and 1, and the exit must stand at each of them.
    for (int k = 2; k <= 4; ++k) {
        pick(k);
        EXPECT_TRUE(active("Exit"));
    }
    pick(5);
    // The watcher goes on running with the count at zero, so a final sound that repeated would be
    // counted here.
    run(0.5);
    EXPECT_FALSE(find("Exit"));
    EXPECT_EQ(times_of("sound scare").size(), 1u) << dump_events();
}

TEST_F(Collectibles, WithoutAnExitTheLastArtefactSaysSoOnceAndStillPlaysTheFinalSound) {
    play_hunt(5, 3.0f, false);
    for (int k = 1; k <= 5; ++k) {
        pick(k);
    }
    run(0.5);
    EXPECT_EQ(game::ArtefactCounter::mainCount, 0);
    EXPECT_EQ(times_of("sound scare").size(), 1u) << dump_events();
    EXPECT_TRUE(active("Gate"));
    int warnings = 0;
    for (const auto& line : log().lines()) {
        if (line.text.find("no object named \"Exit\"") != std::string::npos) {
            ++warnings;
            EXPECT_NE(line.text.find("Counter/ArtefactCounter"), std::string::npos) << line.text;
            EXPECT_EQ(line.level, engine::LogLevel::warning);
        }
    }
    // The watcher keeps finding no exit for half a second of frames, yet may say so just once.
    EXPECT_EQ(warnings, 1) << dump_log();
}

TEST_F(Collectibles, AnArtefactTenUnitsAwayOrFartherCannotBePicked) {
    // The limit itself is already too far, so 10.0 must fail like 12.0. Seen from the origin the
    // artefact at (10, 0, 1) would be about 10.05 away and would miss that boundary.
    for (const float distance : {10.0f, 12.0f}) {
        play_hunt(1, distance);
        // The artefact stands at (distance, 0, 1): move the player so it is exactly that far.
        object("Main Player").transform().set_position({0, 0, 1});
        pick(1);
        EXPECT_TRUE(active("Artefact1")) << distance;
        // Neither the artefact nor the count may change: a refused tap costs nothing.
        EXPECT_EQ(game::ArtefactCounter::mainCount, 5) << distance;
        next_case();
    }
}

TEST_F(Collectibles, ASixthPickUpLowersTheCounterBelowZeroAndNothingHappens) {
    play_hunt(6);
    for (int k = 1; k <= 6; ++k) {
        pick(k);
    }
    run(0.5);
    // The count is not held at zero. What ends the hunt has to happen on reaching zero and must
    // not happen again at -1.
    EXPECT_EQ(game::ArtefactCounter::mainCount, -1);
    EXPECT_EQ(times_of("sound scare").size(), 1u);
}

TEST_F(Collectibles, AWatcherResetsTheCounterWhenItStarts) {
    // Leftovers, as an earlier scene would leave them, both different from the starting values 5
    // and 7.
    game::ArtefactCounter::mainCount = 2;
    game::SlenderZP::mainCount = 1;
    play_scene(json::array(
        {plain("Monster"),
         {{"name", "Counter"},
          {"components", {{{"type", "ArtefactCounter"}, {"monster", "Monster"}}}}},
         plain("Man1", false),
         plain("Man2"),
         {{"name", "Pages"},
          {"components",
           {{{"type", "SlenderZP"}, {"SlenderMan1", "Man1"}, {"SlenderMan2", "Man2"}}}}}}));
    run(0.25);
    EXPECT_EQ(game::ArtefactCounter::mainCount, 5);
    EXPECT_EQ(game::SlenderZP::mainCount, 7);
    // The scene has Man1 hidden and Man2 shown, so both had to be switched by the watcher's start.
    EXPECT_TRUE(active("Man1"));
    EXPECT_FALSE(active("Man2"));
}

TEST_F(Collectibles, ThePageCountdownMarksEachPageAndOpensTheWayAtTheLast) {
    json pages = {{"type", "SlenderZP"}, {"SlenderMan1", "Man1"}, {"SlenderMan2", "Man2"},
                  {"Exite", "Exite"},    {"DoorOpen", "Open"},    {"LevelWin", "Win"},
                  {"CarON", "Car"}};
    json objects = json::array({plain("Man1"), plain("Man2"), with("Exite", {"Animation"}),
                                plain("Win", false), plain("Car", false)});
    // Each page has a pair of fields, ZapOFF and ZapON with its number, for the object that goes
    // and the one that comes.
    for (int k = 1; k <= 6; ++k) {
        const std::string n = std::to_string(k);
        pages["ZapOFF" + n] = "Off" + n;
        pages["ZapON" + n] = "On" + n;
        objects.push_back(plain("Off" + n));
        objects.push_back(plain("On" + n, false));
    }
    objects.push_back({{"name", "Pages"}, {"components", {pages}}});
    // The count is written only after this, because a watcher that starts sets it back to 7.
    play_scene(objects);
    for (int k = 1; k <= 6; ++k) {
        // Six pages take the count from 6 down to 1. The way opens at 1, not at 0 as in the
        // artefact hunt.
        game::SlenderZP::mainCount = 7 - k;
        run(frame);
        const std::string n = std::to_string(k);
        EXPECT_FALSE(active("Off" + n)) << k;
        EXPECT_TRUE(active("On" + n)) << k;
        // Man2 comes with the fourth page, when the count is 3, and stays from then on.
        EXPECT_EQ(active("Man2"), k >= 4) << k;
    }
    EXPECT_TRUE(active("Win"));
    EXPECT_NE(time_of("clip Open"), -1.0);
    // The car does not come with the win but a second after it.
    EXPECT_FALSE(active("Car"));
    run(1.0 + frame);
    EXPECT_TRUE(after("on Car", "on Win", 1.0));
}

TEST_F(Collectibles, TheNoteOpensAndClosesWithItsSounds) {
    play_scene(json::array({with("Note", {"BoxCollider"}),
                            plain("Opened", false),
                            with("Audio", {"AudioSource"}),
                            {{"name", "Reader"},
                             {"components",
                              {{{"type", "ZapiskaLevel"},
                                {"ZAPOBJ", "Note"},
                                {"Zapiska", "Opened"},
                                {"openSound", "open"},
                                {"closeSound", "close"},
                                {"Source", "Audio"}}}}}}));
    invoke("Reader", "Picap");
    EXPECT_TRUE(active("Opened"));
    // With its collider off, the note cannot be tapped again while it is open.
    EXPECT_FALSE(collider_on("Note"));
    EXPECT_NE(time_of("sound open"), -1.0);
    invoke("Reader", "closePicap");
    EXPECT_FALSE(active("Opened"));
    EXPECT_TRUE(collider_on("Note"));
    EXPECT_NE(time_of("sound close"), -1.0);
}

TEST_F(Collectibles, KeyWritersStoreWhatWasFound) {
    // Every key starts at 1, so a 0 afterwards must have been written by the scripts on "Keys".
    for (int k = 1; k <= 6; ++k) {
        prefs().set_int("ZapR" + std::to_string(k), 1);
    }
    prefs().set_int("CameraONOFF", 1);
    play_scene(json::array({with("Keys", {"ZapiskiOFF", "PRCam", "PicapRisunki"}),
                            plain("Off"),
                            plain("On", false),
                            plain("Item"),
                            {{"name", "Cam"},
                             {"components",
                              {{{"type", "PicapCameraL7"},
                                {"CameraPicapOFF", "Off"},
                                {"CameraPicapON", "On"},
                                {"CameraOBJ", "Item"}}}}}}));
    for (int k = 1; k <= 6; ++k) {
        // The default of -1 tells a stored 0 from a key that is missing.
        EXPECT_EQ(prefs().get_int("ZapR" + std::to_string(k), -1), 0) << k;
    }
    EXPECT_EQ(prefs().get_int("CameraONOFF", -1), 0);
    invoke("Keys", "Risunok2");
    EXPECT_EQ(prefs().get_int("ZapR2"), 1);
    // Finding one drawing stores its own key and leaves the others at 0.
    EXPECT_EQ(prefs().get_int("ZapR1"), 0);
    invoke("Keys", "Risunok1");
    EXPECT_EQ(prefs().get_int("ZapR1"), 1);
    invoke("Cam", "Picap");
    EXPECT_EQ(prefs().get_int("CameraONOFF"), 1);
    EXPECT_FALSE(active("Off"));
    EXPECT_TRUE(active("On"));
    EXPECT_FALSE(active("Item"));
}

TEST_F(Collectibles, TheScriptedBlockShowsAtTheFirstVisitOnlyAndIsHiddenBeforeAnythingStarts) {
    // The same scene is played twice, so only the stored key can make the two visits differ.
    const json scene = json::array(
        {plain("Fenko"),
         plain("Block"),
         plain("ES"),
         {{"name", "Gate"},
          {"components",
           {{{"type", "LZSOL"}, {"FenkoTalvek", "Fenko"}, {"Block", "Block"}, {"ES", "ES"}}}}},
         with("Passed", {"LZOL_2"})});
    play_scene(scene);
    EXPECT_TRUE(active("Block"));
    EXPECT_TRUE(active("Fenko"));
    // Only the first visit's checks come before this. The key now marks the block as passed for
    // later scenes.
    EXPECT_EQ(prefs().get_int("Talvek"), 1);

    // The key outlives the scene; the next visit finds the block passed.
    next_case();
    // Written by hand, so the second visit does not depend on what is kept between cases.
    prefs().set_int("Talvek", 1);
    play_scene(scene);
    // No frame is run after play_scene: the three objects must be hidden by the time it returns,
    // or the player would see them for a moment.
    EXPECT_FALSE(active("Block"));
    EXPECT_FALSE(active("Fenko"));
    EXPECT_FALSE(active("ES"));
}

TEST_F(Collectibles, TheCamcorderPickUpOfTheOtherChapterSwapsItsObjectsAndStoresNothing) {
    play_scene(json::array({plain("Picap"),
                            plain("Inv", false),
                            plain("Cub"),
                            {{"name", "Cam"},
                             {"components",
                              {{{"type", "PicapCamera07"},
                                {"CameraPicap", "Picap"},
                                {"CameraInv", "Inv"},
                                {"CubPicap", "Cub"}}}}}}));
    invoke("Cam", "Picap");
    EXPECT_FALSE(active("Picap"));
    EXPECT_FALSE(active("Cub"));
    EXPECT_TRUE(active("Inv"));
    // The default comes back, so the key was never written, unlike the pick-up by PicapCameraL7,
    // which stores a 1.
    EXPECT_EQ(prefs().get_int("CameraONOFF", -1), -1);
}

TEST_F(Collectibles, AMissingMonsterIsReportedNamingTheField) {
    // The watcher is given none of its fields, and the report has to name the one it needs.
    play_scene(
        json::array({{{"name", "Counter"}, {"components", {{{"type", "ArtefactCounter"}}}}}}));
    run(frame);
    EXPECT_NE(dump_log().find("monster"), std::string::npos) << dump_log();
}

} // namespace
} // namespace lowlight::testing
