// Two-dimensional Perlin noise on stb_perlin's gradient noise. Part of the foundation layer,
// which exists so that these pieces build and test without the world.
#include "engine/base/noise.hpp"

#include <algorithm>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

namespace engine {

float perlin_noise(float x, float y) {
    // stb gives about -1..1 and 0 on the lattice; the clamp only guards the theoretical edge.
    const float n = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
    return std::clamp(0.5f + 0.5f * n, 0.0f, 1.0f);
}

} // namespace engine
