// Scene sets written for a test, and the fixture that plays and watches one.
#include "tests/support/scene_set.hpp"

#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "game/shell/fade_in_out.hpp"

namespace lowlight::testing {

// Writes a scene set as JSON files, plays it through a SceneManager and gathers what happens into
// one timeline that tests query afterwards. play_set hooks observers onto watched values, object
// activation and scene loads; each of them calls record, which stamps the entry with the game time
// since started. The query methods then scan those entries in the order they came.
void write_scene_set(const std::filesystem::path& dir, const std::vector<std::string>& scenes,
                     const nlohmann::json& objects, const std::string_view assets,
                     const nlohmann::json& in_every_scene) {
    std::filesystem::create_directories(dir / "scenes");
    // At least one scene name is needed, since front() is undefined on an empty list.
    nlohmann::json list = {{"first", scenes.front()}, {"scenes", nlohmann::json::array()}};
    for (const std::string& name : scenes) {
        list["scenes"].push_back({{"name", name}, {"file", "scenes/" + name + ".json"}});
        nlohmann::json scene = {{"scene", name}, {"objects", in_every_scene}};
        if (name == scenes.front()) {
            for (const auto& o : objects) {
                scene["objects"].push_back(o);
            }
        }
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // the manager reads it.
        std::ofstream(dir / "scenes" / (name + ".json")) << scene.dump(2);
    }
    std::ofstream(dir / "scenes.json") << list.dump(2);
    std::ofstream(dir / "assets.json") << assets;
}

engine::GameObject* find_path(const engine::World& world, const std::string& path) {
    const auto slash = path.find('/');
    for (engine::GameObject* root : world.roots()) {
        // Without a slash, substr takes the whole path, so "Root" is compared as it is. For
        // "Root/Child/Grandchild" the root's name is compared and find_child gets
        // "Child/Grandchild". The first root of that name decides, even if it has no such child.
        if (root->name() == path.substr(0, slash)) {
            return slash == std::string::npos ? root : root->find_child(path.substr(slash + 1));
        }
    }
    return nullptr;
}

void SceneSetTest::TearDown() {
    // These observers are static and hold a lambda that captured this fixture; left in place, a
    // later write would call into a destroyed object.
    game::Watched<int>::observer = nullptr;
    game::Watched<float>::observer = nullptr;
    WorldTest::TearDown();
}

nlohmann::json SceneSetTest::fader() {
    // The extra pair of braces makes the components an array holding one object.
    return {{"name", "Fader"},
            {"components", {{{"type", "FadeInOut"}, {"fadeOutTexture", "black"}}}}};
}

void SceneSetTest::play_set(const std::vector<std::string>& scene_names,
                            const nlohmann::json& objects, const std::string_view assets) {
    const std::filesystem::path set = dir / "set";
    write_scene_set(set, scene_names, objects, assets, nlohmann::json::array({fader()}));
    scenes = &engine::SceneManager::install(world(), set);
    ASSERT_TRUE(scenes->setup_errors().empty());
    // Serves both value types: an int arrives as a float, and a whole number prints without a
    // fraction, as in "fadeDir 1".
    const auto note = [this](const char* field, const float v) {
        record(fmt::format("{} {}", field, v));
    };
    game::Watched<int>::observer = note;
    game::Watched<float>::observer = note;
    world().set_activation_observer(
        [this](engine::GameObject& o, const bool on) { record((on ? "on " : "off ") + o.path()); });
    scenes->set_on_load_requested(
        [this](const std::string& name, bool) { record("load " + name); });
    // The observers are already in place here, but whatever this hook causes them to record is
    // dropped by the clear at the end.
    before_start();
    ASSERT_TRUE(scenes->start(scene_names.front())) << dump_log();
    ASSERT_EQ(scenes->active_scene_name(), scene_names.front()) << dump_log();
    events.clear();
}

void SceneSetTest::next_case() {
    // Both calls are virtual, so a derived fixture's own setup and cleanup run for every case. The
    // new world has no scene set until play_set is called again.
    TearDown();
    SetUp();
    events.clear();
}

engine::GameObject& SceneSetTest::object(const std::string& path) const {
    engine::GameObject* o = find(path);
    if (!o) {
        throw std::runtime_error("no object " + path);
    }
    return *o;
}

bool SceneSetTest::active(const std::string& path) const {
    const engine::GameObject* o = find(path);
    // A missing object counts as inactive, so a mistyped path also gives false.
    return o && o->active_in_hierarchy();
}

void SceneSetTest::invoke(const std::string& path, const std::string& handler) {
    // object() throws on an unknown path, so a wrong path fails the test instead of sending
    // nothing.
    world().send_message(object(path), handler, {}, true);
}

int SceneSetTest::fade_dir() const {
    // Read from the class's static value, so no fader object has to be looked up.
    return static_cast<int>(game::FadeInOut::fadeDir);
}

float SceneSetTest::fade_speed() const {
    return static_cast<float>(game::FadeInOut::fadeSpeed);
}

double SceneSetTest::time_of(const std::string& what) const {
    for (const Event& e : events) {
        // The whole text has to match: "fadeSpeed" alone does not find "fadeSpeed 0.5".
        if (e.what == what) {
            return e.time;
        }
    }
    return -1.0;
}

std::vector<double> SceneSetTest::times_of(const std::string& what) const {
    std::vector<double> out;
    for (const Event& e : events) {
        if (e.what == what) {
            out.push_back(e.time);
        }
    }
    return out;
}

int SceneSetTest::index_of(const std::string& what) const {
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].what == what) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SceneSetTest::count(const std::string& what) const {
    return static_cast<int>(times_of(what).size());
}

std::string SceneSetTest::dump_log() const {
    std::string out;
    for (const auto& line : world_->log().lines()) {
        out += line.text + "\n";
    }
    return out;
}

std::string SceneSetTest::dump_events() const {
    std::string out;
    for (const Event& e : events) {
        // Four decimals keep neighbouring frames apart at the default step, where 1/64 s is
        // 0.015625.
        out += fmt::format("{:.4f} {}\n", e.time, e.what);
    }
    return out;
}

} // namespace lowlight::testing
