// tests/support: what every test program shares (the world fixture, scene sets written for a
// test). It may use the engine, the kits and the game.
//
// The project's test fixture: a fresh World per test on the full registry with every platform
// system installed, a temporary preferences file, registered statics reset, and stepping by frames
// or game time at a chosen, binary-exact frame step (1/64 s by default).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.hpp"

namespace lowlight::testing {

// Engine, kits and game classes, built once per test program.
const engine::Registry& full_registry();

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::World& world() { return *world_; }
    engine::Log& log() { return world_->log(); }
    engine::Preferences& prefs() { return world_->prefs(); }

    void step(int frames = 1) { world_->run_frames(frames); }
    void run(double seconds) { world_->run_for(seconds); }
    double now() const { return static_cast<double>(world_->time().time_us) * 1e-6; }

    engine::GameObject& make(const std::string& name, engine::GameObject* parent = nullptr) {
        return world_->create_object(name, parent);
    }

    // A new world on the same preferences file (the next launch); statics are not reset.
    void relaunch();

    // Override to use another registry (engine tests register their own probes).
    virtual const engine::Registry& registry() { return full_registry(); }

    double frame_step = 1.0 / 64.0;
    // The world's date and time (see engine::WorldSettings::wall_clock_start); unset: the
    // machine's.
    std::optional<std::int64_t> wall_clock_start;
    std::filesystem::path dir;
    std::filesystem::path prefs_path;
    std::unique_ptr<engine::World> world_;

private:
    void make_world();
};

} // namespace lowlight::testing
