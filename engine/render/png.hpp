// PNG files of pictures, on stb: written as 24-bit RGB (alpha dropped), read back as RGBA.
//
// Writing goes to a temporary file in the same folder that is then renamed over the target, so
// a failed write leaves the old file as it was and never a torn one; the folder is made when
// missing. Reading checks the PNG signature first, so a file that is not a PNG says so rather
// than failing somewhere in the decoder. Every failure comes back as a message naming the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/pixels.hpp"

namespace engine {

// The picture as PNG bytes (RGB); empty with `error` set when it has no pixels.
std::vector<std::uint8_t> encode_png(const ScreenPixels& picture, std::string& error);

// "" on success, else what went wrong.
std::string write_png(const ScreenPixels& picture, const std::filesystem::path& file);

struct PngRead {
    ScreenPixels picture;
    std::string error; // "" when the picture was read
    bool ok() const { return error.empty(); }
};

PngRead decode_png(const std::vector<std::uint8_t>& bytes, const std::string& label);
PngRead read_png(const std::filesystem::path& file);

} // namespace engine
