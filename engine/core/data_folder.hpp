// The application's persistent data folder, where the game keeps files of its own (the photo
// camera's pictures): $XDG_DATA_HOME/lowlight, else ~/.local/share/lowlight, else ./lowlight-data
// when neither is set. The folder is not created here; writers create it when they first write.
#pragma once

#include <filesystem>

namespace engine {

std::filesystem::path default_data_folder();

} // namespace engine
