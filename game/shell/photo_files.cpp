// The photo camera's pictures on disk.
#include "game/shell/photo_files.hpp"

#include <cstdint>
#include <system_error>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace game {

// Turns photo numbers into PNG files and back: a number gives a path, a captured screen is written
// there, and reading gives a texture entry. A negative number yields an empty path, which writing
// and reading both turn down, so callers can pass it on unchecked. Failures go back to the caller
// as a message or an empty optional.
std::filesystem::path photo_path(const std::filesystem::path& folder, const int number) {
    if (number < 0) {
        return {};
    }
    return folder / ("IMG_" + std::to_string(number) + ".png");
}

std::string write_photo(const engine::ScreenPixels& screen, const std::filesystem::path& file) {
    // Four bytes per pixel are required, so a 2x2 screen must hold exactly 16; the copy loop below
    // relies on this to stay inside the buffer.
    if (screen.width < 1 || screen.height < 1 ||
        screen.rgba.size() != static_cast<std::size_t>(screen.width) * screen.height * 4) {
        return "the screen has no pixels to save";
    }
    if (file.empty()) {
        return "no file for this photo";
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        return "cannot create " + file.parent_path().string() + ": " + ec.message();
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(screen.width) * screen.height * 3);
    // Copies the first three bytes of each group of four and drops alpha: 16 bytes become 12 for a
    // 2x2 screen.
    for (std::size_t i = 0; i < screen.rgba.size(); i += 4) {
        rgb.insert(rgb.end(), screen.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                   screen.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    }
    if (stbi_write_png(file.string().c_str(), screen.width, screen.height, 3, rgb.data(),
                       screen.width * 3) == 0) {
        return "cannot write " + file.string();
    }
    return {};
}

std::optional<engine::Texture> read_photo(const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    if (file.empty()) {
        return std::nullopt;
    }
    // Decoded whole, so that a truncated file counts as unreadable, not only a bad header.
    stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    if (!pixels) {
        return std::nullopt;
    }
    // The decoded pixels only prove that the file is readable; the returned texture carries its
    // name and size.
    stbi_image_free(pixels);
    engine::Texture texture;
    texture.name = file.filename().string();
    texture.width = width;
    texture.height = height;
    return texture;
}

} // namespace game
