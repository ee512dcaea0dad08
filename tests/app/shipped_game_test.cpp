// The shipped game as a whole: every shipped script starts from its own store, plays the same
// log twice over, and which registered classes the shipped scenes place and the shipped scripts
// run, held against the lists in tests/app/unplaced.txt and tests/app/unstarted.txt.
//
// "Placed": a scene of the shipped set or a template of its asset table holds a component of the
// class, or the game's start-up hooks create one (a registry kept across scenes, made by code
// before the first scene loads and never placed in scene data). "Started": the engine ran the
// start step (the class's own start, or the empty default) on a component of the class while
// some shipped script played, that is, one was enabled on an active object when a frame began. A
// class without a start of its own counts the same way, so a component that is only ever awake
// and disabled (a screen filter never switched on) has not run. A component that woke enabled on
// an active object whose removal game code asked for before its first frame (a marker that acts
// when its object wakes and then removes the object) has run too.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "app/play.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/check.hpp"
#include "tests/app/play_support.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

namespace fs = std::filesystem;

const fs::path k_data(LOWLIGHT_SOURCE_DATA);
const fs::path k_lists = k_data.parent_path() / "tests" / "app";

std::vector<fs::path> shipped_scripts() {
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(k_data / "scripts")) {
        if (entry.path().extension() == ".txt") {
            scripts.push_back(entry.path());
        }
    }
    std::sort(scripts.begin(), scripts.end());
    scripts.insert(scripts.begin(), k_data / "walkthrough.txt");
    return scripts;
}

// "game/player" for a class registered in game/player/puzzles/register_puzzles.cpp.
std::string folder_of(const engine::ClassInfo& info) {
    const fs::path file =
        fs::path(info.registered_in).lexically_relative(k_data.parent_path()).lexically_normal();
    auto part = file.begin();
    if (part == file.end()) {
        return "?";
    }
    std::string folder = part->string();
    if (++part != file.end() && std::next(part) != file.end()) {
        folder += "/" + part->string();
    }
    return folder;
}

void collect_types(const nlohmann::json& object, std::set<std::string>& types) {
    if (!object.is_object()) {
        return;
    }
    if (const auto c = object.find("components"); c != object.end() && c->is_array()) {
        for (const nlohmann::json& component : *c) {
            if (component.is_object() && component.contains("type")) {
                types.insert(component["type"].get<std::string>());
            }
        }
    }
    if (const auto c = object.find("children"); c != object.end() && c->is_array()) {
        for (const nlohmann::json& child : *c) {
            collect_types(child, types);
        }
    }
}

nlohmann::json read(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Every class whose components the game's start-up hooks create, before any scene loads.
std::set<std::string> started_up_classes() {
    std::set<std::string> types;
    engine::World world(full_registry());
    world.run_startup_hooks();
    std::function<void(const engine::GameObject&)> collect = [&](const engine::GameObject& o) {
        for (const auto& c : o.components()) {
            types.insert(std::string(c->type_name()));
        }
        for (const engine::GameObject* child : o.children()) {
            collect(*child);
        }
    };
    for (const engine::GameObject* root : world.roots()) {
        collect(*root);
    }
    world.shutdown();
    return types;
}

// Every class a shipped scene or template holds, or a start-up hook creates.
std::set<std::string> placed_classes() {
    std::set<std::string> types = started_up_classes();
    const nlohmann::json list = read(k_data / "scenes.json");
    for (const nlohmann::json& scene : list["scenes"]) {
        const nlohmann::json file = read(k_data / scene["file"].get<std::string>());
        for (const nlohmann::json& object : file["objects"]) {
            collect_types(object, types);
        }
    }
    const nlohmann::json assets = read(k_data / "assets.json");
    const nlohmann::json templates = assets.value("templates", nlohmann::json::object());
    for (const auto& [name, entry] : templates.items()) {
        collect_types(entry.contains("file") ? read(k_data / entry["file"].get<std::string>())
                                             : entry["object"],
                      types);
    }
    return types;
}

// The classes of the enabled components on the object and its descendants that are active.
void collect_live(const engine::GameObject& object, std::set<std::string>& types) {
    if (!object.active_in_hierarchy()) {
        return;
    }
    for (const auto& c : object.components()) {
        if (c->enabled()) {
            types.insert(std::string(c->type_name()));
        }
    }
    for (const engine::GameObject* child : object.children()) {
        collect_live(*child, types);
    }
}

// Every class whose component started while the shipped scripts played, each on its own store.
std::set<std::string> started_classes() {
    std::set<std::string> started;
    for (const fs::path& script : shipped_scripts()) {
        app::PlayOptions options;
        options.scenes = k_data;
        options.script = script.string();
        options.on_world = [&](engine::World& world) {
            world.set_start_observer(
                [&](engine::Component& c) { started.insert(std::string(c.type_name())); });
            // This replaces the play log's destroy lines, which nothing here reads.
            world.set_destroy_observer(
                [&](const engine::GameObject& o) { collect_live(o, started); });
        };
        const Played p = play_in_process(options);
        EXPECT_EQ(p.status, 0) << script << "\n" << p.err;
    }
    return started;
}

// A list file: "[folder]" lines open a group, then one class name a line; '#' comments.
std::map<std::string, std::string> read_list(const fs::path& file) {
    std::map<std::string, std::string> folder_of_name;
    std::ifstream in(file);
    std::string line;
    std::string folder;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            folder = line.substr(1, line.size() - 2);
            continue;
        }
        folder_of_name[line] = folder;
    }
    return folder_of_name;
}

// What the list should say, and how it differs from what it says.
std::string compare(const std::string& list, const std::map<std::string, std::string>& listed,
                    const std::map<std::string, std::string>& truth, const std::string& what) {
    std::ostringstream report;
    for (const auto& [name, folder] : truth) {
        const auto it = listed.find(name);
        if (it == listed.end()) {
            report << "  " << name << " (" << folder << ") is " << what << ": add it under ["
                   << folder << "]\n";
        } else if (it->second != folder) {
            report << "  " << name << " is listed under [" << it->second << "]; move it to ["
                   << folder << "]\n";
        }
    }
    for (const auto& [name, folder] : listed) {
        if (!truth.contains(name)) {
            report << "  " << name << " is no longer " << what << ": remove it from [" << folder
                   << "]\n";
        }
    }
    if (report.str().empty()) {
        return {};
    }
    std::map<std::string, std::vector<std::string>> groups;
    for (const auto& [name, folder] : truth) {
        groups[folder].push_back(name);
    }
    std::ostringstream body;
    for (const auto& [folder, names] : groups) {
        body << "\n[" << folder << "]\n";
        for (const std::string& name : names) {
            body << name << "\n";
        }
    }
    return "edit " + list + ":\n" + report.str() + "its groups as they stand now:\n" + body.str();
}

TEST(ShippedGame, EveryShippedScriptStartsFromAStoreBesideIt) {
    for (const fs::path& script : shipped_scripts()) {
        EXPECT_TRUE(app::store_beside(script.string()))
            << script << " has no store beside it: add " << script.stem().string()
            << ".prefs.json (an empty one is {})";
    }
}

// The shake script ends by quitting, after which no expectation runs: the count it leaves in the
// store is read here. Two shakes stored before, one in the menu, one in a chapter.
TEST(ShippedGame, TheShakeCounterKeepsCountingAcrossScenesAndStoresTheCountAtQuit) {
    const fs::path dir =
        fs::temp_directory_path() / ("lowlight-shake-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path store = dir / "store.json";
    fs::copy_file(k_data / "scripts" / "shake.prefs.json", store,
                  fs::copy_options::overwrite_existing);
    app::PlayOptions options;
    options.scenes = k_data;
    options.script = (k_data / "scripts" / "shake.txt").string();
    options.prefs = store;
    const Played p = play_in_process(options);
    ASSERT_EQ(p.status, 0) << p.out << p.err;
    EXPECT_EQ(read(store)["ints"]["AccelerationCounter"], 4) << p.out;
    fs::remove_all(dir);
}

TEST(ShippedGame, TwoRunsOfAScriptPrintTheSameLogByteForByte) {
    for (const fs::path& script : shipped_scripts()) {
        const std::string args = "play --seed 7 --script " + script.string();
        const Played first = run_lowlight(args);
        const Played second = run_lowlight(args);
        ASSERT_EQ(first.status, 0) << script << "\n" << first.out;
        EXPECT_THAT(first.out, ::testing::HasSubstr("] end in ")) << script;
        EXPECT_TRUE(first.out == second.out) << script << " played two different logs";
    }
}

TEST(ShippedGame, TheClassListsSayWhichClassesTheShippedGameLeavesOut) {
    EXPECT_THAT(engine::check_scene_set(k_data, full_registry()), ::testing::IsEmpty());
    const std::set<std::string> placed = placed_classes();
    const std::set<std::string> started = started_classes();

    std::map<std::string, std::string> unplaced;
    std::map<std::string, std::string> unstarted;
    for (const auto& info : full_registry().classes()) {
        const std::string folder = folder_of(*info);
        if (!placed.contains(info->name)) {
            unplaced[info->name] = folder;
        } else if (!started.contains(info->name)) {
            unstarted[info->name] = folder;
        }
    }
    for (const std::string& type : placed) {
        EXPECT_TRUE(full_registry().find(type)) << type << " is placed but not registered";
    }
    const std::string placed_report =
        compare((k_lists / "unplaced.txt").string(), read_list(k_lists / "unplaced.txt"), unplaced,
                "registered but placed by no shipped scene or template nor made at start-up");
    EXPECT_TRUE(placed_report.empty()) << placed_report;
    const std::string started_report =
        compare((k_lists / "unstarted.txt").string(), read_list(k_lists / "unstarted.txt"),
                unstarted, "placed but started on no shipped script");
    EXPECT_TRUE(started_report.empty()) << started_report;
}

} // namespace
} // namespace lowlight::testing
