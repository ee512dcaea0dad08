// The safe dial: its arithmetic, numbers accepted only while turning the expected way, the
// combination starting over after enough wrong-way travel, and a solved safe opening its
// container.
#include <gmock/gmock.h>

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "game/player/puzzles/safe_dial.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::SafeDial;

// The member of that name: LHsafeLock1 is the safe in front of the main camera, LHsafeLock the
// one a lock container spawns with its own camera.
const game::SafeDialRow& safe_member(const std::string_view name) {
    // Returns a reference to the table's own row. An unknown name throws, which fails the test at
    // the lookup instead of letting it run with the wrong kind of safe.
    for (const game::SafeDialRow& row : game::k_safe_dial_rows) {
        if (row.name == name) {
            return row;
        }
    }
    throw std::out_of_range("no safe member " + std::string(name));
}

TEST(SafeDialArithmetic, StepsAreWholeNumbersWithHalvesToEven) {
    const std::pair<float, int> cases[] = {
        {0.0f, 0}, {216.0f, 60}, {1.8f, 0}, {5.4f, 2}, {360.0f, 100}};
    for (const auto& [angle, step] : cases) {
        EXPECT_EQ(SafeDial::step_of(angle), step) << angle;
    }
}

// Holds one safe, switched off until begin(), with the combination 40, 75, 10. Tests turn its dial
// by the "Horizontal" axis or by fingers and follow progress through sequenceIndex, lockState and
// the sounds played. Changes to the combination belong before begin().
class Safe : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const char* clip : {"click", "reset", "turn", "unlock"}) {
            world().assets().add<engine::AudioClip>(clip).length = 0.25f;
        }
        engine::GameObject& suka = make("PlayerCamera");
        suka.set_tag("Suka");
        player_camera = &suka.add_component<engine::Camera>();
        // Starts disabled, so finding it enabled at the end shows that the safe switched it on.
        player_camera->set_enabled(false);
        engine::GameObject& box = make("Box");
        container = &box.add_component<game::LHcontainer>();
        container->activatorTag = "none";

        safe_object = &make("Safe");
        safe_object_ref = safe_object->ref();
        safe_object->set_active(false);
        // Keeps the source silent at the start, so a playing source can be put down to the turning
        // dial.
        safe_object->add_component<engine::AudioSource>().play_on_awake = false;
        safe = &safe_object->add_component<SafeDial>(safe_member("LHsafeLock1"));
        safe->randomHotspot = false;
        safe->lockParent = box.ref();
        safe->sequence = {40, 75, 10};
        safe->soundClick = clip("click");
        safe->soundReset = clip("reset");
        safe->soundTurn = clip("turn");
        safe->soundUnlock = clip("unlock");
    }
    engine::AssetRef<engine::AudioClip> clip(const std::string& name) {
        return engine::AssetRef<engine::AudioClip>(world().assets().find<engine::AudioClip>(name));
    }
    // Counts over the whole test so far, not since the last call: a second reset is expected as 2.
    int sounds(const std::string& name) const {
        int n = 0;
        for (const engine::AudioPlay& p : engine::audio(*world_).plays()) {
            n += p.clip == name ? 1 : 0;
        }
        return n;
    }
    void begin() {
        safe_object->set_active(true);
        step();
    }
    // Turns until the entered count changes (or a limit), returning the frames it took.
    int turn_until_index_changes(const float horizontal, const int limit = 400) {
        // The axis stays held after the return, so the dial goes on turning in later frames until
        // a test sets it to 0.
        engine::input(world()).set_axis("Horizontal", horizontal);
        const int from = safe->sequenceIndex;
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            // Any change ends the wait, a number entered (0 to 1) as well as the combination
            // starting over (1 to 0), so callers check which one it was.
            if (safe->sequenceIndex != from) {
                return frame;
            }
        }
        // Callers assert a result above 0, so running into the limit stops the test.
        return -1;
    }

    // Takes fractions of the screen, so the tests hold at any resolution: 0.2 is on the left side,
    // 0.8 on the right.
    glm::vec2 screen(const float x, const float y) const {
        return {x * static_cast<float>(engine::gui(*world_).screen_width()),
                y * static_cast<float>(engine::gui(*world_).screen_height())};
    }
    // One frame in which finger `id` moves `dx` pixels sideways.
    void drag(const int id, const float dx) {
        // Moves are relative to the last recorded place, so finger_down must come first; for an
        // unknown id, operator[] would quietly insert a new entry.
        glm::vec2 at = finger_at[id];
        at.x += dx;
        engine::input(world()).touch_moved(id, at);
        finger_at[id] = at;
        step();
    }
    void finger_down(const int id, const glm::vec2 at) {
        finger_at[id] = at;
        engine::input(world()).touch_began(id, at);
        step();
    }
    void finger_up(const int id) {
        // Lifts the finger where it last was, so the lift itself adds no sideways movement.
        engine::input(world()).touch_ended(id, finger_at[id]);
        step();
    }

    std::map<int, glm::vec2> finger_at;
    engine::Camera* player_camera = nullptr;
    engine::GameObject* safe_object = nullptr;
    // Outlives the safe: it yields null once the object is destroyed, while safe_object and safe
    // would dangle.
    engine::ObjectRef safe_object_ref;
    game::LHcontainer* container = nullptr;
    SafeDial* safe = nullptr;
};

TEST_F(Safe, TurningLeftFromZeroClicksAtFortyThenWrongWayTravelStartsOver) {
    begin();
    EXPECT_EQ(safe->lockState, 1);
    ASSERT_GT(turn_until_index_changes(1.0f), 0);
    EXPECT_EQ(safe->sequenceIndex, 1);
    // The numbers on the dial run against the angle: at 216 degrees the step is 60, and 100 - 60
    // is the 40 that was asked for.
    EXPECT_EQ(100 - SafeDial::step_of(safe->dialTarget), 40);
    EXPECT_EQ(sounds("click"), 1);
    // Each accepted number reverses the expected way, here from 1 to -1; starting over below
    // restores 1.
    EXPECT_EQ(safe->direction, -1);
    // Further left is now the wrong way: 72 degrees of it start the combination over.
    ASSERT_GT(turn_until_index_changes(1.0f), 0);
    EXPECT_EQ(safe->sequenceIndex, 0);
    EXPECT_EQ(safe->direction, 1);
    EXPECT_EQ(sounds("reset"), 1);
}

TEST_F(Safe, TurningRightFirstOnlyResetsEverySeventyTwoDegrees) {
    begin();
    engine::input(world()).set_axis("Horizontal", -1.0f);
    // 72 degrees are not yet reached after 0.70 s but are after 0.75 s, which puts the dial at
    // roughly 100 degrees a second.
    run(0.70);
    EXPECT_EQ(sounds("reset"), 0);
    run(0.05);
    EXPECT_EQ(sounds("reset"), 1);
    // The wrong-way count begins again after each reset, so the next one needs another 72 degrees
    // and not just any further turn.
    run(0.72);
    EXPECT_EQ(sounds("reset"), 2);
    EXPECT_EQ(safe->sequenceIndex, 0);
    EXPECT_EQ(sounds("click"), 0);
}

TEST_F(Safe, WholeCombinationOpensTheContainer) {
    // Replaced before begin(), so that a single number completes the combination.
    safe->sequence = {40};
    begin();
    ASSERT_GT(turn_until_index_changes(1.0f), 0);
    // The last number raises sequenceIndex first; one more frame is allowed for the safe to become
    // solved.
    step();
    EXPECT_EQ(safe->lockState, 2);
    EXPECT_EQ(sounds("unlock"), 1);
    engine::input(world()).set_axis("Horizontal", 0.0f);
    // The container opens and the safe is destroyed about a second after solving, not in the same
    // frame.
    run(1.05);
    EXPECT_FALSE(container->locked);
    EXPECT_TRUE(player_camera->enabled());
    EXPECT_EQ(safe_object_ref.get(), nullptr) << "destroyed";
}

TEST_F(Safe, StandingDialStopsTheTurningSound) {
    begin();
    engine::input(world()).set_axis("Horizontal", 1.0f);
    step(2);
    EXPECT_TRUE(safe_object->get_component<engine::AudioSource>()->is_playing());
    engine::input(world()).set_axis("Horizontal", 0.0f);
    step(2);
    EXPECT_FALSE(safe_object->get_component<engine::AudioSource>()->is_playing());
}

// The left side gives a finger the dial and the right side the stethoscope, each remembered by the
// finger's id.
TEST_F(Safe, FingersOnTheScreensSidesTakeTheStethoscopeAndTheDial) {
    begin();
    finger_down(0, screen(0.5f, 0.5f)); // the middle assigns nothing
    EXPECT_FALSE(safe->touchDial);
    EXPECT_FALSE(safe->touchStethoscope);
    finger_up(0);
    finger_down(0, screen(0.2f, 0.5f));
    finger_down(1, screen(0.8f, 0.5f));
    EXPECT_TRUE(safe->touchDial);
    EXPECT_EQ(safe->touchDialIndex, 0);
    EXPECT_TRUE(safe->touchStethoscope);
    EXPECT_EQ(safe->touchStethoscopeIndex, 1);

    // A third finger freezes the assignment: the stethoscope finger lifting is not noticed.
    finger_down(2, screen(0.1f, 0.9f));
    finger_up(1);
    EXPECT_TRUE(safe->touchStethoscope);
    finger_up(2);
    finger_up(0);
    EXPECT_FALSE(safe->touchDial);
    // -1 means that no finger holds the dial.
    EXPECT_EQ(safe->touchDialIndex, -1);
}

TEST_F(Safe, ADialFingerTurnsOneWayAloneAndTheOtherBesideASecondFinger) {
    begin();
    finger_down(0, screen(0.2f, 0.5f));
    // dialSpeed is in degrees a second and a frame lasts 1/64 s, so this is the turn made in one
    // frame.
    const float one_frame = safe->dialSpeed / 64.0f;
    drag(0, 10.0f); // one finger, moving right: the angle grows (wrong way for the first number)
    EXPECT_NEAR(safe->dialTarget, one_frame, 1e-3f);
    EXPECT_NEAR(safe->dialResetCount, one_frame, 1e-3f);
    step(); // a still finger turns nothing
    EXPECT_NEAR(safe->dialTarget, one_frame, 1e-3f);
    drag(0, -10.0f);
    EXPECT_NEAR(safe->dialTarget, 0.0f, 1e-3f);

    // This finger lands in the middle and takes neither tool, yet its presence alone reverses the
    // sense of the dial finger.
    finger_down(1, screen(0.5f, 0.5f));
    drag(0, 10.0f); // two fingers, moving right: the angle falls
    // The angle falls from 0 and wraps round to just under 360 instead of going negative.
    EXPECT_NEAR(safe->dialTarget, 360.0f - one_frame, 1e-3f);
}

TEST_F(Safe, TheDialFingerEntersTheCombination) {
    safe->sequence = {40};
    begin();
    finger_down(0, screen(0.2f, 0.5f));
    // Stops at the first accepted number; the limit of 400 frames keeps a dial that does not
    // respond from looping forever.
    for (int frame = 0; frame < 400 && safe->sequenceIndex == 0; ++frame) {
        drag(0, -4.0f); // left turns, 216 degrees to 40
    }
    EXPECT_EQ(safe->sequenceIndex, 1);
    EXPECT_EQ(sounds("click"), 1);
    step();
    EXPECT_EQ(safe->lockState, 2);
}

TEST_F(Safe, AStillStethoscopeFingerSharpensTheClicksAndAMovingOneBlursThem) {
    begin();
    finger_down(0, screen(0.8f, 0.5f));
    run(1.0);
    EXPECT_GT(safe->focus, 0.99f);
    // 64 frames are one second, the same time the still finger was given, so focus is seen to run
    // from near 1 to near 0.
    for (int frame = 0; frame < 64; ++frame) {
        drag(0, 3.0f);
    }
    EXPECT_LT(safe->focus, 0.01f);
}

// The safe a container spawns: its own camera, the player hidden while it runs, and the safe
// door's tap target shut once it is solved.
TEST_F(Safe, TheSpawnedSafeListensThroughItsOwnCameraAndShutsTheDoorWhenSolved) {
    engine::GameObject& player = make("Player");
    engine::GameObject& door = make("SafeDoor");
    // The safe is not handed this door; it finds it by the tag, as OpenDoor shows below.
    door.set_tag("Door");
    door.add_component<engine::BoxCollider>();
    engine::GameObject& lens = make("SafeCamera");
    auto& own_camera = lens.add_component<engine::Camera>();

    // A second safe beside the fixture's own, which stays switched off here because begin() is not
    // called; the sounds counted below therefore come from this one.
    engine::GameObject& o = make("SpawnedSafe");
    o.set_active(false);
    o.transform().set_position({0, 0, 5});
    // Centred at z = 5 and 0.1 thick, so the face towards the camera lies at z = 4.95, the surface
    // the stethoscope rests on.
    o.add_component<engine::BoxCollider>().size = {1, 1, 0.1f};
    auto& source = o.add_component<engine::AudioSource>();
    source.play_on_awake = false;
    auto& spawned = o.add_component<SafeDial>(safe_member("LHsafeLock"));
    ASSERT_TRUE(spawned.row.spawned);
    spawned.randomHotspot = false;
    spawned.sequence = {40};
    spawned.lockParent = container->game_object().ref();
    spawned.activator = player.ref();
    spawned.cameraObject = engine::Ref<engine::Camera>(&own_camera);
    spawned.lockCursorOnExit = true;
    spawned.soundUnlock = clip("unlock");
    engine::GameObject& tool = make("Stethoscope", &o);
    spawned.stethoscope = tool.ref();
    engine::GameObject& spot = make("Hotspot", &o);
    spot.transform().set_position({0, 0, 5});
    spawned.hotspotObject = spot.ref();
    // Taken now because `spawned`, `source` and `o` all become invalid when the solved safe is
    // destroyed.
    const engine::ObjectRef ref = o.ref();
    o.set_active(true);
    step(2);
    EXPECT_FALSE(player.active_self());
    EXPECT_EQ(spawned.OpenDoor.get(), &door);

    // A finger resting in the middle of the screen: the stethoscope goes where the safe's own
    // camera sees it, on the door in front of the listening spot.
    finger_down(0, screen(0.5f, 0.5f));
    run(1.0);
    EXPECT_NEAR(tool.transform().position().x, 0.0f, 1e-3f);
    // The tool sits at an offset that shrinks as focus grows: 4.97 at focus 0, 4.95 at focus 1,
    // which the finger's second of rest nearly reaches.
    EXPECT_NEAR(tool.transform().position().z, 4.95f + 0.02f - 0.02f * spawned.focus, 1e-3f);
    EXPECT_GT(source.volume(), 0.99f);
    finger_up(0);

    engine::input(world()).set_axis("Horizontal", 1.0f);
    // Waits for the solved state rather than for the number, since the door's collider is checked
    // straight after.
    for (int frame = 0; frame < 400 && spawned.lockState != 2; ++frame) {
        step();
    }
    engine::input(world()).set_axis("Horizontal", 0.0f);
    // The door is shut to taps at the moment of solving, before the delay after which the
    // container opens.
    EXPECT_FALSE(door.get_component<engine::Collider>()->enabled());
    EXPECT_EQ(sounds("unlock"), 1);
    run(1.05);
    EXPECT_FALSE(container->locked);
    EXPECT_TRUE(player.active_self());
    EXPECT_TRUE(engine::input(world()).cursor_locked());
    EXPECT_TRUE(player_camera->enabled()) << "found by its tag";
    EXPECT_EQ(ref.get(), nullptr) << "destroyed";
}

} // namespace
} // namespace lowlight::testing
