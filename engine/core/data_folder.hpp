// The application's persistent data folder, where the game keeps files of its own (the photo
// camera's pictures): the folder of the preferences file, so that a run on another store (a
// fresh one for a test or a script) never reads or writes the user's own files. The default
// store lies in $XDG_DATA_HOME/lowlight, else ~/.local/share/lowlight, which is then the folder.
// A run whose preferences live in memory only has no data folder. The folder is not created
// here; writers create it when they first write.
#pragma once

#include <filesystem>

namespace engine {

std::filesystem::path default_data_folder();
// The data folder of a run whose preferences are kept in `prefs_file` (empty: in memory only,
// and then there is none).
std::filesystem::path data_folder_for(const std::filesystem::path& prefs_file);

} // namespace engine
