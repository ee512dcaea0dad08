// Small scene sets written for a test, and a fixture that plays one: every scene of the set holds
// a fader, the first one also the objects under test; the set is installed, started in its first
// scene and watched as one timeline of what a player would notice (fader writes, objects
// switched, scene loads, and whatever else a fixture records). Objects are found by their path
// and scene-bound handlers invoked as a button or relay would.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/shell/fade_in_out.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {

// Writes a scene set into `dir`: the scene list (the first of `scenes` starts the set), one file
// per scene holding `in_every_scene` (the first also `objects`), and the asset table `assets`.
void write_scene_set(const std::filesystem::path& dir, const std::vector<std::string>& scenes,
                     const nlohmann::json& objects, std::string_view assets,
                     const nlohmann::json& in_every_scene);

// The object at a path from one of the world's roots ("Root" or "Root/Child/Grandchild").
engine::GameObject* find_path(const engine::World& world, const std::string& path);

class SceneSetTest : public WorldTest {
protected:
    struct Event {
        double time;      // game seconds since `started`
        std::string what; // "fadeDir 1", "fadeSpeed 0.5", "on Label1", "off Text1", "load Dead"
    };

    void TearDown() override;

    static nlohmann::json fader();

    // Writes the set under dir/set, installs it, starts it in its first scene and clears the
    // timeline; the timeline then holds what came after the start.
    void play_set(const std::vector<std::string>& scenes, const nlohmann::json& objects,
                  std::string_view assets);
    // What a fixture does with the installed manager before the first scene starts.
    virtual void before_start() {}

    // A fresh world for the next case of a table.
    virtual void next_case();

    void record(std::string what) { events.push_back({since(), std::move(what)}); }
    double since() const { return now() - started; }

    engine::GameObject* find(const std::string& path) const { return find_path(*world_, path); }
    engine::GameObject& object(const std::string& path) const;
    bool active(const std::string& path) const;
    // Invokes a scene-bound handler on the object, as a button, interactable or relay would.
    void invoke(const std::string& path, const std::string& handler);

    int fade_dir() const;
    float fade_speed() const;

    // The first event's time, or -1; every time of an event; the first event's position in the
    // timeline, or -1; how many times it came.
    double time_of(const std::string& what) const;
    std::vector<double> times_of(const std::string& what) const;
    int index_of(const std::string& what) const;
    int count(const std::string& what) const;
    std::string dump_log() const;
    std::string dump_events() const;

    engine::SceneManager* scenes = nullptr;
    std::vector<Event> events;
    double started = 0.0;
};

} // namespace lowlight::testing
