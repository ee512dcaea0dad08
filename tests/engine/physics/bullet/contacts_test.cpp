// Collision events and what filters contacts: impact velocity at enter, contact normals,
// exit, the layer matrix and ignored pairs.
#include "tests/engine/physics/bullet/scene_helpers.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace physics_test {
namespace {

// The floor is added before the ball, and the tests below expect it as side a of the pair, with
// the ball as side b. The ball has radius 0.5 and starts at y = 3, so it falls 2.5 m before it
// touches the floor.
class DroppedBall : public ::testing::Test {
protected:
    void SetUp() override {
        floor = add_floor(scene);
        ball = add_body_with(scene, with_user(sphere_at({0, 3, 0}), 7));
    }

    PhysicsScene scene;
    ColliderId floor;
    BodyPart ball;
};

TEST_F(DroppedBall, EnterCarriesTheSpeedOfImpactNotTheSpeedAfterIt) {
    glm::vec3 before(0.0f);
    // At about 9.81 m/s² the fall takes some 0.71 s, or 36 steps of 0.02 s, so 100 steps leave
    // ample room. The first event found ends the test, and running out of steps without one is a
    // failure.
    for (int i = 0; i < 100; ++i) {
        // Read before the step, because the step in which they touch also runs the solver and
        // overwrites this velocity. One step of gravity adds about 0.2 m/s, far more than the 1e-4
        // tolerance below, so a sample taken one step off would fail.
        before = scene.velocity(ball.body);
        const StepEvents events = scene.step(k_dt);
        const CollisionEvent* e = find_collision(events, floor, ball.collider);
        if (e == nullptr) {
            continue;
        }
        ASSERT_EQ(e->phase, Phase::enter) << "step " << i;
        EXPECT_EQ(e->a, floor);
        EXPECT_EQ(e->b, ball.collider);
        EXPECT_EQ(e->user_b, 7u);
        // The floor minus the ball: the ball's speed, pointing up.
        EXPECT_NEAR(e->relative_velocity.y, -before.y, 1e-4f);
        EXPECT_GT(e->relative_velocity.y, 7.0f);       // fell about 2.5 m
        EXPECT_GT(scene.velocity(ball.body).y, -1.0f); // the solver has stopped it since
        ASSERT_FALSE(e->contacts.empty());
        return;
    }
    FAIL() << "the ball never hit the floor";
}

// After 100 steps (2 s) the first touch is long past, so the next step has to report a continuing
// contact. The normal is -1 along y because it runs from side b, the ball above, to side a, the
// floor below.
TEST_F(DroppedBall, StaysWhileRestingWithNormalsFromBTowardsA) {
    run(scene, 100);
    const StepEvents events = scene.step(k_dt);
    const CollisionEvent* e = find_collision(events, floor, ball.collider);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->phase, Phase::stay);
    ASSERT_FALSE(e->contacts.empty());
    for (const ContactPoint& c : e->contacts) {
        // From the ball (b) towards the floor (a).
        EXPECT_NEAR(c.normal.y, -1.0f, 1e-3f);
        EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
        EXPECT_LE(c.separation, 0.01f);
    }
}

TEST_F(DroppedBall, ExitsOnTheFirstStepApart) {
    run(scene, 100);
    // The pose is set directly, which puts the ball's underside at y = 4.5, well clear of the
    // floor. The very next step must give the exit, with no contact points left to report.
    scene.set_body_pose(ball.body, Pose{{0, 5, 0}, {1, 0, 0, 0}});
    const CollisionEvent* e = nullptr;
    // Kept in a named variable because find_collision returns a pointer into it, and that pointer
    // is read on the lines after.
    const StepEvents events = scene.step(k_dt);
    e = find_collision(events, floor, ball.collider);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->phase, Phase::exit);
    EXPECT_TRUE(e->contacts.empty());
    // A second step apart gives no event at all, so an exit is reported once and not repeated.
    EXPECT_EQ(find_collision(scene.step(k_dt), floor, ball.collider), nullptr);
}

TEST_F(DroppedBall, DisablingTheBallOnTheFloorGivesNoExit) {
    run(scene, 100);
    scene.set_collider_enabled(ball.collider, false);
    // Three steps rather than one, so that an exit arriving late would be caught as well.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(scene.step(k_dt).collisions.empty());
    }
}

TEST(CollisionPairs, NeedADynamicBodyOnOneSide) {
    PhysicsScene scene;
    const ColliderId floor = add_floor(scene);
    // The shapes do overlap: the pusher's underside is at -0.1, inside the floor, and the two unit
    // boxes 0.9 apart share 0.1 m. What keeps the events away is that neither pair has a dynamic
    // body.
    const BodyPart pusher = add_body_with(scene, box_at({0, 0.4f, 0}), kinematic());
    const BodyPart other = add_body_with(scene, box_at({0.9f, 0.4f, 0}), kinematic());
    for (int i = 0; i < 5; ++i) {
        const StepEvents events = scene.step(k_dt);
        EXPECT_EQ(find_collision(events, floor, pusher.collider), nullptr);
        EXPECT_EQ(find_collision(events, pusher.collider, other.collider), nullptr);
    }
}

struct LayerRow {
    int body_layer;
    int floor_layer;
    bool collide;
};

class LayerMatrix : public ::testing::TestWithParam<LayerRow> {};

TEST_P(LayerMatrix, DecidesWhetherABodyLandsOrFallsThrough) {
    const LayerRow row = GetParam();
    PhysicsScene scene;
    scene.set_layers_collide(row.body_layer, row.floor_layer, row.collide);
    // The layers are read back in the opposite order, so the matrix has to be symmetric.
    EXPECT_EQ(scene.layers_collide(row.floor_layer, row.body_layer), row.collide);
    const ColliderId floor = add_floor(scene, row.floor_layer);
    const BodyPart box = add_body_with(scene, on_layer(box_at({0, 2, 0}), row.body_layer));
    bool touched = false;
    // The box drops 1.5 m in about 0.55 s, well within the 1.6 s simulated. If nothing stops it,
    // it falls some 12 m in that time, far past the -1 checked below.
    for (int i = 0; i < 80; ++i) {
        const StepEvents events = scene.step(k_dt);
        touched = touched || find_collision(events, floor, box.collider) != nullptr;
    }
    EXPECT_EQ(touched, row.collide);
    if (row.collide) {
        EXPECT_NEAR(scene.body_pose(box.body).position.y, 0.5f, 0.02f);
    } else {
        EXPECT_LT(scene.body_pose(box.body).position.y, -1.0f);
    }
}

// The rows switch the same pair off and on, set a layer against itself, and use layer 31, the top
// bit of a 32-bit mask, on the body's side and on the floor's.
INSTANTIATE_TEST_SUITE_P(Table, LayerMatrix,
                         ::testing::Values(LayerRow{0, 0, true}, LayerRow{8, 9, false},
                                           LayerRow{8, 9, true}, LayerRow{31, 0, false},
                                           LayerRow{31, 31, false}, LayerRow{0, 31, true}));

TEST(LayerMatrixChange, TakesEffectOnBodiesAlreadyResting) {
    PhysicsScene scene;
    add_floor(scene, 3);
    const BodyPart box = add_body_with(scene, on_layer(box_at({0, 0.5f, 0}), 4));
    // Four seconds of rest give the box time to fall asleep. A sleeping body that is not woken by
    // the change of matrix would stay hanging at 0.5.
    run(scene, 200);
    ASSERT_NEAR(scene.body_pose(box.body).position.y, 0.5f, 0.02f);
    scene.set_layers_collide(3, 4, false);
    // In 30 steps (0.6 s) a free box falls about 1.8 m, from 0.5 to roughly -1.3, which clears the
    // -0.5 limit.
    run(scene, 30);
    EXPECT_LT(scene.body_pose(box.body).position.y, -0.5f);
}

TEST(LayerChange, MovingAColliderToAnotherLayerRefilters) {
    PhysicsScene scene;
    // Switching off 0 against 5 has no effect yet, as the box and the floor both start on layer 0.
    // It counts once the floor moves to layer 5, and the change is made on the static side while
    // the box itself is left alone.
    scene.set_layers_collide(0, 5, false);
    const ColliderId floor = add_floor(scene);
    const BodyPart box = add_body_with(scene, box_at({0, 0.5f, 0}));
    run(scene, 20);
    scene.set_collider_layer(floor, 5);
    run(scene, 30);
    EXPECT_LT(scene.body_pose(box.body).position.y, -0.5f);
}

TEST(IgnoreCollision, LetsABodyPassAndCanBeUndone) {
    PhysicsScene scene;
    const ColliderId slab = scene.add_collider(box_at({0, 0, 0}, {4, 0.2f, 4}));
    const ColliderId floor = add_floor(scene);
    scene.set_collider_pose(floor, Pose{{0, -3.5f, 0}, {1, 0, 0, 0}}); // top at -3
    const BodyPart box = add_body_with(scene, box_at({0, 2, 0}));
    scene.ignore_collision(slab, box.collider, true);
    bool touched_slab = false;
    // From y = 2 to its rest at -2.5 the box falls 4.5 m, about 48 steps. Besides passing through,
    // it must raise no event with the slab on the way.
    for (int i = 0; i < 100; ++i) {
        const StepEvents events = scene.step(k_dt);
        touched_slab = touched_slab || find_collision(events, slab, box.collider) != nullptr;
    }
    EXPECT_FALSE(touched_slab);
    EXPECT_NEAR(scene.body_pose(box.body).position.y, -2.5f, 0.02f); // on the floor below

    scene.ignore_collision(slab, box.collider, false);
    // The box is lifted back above the slab, since undoing the ignore from below would leave
    // nothing to land on. The slab's top is at 0.1, so the box now rests at 0.6.
    scene.set_body_pose(box.body, Pose{{0, 2, 0}, {1, 0, 0, 0}});
    run(scene, 100);
    EXPECT_NEAR(scene.body_pose(box.body).position.y, 0.6f, 0.02f); // on the slab

    // Ignoring a pair already in contact (the box asleep on the slab by now) takes effect.
    run(scene, 200);
    scene.ignore_collision(slab, box.collider, true);
    run(scene, 100);
    EXPECT_NEAR(scene.body_pose(box.body).position.y, -2.5f, 0.02f);
}

TEST(IgnoreCollision, AlsoSilencesTriggers) {
    PhysicsScene scene;
    const ColliderId trigger = scene.add_collider(as_trigger(box_at({0, 0, 0}, {2, 2, 2})));
    // The ball sits at the trigger's centre for the whole test, so the ignore flag is the one
    // thing that differs between the two steps. Clearing it counts as a fresh entry.
    const BodyPart ball = add_body_with(scene, sphere_at({0, 0, 0}), kinematic());
    scene.ignore_collision(trigger, ball.collider, true);
    EXPECT_TRUE(scene.step(k_dt).triggers.empty());
    scene.ignore_collision(trigger, ball.collider, false);
    EXPECT_EQ(trigger_phase(scene.step(k_dt), trigger, ball.collider), Phase::enter);
}

} // namespace
} // namespace physics_test
