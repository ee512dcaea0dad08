// Shared test fixture.
#include "tests/support/fixture.hpp"

#include <atomic>
#include <unistd.h>

#include "engine/core/registry.hpp"
#include "engine/systems.hpp"
#include "game/register.hpp"

namespace lowlight::testing {

// Gives each test its own directory, reset statics and a new world built on whatever registry()
// returns. The registry here is built on first use and then shared by the worlds that do not
// override it.
const engine::Registry& full_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        game::register_everything(r);
        return r;
    }();
    return registry;
}

void WorldTest::SetUp() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter the tests within one.
    dir = std::filesystem::temp_directory_path() /
          ("lowlight-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    prefs_path = dir / "prefs.json";
    registry().reset_statics();
    make_world();
}

void WorldTest::TearDown() {
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void WorldTest::relaunch() {
    // The old world is gone before the new one opens the same preferences file.
    world_.reset();
    make_world();
}

void WorldTest::make_world() {
    engine::WorldSettings settings;
    settings.prefs_path = prefs_path;
    // The fixture's fields are read only here, so a changed frame_step or start time applies from
    // the next world on.
    settings.frame_step = frame_step;
    settings.wall_clock_start = wall_clock_start;
    world_ = std::make_unique<engine::World>(registry(), settings);
    world_->lock_frame_step(true);
    engine::install_systems(*world_);
}

} // namespace lowlight::testing
