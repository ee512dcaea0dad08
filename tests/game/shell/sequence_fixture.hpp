// A fixture for the chapter-end, death and ending sequences: a small scene set written for the
// test (a scene under test and the scenes the sequences load, each with a fader), and one
// timeline of what a player would notice: fader writes, objects switched, loads and switches.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/shell/fade_in_out.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {

class SequenceTest : public WorldTest {
protected:
    struct Event {
        double time;      // game seconds
        std::string what; // "fadeDir 1", "fadeSpeed 0.5", "on Exit", "off Text1", "load Dead"
    };

    void TearDown() override {
        game::Watched<int>::observer = nullptr;
        game::Watched<float>::observer = nullptr;
        WorldTest::TearDown();
    }

    // Every scene the sequences load, each holding only a fader.
    static std::vector<std::string> destinations() {
        return {"Load2",      "Load3",       "Load4",      "Load5",      "Load9",      "LoadLevel2",
                "LoadLevel3", "LoadLevel4",  "LoadLevel5", "LoadLevel6", "LoadLevel7", "LoadLevel8",
                "LoadLevel9", "LoadLevel10", "DayDown",    "Sinema",     "Brifing",    "Dead",
                "Dead2",      "END",         "Next"};
    }

    static nlohmann::json fader() {
        return {{"name", "Fader"},
                {"components", {{{"type", "FadeInOut"}, {"fadeOutTexture", "black"}}}}};
    }

    // Writes the set with "Test" holding the fader and `objects`, installs it and loads "Test".
    void play_scene(const nlohmann::json& objects) {
        const std::filesystem::path set = dir / "set";
        std::filesystem::create_directories(set / "scenes");
        nlohmann::json list = {{"first", "Test"}, {"scenes", nlohmann::json::array()}};
        std::vector<std::string> names = destinations();
        names.insert(names.begin(), "Test");
        for (const std::string& name : names) {
            list["scenes"].push_back({{"name", name}, {"file", "scenes/" + name + ".json"}});
            nlohmann::json scene = {{"scene", name}, {"objects", {fader()}}};
            if (name == "Test") {
                for (const auto& o : objects) {
                    scene["objects"].push_back(o);
                }
            }
            std::ofstream(set / "scenes" / (name + ".json")) << scene.dump(2);
        }
        std::ofstream(set / "scenes.json") << list.dump(2);
        std::ofstream(set / "assets.json") << R"({
            "textures": { "black": { "color": [0, 0, 0, 1] } },
            "audioClips": { "pick": 0.5, "tape": 1.5 },
            "animationClips": { "CameraOpen": 3.0 } })";
        scenes = &engine::SceneManager::install(world(), set);
        ASSERT_TRUE(scenes->setup_errors().empty());
        scenes->set_loading_time(0.25);
        game::Watched<int>::observer = [this](const char* field, float v) { note(field, v); };
        game::Watched<float>::observer = [this](const char* field, float v) { note(field, v); };
        world().set_activation_observer([this](engine::GameObject& o, bool on) {
            events.push_back({now(), (on ? "on " : "off ") + o.path()});
        });
        scenes->set_on_load_requested([this](const std::string& name, bool) {
            events.push_back({now(), "load " + name});
        });
        scenes->set_on_switched([this](const std::string& name) { switches.push_back(name); });
        ASSERT_TRUE(scenes->start("Test"));
        ASSERT_EQ(scenes->active_scene_name(), "Test") << dump_log();
        events.clear();
        switches.clear();
    }

    engine::GameObject* find(const std::string& path) const {
        const auto slash = path.find('/');
        for (engine::GameObject* root : world_->roots()) {
            if (root->name() == path.substr(0, slash)) {
                return slash == std::string::npos ? root : root->find_child(path.substr(slash + 1));
            }
        }
        return nullptr;
    }
    engine::GameObject& object(const std::string& path) const {
        engine::GameObject* o = find(path);
        if (!o) {
            throw std::runtime_error("no object " + path);
        }
        return *o;
    }
    bool active(const std::string& path) const {
        const engine::GameObject* o = find(path);
        return o && o->active_in_hierarchy();
    }
    // Invokes a scene-bound handler on the object, as an interactable or relay would.
    void invoke(const std::string& path, const std::string& handler) {
        world().send_message(object(path), handler, {}, true);
    }

    int fade_dir() const { return static_cast<int>(game::FadeInOut::fadeDir); }
    float fade_speed() const { return static_cast<float>(game::FadeInOut::fadeSpeed); }
    int count(const std::string& what) const {
        int n = 0;
        for (const Event& e : events) {
            n += e.what == what ? 1 : 0;
        }
        return n;
    }
    // Game time of the first event, or -1.
    double time_of(const std::string& what) const {
        for (const Event& e : events) {
            if (e.what == what) {
                return e.time;
            }
        }
        return -1.0;
    }
    // Position of the first event in the timeline, or -1.
    int index_of(const std::string& what) const {
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i].what == what) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    std::string dump_log() {
        std::string out;
        for (const auto& line : log().lines()) {
            out += line.text + "\n";
        }
        return out;
    }
    // A fresh world for the next case of a table.
    void next_case() {
        TearDown();
        SetUp();
        events.clear();
        switches.clear();
    }

    engine::SceneManager* scenes = nullptr;
    std::vector<Event> events;
    std::vector<std::string> switches;

private:
    void note(const char* field, const float v) {
        events.push_back({now(), fmt::format("{} {}", field, v)});
    }
};

} // namespace lowlight::testing
