// The state-machine animator: its controller from scene data, parameters by name and by hash,
// damping, plays and cross-fades through frames, tags, speed and switching off, and finding it.
#include <cmath>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::Animator;
using engine::GameObject;

// Feeds JSON controllers to Animator components through their registered "controller" field and
// follows them in frames of 1/64 s. The field context resolves no object, component or layer, so a
// controller has to load from its own text. AnimatorTest::animator() sets the field, then the
// enabled flag, then spawns the object; the tests give commands or set parameters and read back
// state infos, the command list and the world's warnings. Damping, fades and rejected controllers
// run as tables of cases.
class NoReferences final : public engine::FieldContext {
public:
    explicit NoReferences(engine::World& world) : world_(world) {}
    GameObject* resolve_object(std::string_view) override { return nullptr; }
    engine::Component* resolve_component(std::string_view) override { return nullptr; }
    int layer_by_name(std::string_view) const override { return -1; }
    engine::World& world() override { return world_; }
    const engine::AssetTable& world_assets() override { return world_.assets(); }

private:
    engine::World& world_;
};

// "Idle" names both a state and an int parameter, so a lookup that mixed the two would show. The
// lengths of 2, 1 and 0.5 s make equal running time give a different normalized time in each
// state, and Attack is the one state not marked as looping.
const char* const k_controller = R"({
    "states": [
        {"name": "Idle", "tag": "Rest", "length": 2.0, "loop": true},
        {"name": "Walk", "tag": "Move", "length": 1.0, "loop": true},
        {"name": "Attack", "tag": "Fight", "length": 0.5}
    ],
    "defaultState": "Idle",
    "parameters": [
        {"name": "Speed", "type": "float"},
        {"name": "Velocity", "type": "float", "default": 1.5},
        {"name": "Idle", "type": "int", "default": 2},
        {"name": "Dead", "type": "bool"},
        {"name": "Hit", "type": "trigger"}
    ]})";

class AnimatorTest : public WorldTest {
protected:
    // An animator set up from scene data: fields first, then the object spawned, as the loader
    // does it.
    Animator& animator(const std::string& controller = k_controller, const bool enabled = true,
                       GameObject* parent = nullptr) {
        GameObject& o = world().create_unspawned("Ghost", parent);
        auto& a = o.add_component<Animator>();
        set_field(a, "controller", nlohmann::json::parse(controller));
        // Set before spawning, so an animator that is to start switched off never gets a frame
        // while enabled.
        a.set_enabled(enabled);
        // With a parent given, the parent is what gets spawned and is expected to take the child
        // with it, so a caller passes a parent that is still unspawned.
        world().spawn(parent ? *parent : o);
        return a;
    }

    // The field is looked up on the class "Animator" whatever component is passed, so `c` has to
    // be an Animator.
    void set_field(engine::Component& c, const std::string& field, const nlohmann::json& value) {
        const engine::FieldInfo* info = registry().find("Animator")->find_field(field);
        // ASSERT macros need a function returning void, and a failure leaves only this helper: the
        // calling test goes on.
        ASSERT_NE(info, nullptr) << field;
        NoReferences ctx(world());
        info->set(c, value, ctx);
    }

    // Returns a count rather than a yes or no, so that a test can tell a warning given once from
    // one repeated on each call.
    int warnings_containing(const std::string& text) const {
        int n = 0;
        for (const engine::LogLine& line : world_->log().lines()) {
            if (line.level == engine::LogLevel::warning &&
                line.text.find(text) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }
};

// ---- parameters

TEST(AnimatorHash, IsThirtyTwoBitFnv1a) {
    // Hashes are kept as int. These three values have their top bit set, so they come out
    // negative, and a negative hash is as valid as any other.
    EXPECT_EQ(Animator::string_to_hash(""), static_cast<int>(0x811c9dc5u));
    EXPECT_EQ(Animator::string_to_hash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(Animator::string_to_hash("foobar"), static_cast<int>(0xbf9cf968u));
}

TEST_F(AnimatorTest, ParametersByNameAndByHashAreTheSame) {
    Animator& a = animator();
    // An int argument selects the overloads that take a hash, a string those that take a name;
    // both must reach the same stored value.
    const int speed = Animator::string_to_hash("Speed");
    EXPECT_EQ(a.get_float("Velocity"), 1.5f); // the controller's defaults
    EXPECT_EQ(a.get_int("Idle"), 2);
    EXPECT_FALSE(a.get_bool("Dead"));

    a.set_float("Speed", 2.5f);
    EXPECT_EQ(a.get_float(speed), 2.5f);
    a.set_float(speed, 4.0f);
    EXPECT_EQ(a.get_float("Speed"), 4.0f);
    a.set_int(Animator::string_to_hash("Idle"), 7);
    EXPECT_EQ(a.get_int("Idle"), 7);
    a.set_bool("Dead", true);
    EXPECT_TRUE(a.get_bool(Animator::string_to_hash("Dead")));

    // Triggers stay set until reset: nothing consumes them.
    a.set_trigger("Hit");
    // A few frames pass so that a trigger cleared by the animator's own update would be noticed.
    step(4);
    EXPECT_TRUE(a.get_bool("Hit"));
    a.reset_trigger(Animator::string_to_hash("Hit"));
    EXPECT_FALSE(a.get_bool("Hit"));
    // An unknown name or a wrong type would have warned, so a count of zero shows that each call
    // above found its parameter with the right type.
    EXPECT_EQ(log().count(engine::LogLevel::warning), 0u);
}

TEST_F(AnimatorTest, AParameterTheControllerLacksWarnsOnceAndChangesNothing) {
    Animator& a = animator();
    // Three rounds of a set and a get make six misses but only one warning, so a misspelt name
    // used in every frame does not flood the log. A get that misses returns 0.
    for (int i = 0; i < 3; ++i) {
        a.set_float("Sped", 1.0f);
        EXPECT_EQ(a.get_float("Sped"), 0.0f);
    }
    EXPECT_EQ(warnings_containing("Ghost/Animator: no float parameter 'Sped'"), 1);

    a.set_float("Idle", 3.0f); // an int
    // The refused set left the controller's default of 2; the 3 was not converted and stored.
    EXPECT_EQ(a.get_int("Idle"), 2);
    EXPECT_EQ(warnings_containing("parameter 'Idle' is of type int, not float"), 1);

    // With only a hash to go by, the warning shows the number, as there is no name to print.
    a.set_bool(12345, true);
    EXPECT_EQ(warnings_containing("no bool parameter with hash 12345"), 1);
    EXPECT_FALSE(a.has_parameter("Sped"));
    EXPECT_TRUE(a.has_parameter("Hit"));
}

// A critically damped spring with w = 2 / damp time, from rest at 0 towards 1:
// 1 - (1 + w t) e^(-w t) after t seconds of steps.
struct DampCase {
    int frames;
    float damp_time;
};

// GoogleTest finds PrintTo by the type of its argument, so it has to stay in the namespace of the
// struct; without it, failures would show the raw bytes of the case.
void PrintTo(const DampCase& c, std::ostream* os) {
    *os << c.frames << " frames at " << c.damp_time << " s";
}

class AnimatorDamping : public AnimatorTest, public ::testing::WithParamInterface<DampCase> {};

TEST_P(AnimatorDamping, FollowsTheCriticallyDampedSpring) {
    Animator& a = animator();
    const float dt = 1.0f / 64.0f;
    for (int i = 0; i < GetParam().frames; ++i) {
        // Damping advances by the time passed in, not by the world's frames: no step() is needed
        // here.
        a.set_float("Speed", 1.0f, GetParam().damp_time, dt);
    }
    const double w = 2.0 / GetParam().damp_time;
    const double t = GetParam().frames * static_cast<double>(dt);
    // For 8 frames at 0.2 s, w is 10 and t is 0.125, so the expected value is 1 - 2.25 e^(-1.25),
    // about 0.355. The tolerance leaves room for the rounding of up to 64 float steps.
    EXPECT_NEAR(a.get_float("Speed"), 1.0 - (1.0 + w * t) * std::exp(-w * t), 1e-5);
}

// The cases run from a single frame to a full second, which is five damp times at 0.2 s. The last
// one has w = 2 and t = 1, and so gets only to about 0.594.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorDamping,
                         ::testing::Values(DampCase{1, 0.2f}, DampCase{8, 0.2f}, DampCase{13, 0.2f},
                                           DampCase{26, 0.2f}, DampCase{64, 0.2f},
                                           DampCase{64, 1.0f}));

TEST_F(AnimatorTest, DampingEdges) {
    // Any split of the same time gives the same value: each step is the exact solution.
    Animator& a = animator();
    Animator& b = animator();
    a.set_float("Speed", 1.0f, 0.2f, 0.125f);
    b.set_float("Speed", 1.0f, 0.2f, 0.0625f);
    // Two steps of 0.0625 s against one of 0.125 s. They agree only if the spring's speed is
    // carried from one call to the next.
    b.set_float("Speed", 1.0f, 0.2f, 0.0625f);
    EXPECT_NEAR(a.get_float("Speed"), b.get_float("Speed"), 1e-6);

    a.set_float("Velocity", 5.0f, 0.0f, 0.1f); // no damp time: at once
    EXPECT_EQ(a.get_float("Velocity"), 5.0f);
    a.set_float("Velocity", 9.0f, 0.2f, 0.0f); // no time: unchanged
    EXPECT_EQ(a.get_float("Velocity"), 5.0f);

    // A plain set stops the spring: damping starts again from rest.
    a.set_float("Speed", 0.0f);
    // Speed left over from the damped call at the top of the test would push the value above the
    // curve from rest, which is about 0.355 here.
    a.set_float("Speed", 1.0f, 0.2f, 0.125f);
    const double w = 10.0;
    EXPECT_NEAR(a.get_float("Speed"), 1.0 - (1.0 + w * 0.125) * std::exp(-w * 0.125), 1e-5);
}

// ---- states

struct FadeCase {
    const char* name;
    bool fixed_time;
    float amount;    // normalized duration, or seconds
    int fade_frames; // frames of 1/64 s until the fade is over
};

void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorFade : public AnimatorTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(AnimatorFade, TheNewStateIsCurrentOnceTheFadeTimeHasPassed) {
    Animator& a = animator();
    // Idle runs for 8 frames first, so the test can tell its time going on during the fade from a
    // time that restarted with it.
    step(8);
    ASSERT_TRUE(a.current_state_info().is_name("Idle"));
    if (GetParam().fixed_time) {
        a.cross_fade_in_fixed_time("Walk", GetParam().amount);
    } else {
        a.cross_fade("Walk", GetParam().amount); // of Idle's 2 s
    }
    // The fade counts as begun within the call itself, before any frame has run.
    EXPECT_TRUE(a.is_in_transition());
    EXPECT_TRUE(a.current_state_info().is_name("Idle"));
    EXPECT_TRUE(a.next_state_info().is_name("Walk"));

    // Stops one frame short of the end, where the old state must still be the current one.
    step(GetParam().fade_frames - 1);
    EXPECT_TRUE(a.current_state_info().is_name("Idle")); // still fading from it
    EXPECT_TRUE(a.current_state_info().is_tag("Rest"));
    // Both states run during the fade. In the 32-frame case Idle has had 8 + 31 = 39 frames,
    // 39/128 of its 2 s, and Walk has had 31 frames, 31/64 of its 1 s.
    EXPECT_NEAR(a.current_state_info().normalized_time,
                (8 + GetParam().fade_frames - 1) / 64.0f / 2.0f, 1e-6);
    EXPECT_NEAR(a.next_state_info().normalized_time, (GetParam().fade_frames - 1) / 64.0f, 1e-6);

    step();
    const engine::AnimatorStateInfo now = a.current_state_info();
    EXPECT_FALSE(a.is_in_transition());
    EXPECT_TRUE(now.is_name("Walk"));
    EXPECT_TRUE(now.is_tag("Move"));
    EXPECT_FALSE(now.is_tag("Rest"));
    EXPECT_EQ(now.tag_hash, Animator::string_to_hash("Move"));
    EXPECT_EQ(now.length, 1.0f);
    // Walk's time has run since the fade began.
    EXPECT_NEAR(now.normalized_time, GetParam().fade_frames / 64.0f, 1e-6);
    // Without a fade there is no next state, which shows as an info with an empty name.
    EXPECT_TRUE(a.next_state_info().name.empty());
}

// A normalized 0.25 of Idle's 2 s is 0.5 s, or 32 frames; a fixed 0.125 s is 8 frames whatever the
// state's length. The names become part of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Timeline, AnimatorFade,
                         ::testing::Values(FadeCase{"Normalized", false, 0.25f, 32},
                                           FadeCase{"FixedTime", true, 0.125f, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndEveryCallIsKept) {
    Animator& a = animator();
    step(16);
    a.play("Attack");
    EXPECT_TRUE(a.current_state_info().is_name("Attack"));
    EXPECT_EQ(a.current_state_info().normalized_time, 0.0f);
    step(16);
    EXPECT_NEAR(a.current_state_info().normalized_time, 0.5f, 1e-6); // 0.25 s of 0.5 s
    // 48 frames are 0.75 s, one and a half times Attack's length. The value is not held at 1 even
    // though the state does not loop, so code that waits for the end has to compare with >= 1.
    step(32);
    EXPECT_NEAR(a.current_state_info().normalized_time, 1.5f, 1e-6); // runs on past its end

    a.play("Attack"); // already current: goes on
    EXPECT_NEAR(a.current_state_info().normalized_time, 1.5f, 1e-6);
    a.play("Attack", 0.0f); // a time given: from there
    EXPECT_EQ(a.current_state_info().normalized_time, 0.0f);

    // An unknown target changes no state, but the call is still recorded, with `found` false.
    a.cross_fade("Run", 0.1f);
    EXPECT_TRUE(a.current_state_info().is_name("Attack"));
    EXPECT_EQ(warnings_containing("Ghost/Animator: no state 'Run'"), 1);

    a.cross_fade_in_fixed_time("Idle", 0.0f); // no time: at once
    EXPECT_TRUE(a.current_state_info().is_name("Idle"));

    // Three plays and two fades. The play of a state that was already current and the fade to a
    // missing one count too: the list holds what was asked for, not what took effect.
    ASSERT_EQ(a.commands().size(), 5u);
    EXPECT_EQ(a.commands()[0].kind, "play");
    EXPECT_EQ(a.commands()[0].state, "Attack");
    // The first play came after 16 frames of 15'625 us, at 250'000 us.
    EXPECT_EQ(a.commands()[0].time_us, 16 * 15'625);
    EXPECT_EQ(a.commands()[3].kind, "cross_fade");
    EXPECT_EQ(a.commands()[3].state, "Run");
    EXPECT_FLOAT_EQ(a.commands()[3].seconds, 0.05f); // 0.1 of Attack's 0.5 s
    EXPECT_FALSE(a.commands()[3].found);
    EXPECT_TRUE(log().contains("Ghost: animator plays 'Attack'"));
}

TEST_F(AnimatorTest, FadesDuringAFade) {
    Animator& a = animator();
    a.cross_fade_in_fixed_time("Walk", 0.25f);
    step(8);
    a.cross_fade_in_fixed_time("Walk", 1.0f); // the same target: that fade goes on
    // The first fade takes 16 frames and 8 had run, so these 8 finish it. Had the second call
    // restarted it with 1 s, Walk would be 64 frames away.
    step(8);
    EXPECT_TRUE(a.current_state_info().is_name("Walk"));

    a.cross_fade_in_fixed_time("Walk", 0.25f); // already current: nothing
    EXPECT_FALSE(a.is_in_transition());

    a.cross_fade_in_fixed_time("Attack", 0.25f);
    step(8);
    // Attack was only half faded in and never became current, so it is dropped and Walk stays the
    // state being faded from.
    a.cross_fade_in_fixed_time("Idle", 0.25f); // elsewhere: a new fade from Walk
    EXPECT_TRUE(a.current_state_info().is_name("Walk"));
    EXPECT_TRUE(a.next_state_info().is_name("Idle"));
    // The new fade counts its own 16 frames from the start: 15 are not enough, although the fade
    // to Attack had already run for 8.
    step(15);
    EXPECT_TRUE(a.current_state_info().is_name("Walk"));
    step();
    EXPECT_TRUE(a.current_state_info().is_name("Idle"));
}

TEST_F(AnimatorTest, TimeRunsWithSpeedAndPausesWhileSwitchedOff) {
    Animator& a = animator(k_controller, false); // as scene data leaves a corpse's animator off
    // Half a second passes while the component is disabled, and none of it is made up for later.
    step(32);
    EXPECT_EQ(a.current_state_info().normalized_time, 0.0f);
    a.set_enabled(true); // its animation begins
    step(32);
    EXPECT_NEAR(a.current_state_info().normalized_time, 0.25f, 1e-6); // 0.5 s of Idle's 2 s
    a.set_speed(2.0f);
    // 32 frames at double speed are 1 s of state time, half of Idle's 2 s: 0.25 + 0.5 = 0.75.
    step(32);
    EXPECT_NEAR(a.current_state_info().normalized_time, 0.75f, 1e-6);
    a.game_object().set_active(false);
    step(32);
    // Activating the object again goes on from the kept time and does not start the default state
    // afresh.
    a.game_object().set_active(true);
    EXPECT_NEAR(a.current_state_info().normalized_time, 0.75f, 1e-6);
    a.set_speed(-1.0f); // counts as 0
    step(32);
    EXPECT_NEAR(a.current_state_info().normalized_time, 0.75f, 1e-6);
}

TEST_F(AnimatorTest, FoundOnItsObjectOrBelowButNotElsewhere) {
    // Left unspawned here, because animator() spawns the parent once the child is complete.
    GameObject& creature = world().create_unspawned("Creature");
    Animator& a = animator(k_controller, true, &creature);
    GameObject& bystander = make("Bystander");
    EXPECT_EQ(creature.get_component_in_children<Animator>(), &a);
    // The search starts with the object itself, so an animator on the very object that asks is
    // found too.
    EXPECT_EQ(a.game_object().get_component_in_children<Animator>(), &a);
    EXPECT_EQ(bystander.get_component_in_children<Animator>(), nullptr);
}

struct BadController {
    const char* name;
    const char* json;
    const char* message;
};

void PrintTo(const BadController& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorBadController : public AnimatorTest,
                              public ::testing::WithParamInterface<BadController> {};

TEST_P(AnimatorBadController, IsAFieldErrorThatSaysWhy) {
    // The object is never spawned: a bad controller must be refused while the field is set, before
    // any frame runs.
    GameObject& o = world().create_unspawned("Ghost");
    auto& a = o.add_component<Animator>();
    const engine::FieldInfo* info = registry().find("Animator")->find_field("controller");
    ASSERT_NE(info, nullptr);
    NoReferences ctx(world());
    try {
        info->set(a, nlohmann::json::parse(GetParam().json), ctx);
        // Reached only when set() returns normally. An exception of another type is not caught
        // here and fails the test as well.
        FAIL() << "accepted " << GetParam().json;
    } catch (const engine::FieldError& e) {
        // Only a part of the text is compared, so the error may put more context around it.
        // EXPECT_THROW would check the type but not the message.
        EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().message));
    }
}

// The misspelt key 'lenght' is deliberate: an unknown key is an error and not ignored, so a typo
// in scene data cannot quietly leave a default in place. Errors inside a list name the entry by
// its index, from 0.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorBadController,
    ::testing::Values(
        BadController{"TwoStatesOneName", R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})",
                      "two states are named 'Idle'"},
        BadController{"UnknownDefault", R"({"states": [{"name": "Idle"}], "defaultState": "Run"})",
                      "the default state 'Run' is not one of the states"},
        BadController{"NamelessState", R"({"states": [{"length": 1}]})",
                      "states[0]: a state needs a name"},
        BadController{"UnknownKey", R"({"states": [{"name": "Idle", "lenght": 1}]})",
                      "unknown key 'lenght'"},
        BadController{"NegativeLength", R"({"states": [{"name": "Idle", "length": -1}]})",
                      "negative length"},
        BadController{"UnknownType", R"({"parameters": [{"name": "Speed", "type": "double"}]})",
                      "parameters[0]: parameter 'Speed' has type 'double'"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lowlight::testing
