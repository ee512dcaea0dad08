// Character controller: landing and grounding, sliding along walls, steps, ceilings,
// teleports, and what does and does not stop it.
#include "tests/engine/physics/bullet/scene_helpers.hpp"

#include <gtest/gtest.h>

namespace physics_test {
namespace {

// A capsule character is moved by explicit motions against a floor, a wall and whatever a test
// adds, and the position and contact flags of each move are checked. The fixture drops it onto the
// floor first, so a test begins grounded and one skin width above y = 0. Expected stopping places
// are the obstacle's face less the radius of 0.5 and the skin. Walking motions include a small
// downward part, which keeps the floor contact reported.
constexpr float k_skin = 0.01f;      // the gap a character keeps from what it touches
constexpr float k_tolerance = 3e-3f; // convex sweeps are this exact

// A floor (top at y = 0), a wall spanning x = 2..3, and a 2 m character whose position is
// its feet, standing at the origin.
class CharacterOnFloor : public ::testing::Test {
protected:
    void SetUp() override {
        floor = add_floor(scene);
        wall = scene.add_collider(box_at({2.5f, 1.5f, 0}, {1, 3, 20}));
        CharacterDesc desc;
        desc.height = 2.0f;
        desc.radius = 0.5f;
        // The centre is half the height above the position, so the capsule reaches from the feet
        // at 0 to 2.
        desc.centre = {0, 1, 0};
        desc.step_offset = 0.3f;
        desc.position = {0, 0.5f, 0};
        desc.user = 9;
        character = scene.add_character(desc);
        // The move asks for 1 m down from a height of 0.5, more than the gap, so it must end on
        // the floor. The result is kept for tests that compare with the starting place.
        landing = scene.move_character(character, {0, -1, 0});
    }

    // Repeats one motion and returns the last move's result only, so its flags say nothing of
    // contacts in earlier moves. With no moves the result is a default one.
    MoveResult walk(const glm::vec3 motion, const int moves) {
        MoveResult last;
        for (int i = 0; i < moves; ++i) {
            last = scene.move_character(character, motion);
        }
        return last;
    }

    PhysicsScene scene;
    ColliderId floor;
    ColliderId wall;
    CharacterId character;
    MoveResult landing;
};

TEST_F(CharacterOnFloor, LandsAndIsGrounded) {
    EXPECT_TRUE(landing.below);
    EXPECT_FALSE(landing.sides);
    EXPECT_FALSE(landing.above);
    EXPECT_NEAR(landing.position.y, k_skin, k_tolerance);
    EXPECT_EQ(scene.character_position(character), landing.position);
    EXPECT_TRUE(scene.character_grounded(character));
    // Pressing down on the floor keeps it there.
    const MoveResult pressed = scene.move_character(character, {0, -0.2f, 0});
    EXPECT_TRUE(pressed.below);
    EXPECT_NEAR(pressed.position.y, k_skin, k_tolerance);
}

TEST_F(CharacterOnFloor, WalkingOnFlatGroundStaysGrounded) {
    const MoveResult moved = walk({0, -0.05f, 0.1f}, 10);
    EXPECT_TRUE(moved.below);
    EXPECT_FALSE(moved.sides);
    EXPECT_NEAR(moved.position.z, 1.0f, k_tolerance);
    EXPECT_NEAR(moved.position.y, k_skin, k_tolerance);
}

TEST_F(CharacterOnFloor, SlidesAlongAWallKeepingTheMotionAlongIt) {
    // The moves ask for 6 m towards the wall and 3 m along it. The first is cut short at x = 1.49,
    // and the second must come through in full.
    const MoveResult moved = walk({0.2f, -0.05f, 0.1f}, 30);
    EXPECT_TRUE(moved.sides);
    EXPECT_TRUE(moved.below);
    EXPECT_NEAR(moved.position.x, 2.0f - 0.5f - k_skin, k_tolerance);
    EXPECT_NEAR(moved.position.z, 3.0f, k_tolerance);
    EXPECT_NEAR(moved.position.y, k_skin, k_tolerance);
}

TEST_F(CharacterOnFloor, ClimbsLedgesUpToTheStepOffset) {
    struct Row {
        float height;
        bool climbs;
    };
    // The heights lie on either side of the step offset of 0.3.
    for (const Row row : {Row{0.2f, true}, Row{0.5f, false}}) {
        // The character goes back to the start before the next ledge is added, because after the
        // first row it stands where that ledge will be. Removing the old ledge at the end of the
        // loop is just as necessary.
        scene.set_character_position(character, {0, 0.5f, 0});
        scene.move_character(character, {0, -1, 0});
        const ColliderId ledge =
            scene.add_collider(box_at({0, row.height / 2.0f, 2}, {4, row.height, 1}));
        // Twenty moves of 0.1 m would reach z = 2 on open ground, past the ledge's front face at z
        // = 1.5.
        const MoveResult moved = walk({0, -0.05f, 0.1f}, 20);
        if (row.climbs) {
            // On top; its round bottom rides up the edge like a ramp, which costs a little of
            // the way forward.
            EXPECT_GT(moved.position.z, 1.9f);
            EXPECT_GE(moved.position.y, row.height);
            EXPECT_LE(moved.position.y, row.height + k_skin + k_tolerance);
            EXPECT_TRUE(moved.below);
        } else {
            // Stopped by the ledge's face, still on the floor.
            EXPECT_NEAR(moved.position.z, 1.5f - 0.5f - k_skin, k_tolerance);
            EXPECT_NEAR(moved.position.y, k_skin, k_tolerance);
            EXPECT_TRUE(moved.sides);
        }
        scene.remove_collider(ledge);
    }
}

TEST_F(CharacterOnFloor, StopsUnderACeiling) {
    scene.add_collider(box_at({0, 2.75f, 0}, {4, 0.5f, 4}));
    // The head is at about 2 and the ceiling's underside at 2.5, so of the 1 m asked for the feet
    // can rise only to 0.49.
    const MoveResult moved = scene.move_character(character, {0, 1, 0});
    EXPECT_TRUE(moved.above);
    EXPECT_NEAR(moved.position.y, 2.5f - 2.0f - k_skin, k_tolerance);
}

TEST_F(CharacterOnFloor, ATeleportSticks) {
    // The straight way there leads through the wall, so the character arrives only if the position
    // is set and not swept.
    const glm::vec3 away(10, 3, 10);
    scene.set_character_position(character, away);
    EXPECT_EQ(scene.character_position(character), away);
    const MoveResult fell = scene.move_character(character, {0, -0.01f, 0});
    EXPECT_FALSE(fell.below);
    EXPECT_NEAR(fell.position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(fell.position.y, 2.99f, 1e-5f);
    // A scene step must neither pull the character back to its old place nor let it fall: it moves
    // only when told to.
    scene.step(k_dt);
    EXPECT_EQ(scene.character_position(character), fell.position);
    // Queries find its capsule at the new place, not the old one.
    const auto hit = scene.raycast_closest({10, 10, 10}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, scene.character_collider(character));
    EXPECT_EQ(hit->user, 9u);
    EXPECT_EQ(scene.raycast_closest({0, 10, 0}, {0, -1, 0}, 20.0f)->collider, floor);
}

TEST_F(CharacterOnFloor, WalksThroughTriggersAndIgnoredColliders) {
    scene.add_collider(as_trigger(box_at({0, 1, 1.5f}, {4, 2, 0.5f})));
    const MoveResult through = walk({0, -0.05f, 0.1f}, 30);
    EXPECT_NEAR(through.position.z, 3.0f, k_tolerance);
    // The exemption is for this pair of colliders. Fifteen moves of 0.2 m then end at x = 3, where
    // the wall would have held the character at 1.49.
    scene.ignore_collision(scene.character_collider(character), wall, true);
    const MoveResult into = walk({0.2f, -0.05f, 0}, 15);
    EXPECT_NEAR(into.position.x, 3.0f, k_tolerance);
    EXPECT_FALSE(into.sides);
}

TEST_F(CharacterOnFloor, IsBlockedByBodies) {
    // The crate is free to move, with no gravity or floor friction to hold it back, so the exact
    // check of its position at the end shows that a walking character doesn't push bodies.
    const BodyPart crate = add_body_with(scene, box_at({0, 0.5f, 2}), weightless());
    const MoveResult moved = walk({0, -0.05f, 0.1f}, 30);
    EXPECT_NEAR(moved.position.z, 1.5f - 0.5f - k_skin, k_tolerance);
    EXPECT_TRUE(moved.sides);
    EXPECT_EQ(scene.body_pose(crate.body).position, glm::vec3(0, 0.5f, 2));
}

TEST_F(CharacterOnFloor, WhileDisabledItNeitherMovesNorIsSeen) {
    scene.set_collider_enabled(scene.character_collider(character), false);
    // A move while disabled returns the unchanged position with no contact flags. The ray below
    // then passes through the character's place down to the floor.
    const MoveResult moved = scene.move_character(character, {1, 0, 0});
    EXPECT_EQ(moved.position, landing.position);
    EXPECT_FALSE(moved.below || moved.sides || moved.above);
    EXPECT_EQ(scene.raycast_closest({0, 10, 0}, {0, -1, 0}, 20.0f)->collider, floor);
}

TEST_F(CharacterOnFloor, ASmallerCapsuleFitsUnderALowerCeiling) {
    scene.add_collider(box_at({0, 1.75f, 3}, {4, 0.5f, 2})); // underside at 1.5, z = 2..4
    const MoveResult blocked = walk({0, -0.05f, 0.1f}, 30);
    // The capsule's straight side ends at 1.5, and with the skin under its feet at 1.51, just
    // above the underside. It therefore meets the ceiling's front edge at its full radius.
    EXPECT_NEAR(blocked.position.z, 2.0f - 0.5f - k_skin, k_tolerance);
    // At height 1 and radius 0.5 the capsule is a sphere. Its centre moves down to 0.5 so that the
    // feet stay where they were, and the top, at 1.01, clears the ceiling.
    scene.set_character_capsule(character, 1.0f, 0.5f, {0, 0.5f, 0});
    // Ten moves from z = 1.49 could reach 2.49, so passing 2.2 puts the character's centre well
    // under the ceiling.
    const MoveResult crouched = walk({0, -0.05f, 0.1f}, 10);
    EXPECT_GT(crouched.position.z, 2.2f);
}

} // namespace
} // namespace physics_test
