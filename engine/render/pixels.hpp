// A picture in memory: RGBA8 pixels, rows top to bottom. The software screen, a camera's frame
// and a decoded PNG all come as one.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/glm.hpp>

namespace engine {

struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // A picture of that size in one colour.
    static ScreenPixels filled(int width, int height, glm::u8vec4 colour);
    bool empty() const { return width < 1 || height < 1; }
    // Throws EngineError outside the picture.
    glm::u8vec4 pixel(int x, int y) const;
    void set_pixel(int x, int y, glm::u8vec4 colour);
};

} // namespace engine
