// Tests of the Perlin noise: stays in 0..1, 0.5 on the lattice, the same on every call, and
// smooth between neighbouring samples.
#include "engine/base/noise.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

TEST(PerlinNoise, HalfOnTheLattice) {
    for (int x = -3; x <= 3; ++x) {
        for (int y = -3; y <= 3; ++y) {
            EXPECT_FLOAT_EQ(perlin_noise(static_cast<float>(x), static_cast<float>(y)), 0.5f);
        }
    }
}

TEST(PerlinNoise, DeterministicBoundedAndSmooth) {
    constexpr float k_step = 0.01f;
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = -400; i < 400; ++i) {
        for (int j = -40; j < 40; ++j) {
            const float x = i * k_step * 1.7f;
            const float y = j * 0.37f;
            const float n = perlin_noise(x, y);
            ASSERT_EQ(n, perlin_noise(x, y));
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            // The gradient is bounded, so a small step moves the value a little.
            ASSERT_LT(std::fabs(perlin_noise(x + k_step, y) - n), 0.05f) << x << ", " << y;
            ASSERT_LT(std::fabs(perlin_noise(x, y + k_step) - n), 0.05f) << x << ", " << y;
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
    }
    // It really varies, over most of its range.
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.75f);
}

} // namespace
} // namespace engine
