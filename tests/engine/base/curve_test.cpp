// Tests of the curves: values at, between and outside the keys, what the tangents change,
// sorting, and reading curves from scene data.
#include "engine/base/curve.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Flat tangents everywhere: each segment is a smoothstep between its keys.
Curve flat_hill() {
    // A key is time, value, in-tangent, out-tangent. The second segment is two long and falls from
    // 1 to -1, so mistakes in scaling by length or in sign show up there.
    return Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}, {3.0f, -1.0f, 0.0f, 0.0f}});
}

TEST(Curve, EvaluatesAtBetweenAndOutsideTheKeys) {
    struct Case {
        float t, expected;
    };
    // With s the fraction of the segment, the value moves by s * s * (3 - 2s). At t = 0.25 that is
    // 0.15625; at t = 2.5, s is 0.75 and the factor 0.84375, giving 1 - 2 * 0.84375 = -0.6875.
    // Outside the keys the first or last value holds, even at infinity.
    const Case cases[] = {
        {-5.0f, 0.0f},
        {0.0f, 0.0f},
        {0.25f, 0.15625f},
        {0.5f, 0.5f},
        {1.0f, 1.0f},
        {2.0f, 0.0f},
        {2.5f, -0.6875f},
        {3.0f, -1.0f},
        {100.0f, -1.0f},
        {std::numeric_limits<float>::infinity(), -1.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
    };
    const Curve curve = flat_hill();
    for (const Case& c : cases) {
        EXPECT_NEAR(curve.evaluate(c.t), c.expected, 1e-6f) << "t = " << c.t;
    }
    // NaN compares false with every key time, so it lies neither before, between nor after the
    // keys; the answer fixed for it is 0.
    EXPECT_EQ(curve.evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(Curve, TangentsShapeTheSegment) {
    // Slope tangents make a straight line where flat ones ease in and out.
    const Curve line = Curve::linear(0.0f, 0.0f, 2.0f, 2.0f);
    EXPECT_NEAR(line.evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(line.evaluate(1.5f), 1.5f, 1e-6f);
    const Curve eased({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.0f, 0.0f}});
    // A quarter of the way along, the smoothstep factor is 0.15625, times a rise of 2.
    EXPECT_NEAR(eased.evaluate(0.5f), 0.3125f, 1e-6f);

    // A segment uses the left key's out-tangent and the right key's in-tangent, scaled by the
    // length of the segment.
    const Curve out_slope({{0.0f, 0.0f, 100.0f, 2.0f}, {2.0f, 1.0f, 0.0f, -100.0f}});
    // Halfway, a tangent adds an eighth of its slope times the segment's length: 0.5 + 0.125 * 2 *
    // 2 = 1. The slopes of 100 and -100 sit on the outer sides of the keys, and reading either
    // would be off by about 25.
    EXPECT_NEAR(out_slope.evaluate(1.0f), 0.5f + 0.125f * 2.0f * 2.0f, 1e-5f);
    const Curve in_slope({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 2.0f, 0.0f}});
    // The right key's in-tangent counts with the opposite sign: 0.5 - 0.5 = 0.
    EXPECT_NEAR(in_slope.evaluate(1.0f), 0.5f - 0.125f * 2.0f * 2.0f, 1e-5f);
}

TEST(Curve, KeysAreSortedByTime) {
    const Curve unsorted(
        {{3.0f, -1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // Keys reach a curve in two ways, all at once or one by one, and both must sort them. The last
    // add here has to go in front of the others.
    Curve added;
    added.add_key({1.0f, 1.0f, 0.0f, 0.0f});
    added.add_key({3.0f, -1.0f, 0.0f, 0.0f});
    added.add_key({0.0f, 0.0f, 0.0f, 0.0f});
    for (const Curve& curve : {unsorted, added}) {
        ASSERT_EQ(curve.keys().size(), 3u);
        EXPECT_EQ(curve.keys()[0].time, 0.0f);
        EXPECT_EQ(curve.keys()[1].time, 1.0f);
        EXPECT_EQ(curve.keys()[2].time, 3.0f);
        for (const float t : {-1.0f, 0.25f, 2.5f, 4.0f}) {
            EXPECT_FLOAT_EQ(curve.evaluate(t), flat_hill().evaluate(t)) << t;
        }
    }
}

TEST(Curve, KeysAtOneTimeMakeAStep) {
    Curve step({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    // A key added at a time already taken goes behind the one that is there. The order matters:
    // the earlier key ends the segment on its left, and the later one gives the value from time 1
    // on.
    step.add_key({1.0f, 5.0f, 0.0f, 0.0f});
    step.add_key({2.0f, 5.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(step.evaluate(0.999f), 0.0f);
    EXPECT_FLOAT_EQ(step.evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(step.evaluate(1.5f), 5.0f);
}

TEST(Curve, EmptyAndConstant) {
    // Without keys there is no end value to hold, so the result is 0.
    EXPECT_EQ(Curve().evaluate(3.0f), 0.0f);
    for (const float t : {-10.0f, 0.0f, 10.0f}) {
        EXPECT_EQ(Curve::constant(0.75f).evaluate(t), 0.75f);
    }
    // Both ends lie at time 1, so a slope taken as rise over run would be 0 / 0; the result must
    // still be 4 and not NaN.
    EXPECT_EQ(Curve::linear(1.0f, 4.0f, 1.0f, 4.0f).evaluate(2.0f), 4.0f);
}

TEST(CurveFromJson, ReadsArraysAndObjects) {
    const auto json = nlohmann::json::parse(R"([
        [3, -1],
        {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
        [1, 1, 0, 0.0]
    ])");
    // Starts non-empty to show that a successful read clears the error, so callers can reuse one
    // string and test it for emptiness.
    std::string error = "stale";
    const Curve curve = Curve::from_json(json, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(curve.keys().size(), 3u);
    // The same value as the hill with flat tangents: the keys were sorted, and the tangents
    // missing from [3, -1] count as 0.
    EXPECT_FLOAT_EQ(curve.evaluate(2.5f), -0.6875f);

    // The tangents left out here are on the outer sides, where no segment reads them, so the
    // result is the straight line.
    const Curve sloped =
        Curve::from_json(nlohmann::json::parse(R"([{"time": 0, "value": 0, "outTangent": 1},
                                  {"time": 2, "value": 2, "inTangent": 1}])"),
                         error);
    EXPECT_EQ(error, "");
    EXPECT_NEAR(sloped.evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(CurveFromJson, SaysWhichKeyIsWrongAndHow) {
    struct Case {
        const char* text;
        // An empty string is found in any text, so the check of the key passes by itself in that
        // case.
        const char* names_key; // empty when the fault is the whole curve
        const char* names_fault;
    };
    // An array key has 2 or 4 numbers, which is why 3 is refused. 1e300 is a valid JSON number but
    // beyond the range of a float, so it is an error and does not become infinity.
    const Case cases[] = {
        {R"({"time": 0})", "", "array"},
        {R"([[0, 0], [1, 1, 0]])", "key 1", "3 elements"},
        {R"([[0, "high"]])", "key 0", "value"},
        {R"([[0, 0], {"time": 1}])", "key 1", "missing \"value\""},
        {R"([{"time": 0, "value": 1, "outTangnet": 1}])", "key 0", "outTangnet"},
        {R"([{"time": 0, "value": 1, "inTangent": null}])", "key 0", "inTangent"},
        {R"([[0, 0], 4])", "key 1", "array or an object"},
        {R"([[1e300, 0]])", "key 0", "time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const Curve curve = Curve::from_json(nlohmann::json::parse(c.text), error);
        // One bad key rejects the whole curve: in the cases that name key 1, key 0 was good and is
        // still not returned.
        EXPECT_TRUE(curve.keys().empty());
        EXPECT_NE(error.find(c.names_key), std::string::npos) << error;
        EXPECT_NE(error.find(c.names_fault), std::string::npos) << error;
    }
}

} // namespace
} // namespace engine
