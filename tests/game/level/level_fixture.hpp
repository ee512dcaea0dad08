// A fixture for the chapters' story scripts: a small scene set written for the test (the scene
// under test and "TheEND", each with a fader), the clips the scripts play, and one timeline of
// what a player would notice: fader writes, objects switched, sounds and clips started, scene
// loads. Times are game seconds since the scene under test started.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/shell/fade_in_out.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {

class LevelScriptTest : public WorldTest {
protected:
    struct Event {
        double time;      // since the scene started
        std::string what; // "fadeDir 1", "on Label1", "off Label1", "sound ring", "clip Open"
    };

    void TearDown() override {
        game::Watched<int>::observer = nullptr;
        game::Watched<float>::observer = nullptr;
        WorldTest::TearDown();
    }

    static nlohmann::json fader() {
        return {{"name", "Fader"},
                {"components", {{{"type", "FadeInOut"}, {"fadeOutTexture", "black"}}}}};
    }
    // An object with the named components (each given only its type).
    static nlohmann::json with(const std::string& name, const std::vector<std::string>& types,
                               const bool active = true) {
        nlohmann::json o = {{"name", name}, {"active", active}};
        o["components"] = nlohmann::json::array();
        for (const std::string& t : types) {
            o["components"].push_back({{"type", t}});
        }
        return o;
    }
    static nlohmann::json plain(const std::string& name, const bool active = true) {
        return {{"name", name}, {"active", active}};
    }

    // Writes the set with "Test" holding the fader and `objects`, and starts in "Test".
    void play_scene(const nlohmann::json& objects) {
        const std::filesystem::path set = dir / "set";
        std::filesystem::create_directories(set / "scenes");
        nlohmann::json list = {{"first", "Test"}, {"scenes", nlohmann::json::array()}};
        for (const std::string name : {"Test", "TheEND"}) {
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
            "audioClips": { "pick": 0.75, "button": 0.25, "scare": 1.0, "open": 2.0,
                            "close": 2.0 },
            "animationClips": { "Open": 0.5, "Close": 0.5, "Lock": 0.75, "Unlock": 0.5,
                                "Run": 1.0 } })";
        scenes = &engine::SceneManager::install(world(), set);
        ASSERT_TRUE(scenes->setup_errors().empty());
        game::Watched<int>::observer = [this](const char* field, float v) { note(field, v); };
        game::Watched<float>::observer = [this](const char* field, float v) { note(field, v); };
        world().set_activation_observer([this](engine::GameObject& o, bool on) {
            events.push_back({since(), (on ? "on " : "off ") + o.path()});
        });
        engine::audio(world()).on_play().connect([this](const engine::AudioPlay& p) {
            events.push_back({since(), "sound " + p.clip});
        });
        engine::animation(world()).on_play().connect([this](const engine::AnimationPlay& p) {
            events.push_back({since(), "clip " + p.clip});
        });
        scenes->set_on_load_requested([this](const std::string& name, bool) {
            events.push_back({since(), "load " + name});
        });
        ASSERT_TRUE(scenes->start("Test")) << dump_log();
        ASSERT_EQ(scenes->active_scene_name(), "Test") << dump_log();
        started = now();
        events.clear();
    }
    // Plays a scene that must not load: the loader's error, or "" when it loaded.
    std::string load_error(const nlohmann::json& objects) {
        const std::filesystem::path set = dir / "bad";
        std::filesystem::create_directories(set / "scenes");
        nlohmann::json scene = {{"scene", "Test"}, {"objects", objects}};
        std::ofstream(set / "scenes" / "Test.json") << scene.dump(2);
        std::ofstream(set / "scenes.json")
            << R"({"first": "Test", "scenes": [{"name": "Test", "file": "scenes/Test.json"}]})";
        std::ofstream(set / "assets.json") << R"({"animationClips": {"Open": 0.5}})";
        engine::SceneManager& manager = engine::SceneManager::install(world(), set);
        if (manager.start("Test")) {
            return "";
        }
        for (const auto& line : log().lines()) {
            if (line.level >= engine::LogLevel::error) {
                return line.text;
            }
        }
        return "(no error logged)";
    }

    // A fresh world for the next case of a table.
    void next_case() {
        TearDown();
        SetUp();
        events.clear();
    }

    double since() const { return now() - started; }
    // Runs until `seconds` after the scene started.
    void run_to(const double seconds) { run(seconds - since()); }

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
    bool collider_on(const std::string& path) const {
        return object(path).get_component<engine::Collider>()->enabled();
    }
    bool camera_on(const std::string& path) const {
        return object(path).get_component<engine::Camera>()->enabled();
    }
    // Invokes a scene-bound handler on the object, as a button or a relay would.
    void invoke(const std::string& path, const std::string& handler) {
        world().send_message(object(path), handler, {}, true);
    }

    // Time of the first event, or -1.
    double time_of(const std::string& what) const {
        for (const Event& e : events) {
            if (e.what == what) {
                return e.time;
            }
        }
        return -1.0;
    }
    std::vector<double> times_of(const std::string& what) const {
        std::vector<double> out;
        for (const Event& e : events) {
            if (e.what == what) {
                out.push_back(e.time);
            }
        }
        return out;
    }
    int index_of(const std::string& what) const {
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i].what == what) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    std::string dump_log() const {
        std::string out;
        for (const auto& line : world_->log().lines()) {
            out += line.text + "\n";
        }
        return out;
    }
    std::string dump_events() const {
        std::string out;
        for (const Event& e : events) {
            out += fmt::format("{:.4f} {}\n", e.time, e.what);
        }
        return out;
    }
    int fade_dir() const { return static_cast<int>(game::FadeInOut::fadeDir); }
    float fade_speed() const { return static_cast<float>(game::FadeInOut::fadeSpeed); }

    // A wait resumes in the first frame at or after its time, so each wait of a chain may end
    // up to a frame late: `what` came at `at`, no more than `waits` frames late.
    ::testing::AssertionResult at(const std::string& what, const double at_time,
                                  const int waits = 1) const {
        const double t = time_of(what);
        if (t >= at_time - 1e-9 && t < at_time + waits * frame + 1e-9) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "'" << what << "' at " << t << ", expected " << at_time << "\n"
               << dump_events();
    }
    // `what` came one wait of `seconds` after `earlier` (the first of each).
    ::testing::AssertionResult after(const std::string& what, const std::string& earlier,
                                     const double seconds) const {
        const double t0 = time_of(earlier);
        if (t0 < 0) {
            return ::testing::AssertionFailure() << "no '" << earlier << "'\n" << dump_events();
        }
        return at(what, t0 + seconds);
    }

    static constexpr double frame = 1.0 / 64.0;

    engine::SceneManager* scenes = nullptr;
    std::vector<Event> events;
    double started = 0.0;

private:
    void note(const char* field, const float v) {
        events.push_back({since(), fmt::format("{} {}", field, v)});
    }
};

} // namespace lowlight::testing
