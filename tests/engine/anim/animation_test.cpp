// Legacy clip animation: how long a clip plays, no rewind on a second play, reverse play,
// one clip at a time, the play log and the scene-data fields.
#include <gmock/gmock.h>

#include "engine/anim/animation.hpp"
#include "engine/core/registry.hpp"
#include "engine/platform.hpp"
#include "tests/support/assets_only.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::Animation;
using engine::AnimationClip;

// Plays two short clip assets through Animation components in a test world that moves in frames of
// 1/64 s. Each test gets a component from door() or builds its own, starts a clip by play() or by
// enabling, and moves time with step() for frames or run() for seconds. What happened is read back
// from the clip's state, from is_playing() and from the world's play log, which all animations of
// one world share.
class Anim : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::install_platform(world());
        // 0.25 s is 16 frames of 1/64 s and 0.5 s is 32. Multiples of 1/64 are exact in a float,
        // which is why the tests can compare clip times with EXPECT_EQ.
        open = &clip("DoorOpen", 0.25f);
        close = &clip("DoorClose", 0.5f);
    }
    // The fixture keeps the address of one clip while it adds the next, so it relies on the asset
    // table not moving its entries.
    const AnimationClip& clip(const std::string& name, const float length) {
        AnimationClip& c = world().assets().add<AnimationClip>(name);
        c.length = length;
        return c;
    }
    // A door whose animation knows both clips and plays nothing by itself.
    Animation& door() {
        Animation& a = make("Door").add_component<Animation>();
        // Switched off before there is a clip to play, so a door stays silent until a test calls
        // play().
        a.play_automatically = false;
        a.clip = open;
        // play() without a name starts `clip`, here DoorOpen; DoorClose can be found by name only
        // because it is in `clips`.
        a.clips = {open, close};
        return a;
    }
    const AnimationClip* open = nullptr;
    const AnimationClip* close = nullptr;
};

TEST_F(Anim, ClipPlaysForItsLengthInGameTime) {
    // The same 0.25 s of game time takes 16 frames at scale 1, and 8 at scale 2, where each frame
    // moves game time by 1/32 s.
    for (const auto& [scale, frames] : std::vector<std::pair<double, int>>{{1.0, 16}, {2.0, 8}}) {
        SCOPED_TRACE(scale);
        world().set_time_scale(scale);
        Animation& a = door();
        ASSERT_TRUE(a.play());
        const std::int64_t start = world().time().time_us;
        int ran = 0;
        // The cap of 100 frames turns a clip that never ends into a failed count instead of a test
        // that hangs.
        while (a.is_playing() && ran < 100) {
            step();
            ++ran;
        }
        EXPECT_EQ(ran, frames);
        EXPECT_EQ(world().time().time_us - start, 250'000);
        EXPECT_EQ(a.state("DoorOpen").time, 0.0f); // rewound
    }
}

// Plays a clip, waits its length, then notes whether it is still playing.
class Opener : public engine::Component {
public:
    void start() override { start_routine(run()); }
    engine::Routine run() {
        Animation& a = *game_object().get_component<Animation>();
        a.play("DoorClose");
        // The check after the wait runs in the frame the routine resumes, so in that frame the
        // clip must already count as ended.
        co_await engine::wait(a.clip_length("DoorClose"));
        still_playing = a.is_playing("DoorClose");
        woke_us = time().time_us;
    }
    // Both fields start at values the test rejects, so a routine that never gets past its wait
    // fails it.
    bool still_playing = true;
    std::int64_t woke_us = -1;
};

TEST_F(Anim, WaitingTheClipLengthEndsWithTheClip) {
    Animation& a = door();
    Opener& opener = a.game_object().add_component<Opener>();
    run(1.0);
    EXPECT_FALSE(opener.still_playing);
    // start() runs in the first frame, at 15'625 us, and the wait adds 500'000, so the routine
    // wakes at 515'625 us.
    EXPECT_EQ(opener.woke_us, engine::seconds_to_us(1.0 / 64.0) + 500'000);
}

TEST_F(Anim, PlayingAPlayingClipDoesNotRewindIt) {
    Animation& a = door();
    a.play("DoorClose");
    run(0.25);
    EXPECT_EQ(a.state("DoorClose").time, 0.25f);
    // The repeated call succeeds but leaves the clip at 0.25 s, and the log size below shows that
    // it adds no entry either.
    EXPECT_TRUE(a.play("DoorClose"));
    EXPECT_EQ(a.state("DoorClose").time, 0.25f);
    // 16 frames have run and these are 15 more; the clip must last through frame 31 and end in
    // frame 32, as if play() had been called once.
    run(0.25 - 1.0 / 64.0);
    EXPECT_TRUE(a.is_playing());
    step();
    EXPECT_FALSE(a.is_playing());
    EXPECT_EQ(engine::animation(world()).plays().size(), 1u);
}

TEST_F(Anim, NegativeSpeedPlaysFromTheEndOrFromTheCurrentTimeBackToZero) {
    Animation& a = door();
    // The speed is set before play(), which then puts a clip standing at 0 at its end, 0.5 s.
    a.state("DoorClose").speed = -1.0f;
    a.play("DoorClose");
    EXPECT_EQ(a.state("DoorClose").time, 0.5f);
    run(0.125);
    EXPECT_EQ(a.state("DoorClose").time, 0.375f);
    // 23 frames back from 0.375 s leave 1/64 s, so the clip still plays; the next frame reaches 0
    // and ends it.
    run(0.375 - 1.0 / 64.0);
    EXPECT_TRUE(a.is_playing());
    step();
    EXPECT_FALSE(a.is_playing());
    EXPECT_EQ(a.state("DoorClose").time, 0.0f);

    // Turned round halfway: back to 0 in as long as it ran forward.
    a.state("DoorClose").speed = 1.0f;
    a.play("DoorClose");
    run(0.25);
    a.state("DoorClose").speed = -1.0f;
    run(0.25 - 1.0 / 64.0);
    EXPECT_TRUE(a.is_playing());
    step();
    EXPECT_FALSE(a.is_playing());

    // A time written by the game is where a reverse play starts.
    a.state("DoorClose").time = 0.125f;
    // The speed is still -1, but the time is no longer 0, so play() keeps 0.125 s instead of
    // jumping to the end: 7 frames leave 1/64 s and the eighth ends the clip.
    a.play("DoorClose");
    run(0.125 - 1.0 / 64.0);
    EXPECT_TRUE(a.is_playing());
    step();
    EXPECT_FALSE(a.is_playing());
}

TEST_F(Anim, SpeedZeroHoldsTheClipPlaying) {
    Animation& a = door();
    a.play("DoorOpen");
    run(0.125);
    a.state("DoorOpen").speed = 0.0f;
    // Eight times the clip's length passes, yet a clip at speed 0 neither moves nor ends.
    run(2.0);
    EXPECT_TRUE(a.is_playing("DoorOpen"));
    EXPECT_EQ(a.state("DoorOpen").time, 0.125f);
}

TEST_F(Anim, PlayingAnotherClipStopsTheFirst) {
    Animation& a = door();
    a.play("DoorClose");
    run(0.125);
    a.play("DoorOpen");
    EXPECT_FALSE(a.is_playing("DoorClose"));
    // Being replaced also rewinds a clip: DoorClose had reached 0.125 s.
    EXPECT_EQ(a.state("DoorClose").time, 0.0f);
    EXPECT_TRUE(a.is_playing("DoorOpen"));
    a.stop();
    EXPECT_FALSE(a.is_playing());
}

TEST_F(Anim, UnknownClipsAreRefusedOrThrown) {
    Animation& a = door();
    // play() reports an unknown name by its result and a warning. state() and clip_length() have
    // no value to return for one, so they throw, while find_state() is the lookup that answers
    // with null.
    EXPECT_FALSE(a.play("Missing"));
    EXPECT_TRUE(log().contains("has no clip 'Missing'", engine::LogLevel::warning));
    EXPECT_THROW(a.state("Missing"), engine::EngineError);
    EXPECT_THROW((void)a.clip_length("Missing"), engine::EngineError);
    EXPECT_EQ(a.find_state("Missing"), nullptr);
    EXPECT_FALSE(a.is_playing("Missing"));

    Animation& bare = make("Bare").add_component<Animation>();
    EXPECT_FALSE(bare.play());
    // A clip set in code later is known by its name at once.
    bare.clip = close;
    EXPECT_EQ(bare.clip_length("DoorClose"), 0.5f);
    EXPECT_TRUE(bare.play());
}

TEST_F(Anim, PlayAutomaticallyOnEnableAndDisablingStops) {
    engine::GameObject& o = make("Lamp");
    // The object is inactive while the component is set up, so that the enabling which starts the
    // clip comes after `clip` is set.
    o.set_active(false);
    Animation& a = o.add_component<Animation>();
    a.clip = open;
    o.set_active(true);
    EXPECT_TRUE(a.is_playing("DoorOpen"));
    a.set_enabled(false);
    EXPECT_FALSE(a.is_playing());
}

TEST_F(Anim, PlayLogRecordsClipObjectAndGameTime) {
    Animation& a = door();
    std::vector<std::string> observed;
    // Observers are called from within play(): no frame runs between the second play and the check
    // of `observed`.
    engine::animation(world()).on_play().connect(
        [&](const engine::AnimationPlay& p) { observed.push_back(p.clip); });
    run(0.5);
    a.play();
    // Half a second outlasts the 0.25 s of DoorOpen, so the second play starts from an idle
    // animation, at 1 s of game time.
    run(0.5);
    a.state("DoorClose").speed = -1.0f;
    a.play("DoorClose");
    const auto& plays = engine::animation(world()).plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "DoorOpen");
    EXPECT_EQ(plays[0].object, "Door");
    EXPECT_EQ(plays[0].time_us, 500'000);
    EXPECT_EQ(plays[1].clip, "DoorClose");
    EXPECT_EQ(plays[1].speed, -1.0f);
    EXPECT_EQ(plays[1].time_us, 1'000'000);
    EXPECT_THAT(observed, ::testing::ElementsAre("DoorOpen", "DoorClose"));
}

TEST_F(Anim, DestroyedAnimationIsDroppedSafely) {
    Animation& a = door();
    a.play("DoorClose");
    // The reference `a` must not be used after this line; the last check reads only the log, whose
    // entry outlives the object.
    world().destroy(a.game_object());
    run(1.0); // the animation system must not touch the freed component
    EXPECT_EQ(engine::animation(world()).plays().size(), 1u);
}

TEST_F(Anim, SceneDataFieldsAreRegisteredUnderTheDesignersNames) {
    const engine::ClassInfo* info = world().registry().find("Animation");
    ASSERT_NE(info, nullptr);
    Animation& a = make("Door").add_component<Animation>();
    AssetsOnly ctx(world());
    info->find_field("clip")->set(a, "DoorOpen", ctx);
    info->find_field("clips")->set(a, nlohmann::json::array({"DoorOpen", "DoorClose"}), ctx);
    info->find_field("playAutomatically")->set(a, false, ctx);
    // Comparing addresses shows that the name was resolved to the fixture's own asset and not to
    // another clip of that name.
    EXPECT_EQ(a.clip.get(), open);
    ASSERT_EQ(a.clips.size(), 2u);
    EXPECT_EQ(a.clips[1].get(), close);
    EXPECT_FALSE(a.play_automatically);
}

} // namespace
} // namespace lowlight::testing
