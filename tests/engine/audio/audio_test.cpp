// Audio sources: volume clamping, one-shots beside the main clip, clip assignment and stop, how
// long a clip plays, play on awake, the listener and the audio log.
#include <gmock/gmock.h>

#include "engine/audio/audio.hpp"
#include "engine/core/registry.hpp"
#include "engine/platform.hpp"
#include "tests/support/assets_only.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::AudioClip;
using engine::AudioPlay;
using engine::AudioSource;

// Starts sounds on AudioSource components and checks how long they last and what the world's audio
// log says of them. A source has one main clip, which is_playing() and playback_time() tell about,
// and beside it any number of one-shots, which are only counted. Tests start sounds with play(),
// play_one_shot() or by enabling the source, then advance the world in frames of 1/64 s. Lengths
// are measured in real time, while the log stamps each start with game time.
class Audio : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::install_platform(world());
        // 0.5 s is 32 frames and 0.125 s is 8, both exact in a float, so playback times can be
        // compared with EXPECT_EQ.
        door = &clip("door", 0.5f);
        click = &clip("click", 0.125f);
    }
    const AudioClip& clip(const std::string& name, const float length) {
        AudioClip& c = world().assets().add<AudioClip>(name);
        c.length = length;
        return c;
    }
    AudioSource& source(const std::string& name = "Speaker") {
        return make(name).add_component<AudioSource>();
    }
    const std::vector<AudioPlay>& plays() { return engine::audio(world()).plays(); }

    const AudioClip* door = nullptr;
    const AudioClip* click = nullptr;
};

TEST_F(Audio, VolumesAreClampedToTheUnitRange) {
    AudioSource& s = source();
    engine::AudioSystem& audio = engine::audio(world());
    // Each pair is the value asked for and the value kept. The source's volume and the listener's
    // are clamped separately but by the same rule, limits included.
    for (const auto& [asked, kept] : std::vector<std::pair<float, float>>{
             {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}}) {
        s.set_volume(asked);
        audio.set_listener_volume(asked);
        EXPECT_EQ(s.volume(), kept) << asked;
        EXPECT_EQ(audio.listener_volume(), kept) << asked;
    }
}

TEST_F(Audio, OneShotPlaysAtSourceVolumeTimesScaleBesideTheMainClip) {
    AudioSource& s = source();
    s.set_volume(0.5f);
    s.set_clip(door);
    s.play();
    s.play_one_shot(click, 0.5f);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.one_shots_playing(), 1);
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[1].clip, "click");
    EXPECT_TRUE(plays()[1].one_shot);
    // Source volume 0.5 times the one-shot's scale of 0.5; the main clip's entry has the source
    // volume alone.
    EXPECT_EQ(plays()[1].volume, 0.25f);
    EXPECT_FALSE(plays()[0].one_shot);
    EXPECT_EQ(plays()[0].volume, 0.5f);
}

TEST_F(Audio, AssigningAClipStopsTheMainClipButNotOneShotsAndStopEndsBoth) {
    AudioSource& s = source();
    s.set_clip(door);
    s.play();
    s.play_one_shot(click);
    s.set_clip(click);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.one_shots_playing(), 1);

    s.play();
    s.play_one_shot(door);
    s.play_one_shot(door);
    // The click from before the clip change and two doors: no frame has run since, and neither
    // set_clip() nor play() on the main clip touches one-shots.
    EXPECT_EQ(s.one_shots_playing(), 3);
    s.stop();
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.one_shots_playing(), 0);
}

TEST_F(Audio, MainClipPlaysForItsLengthOverPitchInRealTime) {
    struct Case {
        const char* what;
        float pitch;
        double time_scale;
        // The clip's length divided by the size of the pitch: 0.5 / 0.5 = 1 s, and 0.5 / 2 = 0.25
        // s for pitch -2.
        double plays_for; // seconds of real time
    };
    const std::vector<Case> cases = {
        {"plain", 1.0f, 1.0, 0.5},
        {"half pitch is twice as long", 0.5f, 1.0, 1.0},
        {"negative pitch plays backwards as long", -2.0f, 1.0, 0.25},
        {"the time scale does not slow sounds", 1.0f, 0.25, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world().set_time_scale(c.time_scale);
        // A fresh source for each case, so that no pitch or clip carries over from the one before.
        AudioSource& s = source(c.what);
        s.set_pitch(c.pitch);
        s.set_clip(door);
        s.play();
        const std::int64_t start = world().time().real_time_us;
        const int frames = static_cast<int>(c.plays_for * 64.0);
        // One frame short of the end, where the clip must still be playing; the next frame has to
        // end it and set its time back to 0.
        step(frames - 1);
        EXPECT_TRUE(s.is_playing());
        EXPECT_GT(s.playback_time(), 0.0f);
        step();
        // Measured on the real-time clock: at time scale 0.25 the game clock moves only 0.125 s
        // while the clip plays its 0.5 s.
        EXPECT_EQ(world().time().real_time_us - start, engine::seconds_to_us(c.plays_for));
        EXPECT_FALSE(s.is_playing());
        EXPECT_EQ(s.playback_time(), 0.0f);
    }
}

TEST_F(Audio, PitchChangedMidwayKeepsWhatWasPlayedAndLoopingNeverEnds) {
    AudioSource& s = source();
    s.set_clip(door);
    s.play();
    run(0.25);
    EXPECT_EQ(s.playback_time(), 0.25f);
    s.set_pitch(0.5f); // the remaining quarter second now takes half a second
    // 31 of the 32 frames that the rest takes at half pitch. Applying the new pitch to the whole
    // clip from its start would give a different end.
    run(0.5 - 1.0 / 64.0);
    EXPECT_TRUE(s.is_playing());
    step();
    EXPECT_FALSE(s.is_playing());

    AudioSource& looped = source("Loop");
    looped.loop = true;
    looped.set_clip(click);
    looped.play();
    run(1.0 + 1.0 / 16.0);
    EXPECT_TRUE(looped.is_playing());
    // 1.0625 s are eight and a half rounds of the 0.125 s clip, so the position is half a round
    // in, 0.0625 s.
    EXPECT_EQ(looped.playback_time(), 0.0625f);
}

TEST_F(Audio, OneShotsEndAfterTheirOwnLength) {
    AudioSource& s = source();
    s.play_one_shot(click);
    run(0.0625);
    s.play_one_shot(door);
    run(0.0625);
    EXPECT_EQ(s.one_shots_playing(), 1); // the click ended at 0.125 s
    EXPECT_FALSE(s.is_playing());        // one-shots are not the main clip
    // The door started at 0.0625 s and ends at 0.5625 s; this run goes on to 0.625 s.
    run(0.5);
    EXPECT_EQ(s.one_shots_playing(), 0);
}

TEST_F(Audio, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    engine::GameObject& speaker = make("Speaker");
    // Inactive while the clip is assigned, so that activation finds something to play.
    // play_on_awake is left at its default, which is on.
    speaker.set_active(false);
    AudioSource& s = speaker.add_component<AudioSource>();
    s.set_clip(door);
    EXPECT_FALSE(s.is_playing());
    speaker.set_active(true);
    EXPECT_TRUE(s.is_playing());
    s.play_one_shot(click);
    s.set_enabled(false);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.one_shots_playing(), 0);
    s.set_enabled(true);
    EXPECT_TRUE(s.is_playing());
    // The automatic start, the one-shot and the second automatic start: enabling plays every time,
    // not just the first.
    EXPECT_EQ(plays().size(), 3u);

    AudioSource& quiet = source("Quiet");
    quiet.play_on_awake = false;
    quiet.set_clip(door);
    quiet.set_enabled(false);
    // The source was enabled before it had a clip, so it is switched off and on again to give it
    // an enabling with one.
    quiet.set_enabled(true);
    EXPECT_FALSE(quiet.is_playing());
}

TEST_F(Audio, PlayingOnAnInactiveSourceIsRefusedWithAWarning) {
    AudioSource& s = source();
    s.set_clip(door);
    s.game_object().set_active(false);
    s.play();
    s.play_one_shot(click);
    EXPECT_FALSE(s.is_playing());
    // Refused sounds are not logged, so an entry means that the sound did start.
    EXPECT_TRUE(plays().empty());
    EXPECT_TRUE(log().contains("Speaker: play refused", engine::LogLevel::warning));
}

TEST_F(Audio, LogRecordsEveryStartWithSourceVolumeAndGameTime) {
    engine::GameObject& door_object = make("Door");
    AudioSource& s = make("Speaker", &door_object).add_component<AudioSource>();
    s.set_volume(0.75f);
    // Muting neither prevents a start nor lowers the logged volume; the entry just carries the
    // flag.
    s.mute = true;
    std::vector<std::string> observed;
    engine::audio(world()).on_play().connect(
        [&](const AudioPlay& p) { observed.push_back(p.clip); });
    run(0.5);
    s.set_clip(door);
    s.play();
    run(0.25);
    s.play_one_shot(click, 2.0f);
    // Belongs to no source: its entry has an empty source path and the given volume as it is,
    // untouched by the 0.75 of the speaker.
    engine::audio(world()).play_clip_at_point(click, {1, 2, 3}, 0.5f);
    s.play_one_shot(nullptr); // nothing to play, nothing logged

    ASSERT_EQ(plays().size(), 3u);
    // These references are taken after the last sound has started, since a further entry could
    // make the vector move its elements.
    const AudioPlay& main = plays()[0];
    EXPECT_EQ(main.clip, "door");
    EXPECT_EQ(main.source, "Door/Speaker");
    EXPECT_EQ(main.volume, 0.75f);
    EXPECT_FALSE(main.one_shot);
    EXPECT_TRUE(main.muted);
    EXPECT_EQ(main.time_us, 500'000);
    const AudioPlay& shot = plays()[1];
    EXPECT_TRUE(shot.one_shot);
    EXPECT_EQ(shot.volume, 1.5f); // the scale may go above 1
    EXPECT_EQ(shot.time_us, 750'000);
    const AudioPlay& point = plays()[2];
    EXPECT_TRUE(point.at_point);
    EXPECT_EQ(point.source, "");
    EXPECT_EQ(point.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(point.volume, 0.5f);
    EXPECT_THAT(observed, ::testing::ElementsAre("door", "click", "click"));
}

TEST_F(Audio, SceneDataFieldsAreRegisteredUnderTheDesignersNames) {
    const engine::ClassInfo* info = world().registry().find("AudioSource");
    ASSERT_NE(info, nullptr);
    AudioSource& s = source();
    AssetsOnly ctx(world());
    // A failed ASSERT in here leaves only the lambda, which has to return void for that; the test
    // itself goes on to the next field.
    const auto set = [&](const char* field, const nlohmann::json& value) {
        const engine::FieldInfo* f = info->find_field(field);
        ASSERT_NE(f, nullptr) << field;
        f->set(s, value, ctx);
    };
    set("clip", "door");
    set("volume", 3.0);
    set("pitch", 0.5);
    set("loop", true);
    set("playOnAwake", false);
    set("mute", true);
    EXPECT_EQ(s.clip(), door);
    // Scene data gave 3.0, so a volume set through the field is clamped as one set in code is.
    EXPECT_EQ(s.volume(), 1.0f);
    EXPECT_EQ(s.pitch(), 0.5f);
    EXPECT_TRUE(s.loop);
    EXPECT_FALSE(s.play_on_awake);
    EXPECT_TRUE(s.mute);
    // A name without an asset is an error in the scene data and does not become a source with no
    // clip.
    EXPECT_THROW(info->find_field("clip")->set(s, "no such clip", ctx), engine::FieldError);
    EXPECT_NE(world().registry().find("AudioListener"), nullptr);
}

} // namespace
} // namespace lowlight::testing
