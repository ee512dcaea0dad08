// The colour-level tint.
#include "game/shell/vintage_shader.hpp"

#include <algorithm>
#include <cmath>

namespace game {

// Tints a copy of the picture pixel by pixel, leaving the source as it was.
engine::ScreenPixels vintage(const engine::ScreenPixels& source, const VintageLevels& levels) {
    const std::pair<glm::vec3, float> steps[] = {
        {glm::vec3(levels.yellow), std::clamp(levels.yellow_level, 0.0f, 1.0f)},
        {glm::vec3(levels.cyan), std::clamp(levels.cyan_level, 0.0f, 1.0f)},
        {glm::vec3(levels.magenta), std::clamp(levels.magenta_level, 0.0f, 1.0f)},
    };
    engine::ScreenPixels out = source;
    // The i + 3 bound skips an incomplete last pixel instead of reading past the end.
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        glm::vec3 c(out.rgba[i], out.rgba[i + 1], out.rgba[i + 2]);
        c /= 255.0f;
        // Each mix works on the result of the one before, so the order counts: a channel at 0
        // mixed twice towards 1 at level 0.5 becomes 0.5, then 0.75.
        for (const auto& [colour, level] : steps) {
            c = glm::mix(c, glm::clamp(colour, 0.0f, 1.0f), level);
        }
        for (int k = 0; k < 3; ++k) {
            out.rgba[i + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
        }
        out.rgba[i + 3] = 255;
    }
    return out;
}

} // namespace game
