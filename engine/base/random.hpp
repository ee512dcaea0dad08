// Seedable random numbers for gameplay: closed float ranges, integer indexes, points in the unit
// sphere and circle and uniform rotations. Part of the foundation layer, which exists so that
// these pieces build and test without the world.
//
// The same seed gives the same sequence on every platform: the generator is PCG32 and every
// mapping to a range is our own, built only from + - * / and sqrt, which IEEE floats round the
// same everywhere (the standard library's distributions differ between implementations).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

// Maps 32 random bits onto 2^24 evenly spaced floats from 0 to 1, both ends included.
float closed_unit_from_bits(uint32_t bits);

// The point `unit` (0..1) of the way from a to b: exactly a at 0, exactly b at 1, and never
// outside the two, whichever way round they are.
float range_from_unit(float a, float b, float unit);

class Random {
public:
    explicit Random(uint64_t seed = 0);

    // Restarts the sequence: the draws after seed(s) are those of Random(s).
    void seed(uint64_t seed);

    uint32_t next_u32();

    // In [0, 1], both ends included.
    float value();
    // In [a, b], both ends included.
    float range(float a, float b);
    // In [a, b - 1], never b; a when b <= a. Unbiased for any span.
    int range(int a, int b);

    glm::vec3 inside_unit_sphere();
    glm::vec2 inside_unit_circle();
    glm::vec3 on_unit_sphere();
    // Uniformly distributed over all rotations.
    glm::quat rotation();

private:
    uint64_t state = 0;
    uint64_t increment = 0;
};

} // namespace engine
