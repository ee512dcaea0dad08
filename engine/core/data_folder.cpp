// The application's persistent data folder.
#include "engine/core/data_folder.hpp"

#include <cstdlib>

namespace engine {

std::filesystem::path default_data_folder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "lowlight";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "lowlight";
    }
    return std::filesystem::path("lowlight-data");
}

} // namespace engine
