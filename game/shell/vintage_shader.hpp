// The colour-level filter's shader "Custom/Vintage": the picture tinted towards yellow, cyan and
// magenta in turn, each by its level (0: untouched, 1: that colour alone), on red, green and
// blue; the result is opaque. With the filter's default levels a black picture comes out a
// faint violet-grey, the washed-out blacks of an old print.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/pixels.hpp"

namespace game {

inline constexpr const char* k_vintage_shader = "Custom/Vintage";

struct VintageLevels {
    glm::vec4 yellow{1.0f};
    glm::vec4 cyan{1.0f};
    glm::vec4 magenta{1.0f};
    float yellow_level = 0.0f;
    float cyan_level = 0.0f;
    float magenta_level = 0.0f;
};

engine::ScreenPixels vintage(const engine::ScreenPixels& source, const VintageLevels& levels);

} // namespace game
