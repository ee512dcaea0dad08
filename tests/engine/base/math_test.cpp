// Tests of the safe maths: the edges (zero vectors, clamped t, wrapped angles) and the Euler
// convention that scene data is authored in.
#include "engine/base/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Checks each maths function on small inputs whose answers can be worked out by hand, in a frame
// where x is right, y is up and z is forward. The vector and rotation tests share these three axes
// and compare through the two helpers below, since rounding rules out exact equality there. The
// Euler table comes first because later tests build their expected rotations with
// euler_degrees_to_quat and compare angles with delta_angle. Exact comparisons are kept for
// results that must land on a value, such as a move that reaches its target.
const glm::vec3 k_right{1.0f, 0.0f, 0.0f};
const glm::vec3 k_up{0.0f, 1.0f, 0.0f};
const glm::vec3 k_forward{0.0f, 0.0f, 1.0f};

// Compares axis by axis, so the tolerance bounds each component and not the length of the
// difference, and a failure names the axis that is off.
void expect_near(const glm::vec3& expected, const glm::vec3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// q and -q are the same rotation.
void expect_same_rotation(const glm::quat& expected, const glm::quat& actual) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and the
    // absolute value drops the sign. The tolerance is looser than it looks: 1 - cos(h) = 1e-5
    // gives h of about 0.0045 radians, so rotations about half a degree apart still pass.
    EXPECT_NEAR(std::fabs(glm::dot(expected, actual)), 1.0f, 1e-5f)
        << "expected (" << expected.w << ", " << expected.x << ", " << expected.y << ", "
        << expected.z << ") got (" << actual.w << ", " << actual.x << ", " << actual.y << ", "
        << actual.z << ")";
}

TEST(SafeNormalize, ShortVectorsGiveZeroAndOthersUnitLength) {
    EXPECT_EQ(safe_normalize(glm::vec3(0.0f)), glm::vec3(0.0f));
    // This length counts as zero while the 2e-5 at the end of the test does not, so the cutoff has
    // to stay between the two.
    EXPECT_EQ(safe_normalize(glm::vec3(1e-6f, 0.0f, 0.0f)), glm::vec3(0.0f));
    // NaN fails every ordered comparison, so a test of the form "too short" would let it through;
    // the result must still be zero.
    EXPECT_EQ(safe_normalize(glm::vec3(std::numeric_limits<float>::quiet_NaN())), glm::vec3(0.0f));
    expect_near({0.6f, 0.0f, 0.8f}, safe_normalize({3.0f, 0.0f, 4.0f}));
    expect_near(k_right, safe_normalize({2e-5f, 0.0f, 0.0f}));
}

TEST(EulerDegrees, AxesTurnTheWayTheSceneDataExpects) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 from;
        glm::vec3 to;
    };
    // The two rows with a pair of angles fix the order: a vector is turned about Z, then X, then
    // Y. With {90, 90, 0}, X takes forward to down and Y leaves it there; Y first would end at
    // right. With {90, 0, 90}, Z takes right to up and X takes up to forward; X first would end at
    // up.
    const Case cases[] = {
        {{0, 90, 0}, k_forward, k_right},   // yaw right
        {{90, 0, 0}, k_forward, -k_up},     // pitch down
        {{0, 0, 90}, k_right, k_up},        // roll
        {{90, 90, 0}, k_forward, -k_up},    // X before Y: down stays down
        {{90, 0, 90}, k_right, k_forward},  // Z before X
        {{0, -90, 0}, k_forward, -k_right}, // negative angles turn the other way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        expect_near(c.to, euler_degrees_to_quat(c.euler) * c.from);
    }
}

TEST(EulerDegrees, RoundTripsThroughQuaternions) {
    // Already in the form quat_to_euler_degrees gives, so the angles come back as they went.
    const glm::vec3 canonical[] = {{0, 0, 0},   {10, 20, 30},     {315, 170, 260},
                                   {89, 0, 0},  {270.5f, 359, 1}, {30, 330, 200},
                                   {90, 45, 0}, {270, 30, 0},     {45, 180, 90}};
    // The rows at pitch 90 and 270 have zero roll because yaw and roll turn about the same axis
    // there, and only their combination can be recovered.
    for (const glm::vec3& euler : canonical) {
        SCOPED_TRACE(testing::Message() << "euler " << euler.x << " " << euler.y << " " << euler.z);
        const glm::vec3 back = quat_to_euler_degrees(euler_degrees_to_quat(euler));
        // Compared through delta_angle so that 359.9999 counts as close to 0. The tolerance leaves
        // room near the poles: an angle taken from its sine at 89 degrees turns a rounding error
        // of 1e-7 into about 3e-4 degrees, as the cosine there is only 0.017.
        EXPECT_NEAR(delta_angle(euler.x, back.x), 0.0f, 2e-3f);
        EXPECT_NEAR(delta_angle(euler.y, back.y), 0.0f, 2e-3f);
        EXPECT_NEAR(delta_angle(euler.z, back.z), 0.0f, 2e-3f);
        for (const float angle : {back.x, back.y, back.z}) {
            // delta_angle wraps, so the checks above would accept -10 for 350; the range needs a
            // check of its own.
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
    }
    // Any other angles come back as another spelling of the same rotation.
    const glm::vec3 others[] = {{120, 0, 0}, {-45, -170, -100}, {180, 90, 45}, {-90, 10, 20}};
    // A pitch of 120, for example, is the same rotation as {60, 180, 180}, so only the rotations
    // can be compared, not the angles.
    for (const glm::vec3& euler : others) {
        SCOPED_TRACE(testing::Message() << "euler " << euler.x << " " << euler.y << " " << euler.z);
        const glm::quat q = euler_degrees_to_quat(euler);
        expect_same_rotation(q, euler_degrees_to_quat(quat_to_euler_degrees(q)));
    }
}

TEST(LookRotation, ZeroForwardIsIdentity) {
    expect_same_rotation(glm::quat(1, 0, 0, 0), look_rotation(glm::vec3(0.0f)));
    expect_same_rotation(glm::quat(1, 0, 0, 0), look_rotation(glm::vec3(1e-7f, 0.0f, 0.0f)));
}

TEST(LookRotation, TowardsRightIsAQuarterYaw) {
    expect_same_rotation(euler_degrees_to_quat({0, 90, 0}), look_rotation(k_right));
}

TEST(LookRotation, PointsForwardAndKeepsRightLevel) {
    const glm::vec3 directions[] = {
        {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, -2, 0.5f}, {0.001f, 1, 0}};
    for (const glm::vec3& direction : directions) {
        SCOPED_TRACE(testing::Message() << direction.x << " " << direction.y << " " << direction.z);
        const glm::quat q = look_rotation(direction);
        // The inputs are not unit length, while a rotated unit axis is.
        expect_near(glm::normalize(direction), q * k_forward);
        EXPECT_NEAR((q * k_right).y, 0.0f, 1e-5f);
        // With right level, the height of the turned up axis equals the horizontal part of the
        // unit direction. For {0.001, 1, 0} that is only about 0.001, yet it must stay positive or
        // the view is upside down.
        EXPECT_GT((q * k_up).y, 0.0f);
    }
}

TEST(LookRotation, ForwardParallelToUpStillPointsForward) {
    for (const glm::vec3& direction : {k_up, -k_up, 5.0f * k_up}) {
        const glm::quat q = look_rotation(direction);
        // Forward and up span no plane here, so the roll is a free choice and only the forward
        // axis is checked. The zero up vector below is the same case.
        expect_near(glm::normalize(direction), q * k_forward);
    }
    expect_near(k_forward, look_rotation(k_forward, glm::vec3(0.0f)) * k_forward);
}

TEST(SlerpClamped, ClampsTAndTakesTheShortWay) {
    const glm::quat q0 = euler_degrees_to_quat({0, 0, 0});
    const glm::quat q1 = euler_degrees_to_quat({0, 90, 0});
    expect_same_rotation(q0, slerp_clamped(q0, q1, -1.0f));
    expect_same_rotation(q1, slerp_clamped(q0, q1, 2.0f));
    expect_same_rotation(euler_degrees_to_quat({0, 45, 0}), slerp_clamped(q0, q1, 0.5f));
    // -q1 is the same rotation as q1 but has a negative dot product with q0. Without a sign flip
    // the path would run 270 degrees the other way and be at yaw -135 halfway.
    expect_same_rotation(euler_degrees_to_quat({0, 45, 0}), slerp_clamped(q0, -q1, 0.5f));
}

TEST(Interpolation, ClampsToTheEnds) {
    EXPECT_FLOAT_EQ(lerp_clamped(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(lerp_clamped(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(lerp_clamped(2.0f, 4.0f, 3.0f), 4.0f);
    expect_near({4, 0, 0}, lerp_clamped(glm::vec3(0.0f), glm::vec3(4, 0, 0), 7.0f));
    EXPECT_FLOAT_EQ(inverse_lerp(2.0f, 4.0f, 3.0f), 0.5f);
    // A descending range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(inverse_lerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(inverse_lerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Equal ends would divide zero by zero; the answer is 0 instead of NaN.
    EXPECT_FLOAT_EQ(inverse_lerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(clamp01(1.5f), 1.0f);
}

TEST(DeltaAngle, WrapsIntoHalfOpenRange) {
    struct Case {
        float current, target, expected;
    };
    // The range is above -180 and up to 180 inclusive, so both 180 and -180 come out as 180. For
    // 540.5, taking off one turn leaves 180.5, which wraps to -179.5.
    const Case cases[] = {{0, 190, -170}, {0, 180, 180},        {180, 0, 180},  {0, -180, 180},
                          {10, 350, -20}, {350, 10, 20},        {0, 720, 0},    {-710, 10, 0},
                          {90, 89, -1},   {0, 540.5f, -179.5f}, {0, -179, -179}};
    for (const Case& c : cases) {
        EXPECT_NEAR(delta_angle(c.current, c.target), c.expected, 1e-4f)
            << c.current << " -> " << c.target;
    }
}

TEST(MoveTowards, StepsAndLandsExactly) {
    EXPECT_FLOAT_EQ(move_towards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(move_towards(0.0f, -10.0f, 3.0f), -3.0f);
    // Exact equality matters: a caller can then detect arrival with == instead of a tolerance.
    EXPECT_EQ(move_towards(9.0f, 10.0f, 3.0f), 10.0f);
    expect_near({0, 0, 3}, move_towards(glm::vec3(0.0f), {0, 0, 10}, 3.0f));
    EXPECT_EQ(move_towards(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.5f), 1.0f), glm::vec3(1, 2, 3.5f));
    // The short way round, and exactly onto the target once close.
    EXPECT_FLOAT_EQ(move_towards_angle(350.0f, 10.0f, 5.0f), 355.0f);
    // The result is the target as given, 10, and not 350 + 20 = 370.
    EXPECT_EQ(move_towards_angle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_FLOAT_EQ(move_towards_angle(10.0f, 350.0f, 5.0f), 5.0f);
}

TEST(Angles, UnsignedAndSignedAgreeWithTheEulerConvention) {
    EXPECT_NEAR(angle_between(k_forward, k_right), 90.0f, 1e-4f);
    EXPECT_NEAR(angle_between(k_forward, -k_forward), 180.0f, 1e-4f);
    // Scaling a vector must not change the angle, nor may rounding push the cosine past 1, where
    // acos gives NaN.
    EXPECT_NEAR(angle_between(k_forward, 3.0f * k_forward), 0.0f, 1e-4f);
    EXPECT_EQ(angle_between(glm::vec3(0.0f), k_forward), 0.0f);
    for (const float yaw : {30.0f, 90.0f, 150.0f, -45.0f, -120.0f}) {
        const glm::vec3 turned = euler_degrees_to_quat({0, yaw, 0}) * k_forward;
        // A positive angle about up is a positive yaw, so the result can be fed back as a yaw
        // without changing sign.
        EXPECT_NEAR(signed_angle(k_forward, turned, k_up), yaw, 1e-3f) << yaw;
    }
}

TEST(SmoothDamp, ReachesTheTargetWithoutOvershooting) {
    float value = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        // The velocity is passed by reference and carries over from frame to frame; the easing
        // depends on the caller keeping it between calls.
        const float next = smooth_damp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        EXPECT_GE(next, value);
        EXPECT_LE(next, 10.0f);
        value = next;
    }
    EXPECT_NEAR(value, 10.0f, 1e-2f);
}

TEST(SmoothDamp, EdgeSteps) {
    // Speed that would carry it past the target stops on the target instead.
    float velocity = 100.0f;
    // At speed 100 a step of 0.1 would cover 10 units where 1 is left. The velocity must drop to
    // zero as well, or the next step would leave the target again.
    EXPECT_EQ(smooth_damp(0.0f, 1.0f, velocity, 0.3f, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    // A long step gets there, but not past.
    velocity = 0.0f;
    const float long_step = smooth_damp(0.0f, 1.0f, velocity, 0.01f, 1.0f);
    EXPECT_NEAR(long_step, 1.0f, 1e-3f);
    EXPECT_LE(long_step, 1.0f);
    // No time passes, nothing moves.
    velocity = 2.0f;
    EXPECT_EQ(smooth_damp(5.0f, 1.0f, velocity, 0.3f, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 2.0f);
    // The speed limit holds over a second of steps.
    float value = 0.0f;
    velocity = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        // The last argument caps the speed: 60 steps of 1/60 at 2 units per second cover at most 2
        // units, although the target is 100 away.
        value = smooth_damp(value, 100.0f, velocity, 0.1f, 1.0f / 60.0f, 2.0f);
    }
    EXPECT_GT(value, 1.0f);
    EXPECT_LE(value, 2.0f + 1e-3f);
}

TEST(Approximately, RelativeAndNearZero) {
    // 1e-7 is a little less than the gap between 1 and the next float, so the sum rounds up to
    // that neighbour and the two values really differ.
    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(approximately(0.0f, 1e-7f));
    // An absolute gap of 0.5 passes because it is only 5e-7 of the value. Near zero a purely
    // relative tolerance would shrink to nothing, hence the cases with 0.
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(approximately(1.0f, 1.001f));
    EXPECT_FALSE(approximately(0.0f, 1e-4f));
}

} // namespace
} // namespace engine
