// Injected input: keys and buttons per frame, touch phases, taps at points and on objects,
// axes, the accelerometer and the cursor.
#include <stdexcept>

#include <gmock/gmock.h>

#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform.hpp"
#include "engine/register.hpp"
#include "tests/support/fixture.hpp"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace lowlight::testing {
namespace {

using engine::GameObject;
using engine::InputSystem;
using engine::TouchPhase;

// Shared by every Tappable in the process, so a tap on any object ends up here in order of
// delivery. An entry is the object's name, a dot and the label: a handler labelled "first" on
// "Door" adds "Door.first". SetUp empties it, or taps of an earlier test would show up in the next
// one.
std::vector<std::string> tapped;

class Tappable : public engine::Component {
public:
    void on_tap() override { tapped.push_back(game_object().name() + "." + label); }
    std::string label = "tap";
};

// Put between two recording handlers, it shows that an exception from one handler neither stops
// the later ones nor escapes the frame.
class ThrowsOnTap : public engine::Component {
public:
    void on_tap() override { throw std::runtime_error("broken handler"); }
};

// Overrides start() but not on_tap(), so a tap must pass over it without leaving any entry.
class NoTapHook : public engine::Component {
public:
    void start() override {}
};

// A real collider, since the physics area decides what can be tapped.
using TestCollider = engine::BoxCollider;

// The registry is filled once, on the first call, and then shared read-only by the tests of this
// fixture. Being static, it outlives each test's world, so the returned reference stays valid.
const engine::Registry& input_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        engine::register_engine(r);
        return r;
    }();
    return registry;
}

class Input : public WorldTest {
protected:
    // The base SetUp has to come before install_platform, which needs the world to be there.
    void SetUp() override {
        tapped.clear();
        WorldTest::SetUp();
        engine::install_platform(world());
    }
    const engine::Registry& registry() override { return input_registry(); }
    InputSystem& input() { return engine::input(world()); }
    // Gives the object the collider a direct tap asks for. The caller adds the handlers, so a test
    // decides which components hear the tap and in what order.
    GameObject& tappable(const std::string& name) {
        GameObject& o = make(name);
        o.add_component<TestCollider>();
        return o;
    }
};

TEST_F(Input, KeyIsDownOnlyInTheFrameItWasPressed) {
    struct Frame {
        bool down, held, up;
    };
    std::vector<Frame> frames;
    // Steps first and reads afterwards, so each entry holds the state of the frame that just ran,
    // with everything queued before it applied.
    const auto sample = [&] {
        step();
        frames.push_back({input().key_down("W"), input().key("W"), input().key_up("W")});
    };
    input().press("W");
    EXPECT_FALSE(input().key("W")); // applied in the next frame's input phase
    sample();
    sample();
    input().release("W");
    sample();
    sample();
    // Queues a press that ends by itself: the next frame shows Escape down, the one after shows it
    // up, with no release() call. The same press is also read through back_down().
    input().press_once("Escape");
    step();
    EXPECT_TRUE(input().back_down());
    EXPECT_TRUE(input().key("Escape"));
    step();
    EXPECT_FALSE(input().back_down());
    EXPECT_TRUE(input().key_up("Escape"));
    EXPECT_FALSE(input().key("Escape"));

    ASSERT_EQ(frames.size(), 4u);
    // The four samples are the press frame, a held frame, the release frame and an idle one.
    // "Down" and "up" each hold for a single frame, and the release frame no longer counts as
    // held.
    EXPECT_TRUE(frames[0].down && frames[0].held && !frames[0].up);
    EXPECT_TRUE(!frames[1].down && frames[1].held && !frames[1].up);
    EXPECT_TRUE(!frames[2].down && !frames[2].held && frames[2].up);
    EXPECT_TRUE(!frames[3].down && !frames[3].held && !frames[3].up);
}

TEST_F(Input, ButtonsShareTheKeyStateAndRepeatedPressesAreNoEvents) {
    input().press("Fire1");
    // A second press before the first is even applied must not count: three calls are queued, but
    // the frame reports two events, one for Fire1 and one for Mouse1.
    input().press("Fire1");
    input().press("Mouse1");
    step();
    EXPECT_TRUE(input().button_down("Fire1"));
    // Button 1 is the same state as the name "Mouse1" pressed above.
    EXPECT_TRUE(input().mouse_button(1));
    EXPECT_EQ(input().events().size(), 2u);
    input().press("Fire1");   // still held: nothing happens
    input().release("Fire3"); // never pressed: nothing happens
    step();
    EXPECT_THAT(input().events(), IsEmpty());
    EXPECT_TRUE(input().button("Fire1"));
    EXPECT_FALSE(input().button_down("Fire1"));
}

TEST_F(Input, TouchesGoThroughTheirPhases) {
    // The id 3 is the caller's and differs from the touch's index 0, so the checks below can tell
    // the two apart.
    input().touch_began(3, {100, 100});
    step();
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_EQ(input().touch(0).id, 3);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::began);
    EXPECT_EQ(input().touch(0).delta, glm::vec2(0.0f));
    // Nothing is injected before this frame, so the touch turns from began to stationary by
    // itself.
    step();
    EXPECT_EQ(input().touch(0).phase, TouchPhase::stationary);
    input().touch_moved(3, {110, 95});
    input().touch_moved(3, {120, 90}); // two moves in one frame add up
    input().touch_began(7, {500, 300});
    step();
    ASSERT_EQ(input().touch_count(), 2);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::moved);
    EXPECT_EQ(input().touch(0).position, glm::vec2(120, 90));
    // Measured from the position of the previous frame: (120, 90) minus (100, 100) is (20, -10),
    // while the last move alone would give (10, -5).
    EXPECT_EQ(input().touch(0).delta, glm::vec2(20, -10));
    EXPECT_EQ(input().touch(1).phase, TouchPhase::began);
    // A frame without a move must clear the delta rather than repeat (20, -10).
    step();
    EXPECT_EQ(input().touch(0).delta, glm::vec2(0.0f));
    input().touch_ended(3, {121, 90});
    step();
    EXPECT_EQ(input().touch(0).phase, TouchPhase::ended);
    // The end position counts as movement too: (121, 90) after (120, 90) gives (1, 0).
    EXPECT_EQ(input().touch(0).delta, glm::vec2(1, 0));
    // An ended touch stays listed for one frame. Once it is dropped, touch 7 moves up from index 1
    // to index 0, so code that follows a finger across frames must go by id, not by index.
    step();
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_EQ(input().touch(0).id, 7);
    EXPECT_THROW((void)input().touch(1), engine::EngineError);
}

TEST_F(Input, ATouchThatBeginsAndEndsBetweenTwoFramesShowsBothPhases) {
    input().touch_began(0, {10, 10});
    input().touch_ended(0, {10, 10});
    // Both calls are queued for this frame, yet only the began phase shows. The end is held back a
    // frame, so code that polls once per frame can't miss the touch.
    step();
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::began);
    step();
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::ended);
    step();
    EXPECT_EQ(input().touch_count(), 0);
}

TEST_F(Input, DirectTapReachesEnabledTapHandlersInComponentOrder) {
    GameObject& door = tappable("Door");
    door.add_component<Tappable>().label = "first";
    door.add_component<ThrowsOnTap>();
    door.add_component<NoTapHook>();
    Tappable& disabled = door.add_component<Tappable>();
    disabled.label = "disabled";
    disabled.set_enabled(false);
    door.add_component<Tappable>().label = "last";
    input().tap_object(door);
    EXPECT_THAT(tapped, IsEmpty()); // delivered in the next frame's input phase
    step();
    EXPECT_THAT(tapped, ElementsAre("Door.first", "Door.last"));
    // The exception is caught per handler and its text logged as an error, which is why
    // "Door.last" is still delivered.
    EXPECT_TRUE(log().contains("broken handler", engine::LogLevel::error));
    EXPECT_EQ(input().events().size(), 1u); // one input event, one more GUI pass
}

TEST_F(Input, DirectTapIsRefusedWithoutAnActiveObjectOrAnEnabledCollider) {
    GameObject& parent = make("Room");
    GameObject& hidden = tappable("Hidden");
    hidden.set_parent(&parent);
    hidden.add_component<Tappable>();
    // Only the parent is switched off. Hidden itself stays switched on, so the refusal must come
    // from its state in the hierarchy.
    parent.set_active(false);
    GameObject& plain = make("Plain"); // no collider at all
    plain.add_component<Tappable>();
    GameObject& off = tappable("Off");
    off.add_component<Tappable>();
    off.get_component<TestCollider>()->set_enabled(false);
    GameObject& gone = tappable("Gone");
    gone.add_component<Tappable>();
    for (GameObject* o : {&hidden, &plain, &off, &gone}) {
        input().tap_object(*o);
    }
    // The tap on Gone is already queued when the object is destroyed, so delivery has to cope with
    // a target that no longer exists.
    world().destroy(gone);
    step();
    EXPECT_THAT(tapped, IsEmpty());
    EXPECT_TRUE(
        log().contains("Room/Hidden ignored: the object is not active", engine::LogLevel::warning));
    EXPECT_TRUE(log().contains("Plain ignored: no enabled collider", engine::LogLevel::warning));
    EXPECT_TRUE(log().contains("Off ignored: no enabled collider", engine::LogLevel::warning));

    // The physics area replaces the collider test.
    input().set_collider_test([](const GameObject& o) { return o.name() == "Plain"; });
    // Plain still has no collider and was refused above. The replacement test accepts it by name,
    // so the same tap now arrives.
    input().tap_object(plain);
    step();
    EXPECT_THAT(tapped, ElementsAre("Plain.tap"));
}

TEST_F(Input, ScreenTapsReachTheTapHandlerAndLastOneFrame) {
    std::vector<glm::vec2> handled;
    input().set_screen_tap_handler(
        [&](engine::World&, const glm::vec2 p) { handled.push_back(p); });
    input().tap({640, 360});
    // Two taps in one frame stay two taps, in the order they were made, both in taps() and for the
    // handler.
    input().tap({1, 2});
    step();
    EXPECT_THAT(input().taps(), ElementsAre(glm::vec2(640, 360), glm::vec2(1, 2)));
    EXPECT_THAT(handled, ElementsAre(glm::vec2(640, 360), glm::vec2(1, 2)));
    step();
    EXPECT_THAT(input().taps(), IsEmpty());
}

TEST_F(Input, AxesAccelerometerAndCursor) {
    EXPECT_EQ(input().axis("Horizontal"), 0.0f);
    input().set_axis("Horizontal", -1.0f);
    input().set_axis("Mouse X", 0.5f);
    // Setting an axis is queued like a key press: the old value reads back until the next step.
    EXPECT_EQ(input().axis("Horizontal"), 0.0f);
    step();
    EXPECT_EQ(input().axis("Horizontal"), -1.0f);
    EXPECT_EQ(input().axis("Mouse X"), 0.5f);
    step(3);
    EXPECT_EQ(input().axis("Horizontal"), -1.0f); // stays until set again

    EXPECT_EQ(input().acceleration(), engine::k_rest_acceleration);
    input().shake();
    step();
    EXPECT_GT(glm::length(input().acceleration()), 1.2f);
    ASSERT_EQ(input().acceleration_events().size(), 1u);
    EXPECT_EQ(input().acceleration_events()[0].acceleration, engine::k_shake_acceleration);
    // Compared exactly, which works because a sixty-fourth is a power of two and has no rounding
    // in a float.
    EXPECT_EQ(input().acceleration_events()[0].delta_time, 1.0f / 64.0f);
    // A shake lasts one frame, after which the reading falls back to rest without a further call.
    step();
    EXPECT_EQ(input().acceleration(), engine::k_rest_acceleration);
    input().set_acceleration({0, 0, -1});
    step();
    EXPECT_EQ(input().acceleration(), glm::vec3(0, 0, -1));

    EXPECT_FALSE(input().cursor_locked());
    EXPECT_TRUE(input().cursor_visible());
    input().set_cursor_locked(true);
    input().set_cursor_visible(false);
    // No step comes before these checks: unlike keys and axes, the cursor state changes at once.
    EXPECT_TRUE(input().cursor_locked());
    EXPECT_FALSE(input().cursor_visible());
}

} // namespace
} // namespace lowlight::testing
