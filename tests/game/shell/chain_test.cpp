// The scene chain: the loaders' timing, the checkpoint writers' keys, and the shipped loading
// scenes that join the chapters.
#include <algorithm>
#include <set>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/scene/scene_set.hpp"
#include "game/shell/fade_in_out.hpp"
#include "game/shell/scene_chain.hpp"
#include "tests/game/shell/scene_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::FadeInOut;
using ::testing::ElementsAre;

// Adds a recorder of preference writes to the scene fixture. Several tests call SetUp and TearDown
// themselves in a loop, to give each case fresh scenes and preferences. Googletest calls both as
// well, so each must bear being run twice in a row.
class Chain : public ShellScenes {
protected:
    // Every preference write as "KEY=VALUE", in order.
    void record_writes() {
        // Starts from an empty list, so what was written before the call does not count.
        writes.clear();
        // The observer captures the fixture, so it may be called only while this object lives.
        prefs().set_observer([this](const std::string& key, const std::string& value) {
            writes.push_back(key + "=" + value);
        });
    }
    // Keeps repeated writes, which the tests need to tell one write from two.
    std::vector<std::string> writes;
};

TEST_F(Chain, EachLoaderStartsItsLoadAfterItsWaitAndOnlyTwoDarkenTheScreen) {
    struct Case {
        const char* type;
        double wait;
        bool fades;
        const char* scene; // nullptr: the loader's field, set to "END" here
    };
    for (const Case c :
         {Case{"LoadLevel", 2.0, false, nullptr}, Case{"LoadDayDow", 4.0, false, nullptr},
          Case{"LoadDeltaTime", 0.0, false, nullptr}, Case{"LLLLI", 0.0, true, nullptr},
          Case{"LoadMainMenuG", 2.0, true, "MainMenu"}}) {
        SetUp();
        begin("Dead"); // a scene holding only its fader, which is fading in
        // LoadMainMenuG gets the field too, yet its case expects MainMenu: that loader goes to its
        // fixed scene whatever the field says.
        add<game::ChainLoader>(make("Loader"), c.type).LoadLevel = "END";
        const std::string target = c.scene ? c.scene : "END";
        step(); // the loader starts in this frame
        // Taken after the first step, because the waits count from the frame in which the loader
        // starts. A loader with no wait has already asked for its scene by now.
        const double started = now();
        if (c.wait > 0.0) {
            // Looks 1/32 s before the wait ends and then 1/32 s after it. For a wait of 2 s that
            // is 1.96875 s without a request and 2.03125 s with one.
            run(c.wait - 1.0 / 32);
            EXPECT_TRUE(loads.empty()) << c.type;
            EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), -1) << c.type;
            run(1.0 / 16);
        }
        ASSERT_THAT(requested(), ElementsAre(target)) << c.type;
        EXPECT_TRUE(loads[0].background) << c.type;
        // Compares exactly, so a loader that is a single frame late fails.
        EXPECT_DOUBLE_EQ(loads[0].at - started, c.wait) << c.type;
        // The scene's own fader has set the direction to -1. A loader that does not darken the
        // screen must leave it so.
        EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), c.fades ? 1 : -1) << c.type;
        if (c.fades) {
            EXPECT_FLOAT_EQ(static_cast<float>(FadeInOut::fadeSpeed), 0.5f) << c.type;
        }
        EXPECT_EQ(scenes->active_scene_name(), "Dead") << c.type; // the old scene runs on
        // Half a second is enough for the background load to finish. The size check below then
        // shows that the loader did not ask again meanwhile.
        run(0.5);
        EXPECT_EQ(scenes->active_scene_name(), target) << c.type;
        EXPECT_EQ(loads.size(), 1u) << c.type;
        TearDown();
    }
}

TEST_F(Chain, ALoadingSceneFadesInAtTheLastSpeedWrittenAndIsReplacedAfterItsWait) {
    // Alpha and speed are static and outlive a scene. The loading scene's fader starts from black
    // although alpha was 0 here, but takes over the speed of 0.3 as it finds it.
    FadeInOut::alpha = 0.0f; // the chapter that ended was clear, then its level end wrote 0.3
    game::fade(1, 0.3f);
    begin("Load2");
    step();
    EXPECT_GT(FadeInOut::alpha, 0.95f);
    // The checks fall about 1.5, 1.75, 2.0 and 2.25 s after the first frame: still dark, clear,
    // scene requested, scene replaced. The screen is thus clear before the load starts.
    run(1.5);
    EXPECT_GT(FadeInOut::alpha, 0.0f);
    run(0.25); // clear after about 1.7 s
    EXPECT_FLOAT_EQ(FadeInOut::alpha, 0.0f);
    EXPECT_TRUE(loads.empty());
    run(0.25);
    EXPECT_THAT(requested(), ElementsAre("Level00"));
    EXPECT_EQ(scenes->active_scene_name(), "Load2");
    run(0.25);
    EXPECT_EQ(scenes->active_scene_name(), "Level00");
}

TEST_F(Chain, ALoaderWithoutASceneSaysWhereAndTheLoadingSceneStays) {
    begin("Dead");
    add<game::ChainLoader>(make("Loader"), "LoadDayDow"); // LoadLevel left empty
    // LoadDayDow waits 4 s, so 6 s go well past the moment at which it would load.
    run(6.0);
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(log().contains("LoadDayDow on 'Loader'", engine::LogLevel::error));
    EXPECT_EQ(scenes->active_scene_name(), "Dead");
}

TEST_F(Chain, EachCheckpointWriterStoresItsLevelAndTouchesNoOtherKey) {
    struct Case {
        const char* type;
        int level;
        bool game_started; // CON = 1 first
    };
    // The designers' number in the second family's names is their own count.
    for (const Case c : {Case{"Level1Con", 1, true},     Case{"PreffNast", 1, true},
                         Case{"Level2Com", 2, false},    Case{"Level3Com", 3, false},
                         Case{"Level4Con", 4, false},    Case{"Level5Con", 5, false},
                         Case{"Level6Con", 6, false},    Case{"Level7Con", 7, false},
                         Case{"Level8Con", 8, false},    Case{"Level9Con", 9, false},
                         Case{"Level10Con", 10, false},  Case{"Level11Con", 11, false},
                         Case{"Level12Con", 12, false},  Case{"PrefLevel2", 2, false},
                         Case{"DayDownPreff", 3, false}, Case{"PrefLevel3", 4, false},
                         Case{"PrefLevel4", 5, false},   Case{"PreffLevel5", 6, false},
                         Case{"PrefLevel6", 7, false},   Case{"PrefLevel7", 8, false},
                         Case{"PrefSinema", 9, false}}) {
        SetUp();
        record_writes();
        add<game::CheckpointWriter>(make("Checkpoint"), c.type);
        EXPECT_TRUE(writes.empty()) << c.type; // nothing before its start
        // One frame would do for the start. The other two show that the writer does not write
        // again.
        step(3);
        // Compares the complete list of writes, so a foreign key, a repeated write or Level before
        // CON fails. PreffNast gives CON=1 and then Level=1, PrefLevel3 just Level=4.
        std::vector<std::string> expected;
        if (c.game_started) {
            expected.push_back("CON=1");
        }
        expected.push_back("Level=" + std::to_string(c.level));
        EXPECT_EQ(writes, expected) << c.type;
        TearDown();
    }
}

// The writer stores its number without looking at the old one. Going from Level04 back to Level00
// therefore takes the stored level from 6 down to 2.
TEST_F(Chain, AChapterEnteredTwiceWritesTheSameLevelTwiceAndAnEarlierOneLowersIt) {
    record_writes();
    begin("Level04");
    scenes->load_scene("Level04");
    step();
    scenes->load_scene("Level00");
    step();
    EXPECT_THAT(writes, ElementsAre("Level=6", "Level=6", "Level=2"));
}

TEST_F(Chain, OnceAGameWasStartedTheMenuOffersContinueAlsoAfterARestart) {
    for (const char* scene : {"IntroSinema", "Brifing"}) { // Level1Con, PreffNast
        SetUp();
        begin("MainMenu");
        // Also shows that SetUp cleared the preferences, as otherwise the second round would begin
        // with the Continue button of the first.
        EXPECT_FALSE(find("Menu/Continue/ContinueON")->active_self()) << scene;
        scenes->load_scene(scene);
        step();
        // The menu is opened again only after the relaunch, so the button can depend on nothing
        // but what was stored.
        relaunch_game();
        begin("MainMenu");
        EXPECT_TRUE(find("Menu/Continue/ContinueON")->active_self()) << scene;
        EXPECT_FALSE(find("Menu/Continue/ContinueOFF")->active_self()) << scene;
        TearDown();
    }
}

TEST_F(Chain, EveryLoadingSceneBringsItsSceneOfTheRoadAndThatScenesCheckpointRuns) {
    struct Case {
        const char* loading;
        const char* next;
        int level; // what the next scene's checkpoint stores; 0 for none
    };
    // The numbers in the scene names do not give the stored level: Load7 leads to Level05 and
    // stores 7, LoadLevel6 leads to Level06 and stores 8. Both roads share one count, so Load4 and
    // LoadLevel3 both end at 4.
    for (const Case c :
         {Case{"Load1", "IntroSinema", 1}, Case{"Load2", "Level00", 2}, Case{"Load3", "Level01", 3},
          Case{"Load4", "Level02", 4}, Case{"Load5", "Level03", 5}, Case{"Load7", "Level05", 7},
          Case{"LoadLevel6", "Level06", 8}, Case{"Load9", "Level07", 9},
          Case{"LoadLevel10", "Level08", 10}, Case{"LoadMainMenu", "MainMenu", 0},
          // side roads
          Case{"LoadLevel2", "SideLevel2", 2}, Case{"LoadLevel3", "SideLevel3", 4},
          Case{"LoadLevel4", "SideLevel4", 5}, Case{"LoadLevel5", "SideLevel5", 6},
          Case{"LoadLevel7", "SideLevel6", 7}, Case{"LoadLevel8", "SideLevel7", 8},
          Case{"LoadLevel9", "Level07", 9}}) {
        SetUp();
        begin(c.loading);
        // The remaining half second covers the loading and the first frame of the next scene, in
        // which its checkpoint writes.
        run(4.5); // the longest wait is 4 s
        EXPECT_THAT(requested(), ElementsAre(c.next)) << c.loading;
        EXPECT_EQ(scenes->active_scene_name(), c.next) << c.loading;
        // For MainMenu this expects 0, the value read when nothing was stored. That holds only
        // because each round starts with cleared preferences.
        EXPECT_EQ(prefs().get_int("Level"), c.level) << c.loading;
        TearDown();
    }
}

TEST_F(Chain, TheShippedSetHoldsEverySceneOfTheChainAndPlainLoadingScenes) {
    const engine::SceneSetRead list = engine::read_scene_set(LOWLIGHT_SOURCE_DATA);
    ASSERT_TRUE(list.errors.empty());
    for (const char* scene :
         {"st",           "MainMenu",   "Load1",       "ContinueStop", "Continue",   "IntroSinema",
          "Level00",      "Level01",    "Level02",     "Level03",      "Level04",    "Level05",
          "Level06",      "Level07",    "Level08",     "Load7",        "ENDWin",     "ENDLost",
          "LoadMainMenu", "Load2",      "Load3",       "Load4",        "Load5",      "Load9",
          "LoadLevel2",   "LoadLevel3", "LoadLevel4",  "LoadLevel5",   "LoadLevel6", "LoadLevel7",
          "LoadLevel8",   "LoadLevel9", "LoadLevel10", "DayDown",      "Sinema",     "Brifing",
          "Dead",         "Dead2",      "END",         "TheEND"}) {
        EXPECT_NE(list.set.find(scene), nullptr) << scene;
    }
    const std::set<std::string> loaders = {"LoadLevel", "LoadDayDow", "LoadDeltaTime", "LLLLI",
                                           "LoadMainMenuG"};
    // The same seventeen loading scenes as in the test before, here read as files and not run.
    for (const char* scene :
         {"Load1", "Load2", "Load3", "Load4", "Load5", "Load7", "Load9", "LoadLevel2", "LoadLevel3",
          "LoadLevel4", "LoadLevel5", "LoadLevel6", "LoadLevel7", "LoadLevel8", "LoadLevel9",
          "LoadLevel10", "LoadMainMenu"}) {
        const engine::SceneEntry* entry = list.set.find(scene);
        ASSERT_NE(entry, nullptr) << scene;
        const engine::JsonRead file = engine::read_json_file(list.set.path_of(*entry));
        ASSERT_TRUE(file.error.empty()) << file.error;
        std::vector<std::string> types;
        for (const auto& object : file.data.at("objects")) {
            // An object without components is allowed and counts as having none.
            for (const auto& component : object.value("components", nlohmann::json::array())) {
                const std::string type = component.at("type");
                types.push_back(type);
                // LoadMainMenuG is left out because it needs no field: its target is fixed.
                if (loaders.count(type) && type != "LoadMainMenuG") {
                    // The default makes a missing field fail just like an empty one.
                    EXPECT_FALSE(component.value("LoadLevel", "").empty()) << scene;
                }
            }
        }
        // Sorting makes the two indexes below meaningful: F comes before L, so the fader is first
        // and the loader second, whatever their order in the file.
        std::sort(types.begin(), types.end());
        ASSERT_EQ(types.size(), 2u) << scene << ": a fader and one loader, nothing else";
        EXPECT_EQ(types[0], "FadeInOut") << scene;
        EXPECT_EQ(loaders.count(types[1]), 1u) << scene;
    }
}

} // namespace
} // namespace lowlight::testing
