// `lowlight play` and `lowlight check`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace app {

struct PlayOptions {
    std::filesystem::path scenes; // the scene set's folder
    std::string script;           // a file, or "-" for standard input
    std::filesystem::path prefs;  // the preferences file
    std::uint64_t seed = 0;
    std::optional<double> until; // stop at this much game time
    bool realtime = false;       // pace frames to the clock
};

// Runs the game under the script, printing the run on `out`. Returns the exit status.
int play(const PlayOptions& options, std::ostream& out, std::ostream& err);

int check(const std::filesystem::path& scenes, std::ostream& out);

} // namespace app
