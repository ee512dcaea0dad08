// The photo camera's pictures on disk: "IMG_" + number + ".png" in the persistent data folder,
// each the whole screen as drawn at the end of a frame, 24-bit RGB without alpha.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/assets.hpp"
#include "engine/gui/gui.hpp"

namespace game {

// The file of photo `number` in `folder`; numbers below 0 have no file (empty path).
std::filesystem::path photo_path(const std::filesystem::path& folder, int number);
// Encodes the screen as RGB PNG into `file` (replacing it; the folder is created when missing).
// Returns an empty string on success, else what went wrong.
std::string write_photo(const engine::ScreenPixels& screen, const std::filesystem::path& file);
// Reads a PNG into a texture of the image's size; nothing when the file is missing or unreadable.
std::optional<engine::Texture> read_photo(const std::filesystem::path& file);

} // namespace game
