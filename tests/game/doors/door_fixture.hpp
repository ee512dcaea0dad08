// A world for the door, key and blocker tests: small scenes built from scene-file JSON through
// the strict loader (so the names scene data uses are what the tests use), a few clips with
// binary-exact lengths, physics for trigger volumes and rays, and what a player would notice:
// objects shown, colliders on, sounds and clips started.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/occlusion_portal.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {

class DoorWorld : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::install_physics(world());
        clip("open", 1.0f);
        clip("close", 0.75f);
        clip("slam", 0.5f);
        clip("block", 1.5f);
        sound("creak", 0.5f);
        sound("bang", 0.25f);
        sound("locked", 0.25f);
        sound("unlock", 1.25f);
        sound("thud", 0.75f);
        sound("scream", 1.0f);
    }

    void clip(const std::string& name, const float length) {
        world().assets().add<engine::AnimationClip>(name).length = length;
        assets["animationClips"][name] = length;
    }
    void sound(const std::string& name, const float length) {
        world().assets().add<engine::AudioClip>(name).length = length;
        assets["audioClips"][name] = length;
    }

    // A scene set on disk with these scenes (name and objects, the first listed first) and the
    // same clips, run by a scene manager. Returns the set's folder.
    std::filesystem::path
    scene_set(const std::vector<std::pair<std::string, nlohmann::json>>& scenes) {
        const std::filesystem::path set = dir / "set";
        std::filesystem::create_directories(set / "scenes");
        nlohmann::json list = {{"first", scenes.front().first},
                               {"scenes", nlohmann::json::array()}};
        for (const auto& [name, objects] : scenes) {
            list["scenes"].push_back({{"name", name}, {"file", "scenes/" + name + ".json"}});
            nlohmann::json file = {{"scene", name}, {"objects", objects}};
            if (objects.is_object()) {
                file["objects"] = nlohmann::json::array({objects});
            }
            std::ofstream(set / "scenes" / (name + ".json")) << file.dump(2);
        }
        std::ofstream(set / "scenes.json") << list.dump(2);
        std::ofstream(set / "assets.json") << assets.dump(2);
        scenes_ = &engine::SceneManager::install(world(), set);
        EXPECT_THAT(scenes_->setup_errors(), ::testing::IsEmpty());
        return set;
    }
    engine::SceneManager& scenes() { return *scenes_; }

    // Builds and spawns the objects (scene-file form: a list, or one object); their starts run
    // in the next frame.
    void build(const nlohmann::json& objects) {
        engine::SceneLoader loader(world(), engine::LayerTable{});
        nlohmann::json file = {{"objects", objects}};
        if (objects.is_object()) {
            file["objects"] = nlohmann::json::array({objects});
        }
        const engine::BuildResult built = loader.build_scene(file, "test.json", "");
        ASSERT_TRUE(built.ok()) << ::testing::PrintToString(built.errors);
        loader.spawn(built);
    }

    engine::GameObject& find(const std::string& path) const {
        const auto slash = path.find('/');
        for (engine::GameObject* root : world_->roots()) {
            if (root->name() == path.substr(0, slash)) {
                engine::GameObject* o =
                    slash == std::string::npos ? root : root->find_child(path.substr(slash + 1));
                if (o) {
                    return *o;
                }
            }
        }
        throw std::runtime_error("no object " + path);
    }
    template <class T>
    T& component(const std::string& path) const {
        T* c = find(path).get_component<T>();
        if (!c) {
            throw std::runtime_error(path + " has no such component");
        }
        return *c;
    }
    // What the interactable on a tapped object does: the handler by name on its target.
    void send(const std::string& path, const std::string& handler) {
        world().send_message(find(path), handler);
    }
    bool shown(const std::string& path) const { return find(path).active_in_hierarchy(); }
    bool collider_on(const std::string& path) const {
        return component<engine::Collider>(path).enabled();
    }
    // Sounds of that clip started since the test began.
    int plays(const std::string& clip) const {
        int n = 0;
        for (const engine::AudioPlay& p : engine::audio(*world_).plays()) {
            n += p.clip == clip ? 1 : 0;
        }
        return n;
    }
    const engine::AudioPlay& last_play() const {
        const auto& all = engine::audio(*world_).plays();
        if (all.empty()) {
            throw std::runtime_error("no sound has played");
        }
        return all.back();
    }
    // Clip starts of that name since the test began.
    int clip_starts(const std::string& clip) const {
        int n = 0;
        for (const engine::AnimationPlay& p : engine::animation(*world_).plays()) {
            n += p.clip == clip ? 1 : 0;
        }
        return n;
    }
    // Runs until the game time since the start of the test is `t` (frames of 1/64 s).
    void run_to(const double t) {
        if (t > now()) {
            run(t - now());
        }
    }
    bool logged(const std::string& text) const {
        return world_->log().contains(text, engine::LogLevel::warning);
    }

    nlohmann::json assets = nlohmann::json::object();
    engine::SceneManager* scenes_ = nullptr;

public:
    // Scene-file JSON of the usual test objects.
    static nlohmann::json object(const std::string& name, nlohmann::json components = nullptr) {
        nlohmann::json o = {{"name", name}};
        if (!components.is_null()) {
            o["components"] = std::move(components);
        }
        return o;
    }
    // An object with a collider a tap can hit.
    static nlohmann::json pick(const std::string& name) {
        return object(name, {{{"type", "BoxCollider"}}});
    }
    // An object whose animation and audio source play a door's clips and sounds.
    static nlohmann::json animated(const std::string& name, nlohmann::json more = nullptr) {
        nlohmann::json components = {{{"type", "Animation"}}, {{"type", "AudioSource"}}};
        if (!more.is_null()) {
            for (auto& c : more) {
                components.push_back(c);
            }
        }
        return object(name, components);
    }
    // A toggling door's shared fields on the standard objects: the door "Door", its pick
    // collider "Pick1", its portal "Portal"; clips "open" and "close", sounds "creak" and "bang".
    static nlohmann::json toggle_door(const std::string& type, const bool portal = true,
                                      const std::string& pick_field = "DoorOFFpicap") {
        nlohmann::json d = {{"type", type},         {"DoorAnimationRoot", "Door"},
                            {pick_field, "Pick1"},  {"DoorOpen", "open"},
                            {"DoorClose", "close"}, {"openSound", "creak"},
                            {"closeSound", "bang"}, {"openvolum", 0.5},
                            {"closevolum", 0.25}};
        if (portal) {
            d["OccluBox"] = "Portal";
        }
        return d;
    }

protected:
    // The door with its pick object and closed portal, and more objects beside.
    void door_scene(const nlohmann::json& door, nlohmann::json more = nlohmann::json::array()) {
        more.push_back(animated("Door", {door}));
        more.push_back(pick("Pick1"));
        more.push_back(object("Portal", {{{"type", "OcclusionPortal"}, {"open", false}}}));
        build(more);
        step();
    }
    bool portal_open() const { return component<engine::OcclusionPortal>("Portal").open; }
};

} // namespace lowlight::testing
