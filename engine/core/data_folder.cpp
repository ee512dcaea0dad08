// The application's persistent data folder.
#include "engine/core/data_folder.hpp"

#include <cstdlib>

namespace engine {

std::filesystem::path default_data_folder() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "lowlight";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "lowlight";
    }
    return std::filesystem::path("lowlight-data");
}

std::filesystem::path data_folder_for(const std::filesystem::path& prefs_file) {
    if (prefs_file.empty()) {
        return {};
    }
    const std::filesystem::path folder = prefs_file.parent_path();
    // A bare file name such as "prefs.json" has no parent path; "." stands in for it, because an
    // empty result means there is no data folder.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

} // namespace engine
