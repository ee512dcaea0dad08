// `lowlight play` and `lowlight check`, as a library that the command, tests and benchmarks call.
//
// The store a script starts from: a script NAME.txt may have its store beside it,
// NAME.prefs.json. When no store is given (`prefs` empty), the run starts from a fresh temporary
// copy of that file, which is removed afterwards, so the original is never written and every run
// of the script starts the same; a script without one plays on the player's own store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace engine {
class World;
}

namespace app {

// 2000-01-01 00:00:00, in seconds since 1970.
inline constexpr std::int64_t k_headless_clock_start = 946'684'800;

struct PlayOptions {
    std::filesystem::path scenes; // the scene set's folder
    std::string script;           // a file, or "-" for standard input
    // The preferences file. Empty: a copy of the script's own store, else the player's store.
    std::filesystem::path prefs;
    std::uint64_t seed = 0;
    std::optional<double> until; // stop at this much game time
    // Pace frames to the clock; the game then also reads the machine's date and time. Without
    // it the game's clock reads k_headless_clock_start when the run begins and moves on with
    // the run's frames, so a run's log is the same on every machine and every launch.
    bool realtime = false;
    // Called with the world, its systems installed, before the first scene loads.
    std::function<void(engine::World&)> on_world;
};

// Runs the game under the script, printing the run on `out` one flushed line at a time. Returns
// the exit status: 0 success, 1 a game, data or expectation failure, 2 a script or option that
// cannot be used (reported before the game starts).
int play(const PlayOptions& options, std::ostream& out, std::ostream& err);

int check(const std::filesystem::path& scenes, std::ostream& out);

// NAME.prefs.json beside the script NAME.txt, when it is there.
std::optional<std::filesystem::path> store_beside(const std::string& script);

} // namespace app
