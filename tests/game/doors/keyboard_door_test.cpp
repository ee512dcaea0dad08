// The keyboard door: Q while looking at its lock, frame by frame.
#include <gmock/gmock.h>

#include "game/doors/keyboard_door.hpp"
#include "tests/game/doors/door_fixture.hpp"

namespace lowlight::testing {
namespace {

// Scene shared by the three tests: "Viewer" hosts the door script and its own Animation and
// AudioSource, and "Lock" is the separate object that the ray has to find by tag.
class KeyboardDoor : public DoorWorld {
protected:
    void SetUp() override {
        DoorWorld::SetUp();
        nlohmann::json lock = pick("Lock");
        lock["tag"] = "Lock";
        // Two units away is within the RayDistance of 5.0; the last test moves the lock to 8 to
        // put it out of reach.
        lock["position"] = {0, 0, 2};
        build({animated("Viewer", {{{"type", "Door"},
                                    {"_AudioSource", {{"component", "Viewer/AudioSource"}}},
                                    {"audioClipLock", "locked"},
                                    {"_Animation", {{"component", "Viewer/Animation"}}},
                                    {"animationOpenClip", "open"},
                                    {"animationCloseClip", "close"},
                                    {"RayDistance", 5.0},
                                    {"NameTagLock", "Lock"}}}),
               lock});
        step();
    }
    game::KeyboardDoor& door() { return component<game::KeyboardDoor>("Viewer"); }
    engine::Animation& animation() { return component<engine::Animation>("Viewer"); }
    void press_q() {
        engine::input(world()).press_once("Q");
        step();
    }
};

TEST_F(KeyboardDoor, PressesAlternateTheOpeningAndClosingClipsWithTheLockSound) {
    press_q();
    EXPECT_TRUE(animation().is_playing("open"));
    EXPECT_EQ(plays("locked"), 1);
    EXPECT_FALSE(last_play().one_shot);
    EXPECT_EQ(door().num, 1);
    ASSERT_TRUE(door().hit.has_value());
    EXPECT_EQ(door().hit->game_object(), &find("Lock"));
    // Waiting 1.25 s outlasts the 1 s clip "open"; a press made while a clip still plays would be
    // ignored, and num would stay at 1.
    run(1.25);
    press_q();
    EXPECT_TRUE(animation().is_playing("close"));
    EXPECT_EQ(plays("locked"), 2);
    EXPECT_EQ(door().num, 0);
    run(1.0);
    press_q();
    EXPECT_TRUE(animation().is_playing("open"));
}

TEST_F(KeyboardDoor, HoldingQDoesNotRepeatAndAPressDuringAClipIsIgnored) {
    engine::input(world()).press("Q");
    step();
    EXPECT_EQ(plays("locked"), 1);
    run(2.0); // still held, the clip long over
    EXPECT_EQ(plays("locked"), 1);
    engine::input(world()).release("Q");
    step();
    press_q();
    EXPECT_EQ(plays("locked"), 2);
    EXPECT_EQ(door().num, 0);
    // Only 0.25 s of the closing has passed, so the next press is dropped, not queued: num stays
    // 0, and after the wait one more press gives the third sound, not the fourth.
    run(0.25);
    press_q(); // the clip "close" (0.75 s) still plays
    EXPECT_EQ(plays("locked"), 2);
    EXPECT_EQ(door().num, 0);
    run(1.0);
    press_q();
    EXPECT_EQ(plays("locked"), 3);
    EXPECT_EQ(door().num, 1);
}

TEST_F(KeyboardDoor, NothingHappensWithoutTheLockInSight) {
    // With another tag the lock is still within reach, so this half tests the tag and the half
    // after it the distance.
    find("Lock").set_tag("Untagged");
    press_q();
    EXPECT_EQ(plays("locked"), 0);
    find("Lock").set_tag("Lock");
    find("Lock").transform().set_position({0.0f, 0.0f, 8.0f}); // beyond RayDistance
    press_q();
    EXPECT_EQ(plays("locked"), 0);
    EXPECT_FALSE(door().hit.has_value());
    EXPECT_EQ(door().num, 0);
}

} // namespace
} // namespace lowlight::testing
