// PNG files on stb_image and stb_image_write.
#include "engine/render/png.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace engine {

namespace {

// Turns pictures into PNG bytes and back, in memory, with thin file functions around both
// directions. Writing encodes the whole picture before it touches the disk, then goes through a
// ".part" file and a rename. Reading loads the whole file, compares its first bytes with this
// signature and only then hands it to stb. Failures travel as text, so callers test a string
// rather than catch an exception for them.
constexpr std::array<std::uint8_t, 8> k_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// stb hands over the encoded data through this callback. The context is the vector given to
// stbi_write_png_to_func, and appending keeps the bytes in the order they arrive.
void append(void* context, void* data, const int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

} // namespace

std::vector<std::uint8_t> encode_png(const ScreenPixels& picture, std::string& error) {
    // A negative side counts as 0 here; cast directly to size_t it would become a huge number.
    const std::size_t count = static_cast<std::size_t>(std::max(picture.width, 0)) *
                              static_cast<std::size_t>(std::max(picture.height, 0));
    // The copy loop below trusts this size check: a 2 x 2 picture must hold exactly 16 bytes, or
    // the loop would read past the end.
    if (picture.empty() || picture.rgba.size() != count * 4) {
        error = "the picture has no pixels (" + std::to_string(picture.width) + "x" +
                std::to_string(picture.height) + ")";
        return {};
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        // Pixel 1 copies bytes 4, 5 and 6 and skips its alpha at 7.
        rgb.insert(rgb.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(i * 4),
                   picture.rgba.begin() + static_cast<std::ptrdiff_t>(i * 4 + 3));
    }
    std::vector<std::uint8_t> out;
    // The last argument is the distance between rows in bytes. The rows in rgb have no padding, so
    // it is width * 3.
    if (stbi_write_png_to_func(append, &out, picture.width, picture.height, 3, rgb.data(),
                               picture.width * 3) == 0) {
        error = "the PNG encoder failed";
        return {};
    }
    return out;
}

std::string write_png(const ScreenPixels& picture, const std::filesystem::path& file) {
    std::string error;
    const std::vector<std::uint8_t> bytes = encode_png(picture, error);
    // encode_png reports failure through this string alone, so it must start empty. Returning here
    // leaves the folder and the old file untouched.
    if (!error.empty()) {
        return file.string() + ": " + error;
    }
    std::error_code ec;
    // A bare file name has an empty parent path, so the current folder stands in for it.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return file.string() + ": cannot make the folder: " + ec.message();
    }
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a late write error shows in the stream state
        // tested next. The file must also be closed before it is renamed or removed on systems
        // that lock open files.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return file.string() + ": cannot write the file";
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return file.string() + ": cannot put the file in place: " + ec.message();
    }
    return {};
}

PngRead decode_png(const std::vector<std::uint8_t>& bytes, const std::string& label) {
    PngRead result;
    // The length is tested first because std::equal would read past the end of an input shorter
    // than 8 bytes.
    if (bytes.size() < k_signature.size() ||
        !std::equal(k_signature.begin(), k_signature.end(), bytes.begin())) {
        result.error = label + ": not a PNG file";
        return result;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // Decoded whole, so that a truncated file counts as unreadable, not only a bad header.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (pixels == nullptr) {
        result.error = label + ": unreadable PNG (" + stbi_failure_reason() + ")";
        return result;
    }
    result.picture.width = width;
    result.picture.height = height;
    // Four channels were requested, so the buffer holds width * height * 4 bytes whatever the file
    // stored; channels only receives the file's own count. The bytes are copied because the buffer
    // belongs to stb and is freed next.
    result.picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) *
                                                    static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return result;
}

PngRead read_png(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        PngRead missing;
        missing.error = file.string() + ": no such file, or it cannot be opened";
        return missing;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return decode_png(bytes, file.string());
}

} // namespace engine
