// Rigid bodies: gravity, resting and sleeping, kinematic bodies, force and torque modes, the
// angular speed cap, drag, waking on writes, and determinism.
#include "tests/engine/physics/bullet/scene_helpers.hpp"

#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace physics_test {
namespace {

// Scenes are built with the shared helpers, advanced by fixed steps of k_dt, and compared with
// values worked out by hand. Fifty steps make one second, so k_dt is 0.02 s and the expected
// numbers follow from it. Most tests own a fresh PhysicsScene, while the sleeping tests share a
// fixture that first brings a box to rest. The last test runs one pile in two scenes and compares
// the poses and collision events of every step.
constexpr float k_g = 9.81f;

// Ten steps give a speed of 9.81 * 0.02 * 10 = 1.962 and a drop of 9.81 * 0.0004 * 55 = 0.2158 m.
// The continuous formula would give 0.1962 m, so the tolerance also pins the order of integration.
TEST(BodyGravity, FallsByTheSemiImplicitEulerSteps) {
    PhysicsScene scene;
    const BodyPart ball = add_body_with(scene, sphere_at({0, 10, 0}), weightless());
    scene.set_use_gravity(ball.body, true);
    const int steps = 10;
    run(scene, steps);
    // Velocity first, then position: y drops by g dt^2 (1 + 2 + ... + n).
    EXPECT_NEAR(scene.velocity(ball.body).y, -k_g * k_dt * steps, 1e-4f);
    const float drop = k_g * k_dt * k_dt * (steps * (steps + 1) / 2.0f);
    EXPECT_NEAR(scene.body_pose(ball.body).position.y, 10.0f - drop, 1e-4f);
}

TEST(BodyGravity, RestsOnABoxAndFallsAsleep) {
    PhysicsScene scene;
    add_floor(scene);
    const BodyPart box = add_body_with(scene, box_at({0, 3, 0}));
    // The fall of 2.5 m takes about 0.7 s, and 150 steps are 3 s, which leaves time for the box to
    // settle with its centre half its height above the floor.
    run(scene, 150);
    EXPECT_NEAR(scene.body_pose(box.body).position.y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(scene.velocity(box.body)), 0.05f);
    int steps = 0;
    // The cap of 300 steps keeps a body that never sleeps from hanging the test; the check after
    // the loop then fails instead.
    while (!scene.is_sleeping(box.body) && steps < 300) {
        scene.step(k_dt);
        ++steps;
    }
    EXPECT_TRUE(scene.is_sleeping(box.body));
    EXPECT_NEAR(scene.body_pose(box.body).position.y, 0.5f, 0.02f);
}

TEST(BodyGravity, WithoutGravityABodyStaysPut) {
    PhysicsScene scene;
    const BodyPart ball = add_body_with(scene, sphere_at({0, 3, 0}), weightless());
    run(scene, 50);
    // Exact equality is meant: with no gravity and no contact, not even rounding may move the
    // body.
    EXPECT_EQ(scene.body_pose(ball.body).position, glm::vec3(0, 3, 0));
    EXPECT_EQ(scene.velocity(ball.body), glm::vec3(0));
}

TEST(KinematicBody, IgnoresGravityForcesAndVelocityWritesButFollowsItsPose) {
    PhysicsScene scene;
    const BodyPart box = add_body_with(scene, box_at({0, 3, 0}), kinematic());
    // The impulse and the velocity write come before the steps, so either would show as movement
    // within the 20 steps if it were taken up.
    scene.add_force(box.body, {0, 100, 0}, ForceMode::impulse);
    scene.set_velocity(box.body, {5, 0, 0});
    run(scene, 20);
    EXPECT_EQ(scene.body_pose(box.body).position, glm::vec3(0, 3, 0));

    // The rotation is written w first, so {1, 0, 0, 0} is the identity.
    scene.set_body_pose(box.body, Pose{{1, 3, 0}, {1, 0, 0, 0}});
    scene.step(k_dt);
    EXPECT_EQ(scene.body_pose(box.body).position, glm::vec3(1, 3, 0));
    // It moved 1 m in one step: that is the velocity it pushes with.
    EXPECT_NEAR(scene.velocity(box.body).x, 1.0f / k_dt, 1e-2f);
}

TEST(KinematicBody, PushesADynamicBodyOutOfItsWay) {
    PhysicsScene scene;
    const BodyPart pusher = add_body_with(scene, box_at({-1.2f, 0, 0}), kinematic());
    const BodyPart crate = add_body_with(scene, box_at({0, 0, 0}), weightless());
    // The pusher's face starts at x = -0.7, 0.2 m from the crate's at -0.5. It advances 0.05 m per
    // step, 2.5 m/s, and ends at x = 0.3, so a crate that isn't overlapped must have its centre at
    // about 0.8 or beyond.
    for (int i = 1; i <= 20; ++i) {
        scene.set_body_pose(pusher.body, Pose{{-1.2f + 0.05f * i, 0, 0}, {1, 0, 0, 0}});
        scene.step(k_dt);
    }
    EXPECT_GT(scene.body_pose(crate.body).position.x, 0.5f);
}

TEST(KinematicBody, SwitchingBackToDynamicFallsAgain) {
    PhysicsScene scene;
    const BodyPart box = add_body_with(scene, box_at({0, 3, 0}), kinematic());
    run(scene, 5);
    scene.set_kinematic(box.body, false);
    run(scene, 10);
    // Ten steps of free fall give 1.96 m/s downwards, well past the limit of 1.
    EXPECT_LT(scene.velocity(box.body).y, -1.0f);
    // The body is still falling when it turns kinematic. Its speed must not carry it any further,
    // hence the exact comparison of y.
    scene.set_kinematic(box.body, true);
    const float y = scene.body_pose(box.body).position.y;
    run(scene, 10);
    EXPECT_EQ(scene.body_pose(box.body).position.y, y);
}

// One row serves both the linear and the angular table, since each mode treats mass and inertia
// alike: force and impulse divide by it, the other two don't, and force and acceleration are also
// multiplied by the step.
struct ModeRow {
    ForceMode mode;
    float expected; // change of (angular) speed after one step
};

class ForceModes : public ::testing::TestWithParam<ModeRow> {};

// With 10 units on 2 kg the rows expect 0.1 for force, 0.2 for acceleration, 5 for impulse and 10
// for velocity change. The second step must leave the speed as it was, which shows both that the
// force was cleared and that nothing slows the body.
TEST_P(ForceModes, ChangeTheVelocityByTheExpectedAmountInOneStep) {
    PhysicsScene scene;
    const BodyPart body = add_body_with(scene, box_at({0, 0, 0}), weightless(2.0f));
    scene.add_force(body.body, {10, 0, 0}, GetParam().mode);
    scene.step(k_dt);
    EXPECT_NEAR(scene.velocity(body.body).x, GetParam().expected, 1e-5f);
    // A force acts during one step only.
    scene.step(k_dt);
    EXPECT_NEAR(scene.velocity(body.body).x, GetParam().expected, 1e-5f);
}

// 10 units of force on a 2 kg body.
INSTANTIATE_TEST_SUITE_P(Table, ForceModes,
                         ::testing::Values(ModeRow{ForceMode::force, 10.0f / 2.0f * k_dt},
                                           ModeRow{ForceMode::acceleration, 10.0f * k_dt},
                                           ModeRow{ForceMode::impulse, 10.0f / 2.0f},
                                           ModeRow{ForceMode::velocity_change, 10.0f}));

class TorqueModes : public ::testing::TestWithParam<ModeRow> {};

// Dividing by an inertia of 1/3 multiplies by 3, so the rows expect 0.06 for force, 0.02 for
// acceleration, 3 for impulse and 1 for velocity change.
TEST_P(TorqueModes, ChangeTheAngularVelocityByTheExpectedAmountInOneStep) {
    PhysicsScene scene;
    const BodyPart body = add_body_with(scene, box_at({0, 0, 0}), weightless(2.0f));
    scene.add_torque(body.body, {0, 1, 0}, GetParam().mode);
    scene.step(k_dt);
    EXPECT_NEAR(scene.angular_velocity(body.body).y, GetParam().expected, 1e-4f);
}

// 1 unit of torque on a 2 kg unit cube, whose inertia is 2 (1 + 1) / 12 = 1/3 on every axis.
INSTANTIATE_TEST_SUITE_P(Table, TorqueModes,
                         ::testing::Values(ModeRow{ForceMode::force, 3.0f * k_dt},
                                           ModeRow{ForceMode::acceleration, k_dt},
                                           ModeRow{ForceMode::impulse, 3.0f},
                                           ModeRow{ForceMode::velocity_change, 1.0f}));

TEST(Torque, RelativeTorqueIsInTheBodysOwnAxes) {
    PhysicsScene scene;
    const BodyPart body = add_body_with(scene, box_at({0, 0, 0}), weightless());
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    scene.set_body_pose(body.body, Pose{{0, 0, 0}, turned});
    scene.add_relative_torque(body.body, {1, 0, 0}, ForceMode::velocity_change);
    // The spin is read without a step in between: a velocity change takes effect at once, and the
    // body hasn't yet turned away from the orientation it was given.
    const glm::vec3 spin = scene.angular_velocity(body.body);
    const glm::vec3 expected = turned * glm::vec3(1, 0, 0); // the body's x axis: world -z
    EXPECT_NEAR(spin.x, expected.x, 1e-5f);
    EXPECT_NEAR(spin.y, expected.y, 1e-5f);
    EXPECT_NEAR(spin.z, expected.z, 1e-5f);
}

TEST(Torque, AccelerationModeIgnoresInertiaWhateverTheOrientation) {
    PhysicsScene scene;
    // A long box: very different inertia about its axes.
    const BodyPart body = add_body_with(scene, box_at({0, 0, 0}, {4, 0.5f, 0.5f}), weightless());
    const glm::quat tilted =
        glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 1, 0)));
    scene.set_body_pose(body.body, Pose{{0, 0, 0}, tilted});
    scene.add_torque(body.body, {0, 0, 2}, ForceMode::acceleration);
    scene.step(k_dt);
    const glm::vec3 spin = scene.angular_velocity(body.body);
    // The gyroscopic term of a non-round body bends it a little within one step.
    EXPECT_NEAR(spin.z, 2.0f * k_dt, 1e-3f);
    EXPECT_NEAR(spin.x, 0.0f, 1e-3f);
    EXPECT_NEAR(spin.y, 0.0f, 1e-3f);
}

TEST(AngularSpeedCap, ClampsToEachBodysLimitAfterTheStep) {
    struct Row {
        // With no value the setter below isn't called, so the row tests the limit a new body
        // starts with.
        std::optional<float> limit; // none: the default
        float spin;
        float expected;
    };
    const Row rows[] = {
        {std::nullopt, 50.0f, k_default_max_angular_velocity},
        {20.0f, 50.0f, 20.0f},
        {1.0f, 50.0f, 1.0f},
        {std::nullopt, 3.0f, 3.0f}, // under the cap: untouched
    };
    for (const Row& row : rows) {
        // A new scene for each row keeps one row's limit and spin out of the next.
        PhysicsScene scene;
        const BodyPart body = add_body_with(scene, box_at({0, 0, 0}), weightless());
        if (row.limit) {
            scene.set_max_angular_velocity(body.body, *row.limit);
        }
        scene.add_torque(body.body, {0, row.spin, 0}, ForceMode::velocity_change);
        // The cap is applied by the step, so the spin has to be read after it.
        scene.step(k_dt);
        EXPECT_NEAR(glm::length(scene.angular_velocity(body.body)), row.expected, 1e-4f)
            << "spin " << row.spin;
    }
}

// With a drag of 2 the speed falls from 10 to 10 e^-2 = 1.353 in a second. Taking off drag * dt in
// each step would give 10 * 0.96^50 = 1.299, which the tolerance rejects. A drag of 0 must leave
// the speed at 10.
TEST(Drag, TakesEToTheMinusDragOffEachSecond) {
    for (const float drag : {0.0f, 0.5f, 2.0f}) {
        PhysicsScene scene;
        BodyDesc desc = weightless();
        desc.drag = drag;
        desc.angular_drag = drag;
        const BodyPart ball = add_body_with(scene, sphere_at({0, 0, 0}), desc);
        scene.set_velocity(ball.body, {10, 0, 0});
        scene.set_angular_velocity(ball.body, {0, 5, 0});
        run(scene, 50); // one second
        EXPECT_NEAR(scene.velocity(ball.body).x, 10.0f * std::exp(-drag), 1e-3f) << drag;
        EXPECT_NEAR(scene.angular_velocity(ball.body).y, 5.0f * std::exp(-drag), 1e-3f) << drag;
    }
}

TEST(Drag, ChangesAtRunTime) {
    PhysicsScene scene;
    const BodyPart ball = add_body_with(scene, sphere_at({0, 0, 0}), weightless());
    scene.set_velocity(ball.body, {10, 0, 0});
    // The drag is set on a body already in motion and must act from the next step: 10 e^-1 = 3.679
    // after one second.
    scene.set_drag(ball.body, 1.0f);
    run(scene, 50);
    EXPECT_NEAR(scene.velocity(ball.body).x, 10.0f * std::exp(-1.0f), 1e-3f);
}

// A resting body sleeps; every write must wake it or it would be lost.
class SleepingBody : public ::testing::Test {
protected:
    // The box starts at its resting height, so it has only to settle, for at most 400 steps or 8
    // s. The ASSERT matters: a fatal failure in SetUp keeps the test body from running on a box
    // that never slept.
    void SetUp() override {
        floor = add_floor(scene);
        box = add_body_with(scene, box_at({0, 0.5f, 0}));
        for (int i = 0; i < 400 && !scene.is_sleeping(box.body); ++i) {
            scene.step(k_dt);
        }
        ASSERT_TRUE(scene.is_sleeping(box.body));
    }

    PhysicsScene scene;
    ColliderId floor;
    BodyPart box;
};

TEST_F(SleepingBody, WakesOnAVelocityWrite) {
    scene.set_velocity(box.body, {0, 3, 0});
    // The body has to be awake straight after the write, before any step.
    EXPECT_FALSE(scene.is_sleeping(box.body));
    scene.step(k_dt);
    EXPECT_GT(scene.body_pose(box.body).position.y, 0.5f);
}

TEST_F(SleepingBody, WakesOnAForce) {
    scene.add_force(box.body, {0, 10, 0}, ForceMode::impulse);
    scene.step(k_dt);
    EXPECT_GT(scene.body_pose(box.body).position.y, 0.5f);
}

TEST_F(SleepingBody, WakesOnATorque) {
    // The kick is 2 rad/s, while the check asks for more than 1, which leaves room for friction
    // against the floor during the step.
    scene.add_torque(box.body, {0, 2, 0}, ForceMode::velocity_change);
    scene.step(k_dt);
    EXPECT_GT(std::fabs(scene.angular_velocity(box.body).y), 1.0f);
}

TEST_F(SleepingBody, FallsWhenTheFloorUnderItIsDisabled) {
    scene.set_collider_enabled(floor, false);
    // Nothing touches the box itself; the change to the floor must wake it. Ten steps of free fall
    // take it from 0.5 to about 0.284, while a fall starting one step late would reach only 0.323
    // and miss the limit.
    run(scene, 10);
    EXPECT_LT(scene.body_pose(box.body).position.y, 0.3f);
}

TEST_F(SleepingBody, FallsWhenTheFloorUnderItMovesAway) {
    // The floor stays enabled and only its pose changes, so this checks a separate way of losing
    // support, with the same limit on the delay.
    scene.set_collider_pose(floor, Pose{{0, -0.5f, 50}, {1, 0, 0, 0}});
    run(scene, 10);
    EXPECT_LT(scene.body_pose(box.body).position.y, 0.3f);
}

TEST(BodyColliders, RemovingTheBodyLeavesItsColliderAsAStatic) {
    PhysicsScene scene;
    const BodyPart box = add_body_with(scene, box_at({0, 3, 0}));
    run(scene, 10);
    // The height is saved before the body goes, because its handle can't be asked for a pose
    // afterwards.
    const float y = scene.body_pose(box.body).position.y;
    scene.remove_body(box.body);
    EXPECT_EQ(scene.body_of(box.collider), BodyId::none);
    EXPECT_NEAR(scene.collider_pose(box.collider).position.y, y, 1e-6f);
    // The ray shows that the collider is still part of the scene and not merely that its handle
    // still answers.
    const auto hit = scene.raycast_closest({0, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box.collider);
}

TEST(BodyColliders, AMeshCannotJoinABody) {
    PhysicsScene scene;
    ColliderDesc mesh;
    // The triangle is well formed, so the attach below is refused for the kind of shape and not
    // for bad data.
    mesh.shape = MeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}};
    const ColliderId id = scene.add_collider(mesh);
    const BodyId body = scene.add_body({});
    EXPECT_FALSE(scene.attach(id, body, Pose{}));
    EXPECT_EQ(scene.body_of(id), BodyId::none);
}

// A little pile: boxes dropped onto each other and a ball thrown at them.
std::vector<float> run_pile(PhysicsScene& scene, std::vector<StepEvents>& events) {
    add_floor(scene);
    std::vector<BodyId> bodies;
    for (int i = 0; i < 4; ++i) {
        // Centres are 1.1 m apart, which leaves gaps of 0.1 m between the unit boxes. The sideways
        // shifts make the pile uneven, so its contacts aren't a symmetrical special case.
        const glm::vec3 at(0.1f * i, 0.6f + 1.1f * i, 0.05f * i);
        bodies.push_back(add_body_with(scene, box_at(at)).body);
    }
    const BodyId ball = add_body_with(scene, sphere_at({-4, 1, 0}, 0.3f)).body;
    // The ball has some 3.2 m to cover at 8 m/s, so it strikes after about 20 of the 120 steps and
    // the rest of the run records the disturbed pile.
    scene.set_velocity(ball, {8, 2, 0});
    bodies.push_back(ball);
    std::vector<float> trace;
    for (int i = 0; i < 120; ++i) {
        events.push_back(scene.step(k_dt));
        // Bodies are visited in the order they were added, seven floats each, so two traces line
        // up: 5 bodies * 7 floats * 120 steps = 4200 values.
        for (const BodyId b : bodies) {
            const Pose pose = scene.body_pose(b);
            trace.insert(trace.end(),
                         {pose.position.x, pose.position.y, pose.position.z, pose.rotation.w,
                          pose.rotation.x, pose.rotation.y, pose.rotation.z});
        }
    }
    return trace;
}

TEST(Determinism, TheSameCallsGiveTheSameRunBitForBit) {
    PhysicsScene first;
    PhysicsScene second;
    std::vector<StepEvents> first_events;
    std::vector<StepEvents> second_events;
    const std::vector<float> a = run_pile(first, first_events);
    const std::vector<float> b = run_pile(second, second_events);
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than comparing floats: 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    ASSERT_EQ(first_events.size(), second_events.size());
    std::size_t collisions = 0;
    for (std::size_t i = 0; i < first_events.size(); ++i) {
        const auto& x = first_events[i].collisions;
        const auto& y = second_events[i].collisions;
        // This has to be an ASSERT, since the loop below indexes both lists with the length of the
        // first.
        ASSERT_EQ(x.size(), y.size()) << "step " << i;
        for (std::size_t k = 0; k < x.size(); ++k) {
            EXPECT_EQ(x[k].a, y[k].a);
            EXPECT_EQ(x[k].b, y[k].b);
            EXPECT_EQ(x[k].phase, y[k].phase);
            EXPECT_EQ(x[k].relative_velocity, y[k].relative_velocity);
        }
        collisions += x.size();
    }
    // Without this, two runs that reported no collisions at all would pass the comparison above.
    EXPECT_GT(collisions, 0u);
}

} // namespace
} // namespace physics_test
