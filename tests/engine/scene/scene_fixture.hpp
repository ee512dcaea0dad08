// Small component classes for the scene tests, their registry, and a fixture that writes a
// scene set into the test's folder and installs a scene manager on it.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {

inline std::vector<std::string> trace;

// Writes its lifecycle into the trace as "<object>.<hook>".
class Recorder : public engine::Component {
public:
    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override {
        note("start");
        count_at_start = count;
    }
    void update() override {
        if (trace_updates) {
            note("update");
        }
    }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }
    void on_scene_loaded(const std::string& scene) override { note("on_scene_loaded " + scene); }
    void note(const std::string& what) const { trace.push_back(game_object().name() + "." + what); }

    int count = 0;
    float speed = 0.0f;
    std::string label;
    engine::Color color{1.0f};
    bool trace_updates = false;
    int count_at_start = -1;
};

class Sound : public engine::Component {
public:
    float volume = 1.0f;
};

// Holds one field of each reference kind.
class Linker : public engine::Component {
public:
    engine::ObjectRef other;
    engine::CompRef<Sound> sound;
    engine::AssetRef<engine::AudioClip> clip;
    engine::AssetRef<engine::Template> spawn;
    engine::LayerMask mask;
    std::vector<engine::ObjectRef> list;
    engine::EventList on_done;
    std::string next; // names a scene
};

// A loading-scene script: when it starts, loads its scene in the background and waits for it.
class Loader : public engine::Component {
public:
    void start() override { start_routine("Load", load()); }
    engine::Routine load() {
        trace.push_back("loader: asked for " + load_level);
        const engine::SceneLoadHandle handle = scenes().load_scene_async(load_level);
        co_await engine::wait_for(handle);
        trace.push_back("loader: after the load");
    }
    std::string load_level;
};

// On its first update asks for each of its scenes at once, then notes that it went on.
class Requester : public engine::Component {
public:
    void update() override {
        if (asked) {
            return;
        }
        asked = true;
        for (const std::string& s : loads) {
            scenes().load_scene(s);
        }
        trace.push_back("requester: went on after asking");
    }
    std::vector<std::string> loads;
    bool asked = false;
};

// Keeps its object across scene switches.
class Keeper : public engine::Component {
public:
    void awake() override { world().keep(game_object()); }
};

void add_scene_probes(engine::Registry& registry);
const engine::Registry& scene_registry();

class SceneTest : public WorldTest {
protected:
    void SetUp() override {
        trace.clear();
        WorldTest::SetUp();
        set_dir = dir / "set";
        std::filesystem::create_directories(set_dir / "scenes");
    }
    const engine::Registry& registry() override { return scene_registry(); }

    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path p = set_dir / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Writes scenes.json (every scene at scenes/<name>.json, the first one first) and the
    // scene files given; assets.json gets `assets`.
    void write_set(const std::vector<std::pair<std::string, std::string>>& scenes,
                   const std::string& assets = default_assets) const;
    std::string scene_path(const std::string& name) const {
        return (set_dir / "scenes" / (name + ".json")).string();
    }

    engine::SceneManager& install(const double loading_time = 0.25) {
        engine::SceneSettings settings;
        settings.loading_time = loading_time;
        return engine::SceneManager::install(world(), set_dir, settings);
    }

    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& t : trace) {
            if (t.rfind(prefix, 0) == 0) {
                out.push_back(t);
            }
        }
        return out;
    }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& line : log().lines()) {
            if (line.level == engine::LogLevel::error) {
                out.push_back(line.text);
            }
        }
        return out;
    }
    // Every object in the world, inactive ones included, by path.
    std::vector<std::string> all_paths() const {
        std::vector<std::string> out;
        world_->walk(true, [&](engine::GameObject& o) {
            out.push_back(o.path());
            return true;
        });
        return out;
    }

    static inline const std::string default_assets = R"({
        "audioClips": { "click": 0.25 },
        "textures": { "black": { "color": [0, 0, 0, 1] } },
        "templates": {
            "Roach": { "object": {
                "name": "Roach", "position": [1, 0, 0], "rotation": [0, 90, 0],
                "components": [ { "type": "Recorder", "count": 3 },
                                { "type": "Linker", "other": "Roach/Legs",
                                  "sound": { "component": "Roach/Legs/Sound" } } ],
                "children": [ { "name": "Legs", "position": [0, 1, 0],
                                "components": [ { "type": "Sound", "volume": 0.5 } ] } ] } },
            "Broken": { "object": {
                "name": "Broken",
                "components": [ { "type": "Recorder" },
                                { "type": "Linker", "other": "Broken/Nowhere" } ] } }
        } })";

    std::filesystem::path set_dir;
};

} // namespace lowlight::testing
