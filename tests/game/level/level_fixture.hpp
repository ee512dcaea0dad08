// A fixture for the chapters' story scripts: a small scene set written for the test (the scene
// under test and "TheEND", each with a fader), the clips the scripts play, and one timeline of
// what a player would notice: fader writes, objects switched, sounds and clips started, scene
// loads. Times are game seconds since the scene under test started.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "tests/support/scene_set.hpp"

namespace lowlight::testing {

class LevelScriptTest : public SceneSetTest {
protected:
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
    // Plain objects of these names, each on or off, added to `objects`.
    static void add_plain(nlohmann::json& objects, const std::vector<std::string>& names,
                          const bool active = true) {
        for (const std::string& n : names) {
            objects.push_back(plain(n, active));
        }
    }
    // An object holding one script: `fields` with the script's type.
    static nlohmann::json holding(const std::string& name, const std::string& type,
                                  nlohmann::json fields, const bool active = true) {
        fields["type"] = type;
        return {{"name", name}, {"active", active}, {"components", {std::move(fields)}}};
    }
    // Fields that each name the object of the field's own name, added to `fields`.
    static nlohmann::json named_alike(const std::vector<std::string>& names,
                                      nlohmann::json fields = nlohmann::json::object()) {
        for (const std::string& n : names) {
            fields[n] = n;
        }
        return fields;
    }

    // Writes the set with "Test" holding the fader and `objects`, and starts in "Test".
    void play_scene(const nlohmann::json& objects) {
        play_set({"Test", "TheEND"}, objects, R"({
            "textures": { "black": { "color": [0, 0, 0, 1] } },
            "audioClips": { "pick": 0.75, "button": 0.25, "scare": 1.0, "open": 2.0,
                            "close": 2.0 },
            "animationClips": { "Open": 0.5, "Close": 0.5, "Lock": 0.75, "Unlock": 0.5,
                                "Run": 1.0 } })");
        started = now();
    }
    void before_start() override {
        engine::audio(world()).on_play().connect(
            [this](const engine::AudioPlay& p) { record("sound " + p.clip); });
        engine::animation(world()).on_play().connect(
            [this](const engine::AnimationPlay& p) { record("clip " + p.clip); });
    }
    // Plays a scene that must not load: the loader's error, or "" when it loaded.
    std::string load_error(const nlohmann::json& objects) {
        const std::filesystem::path set = dir / "bad";
        write_scene_set(set, {"Test"}, objects, R"({"animationClips": {"Open": 0.5}})",
                        nlohmann::json::array());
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

    // Runs until `seconds` after the scene started.
    void run_to(const double seconds) { run(seconds - since()); }

    bool collider_on(const std::string& path) const {
        return object(path).get_component<engine::Collider>()->enabled();
    }
    bool camera_on(const std::string& path) const {
        return object(path).get_component<engine::Camera>()->enabled();
    }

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
};

} // namespace lowlight::testing
