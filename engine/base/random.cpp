// Seedable random numbers: PCG32 and our own mappings onto ranges and shapes. Part of the
// foundation layer, which exists so that these pieces build and test without the world.
#include "engine/base/random.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint64_t k_multiplier = 6364136223846793005ull;
// One fixed stream for every seed, so that a seed alone names a sequence.
constexpr uint64_t k_stream = 54;

// A point of the cube [-1, 1]^N. The draws are sequenced one by one: the order in which
// constructor arguments are evaluated differs between compilers.
template <int N>
glm::vec<N, float> in_cube(Random& random) {
    glm::vec<N, float> p;
    for (int i = 0; i < N; ++i) {
        p[i] = random.range(-1.0f, 1.0f);
    }
    return p;
}

} // namespace

float closed_unit_from_bits(uint32_t bits) {
    // Both operands are exact in a float and IEEE division rounds correctly, so the top step
    // gives exactly 1.
    constexpr float k_top = 16777215.0f; // 2^24 - 1
    return static_cast<float>(bits >> 8) / k_top;
}

float range_from_unit(float a, float b, float unit) {
    if (unit <= 0.0f) {
        return a;
    }
    if (unit >= 1.0f) {
        return b;
    }
    const float r = a + (b - a) * unit;
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

Random::Random(uint64_t seed) {
    this->seed(seed);
}

void Random::seed(uint64_t seed) {
    // The reference PCG32 seeding, so that our sequences match its published ones.
    state = 0;
    increment = (k_stream << 1u) | 1u;
    next_u32();
    state += seed;
    next_u32();
}

uint32_t Random::next_u32() {
    const uint64_t old = state;
    state = old * k_multiplier + increment;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::value() {
    return closed_unit_from_bits(next_u32());
}

float Random::range(float a, float b) {
    return range_from_unit(a, b, value());
}

int Random::range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Draws below 2^32 mod span would favour the low results; skip them.
    const uint32_t threshold = (0u - span) % span;
    for (;;) {
        const uint32_t r = next_u32();
        if (r >= threshold) {
            return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r % span));
        }
    }
}

glm::vec3 Random::inside_unit_sphere() {
    for (;;) {
        const glm::vec3 p = in_cube<3>(*this);
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

glm::vec2 Random::inside_unit_circle() {
    for (;;) {
        const glm::vec2 p = in_cube<2>(*this);
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

glm::vec3 Random::on_unit_sphere() {
    // A point of the ball pushed out to the surface: uniform without sin and cos, whose last
    // bits differ between maths libraries.
    for (;;) {
        const glm::vec3 p = in_cube<3>(*this);
        const float length_squared = glm::dot(p, p);
        if (length_squared > 1e-4f && length_squared <= 1.0f) {
            return p / std::sqrt(length_squared);
        }
    }
}

glm::quat Random::rotation() {
    // A uniform point on the unit 3-sphere is a uniform rotation.
    for (;;) {
        const glm::vec4 p = in_cube<4>(*this);
        const float length_squared = glm::dot(p, p);
        if (length_squared > 1e-4f && length_squared <= 1.0f) {
            const glm::vec4 n = p / std::sqrt(length_squared);
            return glm::quat(n.w, n.x, n.y, n.z);
        }
    }
}

} // namespace engine
