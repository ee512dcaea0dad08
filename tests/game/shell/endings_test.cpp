// Deaths, story slides and endings: their schedules in game time, the finale's slow motion in
// real time, and what each leaves behind.
#include <gmock/gmock.h>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "kits/filters/screen_filter.hpp"
#include "tests/game/shell/sequence_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// The tests describe a small scene as JSON, play it and compare the fixture's event log with a
// schedule. Events read like "on Caption", "off Nerri", "load Next" or "fadeSpeed 0.5", and
// switches lists the scenes that were really entered. A frame is 1/64 s of game time, so times are
// checked to within one frame.
class Endings : public SequenceTest {
protected:
    // The braces matter: the inner two pairs make one component object and the outer pair the list
    // around it. With one pair less, components would be an object and not a list.
    static json camera(const char* name) {
        return {{"name", name}, {"components", {{{"type", "Camera"}}}}};
    }
    // The object at the path must have a Camera, since the result is used unchecked.
    bool camera_enabled(const std::string& path) const {
        return object(path).get_component<engine::Camera>()->enabled();
    }
    // The names of the objects among `paths` that are active now.
    std::vector<std::string> shown(const std::vector<std::string>& paths) const {
        // Keeps the order of the paths given. A result with a single name therefore means that
        // this object is active and all the others asked about are not.
        std::vector<std::string> out;
        for (const std::string& p : paths) {
            if (active(p)) {
                out.push_back(p);
            }
        }
        return out;
    }
};

// ---- death ----

TEST_F(Endings, DeathFadesDestroysTheTaggedRootsAndLoadsTheDeathScene) {
    // Death starts inactive, so its schedule begins when the test switches it on and not when the
    // scene starts.
    play_scene(json::array(
        {{{"name", "PlayerRoot"}, {"tag", "Player"}},
         {{"name", "HudRoot"}, {"tag", "Hudo"}},
         {{"name", "Death"}, {"active", false}, {"components", {{{"type", "DeadLevel"}}}}}}));
    // References are used because they turn false once their object is destroyed, which a plain
    // pointer would not show.
    const engine::ObjectRef player = object("PlayerRoot").ref();
    const engine::ObjectRef hud = object("HudRoot").ref();
    world().keep(*player);
    world().keep(*hud);
    object("Death").set_active(true);
    step();
    EXPECT_EQ(fade_dir(), 1);
    EXPECT_FLOAT_EQ(fade_speed(), 0.5f);
    // Frame 127 after the start, the last one before 2 s are full. Both roots must still exist
    // here and be gone one step later, in the same frame in which the scene changes.
    step(2 * 64 - 1);
    EXPECT_TRUE(player && hud);
    step();
    EXPECT_FALSE(player);
    EXPECT_FALSE(hud);
    EXPECT_THAT(switches, ::testing::ElementsAre("Dead"));
}

TEST_F(Endings, DeathWithoutTaggedRootsStillReachesTheDeathScene) {
    play_scene(json::array(
        {{{"name", "Death"}, {"active", false}, {"components", {{{"type", "DeadLevel"}}}}}}));
    object("Death").set_active(true);
    run(2.0 + 1.0 / 32);
    EXPECT_THAT(switches, ::testing::ElementsAre("Dead"));
    // The missing player is logged as a warning and does not stop the sequence, so the scene still
    // changes on time.
    EXPECT_TRUE(log().contains("Death/DeadLevel.Player is not set", engine::LogLevel::warning));
}

TEST_F(Endings, TheDeathScreenMovesOnTwoSecondsAfterItStartsPlusTheLoadingTime) {
    play_scene(json::array(
        {{{"name", "Screen"}, {"components", {{{"type", "DeadLevelE"}, {"LoadLevel", "Next"}}}}}}));
    const double started = now();
    // Stops one frame short of 2 s. The runs that follow reach 2 s plus a frame, then 2.25 s less
    // a frame, then about 2.3 s, so the request and the end of the 0.25 s load are each caught
    // from both sides.
    run(2.0 - 1.0 / 64);
    EXPECT_EQ(count("load Next"), 0);
    run(1.0 / 32);
    EXPECT_NEAR(time_of("load Next") - started, 2.0, 1.0 / 64);
    run(0.25 - 1.0 / 32);
    EXPECT_TRUE(switches.empty());
    run(1.0 / 16);
    EXPECT_THAT(switches, ::testing::ElementsAre("Next"));
}

TEST_F(Endings, ADeathScreenWithoutASceneSaysSo) {
    play_scene(json::array({{{"name", "Screen"}, {"components", {{{"type", "DeadLevelE"}}}}}}));
    // One second past the moment at which a screen with a scene name would load.
    run(3.0);
    EXPECT_TRUE(switches.empty());
    EXPECT_TRUE(
        log().contains("Screen/DeadLevelE.LoadLevel names no scene", engine::LogLevel::error));
}

TEST_F(Endings, DeathScreenCaptionAndTapTargetsAppearOnTime) {
    play_scene(
        json::array({{{"name", "Caption"}, {"active", false}},
                     {{"name", "Touch"},
                      {"active", false},
                      {"components",
                       {{{"type", "BoxCollider"}}, {{"type", "ToucjDead"}, {"LoadMenu", "Menu"}}}}},
                     {{"name", "Touch10"}, {"active", false}},
                     {{"name", "Menu"}, {"active", false}},
                     {{"name", "Screen"},
                      {"components",
                       {{{"type", "PauseDeadL"}, {"Nadpis", "Caption"}, {"Touch", "Touch"}},
                        {{"type", "LL10Pause"}, {"Touch", "Touch10"}}}}}}));
    const double started = now();
    // Long enough for both schedules on the Screen object: PauseDeadL at 2.6 s and LL10Pause at 20
    // s.
    run(20.5);
    EXPECT_NEAR(time_of("on Caption") - started, 2.6, 1.0 / 64);
    // Caption and Touch are switched on in the same frame, so their times are equal and only the
    // position in the log shows which came first.
    EXPECT_LT(index_of("on Caption"), index_of("on Touch"));
    EXPECT_EQ(time_of("on Caption"), time_of("on Touch"));
    EXPECT_NEAR(time_of("on Touch10") - started, 20.0, 1.0 / 64);

    // The tap target takes the player on by switching its object on.
    EXPECT_FALSE(active("Menu"));
    // The target is tapped only now, because it was inactive until 2.6 s.
    engine::input(world()).tap_object(object("Touch"));
    step();
    EXPECT_TRUE(active("Menu"));
}

TEST_F(Endings, TheDeathCutTakesThePlayersViewsAfterASecondAndGivesNothingBack) {
    play_scene(json::array({{{"name", "Rig"},
                             {"children",
                              {camera("View"),
                               camera("Weapon"),
                               camera("HudView"),
                               {{"name", "Pause"}},
                               {{"name", "VR"}}}}},
                            {{"name", "Max"}, {"active", false}},
                            {{"name", "Cut"},
                             {"components",
                              {{{"type", "MaxDead"},
                                {"PlayerCamera", "Rig/View"},
                                {"PlayerCameraWeapon", "Rig/Weapon"},
                                {"HudoCamera", "Rig/HudView"},
                                {"Max", "Max"},
                                {"Pause", "Rig/Pause"},
                                {"CameraVR", "Rig/VR"}}}}}}));
    // Looks 1/32 s before the full second and then 1/32 s after it, to catch the cut from both
    // sides.
    run(1.0 - 1.0 / 32);
    EXPECT_TRUE(camera_enabled("Rig/View"));
    EXPECT_TRUE(active("Rig/Pause"));
    run(1.0 / 16);
    // The cut uses two means: Pause and VR are switched off as objects, while for the three views
    // the camera component is disabled.
    EXPECT_FALSE(active("Rig/VR"));
    EXPECT_FALSE(active("Rig/Pause"));
    EXPECT_FALSE(camera_enabled("Rig/View"));
    EXPECT_FALSE(camera_enabled("Rig/Weapon"));
    EXPECT_FALSE(camera_enabled("Rig/HudView"));
    EXPECT_TRUE(active("Max"));
    // Half a minute more shows that no later step of the sequence gives the views back or hides
    // Max again.
    run(30.0);
    EXPECT_FALSE(camera_enabled("Rig/View"));
    EXPECT_TRUE(active("Max"));
}

TEST_F(Endings, TheDeathCinemaRunsWithItsObjectOrOncePerPicap) {
    // Maps each field of the component to the path of an object in the scene below. The keys must
    // match the component's spelling, SinemaSatr included.
    const json fields = {{"NerriStart", "Nerri"},     {"Camera1", "Rig/C1"},
                         {"Camera2", "Rig/C2"},       {"Camera3", "Rig/C3"},
                         {"LevelSaund", "Sound"},     {"SinemaSatr", "CinemaStart"},
                         {"SinemaStop", "CinemaStop"}};
    // Takes the component by value and fills in the common fields, so both variants play the same
    // scene and a caller gives only what differs: the type and, for the second, TriggerOBJ.
    const auto scene = [&](json cinema) {
        for (const auto& [k, v] : fields.items()) {
            cinema[k] = v;
        }
        return json::array(
            {{{"name", "Rig"}, {"children", {camera("C1"), camera("C2"), camera("C3")}}},
             {{"name", "Nerri"}},
             {{"name", "Sound"}},
             {{"name", "Trigger"}},
             {{"name", "CinemaStart"}, {"active", false}},
             {{"name", "CinemaStop"}, {"active", false}},
             {{"name", "Cinema"}, {"active", false}, {"components", {cinema}}}});
    };
    // What both variants must have done as soon as they start. CinemaStop is still off at that
    // point, since it belongs to the end of the schedule.
    const auto expect_started = [&] {
        EXPECT_FALSE(active("Nerri"));
        EXPECT_FALSE(active("Sound"));
        EXPECT_FALSE(camera_enabled("Rig/C1"));
        EXPECT_FALSE(camera_enabled("Rig/C2"));
        EXPECT_FALSE(camera_enabled("Rig/C3"));
        EXPECT_TRUE(active("CinemaStart"));
        EXPECT_FALSE(active("CinemaStop"));
    };

    play_scene(scene({{"type", "DeadLevel2Sinema"}}));
    // The first variant needs no call: switching its object on starts it in the next frame.
    object("Cinema").set_active(true);
    step();
    expect_started();
    EXPECT_LT(index_of("off Nerri"), index_of("off Sound"));
    // With the step after it this makes 11 * 64 + 32 = 736 frames, or 11.5 s since the start.
    // CinemaStop must come on in exactly that frame.
    step(11 * 64 + 31);
    EXPECT_FALSE(active("CinemaStop"));
    step();
    EXPECT_TRUE(active("CinemaStop"));
    EXPECT_TRUE(active("CinemaStart"));

    // Clears what the first variant left, so that the counts and times below belong to the second
    // alone.
    next_case();
    play_scene(scene({{"type", "DeadLevel2SPicap"}, {"TriggerOBJ", "Trigger"}}));
    object("Cinema").set_active(true);
    // No frame runs between the call and the checks, so Picap must do its first switches before it
    // returns.
    invoke("Cinema", "Picap");
    EXPECT_FALSE(active("Trigger"));
    expect_started();
    step(64);
    invoke("Cinema", "Picap"); // a second, independent run
    // Brings the first run to its frame 736. The second run started 64 frames later and stands at
    // 672.
    step(11 * 64 + 32 - 64);
    EXPECT_TRUE(active("CinemaStop"));
    // Switched off by hand, because otherwise the second run's switch would change nothing and
    // could not be seen.
    object("CinemaStop").set_active(false);
    // The second run is now at frame 735, one short of its end, so the object must still be off.
    step(63);
    EXPECT_FALSE(active("CinemaStop"));
    step();
    EXPECT_TRUE(active("CinemaStop")) << "the second run switches it on 11.5 s after its start";
    EXPECT_EQ(count("on CinemaStop"), 2);
}

// ---- story slides ----

TEST_F(Endings, TheIntroSlidesShowOneAtATimeThenFadeSlowlyAndLoad) {
    play_scene(json::array({{{"name", "T1"}, {"active", false}},
                            {{"name", "T2"}, {"active", false}},
                            {{"name", "T3"}, {"active", false}},
                            {{"name", "T4"}, {"active", false}},
                            {{"name", "Slides"},
                             {"components",
                              {{{"type", "TextIntroPlay"},
                                {"Text1", "T1"},
                                {"Text2", "T2"},
                                {"Text3", "T3"},
                                {"Text4", "T4"}}}}}}));
    const std::vector<std::string> slides = {"T1", "T2", "T3", "T4"};
    const double started = now();
    // Halfway through each slide's time, and just before each change.
    struct Checkpoint {
        double at;
        const char* slide;
    };
    // The changes lie at 14, 28, 39 and 61 s. Each is checked 0.1 s before and after, so both a
    // wrong time and two slides shown together fail.
    for (const Checkpoint c :
         {Checkpoint{1.0, "T1"}, Checkpoint{13.9, "T1"}, Checkpoint{14.1, "T2"},
          Checkpoint{27.9, "T2"}, Checkpoint{28.1, "T3"}, Checkpoint{38.9, "T3"},
          Checkpoint{39.1, "T4"}, Checkpoint{60.9, "T4"}}) {
        // Runs up to a point counted from the start, not for a fixed length. The rounding of each
        // run to whole frames therefore does not add up over the minute.
        run(started + c.at - now());
        EXPECT_THAT(shown(slides), ::testing::ElementsAre(c.slide)) << c.at;
    }
    run(started + 61.1 - now());
    EXPECT_TRUE(shown(slides).empty());
    EXPECT_EQ(fade_dir(), 1);
    EXPECT_FLOAT_EQ(fade_speed(), 0.1f);
    // The fade takes its time: the slides are gone at 61 s, but the next scene is not asked for
    // until 67 s.
    EXPECT_TRUE(switches.empty());
    run(started + 67.1 - now());
    EXPECT_THAT(switches, ::testing::ElementsAre("LoadLevel3"));
    EXPECT_NEAR(time_of("load LoadLevel3") - started, 67.0, 1.0 / 64);
}

TEST_F(Endings, TheEndingSlidesFollowTheirScheduleAndHideTheCastBehindTheBlackScreen) {
    json objects = json::array();
    json slides_fields = {{"type", "TextEW"}};
    // Each object is named like the field that refers to it, so one name serves as key and as
    // path. These ten start hidden; Doctor and Police below start visible.
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7",
                             "SaundDorika", "SaundDorika2", "Dorika"}) {
        objects.push_back({{"name", name}, {"active", false}});
        slides_fields[name] = name;
    }
    for (const char* name : {"Doctor", "Police"}) {
        objects.push_back({{"name", name}});
        slides_fields[name] = name;
    }
    objects.push_back({{"name", "Slides"}, {"components", {slides_fields}}});
    play_scene(objects);
    const double started = now();
    const std::vector<std::string> texts = {"Text1", "Text2", "Text3", "Text4",
                                            "Text5", "Text6", "Text7"};
    struct Checkpoint {
        double at;
        const char* slide; // nullptr: none
    };
    // The changes lie at 6, 16, 28, 48, 53, 68 and 71 s. After the last one no text may be left.
    for (const Checkpoint c :
         {Checkpoint{5.9, "Text1"}, Checkpoint{6.1, "Text2"}, Checkpoint{15.9, "Text2"},
          Checkpoint{16.1, "Text3"}, Checkpoint{27.9, "Text3"}, Checkpoint{28.1, "Text4"},
          Checkpoint{47.9, "Text4"}, Checkpoint{48.1, "Text5"}, Checkpoint{52.9, "Text5"},
          Checkpoint{53.1, "Text6"}, Checkpoint{67.9, "Text6"}, Checkpoint{68.1, "Text7"},
          Checkpoint{70.9, "Text7"}, Checkpoint{71.1, nullptr}}) {
        run(started + c.at - now());
        if (c.slide) {
            EXPECT_THAT(shown(texts), ::testing::ElementsAre(c.slide)) << c.at;
        } else {
            EXPECT_TRUE(shown(texts).empty()) << c.at;
        }
    }
    // Gives the time of a logged event since the start. The log keeps everything, so events can be
    // checked after the run, in any order.
    const auto at = [&](const char* what) { return time_of(what) - started; };
    EXPECT_NEAR(at("on SaundDorika"), 68.0, 1.0 / 64);
    EXPECT_NEAR(at("fadeSpeed 0.1"), 71.0, 1.0 / 64);
    run(started + 76.9 - now());
    // The fade that began at 71 s has reached full black before the cast disappears at 77 s.
    // Moving either time could let the player see them vanish.
    EXPECT_FLOAT_EQ(game::FadeInOut::alpha, 1.0f);
    EXPECT_TRUE(active("Doctor"));
    run(started + 77.1 - now());
    EXPECT_FALSE(active("Doctor"));
    EXPECT_FALSE(active("Police"));
    EXPECT_FLOAT_EQ(game::FadeInOut::alpha, 1.0f) << "they leave unseen";
    run(started + 85.9 - now());
    EXPECT_TRUE(switches.empty());
    run(0.2);
    EXPECT_THAT(switches, ::testing::ElementsAre("END"));
    EXPECT_NEAR(at("load END"), 86.0, 1.0 / 64);
    EXPECT_NEAR(at("on SaundDorika2"), 78.0, 1.0 / 64);
    EXPECT_NEAR(at("on Dorika"), 80.0, 1.0 / 64);
    // Dorika has to appear as the very next event after the fade speed is set. Equal times alone
    // would not prove that order.
    EXPECT_EQ(index_of("on Dorika"), index_of("fadeSpeed 0.5") + 1) << "with the fade in";
    EXPECT_NEAR(at("fadeSpeed 0.8"), 82.0, 1.0 / 64);
}

// ---- endings ----

TEST_F(Endings, TimedExitsOfTheEndingsAndTheIntro) {
    struct Case {
        const char* type;
        double fade_at;
        float speed;
        double load_at;
        const char* scene;
    };
    // ENDEL fades at once and loads after 6 s. ENDIntroLevel waits 9 s, fades at 0.3 and loads 2 s
    // later.
    for (const Case c :
         {Case{"ENDEL", 0.0, 0.1f, 6.0, "END"}, Case{"ENDIntroLevel", 9.0, 0.3f, 11.0, "Load2"}}) {
        SCOPED_TRACE(c.type);
        next_case();
        play_scene(json::array(
            {{{"name", "Exit"}, {"active", false}, {"components", {{{"type", c.type}}}}}}));
        object("Exit").set_active(true);
        step();
        // Taken after the first step, because the exit starts in the frame after it was switched
        // on.
        const double started = now();
        run(c.load_at - 1.0 / 32);
        // The speed is passed as a float, which fmt prints in its shortest form: 0.1f gives
        // "fadeSpeed 0.1". Converted to double first, it would print more digits and match no
        // event.
        EXPECT_NEAR(time_of(fmt::format("fadeSpeed {}", c.speed)) - started, c.fade_at, 1.0 / 64);
        EXPECT_EQ(fade_dir(), 1);
        EXPECT_TRUE(switches.empty());
        run(1.0 / 16);
        EXPECT_THAT(switches, ::testing::ElementsAre(c.scene));
        EXPECT_NEAR(time_of(std::string("load ") + c.scene) - started, c.load_at, 1.0 / 64);
    }
}

TEST_F(Endings, TheTapeNoiseExitPlaysItsSoundTurnsTheTapeFilterOnFadesAndLoads) {
    // The filter is in the scene but disabled, so the exit has to find it on the view and enable
    // it. Sound points at the audio source on the exit's own object.
    play_scene(json::array(
        {{{"name", "View"},
          {"components", {{{"type", "Camera"}}, {{"type", "VHSTapeFilter"}, {"enabled", false}}}}},
         {{"name", "End"},
          {"components",
           {{{"type", "AudioSource"}, {"playOnAwake", false}},
            {{"type", "TheEND"},
             {"LoadLevel", "Next"},
             {"touchSound1", "tape"},
             {"Sound", {{"component", "End/AudioSource"}}},
             {"PlayerCamera", "View"}}}}}}));
    const auto* filter = object("View").get_component<kits::VHSTapeFilter>();
    ASSERT_NE(filter, nullptr);
    const double started = now();
    // Up to 6 s nothing may be heard or seen. The next run ends 1/32 s after that moment.
    run(6.0 - 1.0 / 32);
    EXPECT_TRUE(engine::audio(world()).plays().empty());
    EXPECT_FALSE(filter->enabled());
    run(1.0 / 16);
    // A fatal check, because the first entry is read right below.
    ASSERT_EQ(engine::audio(world()).plays().size(), 1u);
    const engine::AudioPlay& tape = engine::audio(world()).plays()[0];
    EXPECT_EQ(tape.clip, "tape");
    EXPECT_TRUE(tape.one_shot);
    EXPECT_FLOAT_EQ(tape.volume, 1.0f);
    const engine::AudioSource* source = object("End").get_component<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    // The sound is played as a one-shot, and yet the source must also hold the clip afterwards.
    EXPECT_EQ(source->clip()->name, "tape");
    EXPECT_TRUE(filter->enabled());
    // Ends at about 10.5 s, which covers the fade at 8 s, the request at 10 s and the time the
    // load takes.
    run(4.5);
    EXPECT_NEAR(time_of("fadeSpeed 0.5") - started, 8.0, 1.0 / 64);
    EXPECT_NEAR(time_of("load Next") - started, 10.0, 1.0 / 64);
    EXPECT_THAT(switches, ::testing::ElementsAre("Next"));
}

// ---- the last chapter's finale ----

class LastFinale : public Endings {
protected:
    void SetUp() override {
        Endings::SetUp();
        // PirratSinema, MaxSinema, PirratCrash and Freez start hidden, while DoorOPEN and Spher
        // start visible. Each switch of the finale therefore leaves an event in the log.
        json objects = {
            {{"name", "PlayerRoot"},
             {"children", {camera("View"), camera("View1"), camera("View2")}}},
            {{"name", "HudRoot"},
             {"children", {{{"name", "Pause"}, {"components", {{{"type", "BoxCollider"}}}}}}}},
            {{"name", "MaxSinema"}, {"active", false}},
            {{"name", "PirratSinema"}, {"active", false}},
            {{"name", "PirratCrash"}, {"active", false}},
            camera("MaxCamera"),
            {{"name", "DoorOPEN"}},
            {{"name", "Freez"}, {"active", false}},
            {{"name", "Spher"}},
        };
        json finale = {{"type", "TheENDLL11"},
                       {"MaxSinema", "MaxSinema"},
                       {"PirratSinema", "PirratSinema"},
                       {"PlayerCamera", "PlayerRoot/View"},
                       {"PlayerCamera1", "PlayerRoot/View1"},
                       {"PlayerCamera2", "PlayerRoot/View2"},
                       {"MaxCamera", "MaxCamera"},
                       {"DoorOPEN", "DoorOPEN"},
                       {"Freez", "Freez"},
                       {"Player", "PlayerRoot"},
                       {"PlayerHudo", "HudRoot"},
                       {"Spher", "Spher"},
                       {"PirratCrash", "PirratCrash"},
                       {"Pause", "HudRoot/Pause"}};
        json sounds = json::array();
        for (const char* s : {"Saund1", "Saund2", "Saund3", "Other"}) {
            sounds.push_back(
                {{"name", s}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}});
            finale[s] = {{"component", std::string("Sounds/") + s + "/AudioSource"}};
        }
        // Other keeps its audio source in the scene but is not given to the finale. It is the
        // control that shows that the slow motion leaves foreign sounds alone.
        finale.erase("Other");
        objects.push_back({{"name", "Sounds"}, {"children", sounds}});
        objects.push_back({{"name", "Finale"}, {"components", {finale}}});
        play_scene(objects);
    }
    // Real time is kept in microseconds and goes on at full pace when the time scale drops, unlike
    // now().
    double real_now() const { return static_cast<double>(world_->time().real_time_us) * 1e-6; }
    float scale() const { return static_cast<float>(world_->time().time_scale); }
    float pitch(const char* sound) const {
        return object(std::string("Sounds/") + sound).get_component<engine::AudioSource>()->pitch();
    }
    // Runs frames until `seconds` of real time have passed since `from`.
    void run_real_until(const double from, const double seconds) {
        // The small margin absorbs rounding, so a frame that ends exactly on the target is not
        // followed by an extra one.
        while (real_now() - from < seconds - 1e-9) {
            step();
        }
    }
};

TEST_F(LastFinale, TheCinemaStartsAtOnceAndTheSlowMotionLastsTenSecondsOfRealTime) {
    invoke("Finale", "Picap");
    const double tap = real_now();
    std::vector<std::string> first;
    // Read before any frame has run, so the five switches must all happen inside the call, and in
    // this order.
    for (const Event& e : events) {
        first.push_back(e.what);
    }
    EXPECT_THAT(first, ::testing::ElementsAre("off Spher", "on Freez", "off DoorOPEN",
                                              "on MaxSinema", "on PirratSinema"));
    // The pause button stays visible and only loses its collider, so it can no longer be pressed.
    EXPECT_TRUE(active("HudRoot/Pause"));
    EXPECT_FALSE(object("HudRoot/Pause").get_component<engine::Collider>()->enabled());
    for (const char* view : {"PlayerRoot/View", "PlayerRoot/View1", "PlayerRoot/View2"}) {
        EXPECT_FALSE(camera_enabled(view));
    }

    // Real and game time still agree here, since the scale is 1 until the first second is over.
    run_real_until(tap, 1.0 - 1.0 / 32);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    run_real_until(tap, 1.0 + 1.0 / 32);
    EXPECT_FLOAT_EQ(scale(), 0.3f);
    for (const char* s : {"Saund1", "Saund2", "Saund3"}) {
        EXPECT_FLOAT_EQ(pitch(s), 0.3f) << s;
    }
    EXPECT_FLOAT_EQ(pitch("Other"), 1.0f);
    // At a scale of 0.3 the 3 s of game time take 3 / 0.3 = 10 s of real time, so the slow motion
    // runs from 1 s to 11 s.
    run_real_until(tap, 10.9);
    EXPECT_FLOAT_EQ(scale(), 0.3f) << "the slow motion lasts 3 s of game time";
    EXPECT_FALSE(active("PirratCrash"));
    run_real_until(tap, 11.1);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    for (const char* s : {"Saund1", "Saund2", "Saund3"}) {
        EXPECT_FLOAT_EQ(pitch(s), 1.0f) << s;
    }
    EXPECT_TRUE(active("PirratCrash"));
    // The scale is back to 1, so the fade comes 2 s after the end of the slow motion in either
    // clock: at 13 s.
    run_real_until(tap, 12.9);
    EXPECT_EQ(fade_dir(), -1);
    run_real_until(tap, 13.1);
    EXPECT_EQ(fade_dir(), 1);
    EXPECT_FLOAT_EQ(fade_speed(), 0.15f);
    // The scene changes at about 18.3 s of real time. In game time that is 1 + 3 + 2 + 5.3 = 11.3
    // s after the tap.
    run_real_until(tap, 18.25);
    EXPECT_TRUE(switches.empty());
    EXPECT_TRUE(object("MaxCamera").get_component<engine::Camera>()->enabled());
    run_real_until(tap, 18.35);
    EXPECT_THAT(switches, ::testing::ElementsAre("Dead2"));
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(LastFinale, AFinaleCutOffInSlowMotionPutsTheTimeScaleBack) {
    // A second Picap slows the world down just before the first run's load ends both.
    invoke("Finale", "Picap");
    // The first run changes the scene at about 11.3 s of game time. A second one started at 10 s
    // slows the world at 11 s and is cut off about 0.3 s later, long before it would restore the
    // scale itself.
    while (now() < 10.0) {
        step();
    }
    invoke("Finale", "Picap");
    bool slowed_again = false;
    // The limit of 60 s of real time ends the loop if the scene never changes, so a failure is
    // reported and the test does not hang.
    while (switches.empty() && real_now() < 60.0) {
        step();
        // The first run's slow motion lies between 1 and 4 s of game time. The bound of 10.5 s
        // makes sure that only the second one is counted.
        slowed_again = slowed_again || (scale() < 1.0f && now() > 10.5);
    }
    EXPECT_TRUE(slowed_again);
    EXPECT_THAT(switches, ::testing::ElementsAre("Dead2"));
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(LastFinale, AFinaleDestroyedInSlowMotionPutsTheTimeScaleAndPitchesBack) {
    invoke("Finale", "Picap");
    run(1.5);
    // Makes sure that the finale really is in slow motion, as otherwise the checks after the
    // destroy would prove nothing.
    ASSERT_FLOAT_EQ(scale(), 0.3f);
    // No run is left to reach the end of the slow motion, so the scale and the three pitches can
    // only come back through the clean-up of the destroyed finale.
    world().destroy(object("Finale"));
    step();
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    for (const char* s : {"Saund1", "Saund2", "Saund3"}) {
        EXPECT_FLOAT_EQ(pitch(s), 1.0f) << s;
    }
}

} // namespace
} // namespace lowlight::testing
