// A world on the shipped scene set for the menu and scene-chain tests: every load request is
// recorded with its game time, objects are found by path, tapped, and given components by the
// names scene data uses.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_manager.hpp"
#include "tests/support/scene_set.hpp"

namespace lowlight::testing {

class ShellScenes : public WorldTest {
protected:
    struct LoadRequest {
        std::string scene;
        bool background;
        double at;
    };

    void SetUp() override {
        WorldTest::SetUp();
        install_scenes();
    }
    // The next launch on the same preferences file.
    void relaunch_game() {
        relaunch();
        install_scenes();
    }
    void install_scenes() {
        loads.clear();
        scenes = &engine::SceneManager::install(world(), LOWLIGHT_SOURCE_DATA);
        scenes->set_loading_time(0.25);
        scenes->set_on_load_requested([this](const std::string& scene, const bool background) {
            loads.push_back({scene, background, now()});
        });
    }

    // Starts the run in `scene`; its own request is not counted, those of its starts are.
    void begin(const std::string& scene) {
        loads.clear();
        ASSERT_TRUE(scenes->start(scene)) << scene;
        loads.erase(loads.begin());
    }
    engine::GameObject* find(const std::string& path) const { return find_path(*world_, path); }
    void tap(const std::string& path) {
        engine::input(world()).tap_object(*find(path));
        step();
    }
    // A component made by the registry, as a scene file names it.
    template <class T>
    T& add(engine::GameObject& object, const std::string& type) {
        const engine::ClassInfo* info = world().registry().find(type);
        EXPECT_NE(info, nullptr) << type;
        return dynamic_cast<T&>(object.attach(info->make(), info->hooks, info));
    }
    // Requests since the start of the test, scene names only.
    std::vector<std::string> requested() const {
        std::vector<std::string> out;
        for (const LoadRequest& r : loads) {
            out.push_back(r.scene);
        }
        return out;
    }

    engine::SceneManager* scenes = nullptr;
    std::vector<LoadRequest> loads;
};

} // namespace lowlight::testing
