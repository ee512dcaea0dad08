// Shared helpers of the kit tests: a probe component with the handlers scene data names, its
// registry (the real one plus the probe), and building an object tree from scene-file JSON
// with the strict loader, as a chapter's scene data would.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"
#include "engine/scene/scene_loader.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {

// Notes every handler called on it as "<object>.<handler>".
class Probe : public engine::Component {
public:
    static inline std::vector<std::string> calls;
    void note(const std::string& what) const { calls.push_back(game_object().name() + "." + what); }
    void Picap() { note("Picap"); }
    void opendoor() { note("opendoor"); }
    void OnStop_SetWeapon() { note("OnStop_SetWeapon"); }
    void OnStart_Interact() { note("OnStart_Interact"); }
    void Say(std::string text) { note("Say " + text); }
};

const engine::Registry& kit_registry();

class KitTest : public WorldTest {
protected:
    void SetUp() override {
        Probe::calls.clear();
        WorldTest::SetUp();
    }
    const engine::Registry& registry() override { return kit_registry(); }

    // Builds and spawns one object in scene-file form; fails the test on bad data.
    engine::GameObject& build(const std::string& object_json) {
        engine::SceneLoader loader(world(), engine::LayerTable());
        const engine::BuildResult built =
            loader.build_tree(nlohmann::json::parse(object_json), "test.json");
        if (!built.ok()) {
            ADD_FAILURE() << built.errors.front();
            throw std::runtime_error("bad test scene data");
        }
        loader.spawn(built);
        return *built.roots.front().object;
    }
    // The loader's errors for data that should be refused.
    std::vector<std::string> build_errors(const std::string& object_json) {
        engine::SceneLoader loader(world(), engine::LayerTable());
        const engine::BuildResult built =
            loader.build_tree(nlohmann::json::parse(object_json), "test.json");
        if (built.ok()) {
            loader.discard(built);
        }
        return built.errors;
    }
    std::vector<std::string> log_lines(const engine::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& line : log().lines()) {
            if (line.level == level) {
                out.push_back(line.text);
            }
        }
        return out;
    }
};

} // namespace lowlight::testing
