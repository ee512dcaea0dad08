// Pictures in memory.
#include "engine/render/pixels.hpp"

#include <string>

#include "engine/core/error.hpp"

namespace engine {

namespace {
// Bounds-checked access to RGBA pixels kept row by row in one byte vector. Filling sizes the
// vector to four bytes per pixel, and reading and writing both get their offset from one shared
// function, which throws EngineError before an index outside the picture is formed.
std::size_t index_of(const ScreenPixels& p, const int x, const int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) {
        throw EngineError("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                          ") is outside the " + std::to_string(p.width) + "x" +
                          std::to_string(p.height) + " picture");
    }
    // Both factors are widened before the multiplication, so a large picture does not overflow
    // int. In a picture 10 wide, pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
            static_cast<std::size_t>(x)) *
           4;
}
} // namespace

ScreenPixels ScreenPixels::filled(const int width, const int height, const glm::u8vec4 colour) {
    ScreenPixels p;
    // One bad side zeroes both, so 5 x -1 becomes an empty 0 x 0 picture and no negative number
    // reaches the size_t casts.
    p.width = width < 1 || height < 1 ? 0 : width;
    p.height = width < 1 || height < 1 ? 0 : height;
    const std::size_t count =
        static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
    p.rgba.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c) {
            p.rgba[i * 4 + static_cast<std::size_t>(c)] = colour[c];
        }
    }
    return p;
}

glm::u8vec4 ScreenPixels::pixel(const int x, const int y) const {
    const std::size_t i = index_of(*this, x, y);
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void ScreenPixels::set_pixel(const int x, const int y, const glm::u8vec4 colour) {
    const std::size_t i = index_of(*this, x, y);
    for (int c = 0; c < 4; ++c) {
        rgba[i + static_cast<std::size_t>(c)] = colour[c];
    }
}

} // namespace engine
