// The menu's roads through `lowlight play` with the shipped scripts: a new game from an empty
// store, continue from every chapter, a find remembered by the next launch, a save slot of the
// first chapter loaded again, a slot of the save-slot kit's own scenes saved and loaded again,
// starting over, quitting from the menu, and the photo camera of the kit's scene over two
// launches.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/canvas.hpp"
#include "tests/app/play_support.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct PlayRun {
    int status;
    std::string output;
};

PlayRun play(const std::filesystem::path& prefs, const std::string& script = {}) {
    std::string args = "play --prefs " + prefs.string();
    if (!script.empty()) {
        args += " --script " + std::string(LOWLIGHT_SOURCE_DATA) + "/scripts/" + script;
    }
    const Played r = run_lowlight(args);
    return {r.status, r.out};
}

class MenuRoads : public WorldTest {
protected:
    // A store from an earlier game: English chosen, a game started, `level` reached.
    std::filesystem::path store_at(const int level) const {
        const std::filesystem::path file = dir / ("prefs-" + std::to_string(level) + ".json");
        std::ofstream(file) << nlohmann::json{
            {"ints", {{"LengSett", 1}, {"NewLeng", 2}, {"CON", 1}, {"Level", level}}},
            {"floats", nlohmann::json::object()},
            {"strings", nlohmann::json::object()}};
        return file;
    }
    static int stored_int(const std::filesystem::path& file, const std::string& key) {
        std::ifstream in(file);
        return nlohmann::json::parse(in).at("ints").value(key, 0);
    }
    // Plays the shipped script `first` on a copy of its own store, lets `between` change what
    // it left (what another launch would have written meanwhile), then `second` on the same
    // store, whose own store beside it must hold what the first left.
    void play_one_after_the_other(
        const std::string& first, const std::string& second,
        const std::function<void(nlohmann::json&)>& between = [](nlohmann::json&) {}) const {
        const std::filesystem::path scripts =
            std::filesystem::path(LOWLIGHT_SOURCE_DATA) / "scripts";
        const std::filesystem::path prefs = dir / "prefs.json";
        std::filesystem::copy_file(scripts / (first + ".prefs.json"), prefs);
        const PlayRun one = play(prefs, first + ".txt");
        ASSERT_EQ(one.status, 0) << one.output;
        nlohmann::json left;
        {
            std::ifstream in(prefs);
            left = nlohmann::json::parse(in);
        }
        between(left);
        std::ofstream(prefs) << left.dump();
        std::ifstream own(scripts / (second + ".prefs.json"));
        const nlohmann::json expected = nlohmann::json::parse(own);
        for (const auto& [kind, keys] : expected.items()) {
            for (const auto& [key, value] : keys.items()) {
                EXPECT_EQ(left.at(kind).value(key, nlohmann::json()), value) << kind << " " << key;
            }
        }
        const PlayRun two = play(prefs, second + ".txt");
        EXPECT_EQ(two.status, 0) << two.output;
    }
};

TEST_F(MenuRoads, ANewGameFromAnEmptyStoreThenContinueAndQuitOnTheSameStore) {
    const std::filesystem::path prefs = dir / "prefs.json";
    const PlayRun first = play(prefs); // the walkthrough: the whole road and back to the menu
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_THAT(first.output, HasSubstr("end in MainMenu\n"));
    EXPECT_THAT(first.output, HasSubstr("scene IntroSinema\n"));
    EXPECT_EQ(stored_int(prefs, "CON"), 1);
    EXPECT_EQ(stored_int(prefs, "Level"), 11); // the ending's checkpoint

    const PlayRun again = play(prefs, "continue.txt"); // expects the live continue button
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_THAT(again.output, HasSubstr("end in ENDWin\n"));

    const PlayRun quit = play(prefs, "exit.txt"); // would fail on its last line if it ran on
    EXPECT_EQ(quit.status, 0) << quit.output;
    EXPECT_THAT(quit.output, HasSubstr("end in MainMenu\n"));
    EXPECT_EQ(stored_int(prefs, "CON"), 1);
    EXPECT_EQ(stored_int(prefs, "LengSett"), 1);
}

TEST_F(MenuRoads, ContinueReachesTheSceneTheTableGivesForEachChapter) {
    struct Case {
        int level;
        const char* scene;
    };
    for (const Case c :
         {Case{0, "Continue"}, Case{1, "IntroSinema"}, Case{2, "Level00"}, Case{3, "Level01"},
          Case{4, "Level02"}, Case{5, "Level03"}, Case{6, "Level04"}, Case{7, "Load7"},
          Case{8, "Level06"}, Case{9, "Load9"}, Case{10, "Level08"}, Case{11, "ENDWin"},
          Case{12, "ENDLost"}, Case{13, "Continue"}}) {
        const PlayRun r = play(store_at(c.level), "continue.txt");
        EXPECT_EQ(r.status, 0) << c.level << "\n" << r.output;
        EXPECT_THAT(r.output, HasSubstr(std::string("end in ") + c.scene + "\n")) << c.level;
    }
}

TEST_F(MenuRoads, ADrawingFoundInOneLaunchIsListedInTheNotebookOfTheNext) {
    // The notebook's script starts from the store the room's script leaves.
    play_one_after_the_other("level01_room", "level01_notebook");
    EXPECT_EQ(stored_int(dir / "prefs.json", "ZapR1"), 1);
}

TEST_F(MenuRoads, ASlotSavedInTheFirstChapterComesBackWithItsUsedUpTriggers) {
    // The slot script starts from the store the saving script leaves once the kit's menu has
    // chosen slot 1.
    play_one_after_the_other("level00_saves", "level00_slot", [](nlohmann::json& store) {
        store["ints"]["Load"] = 1;
        store["ints"]["NmSav"] = 1;
    });
}

TEST_F(MenuRoads, ASlotSavedInTheKitsSceneComesBackFromTheKitsMenu) {
    // The loading script starts from the store the saving script leaves.
    play_one_after_the_other("slot_save", "slot_load");
    EXPECT_EQ(stored_int(dir / "prefs.json", "NmSav"), 1);
}

TEST_F(MenuRoads, TheKitsSlotListsLabelTheSavedSlotWithItsTimeStamp) {
    // The labels of each slot list as it opens: the kit's menu, then the game scene's own.
    const std::filesystem::path scripts = std::filesystem::path(LOWLIGHT_SOURCE_DATA) / "scripts";
    std::map<std::string, std::vector<std::string>> shown;
    app::PlayOptions options;
    options.scenes = LOWLIGHT_SOURCE_DATA;
    options.script = (scripts / "slot_load.txt").string();
    options.on_world = [&](engine::World& world) {
        world.set_activation_observer([&](engine::GameObject& object, const bool on) {
            if (!on || object.name() != "Slots") {
                return;
            }
            std::vector<std::string>& texts = shown[object.path()];
            texts.clear();
            for (const engine::GameObject* slot : object.children()) {
                if (const engine::Text* label = slot->get_component<engine::Text>();
                    label && slot->name().starts_with("Slot")) {
                    texts.push_back(label->text);
                }
            }
        });
    };
    const Played p = play_in_process(options);
    ASSERT_EQ(p.status, 0) << p.out << p.err;
    // The stamp slot_save.txt saved, as its store beside slot_load.txt keeps it.
    const std::vector<std::string> expected{"Slot 1: empty", "Saved: 01/01/2000 00:00:18",
                                            "Slot 3: empty"};
    EXPECT_EQ(shown["Canvas/Slots"], expected);
    EXPECT_EQ(shown["GameMenu/Slots"], expected);
}

TEST_F(MenuRoads, StartingOverGoesThroughThePromptAndClearsNoKey) {
    const std::filesystem::path prefs = store_at(6);
    const PlayRun r = play(prefs, "start_over.txt");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("scene ContinueStop"));
    // The only writes are the intro's checkpoint, after the intro was asked for.
    const auto intro = r.output.find("load IntroSinema");
    ASSERT_NE(intro, std::string::npos);
    EXPECT_THAT(r.output.substr(0, intro), Not(HasSubstr(" pref ")));
    EXPECT_THAT(r.output.substr(intro), HasSubstr("pref Level = 1"));
    EXPECT_EQ(stored_int(prefs, "Level"), 1);
    EXPECT_EQ(stored_int(prefs, "CON"), 1);
}

TEST_F(MenuRoads, APhotoTakenInTheKitsSceneIsOnDiskAndInTheGalleryAtTheNextLaunch) {
    // A fresh copy of the script's own store in a folder of its own: the photos go beside it.
    const std::filesystem::path folder = dir / "photo-store";
    std::filesystem::create_directories(folder);
    const std::filesystem::path prefs = folder / "prefs.json";
    std::filesystem::copy_file(
        std::filesystem::path(LOWLIGHT_SOURCE_DATA) / "scripts" / "photo.prefs.json", prefs);
    const auto png = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string head(8, '\0');
        in.read(head.data(), 8);
        return head == "\x89PNG\r\n\x1a\n";
    };

    const PlayRun first = play(prefs, "photo.txt");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_THAT(first.output, HasSubstr("end in SlotGame\n"));
    EXPECT_THAT(first.output, HasSubstr("photo saved to IMG_0.png in the data folder"));
    EXPECT_THAT(first.output, Not(HasSubstr("in the gallery"))); // nothing to load yet
    EXPECT_TRUE(png(folder / "IMG_0.png"));
    EXPECT_EQ(stored_int(prefs, "CountScreen"), 1);

    const PlayRun second = play(prefs, "photo.txt");
    ASSERT_EQ(second.status, 0) << second.output;
    // The photo is the screen at the size the kit's menu set on its way in: its stored
    // resolution choice, absent on this store and so 0, is 800 x 600.
    EXPECT_THAT(second.output, HasSubstr("photo IMG_0.png 800x600 in the gallery"));
    EXPECT_THAT(second.output, HasSubstr("photo saved to IMG_1.png in the data folder"));
    EXPECT_THAT(second.output, Not(HasSubstr("error:")));
    EXPECT_TRUE(png(folder / "IMG_0.png"));
    EXPECT_TRUE(png(folder / "IMG_1.png"));
    EXPECT_EQ(stored_int(prefs, "CountScreen"), 2);
}

} // namespace
} // namespace lowlight::testing
