// Trigger pairs: the enter/stay/exit timeline, the silent drop on disable and remove, the
// rule that one side must be on a body or be a character, and true overlap.
#include "tests/engine/physics/bullet/scene_helpers.hpp"

#include <gtest/gtest.h>

namespace physics_test {
namespace {

// A static trigger box spanning -1..1 on every axis and a kinematic ball driven through it.
class TriggerTimeline : public ::testing::Test {
protected:
    void SetUp() override {
        trigger = scene.add_collider(with_user(as_trigger(box_at({0, 0, 0}, {2, 2, 2})), 100));
        ball = add_body_with(scene, with_user(sphere_at({-3, 0, 0}), 200), kinematic());
    }

    StepEvents step_at(const float x) {
        scene.set_body_pose(ball.body, Pose{{x, 0, 0}, {1, 0, 0, 0}});
        return scene.step(k_dt);
    }

    PhysicsScene scene;
    ColliderId trigger;
    BodyPart ball;
};

TEST_F(TriggerTimeline, EntersStaysAndExitsOnceEach) {
    struct Row {
        float x;
        std::optional<Phase> expected;
    };
    const Row rows[] = {
        {-3.0f, std::nullopt}, {-1.6f, std::nullopt}, // the ball's edge at -1.1: apart
        {-1.2f, Phase::enter}, {0.0f, Phase::stay},   {1.2f, Phase::stay},
        {1.6f, Phase::exit},   {3.0f, std::nullopt},  {0.0f, Phase::enter},
    };
    for (const Row& row : rows) {
        const StepEvents events = step_at(row.x);
        EXPECT_EQ(trigger_phase(events, trigger, ball.collider), row.expected) << "x = " << row.x;
        EXPECT_TRUE(events.collisions.empty());
    }
}

TEST_F(TriggerTimeline, EventsCarryBothCollidersAndTheirUsersSmallerIdFirst) {
    const StepEvents events = step_at(0.0f);
    ASSERT_EQ(events.triggers.size(), 1u);
    const TriggerEvent& e = events.triggers.front();
    EXPECT_EQ(e.a, trigger);
    EXPECT_EQ(e.b, ball.collider);
    EXPECT_EQ(e.user_a, 100u);
    EXPECT_EQ(e.user_b, 200u);
}

TEST_F(TriggerTimeline, DisablingEitherSideInsideGivesNoExitAndReEnablingEntersAgain) {
    for (const bool disable_trigger : {false, true}) {
        const ColliderId disabled = disable_trigger ? trigger : ball.collider;
        ASSERT_EQ(trigger_phase(step_at(0.0f), trigger, ball.collider), Phase::enter);
        scene.set_collider_enabled(disabled, false);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(step_at(0.0f).triggers.empty()) << "disabled trigger: " << disable_trigger;
        }
        scene.set_collider_enabled(disabled, true);
        EXPECT_EQ(trigger_phase(step_at(0.0f), trigger, ball.collider), Phase::enter);
        // Leave and come back empty-handed for the next round.
        EXPECT_EQ(trigger_phase(step_at(-3.0f), trigger, ball.collider), Phase::exit);
    }
}

TEST_F(TriggerTimeline, DisablingTheBodyOrRemovingAColliderInsideGivesNoExit) {
    ASSERT_EQ(trigger_phase(step_at(0.0f), trigger, ball.collider), Phase::enter);
    scene.set_body_enabled(ball.body, false);
    EXPECT_TRUE(step_at(0.0f).triggers.empty());
    scene.set_body_enabled(ball.body, true);
    EXPECT_EQ(trigger_phase(step_at(0.0f), trigger, ball.collider), Phase::enter);

    scene.remove_collider(ball.collider);
    EXPECT_TRUE(step_at(0.0f).triggers.empty());
    EXPECT_TRUE(step_at(3.0f).triggers.empty());
}

TEST_F(TriggerTimeline, RemovingTheTriggerInsideGivesNoExit) {
    ASSERT_EQ(trigger_phase(step_at(0.0f), trigger, ball.collider), Phase::enter);
    scene.remove_collider(trigger);
    EXPECT_TRUE(step_at(0.0f).triggers.empty());
    EXPECT_TRUE(step_at(3.0f).triggers.empty());
}

TEST_F(TriggerTimeline, OnlyATrueOverlapCounts) {
    struct Row {
        glm::vec3 position;
        std::optional<Phase> expected;
    };
    const Row rows[] = {
        {{1.4f, 1.4f, 0}, std::nullopt}, // off the corner: bounding boxes overlap, shapes not
        {{1.51f, 0, 0}, std::nullopt},   // 1 cm apart
        {{1.3f, 1.3f, 0}, Phase::enter}, // over the corner
        {{1.49f, 0, 0}, Phase::stay},    // 1 cm in
    };
    for (const Row& row : rows) {
        scene.set_body_pose(ball.body, Pose{row.position, {1, 0, 0, 0}});
        EXPECT_EQ(trigger_phase(scene.step(k_dt), trigger, ball.collider), row.expected)
            << row.position.x << ", " << row.position.y;
    }
}

TEST(TriggerCharacter, OneCentimetreOutIsOut) {
    // A lone capsule keeps Bullet's contact point for a while after it leaves.
    PhysicsScene scene;
    const ColliderId trigger = scene.add_collider(as_trigger(box_at({0, 0, 0}, {2, 2, 2})));
    const CharacterId character = scene.add_character(CharacterDesc{});
    const ColliderId capsule = scene.character_collider(character);
    EXPECT_EQ(trigger_phase(scene.step(k_dt), trigger, capsule), Phase::enter);
    scene.set_character_position(character, {1.49f, 0, 0});
    EXPECT_EQ(trigger_phase(scene.step(k_dt), trigger, capsule), Phase::stay);
    scene.set_character_position(character, {1.51f, 0, 0});
    EXPECT_EQ(trigger_phase(scene.step(k_dt), trigger, capsule), Phase::exit);
}

// Who may pair with a static trigger: only what is on a body or is a character.
enum class Visitor { static_collider, moved_static, kinematic_body, dynamic_body, character };

class TriggerVisitor : public ::testing::TestWithParam<std::pair<Visitor, bool>> {};

TEST_P(TriggerVisitor, PairsOnlyWhenOneSideHasABody) {
    const auto [visitor, pairs] = GetParam();
    PhysicsScene scene;
    const ColliderId trigger = scene.add_collider(as_trigger(box_at({0, 0, 0}, {2, 2, 2})));
    ColliderId inside = ColliderId::none;
    switch (visitor) {
    case Visitor::static_collider:
        inside = scene.add_collider(sphere_at({0, 0, 0}));
        break;
    case Visitor::moved_static:
        inside = scene.add_collider(sphere_at({5, 0, 0}));
        scene.set_collider_pose(inside, Pose{{0, 0, 0}, {1, 0, 0, 0}});
        break;
    case Visitor::kinematic_body:
        inside = add_body_with(scene, sphere_at({0, 0, 0}), kinematic()).collider;
        break;
    case Visitor::dynamic_body:
        inside = add_body_with(scene, sphere_at({0, 0, 0}), weightless()).collider;
        break;
    case Visitor::character: {
        CharacterDesc desc;
        desc.position = {0, -0.5f, 0};
        inside = scene.character_collider(scene.add_character(desc));
        break;
    }
    }
    const std::optional<Phase> expected = pairs ? std::optional<Phase>(Phase::enter) : std::nullopt;
    EXPECT_EQ(trigger_phase(scene.step(k_dt), trigger, inside), expected);
    const std::optional<Phase> later = pairs ? std::optional<Phase>(Phase::stay) : std::nullopt;
    EXPECT_EQ(trigger_phase(scene.step(k_dt), trigger, inside), later);
}

INSTANTIATE_TEST_SUITE_P(Visitors, TriggerVisitor,
                         ::testing::Values(std::pair{Visitor::static_collider, false},
                                           std::pair{Visitor::moved_static, false},
                                           std::pair{Visitor::kinematic_body, true},
                                           std::pair{Visitor::dynamic_body, true},
                                           std::pair{Visitor::character, true}));

TEST(TriggerOnBody, MeetsStaticsButNotItsOwnBody) {
    PhysicsScene scene;
    const ColliderId wall = scene.add_collider(box_at({1.5f, 0, 0}, {1, 4, 4}));
    const BodyPart body = add_body_with(scene, box_at({0, 0, 0}), kinematic());
    // A trigger on the same body, reaching into the wall and over the body's own box.
    const ColliderId sensor = scene.add_collider(as_trigger(sphere_at({0, 0, 0}, 1.2f)));
    ASSERT_TRUE(scene.attach(sensor, body.body, Pose{}));

    const StepEvents events = scene.step(k_dt);
    EXPECT_EQ(trigger_phase(events, sensor, wall), Phase::enter);
    EXPECT_EQ(trigger_phase(events, sensor, body.collider), std::nullopt);

    // It follows the body: moved away from the wall, it leaves it.
    scene.set_body_pose(body.body, Pose{{-3, 0, 0}, {1, 0, 0, 0}});
    EXPECT_EQ(trigger_phase(scene.step(k_dt), sensor, wall), Phase::exit);
}

TEST(TriggerOnBody, RidesAFallingBodyDownToTheFloor) {
    PhysicsScene scene;
    const ColliderId floor = add_floor(scene);
    const BodyPart crate = add_body_with(scene, box_at({0, 3, 0}));
    // A feeler hanging 0.3 m below the crate.
    const ColliderId feeler = scene.add_collider(as_trigger(sphere_at({}, 0.1f)));
    scene.attach(feeler, crate.body, Pose{{0, -0.8f, 0}, {1, 0, 0, 0}});
    int entered_at = -1;
    for (int i = 0; i < 100 && entered_at < 0; ++i) {
        if (trigger_phase(scene.step(k_dt), feeler, floor) == Phase::enter) {
            entered_at = i;
        }
    }
    ASSERT_GE(entered_at, 0);
    // It touched the floor while the crate was still 0.7 m or so up, not after it landed.
    EXPECT_GT(scene.body_pose(crate.body).position.y, 0.6f);
    EXPECT_NEAR(scene.collider_pose(feeler).position.y,
                scene.body_pose(crate.body).position.y - 0.8f, 1e-5f);
}

TEST(TriggerOrder, EventsComeOutSortedByColliderPair) {
    PhysicsScene scene;
    const BodyPart late = add_body_with(scene, sphere_at({0, 0, 0}), kinematic());
    std::vector<ColliderId> triggers;
    for (int i = 0; i < 3; ++i) {
        triggers.push_back(scene.add_collider(as_trigger(box_at({0.1f * i, 0, 0}, {2, 2, 2}))));
    }
    const BodyPart early = add_body_with(scene, sphere_at({0.2f, 0, 0}), kinematic());
    const StepEvents events = scene.step(k_dt);
    ASSERT_EQ(events.triggers.size(), 6u);
    for (std::size_t i = 1; i < events.triggers.size(); ++i) {
        const TriggerEvent& x = events.triggers[i - 1];
        const TriggerEvent& y = events.triggers[i];
        EXPECT_TRUE(x.a < y.a || (x.a == y.a && x.b < y.b));
    }
    for (const TriggerEvent& e : events.triggers) {
        EXPECT_LT(e.a, e.b);
        EXPECT_TRUE(e.a == late.collider || e.b == early.collider);
    }
}

TEST(TriggerFalling, ADroppedBodyEntersAndLeavesAStaticTrigger) {
    PhysicsScene scene;
    const ColliderId trigger = scene.add_collider(as_trigger(box_at({0, 5, 0}, {4, 1, 4})));
    const BodyPart ball = add_body_with(scene, sphere_at({0, 8, 0}));
    std::vector<Phase> phases;
    for (int i = 0; i < 100; ++i) {
        if (const auto phase = trigger_phase(scene.step(k_dt), trigger, ball.collider)) {
            phases.push_back(*phase);
        }
    }
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases.front(), Phase::enter);
    EXPECT_EQ(phases.back(), Phase::exit);
    for (std::size_t i = 1; i + 1 < phases.size(); ++i) {
        EXPECT_EQ(phases[i], Phase::stay);
    }
    // Triggers do not stop it.
    EXPECT_LT(scene.body_pose(ball.body).position.y, 4.0f);
}

// A capsule walked through a box trigger at 2.5 m/s, stopping in its middle for a while and
// leaving by another face: the steps on which it enters and leaves are pinned, and every step
// in between is a stay, deep inside as well as at the faces.
TEST(TriggerWalk, CapsuleThroughABoxEntersAndExitsOnPinnedSteps) {
    PhysicsScene scene;
    const ColliderId trigger = scene.add_collider(as_trigger(box_at({0, 1, 0}, {2, 2, 2})));
    ColliderDesc capsule;
    capsule.shape = CapsuleShape{0.4f, 1.8f, Axis::y};
    capsule.pose.position = {-3, 1, 0};
    const BodyPart walker = add_body_with(scene, capsule, kinematic());

    std::vector<glm::vec3> path;
    for (int i = 0; i <= 60; ++i) {
        path.push_back({-3.0f + 0.05f * static_cast<float>(i), 1.0f, 0.0f}); // in along x
    }
    path.insert(path.end(), 10, path.back()); // standing in the middle
    for (int i = 1; i <= 60; ++i) {
        path.push_back({0.0f, 1.0f, 0.05f * static_cast<float>(i)}); // out along z
    }

    struct Change {
        int step;
        Phase phase;
    };
    std::vector<Change> changes;
    int stays = 0;
    for (int step = 0; step < static_cast<int>(path.size()); ++step) {
        scene.set_body_pose(walker.body, Pose{path[static_cast<std::size_t>(step)], {1, 0, 0, 0}});
        const std::optional<Phase> phase =
            trigger_phase(scene.step(k_dt), trigger, walker.collider);
        if (phase == Phase::stay) {
            ++stays;
        } else if (phase) {
            changes.push_back({step, *phase});
        }
    }
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].phase, Phase::enter);
    EXPECT_EQ(changes[0].step, 32);
    EXPECT_EQ(changes[1].phase, Phase::exit);
    EXPECT_EQ(changes[1].step, 99);
    EXPECT_EQ(stays, changes[1].step - changes[0].step - 1);
}

} // namespace
} // namespace physics_test
