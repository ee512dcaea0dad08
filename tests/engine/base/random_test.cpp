// Tests of the random numbers: closed ranges reach both ends, indexes never reach n, a seed
// names one sequence, and the shapes hold their points.
#include "engine/base/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace engine {
namespace {

// Works up from the lowest layer: random bits mapped to a closed unit float, that float mapped
// onto a range, the raw integer stream, then the ranges and shapes a Random draws from it. The
// first two tests call free functions and need no generator. The others seed their own, so their
// draws repeat on each run and do not depend on test order. Sampling loops mostly use ASSERT,
// which ends the test at the first bad value instead of reporting thousands.
TEST(ClosedUnit, BothEndsAreReachableAndStepsAreEven) {
    EXPECT_EQ(closed_unit_from_bits(0u), 0.0f);
    EXPECT_EQ(closed_unit_from_bits(0xffu), 0.0f); // the low bits are not used
    EXPECT_EQ(closed_unit_from_bits(0xffffffffu), 1.0f);
    EXPECT_EQ(closed_unit_from_bits(0xffffff00u), 1.0f);
    // Dropping the low eight bits leaves 0xfffffe, one step under the top value 0xffffff, so it
    // must not round up to 1.
    EXPECT_LT(closed_unit_from_bits(0xfffffeffu), 1.0f);
    EXPECT_GT(closed_unit_from_bits(0x100u), 0.0f);
    EXPECT_NEAR(closed_unit_from_bits(0x80000000u), 0.5f, 1e-6f);
    // The shift moves the step number into the bits that are used. The strict comparison fails if
    // two neighbouring steps collapse into one float.
    for (uint32_t step = 0; step < 4096; ++step) {
        EXPECT_LT(closed_unit_from_bits(step << 8), closed_unit_from_bits((step + 1) << 8));
    }
}

TEST(RangeFromUnit, ExactAtTheEndsAndNeverOutside) {
    struct Bounds {
        float a, b;
    };
    const Bounds cases[] = {{0.1f, 0.7f},  {-3.0f, 5.0f},   {5.0f, -3.0f},
                            {1e-3f, 1e7f}, {-1e30f, 1e30f}, {2.5f, 2.5f}};
    for (const Bounds& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        EXPECT_EQ(range_from_unit(c.a, c.b, 0.0f), c.a);
        EXPECT_EQ(range_from_unit(c.a, c.b, 1.0f), c.b);
        for (int i = 0; i <= 1000; ++i) {
            // The largest product, 1000 * 4294967 = 4294967000, is still below 2^32, so the sweep
            // rises without wrapping and ends just under 1.
            const float r = range_from_unit(c.a, c.b, closed_unit_from_bits(i * 4294967u));
            EXPECT_GE(r, std::min(c.a, c.b));
            EXPECT_LE(r, std::max(c.a, c.b));
        }
    }
}

TEST(Random, MatchesTheReferenceGenerator) {
    // The first outputs of reference PCG32 seeded with 42 on stream 54.
    Random random(42);
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (const uint32_t value : expected) {
        EXPECT_EQ(random.next_u32(), value);
    }
}

TEST(Random, SameSeedSameSequence) {
    Random a(7);
    Random b(7);
    Random other(8);
    std::vector<float> first;
    int differences = 0;
    for (int i = 0; i < 200; ++i) {
        const float value = a.range(-5.0f, 5.0f);
        first.push_back(value);
        EXPECT_EQ(value, b.range(-5.0f, 5.0f));
        differences += value != other.range(-5.0f, 5.0f) ? 1 : 0;
    }
    // Two unrelated sequences may match by chance, so a few equal values out of 200 are tolerated.
    EXPECT_GT(differences, 190);
    a.seed(7);
    for (const float value : first) {
        EXPECT_EQ(a.range(-5.0f, 5.0f), value);
    }
}

TEST(Random, IntegerRangeNeverYieldsItsEnd) {
    Random random(1);
    for (const int n : {1, 2, 3, 7}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int index = random.range(0, n);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, n);
            seen.insert(index);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), n) << "every index of 0.." << n - 1 << " drawn";
    }
    for (int i = 0; i < 1000; ++i) {
        const int value = random.range(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 1);
        // This span is 2^32 - 1, too wide for an int, so a width computed by signed subtraction
        // would overflow.
        ASSERT_LT(random.range(INT_MIN, INT_MAX), INT_MAX);
    }
}

TEST(Random, EmptyIntegerRangeGivesItsStart) {
    Random random(1);
    EXPECT_EQ(random.range(5, 5), 5);
    // A reversed integer range counts as empty, whereas a reversed float range is drawn from
    // normally.
    EXPECT_EQ(random.range(5, 2), 5);
}

TEST(Random, ValuesStayInsideTheirShapes) {
    Random random(3);
    glm::vec3 sphere_sum(0.0f);
    for (int i = 0; i < 2000; ++i) {
        const float value = random.value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        const float ranged = random.range(2.0f, -1.0f);
        ASSERT_GE(ranged, -1.0f);
        ASSERT_LE(ranged, 2.0f);
        ASSERT_LE(glm::length(random.inside_unit_sphere()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(random.inside_unit_circle()), 1.0f + 1e-6f);
        const glm::vec3 on = random.on_unit_sphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        sphere_sum += on;
        ASSERT_NEAR(glm::length(random.rotation()), 1.0f, 1e-5f);
    }
    // Spread over the whole sphere, not one side of it.
    EXPECT_LT(glm::length(sphere_sum / 2000.0f), 0.1f);
}

TEST(Random, RotationsCoverEveryDirection) {
    Random random(4);
    glm::vec3 sum(0.0f);
    for (int i = 0; i < 2000; ++i) {
        sum += random.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    }
    // For 2000 evenly spread unit vectors the mean has a length near 1 / sqrt(2000), about 0.02,
    // while rotations that favour one direction would leave it long.
    EXPECT_LT(glm::length(sum / 2000.0f), 0.1f);
}

} // namespace
} // namespace engine
