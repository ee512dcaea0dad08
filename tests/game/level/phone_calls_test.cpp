// The phone calls: the build-up to the ringing phone, the three conversations' lines on their
// schedules, the pick-ups, the scare flicker and the last call's phone screen.
#include <numeric>
#include <set>

#include <gmock/gmock.h>

#include "engine/input/input.hpp"
#include "kits/filters/screen_filter.hpp"
#include "tests/game/level/level_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Runs scripted phone scenes against a simulated clock and checks what each script switches, plays
// and loads, and when. Each test builds a scene as JSON, hands it to play_scene, moves time on
// with run_to or step, then reads the outcome from live object state and from logged events such
// as "on Label1" or "clip Open". Time only goes forward within a scene, so checks on state must
// sit between the run_to calls they belong to, while event checks can come later. The derived
// PhoneScreen fixture loads one shared scene in SetUp and drives it through taps.
class PhoneCalls : public LevelScriptTest {
protected:
    // Inactive line objects `prefix`1.. (two digits when asked), as a conversation's fields.
    static std::vector<std::string> line_names(const std::string& prefix, const int n,
                                               const bool two_digits = false) {
        // Numbering starts at 1 and must match the script's field names exactly: ("Label", 11)
        // gives Label1 to Label11, while ("Intro", 6, true) gives Intro01 to Intro06.
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) {
            out.push_back(two_digits ? fmt::format("{}{:02}", prefix, i)
                                     : fmt::format("{}{}", prefix, i));
        }
        return out;
    }
    // A conversation on "Call" and its objects: the `lines` and the `others` it switches, each
    // off unless named in `on` and set in the script's field of its own name, and the panel.
    static json conversation(const std::string& type, const std::vector<std::string>& lines,
                             const std::vector<std::string>& others,
                             const std::set<std::string>& on = {}, const bool panel = true) {
        // The result is a scene's object array. Without the panel, the script gets no text,
        // animation or pause fields, which is how the intro call is built.
        json objects = json::array();
        json script = json::object();
        if (panel) {
            objects = {with("Panel", {"Animation"}), with("Pause", {"BoxCollider"})};
            script = {{"TextOpen", "Open"},
                      {"TextClose", "Close"},
                      {"TextAnimationRoot", "Panel"},
                      {"Pause", "Pause"}};
        }
        // Both lists take the same path. The script built so far is passed back into named_alike,
        // so the fields of the second list add to those of the first and to the panel's.
        for (const std::vector<std::string>* names : {&lines, &others}) {
            for (const std::string& n : *names) {
                objects.push_back(plain(n, on.contains(n)));
            }
            script = named_alike(*names, script);
        }
        // "Call" goes in last on purpose: tests reach it through objects.back() to erase a field
        // or to start it inactive.
        objects.push_back(holding("Call", type, script));
        return objects;
    }
    // A phone pick-up and its objects, the script on `host` ("Phone": on the phone it hides).
    static json phone_pick_up(const std::string& host) {
        // The button and the open door start off and the closed door starts on, so that each swap
        // made by the pick-up can be seen.
        json objects = json::array({plain("Button", false), plain("DoorOpen", false),
                                    plain("DoorClose"), with("Voice", {"AudioSource"})});
        // When the host is "Phone", the holding call below already creates that object. Adding a
        // plain one too would put two objects of the same name in the scene.
        if (host != "Phone") {
            objects.insert(objects.begin(), plain("Phone"));
        }
        objects.push_back(holding(host, "TelefonPicap",
                                  {{"TelefonObject", "Phone"},
                                   {"TelefonCnopca", "Button"},
                                   {"DoorOpen", "DoorOpen"},
                                   {"DoorClose", "DoorClose"},
                                   {"SaundRazgovor", "Voice"},
                                   {"PicapSaund", "pick"}}));
        return objects;
    }
};

// ---- the conversations' lines ----

struct ConversationCase {
    // The script component placed on "Call".
    const char* type;
    const char* prefix;
    bool two_digits;
    double first_line; // when the first line shows
    // How long each line stays up, in order. The number of entries also sets how many line objects
    // are made, so it must equal the number of lines the script has.
    std::vector<double> seconds;
    std::vector<std::string> switched; // other objects the run switches, set for it
};

// Every expected time comes from the table: the first line's start plus the running sum of the
// durations.
TEST_F(PhoneCalls, EachConversationShowsItsLinesOneAtATimeForTheirSeconds) {
    // The durations add up to 87.1, 68.5 and 35 seconds. With the 3.5 seconds before the first
    // line, the last lines go at 90.6, 72.0 and 38.5, the times used by the tests further down.
    const std::vector<ConversationCase> cases = {
        {"TelefonOtvet",
         "Label",
         false,
         3.5,
         {7, 6, 4.7, 8, 11, 6.9, 7.5, 14, 8, 6, 8},
         {"CameraOFF", "CameraON", "Batt1", "Batt2", "OFFTelefon", "CameraPoisk", "Zadanie"}},
        {"TelefonRazgovorL11",
         "Label",
         false,
         3.5,
         {4, 8, 5.5, 7, 7, 5, 5, 7, 3.5, 7, 2.5, 7},
         {"SaundOFF", "SaundON", "Anfriz", "SaundENDTelefon", "ENDGame"}},
        {"TelefonRazgovorIntro", "Intro", true, 3.5, {4, 5, 7, 10, 4, 5}, {"Zvonok", "Zvonok2"}},
    };
    for (const ConversationCase& c : cases) {
        SCOPED_TRACE(c.type);
        const auto names = line_names(c.prefix, static_cast<int>(c.seconds.size()), c.two_digits);
        play_scene(conversation(c.type, names, c.switched, {},
                                std::string(c.type) != "TelefonRazgovorIntro"));
        const double end = c.first_line + std::accumulate(c.seconds.begin(), c.seconds.end(), 0.0);
        // Two seconds past the end leave room for late frames and for a last line that wrongly
        // comes back.
        run_to(end + 2.0);

        EXPECT_TRUE(at("on " + names[0], c.first_line, 2));
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            // Measured from the line's own appearance, not from the start of the scene, so
            // lateness gathered by earlier lines does not count against this one.
            EXPECT_TRUE(after("off " + names[i], "on " + names[i], c.seconds[i]));
            // The last line has no successor, so only the ones before it are checked for a
            // handover.
            if (i + 1 < names.size()) {
                // The line goes just before the next one comes, in the same frame.
                EXPECT_EQ(index_of("off " + names[i]) + 1, index_of("on " + names[i + 1]));
            }
        }
        // The allowance grows with the number of lines, since each wait in the chain can end a
        // little late: 11 lines give 13.
        EXPECT_TRUE(at("off " + names.back(), end, static_cast<int>(names.size()) + 2));
        EXPECT_EQ(times_of("on " + names.back()).size(), 1u);
        EXPECT_EQ(log().count(engine::LogLevel::warning), 0u) << dump_log();
        next_case();
    }
}

// Checks what surrounds the lines: the panel opening at 3.0, half a second before the first line,
// the pause button's collider staying off during the call, and the ordered switches at 90.6.
TEST_F(PhoneCalls, TheFirstConversationOpensThePanelAndGivesTheCamcorderAtTheEnd) {
    const std::vector<std::string> end_objects = {"Batt1", "Batt2", "OFFTelefon", "CameraPoisk",
                                                  "Zadanie"};
    std::vector<std::string> others = {"CameraOFF", "CameraON"};
    others.insert(others.end(), end_objects.begin(), end_objects.end());
    // Label3 is already on: it stays until its own step ends.
    play_scene(
        conversation("TelefonOtvet", line_names("Label", 11), others, {"Label3", "CameraOFF"}));

    // The script turns off the collider and leaves the object itself on, so the two are checked
    // apart.
    EXPECT_FALSE(collider_on("Pause"));
    EXPECT_TRUE(active("Pause"));
    run_to(3.0 + frame);
    EXPECT_TRUE(at("clip Open", 3.0));
    EXPECT_TRUE(active("Label3"));
    // Label3's step ends at 3.5 + 7 + 6 + 4.7 = 21.2 seconds. A few extra frames cover the waits
    // before it.
    run_to(3.5 + 7 + 6 + 4.7 + 5 * frame);
    EXPECT_FALSE(active("Label3"));
    // Switching on an object that is already on logs no event, so the list stays empty although
    // the line was visible.
    EXPECT_EQ(times_of("on Label3").size(), 0u);

    run_to(90.6 - 2 * frame);
    EXPECT_TRUE(active("Label11"));
    EXPECT_FALSE(collider_on("Pause"));
    EXPECT_FALSE(active("CameraON"));
    run_to(90.6 + 14 * frame);
    EXPECT_FALSE(active("Label11"));
    EXPECT_TRUE(collider_on("Pause"));
    EXPECT_TRUE(at("clip Close", 90.6, 13));
    EXPECT_TRUE(at("off CameraOFF", 90.6, 13));
    // `last` holds the log position of the latest switch seen. Each object in end_objects must
    // come after it, which fixes their order and not just their times, as all of them fall at
    // about 90.6.
    int last = index_of("on CameraON");
    EXPECT_LT(index_of("off CameraOFF"), last);
    for (const std::string& n : end_objects) {
        EXPECT_GT(index_of("on " + n), last) << n;
        last = index_of("on " + n);
    }
}

// Only the script's reference to Label5 is erased; the object stays in the scene. The run must
// stop at that step, keep what was done before it and log an error with the full field path.
TEST_F(PhoneCalls, AConversationMissingALineStopsThereWithTheFieldNamed) {
    json objects = conversation("TelefonOtvet", line_names("Label", 11), {});
    objects.back()["components"][0].erase("Label5");
    play_scene(objects);
    // A complete run ends at 90.6, so by 95 seconds whatever is still undone was never going to
    // happen.
    run_to(95.0);
    EXPECT_TRUE(log().contains("scenes/Test.json: Call/TelefonOtvet.Label5 is not set",
                               engine::LogLevel::error))
        << dump_log();
    // The steps before it stay done: the line before went with the step.
    EXPECT_TRUE(at("off Label4", 3.5 + 7 + 6 + 4.7 + 8, 6));
    EXPECT_FALSE(active("Label4"));
    EXPECT_FALSE(active("Label6"));
    // The collider is turned back on only by the closing steps, which this run does not reach.
    EXPECT_FALSE(collider_on("Pause"));
}

// The last line goes at 72.0 together with the sound swap. The panel closes and ENDGame comes on
// one second later, at 73.0.
TEST_F(PhoneCalls, TheLevel11CallSwapsTheSoundsAndEndsTheChapterASecondAfterItsLastLine) {
    play_scene(conversation("TelefonRazgovorL11", line_names("Label", 12),
                            {"SaundOFF", "SaundON", "Anfriz", "SaundENDTelefon", "ENDGame"},
                            {"SaundOFF"}));

    // TelefonUPL11 took the pause button away; this call leaves it as it finds it.
    run_to(10.0);
    EXPECT_TRUE(collider_on("Pause"));
    // The test turns the collider off by hand, because this call does not do so at its start.
    // Otherwise the check at the end could not show that the call turns it on.
    object("Pause").get_component<engine::Collider>()->set_enabled(false);

    run_to(72.5);
    for (const char* n :
         {"off SaundOFF", "on SaundON", "off Label12", "on Anfriz", "on SaundENDTelefon"}) {
        EXPECT_TRUE(at(n, 72.0, 14));
    }
    // At 72.5 the run is inside the one-second gap, after the last line and before the chapter's
    // end.
    EXPECT_FALSE(active("ENDGame"));
    EXPECT_FALSE(collider_on("Pause"));
    for (const std::string& n : line_names("Label", 12)) {
        EXPECT_FALSE(active(n)) << n;
    }
    run_to(73.0 + 16 * frame);
    EXPECT_TRUE(after("on ENDGame", "on Anfriz", 1.0));
    EXPECT_TRUE(after("clip Close", "on Anfriz", 1.0));
    EXPECT_TRUE(collider_on("Pause"));
}

TEST_F(PhoneCalls, TheIntroCallRingsThroughoutAndEndsWithTheSecondRinging) {
    play_scene(conversation("TelefonRazgovorIntro", line_names("Intro", 6, true),
                            {"Zvonok", "Zvonok2"}, {}, false));
    // Zvonok was built switched off, so finding it on straight after loading shows that the script
    // turned it on at the start.
    EXPECT_TRUE(active("Zvonok"));
    run_to(40.0);
    EXPECT_TRUE(at("on Zvonok2", 38.5, 7));
    EXPECT_TRUE(at("off Intro06", 38.5, 7));
    EXPECT_TRUE(active("Zvonok"));
    // time_of gives -1 for an event that was never logged, so the first ringing is never switched
    // off.
    EXPECT_EQ(time_of("off Zvonok"), -1.0);
}

TEST_F(PhoneCalls, AConversationRunsOnceEvenWhenItsObjectIsSwitchedOnAgain) {
    json objects = conversation("TelefonRazgovorIntro", line_names("Intro", 6, true),
                                {"Zvonok", "Zvonok2"}, {}, false);
    // The object starts inactive so that the test decides when the run begins. The first line
    // still comes 3.5 seconds after it is switched on at time zero.
    objects.back()["active"] = false;
    play_scene(objects);
    object("Call").set_active(true);
    run_to(5.0);
    EXPECT_TRUE(at("on Intro01", 3.5));
    // Switching it off ends the run for good; on again does not start another.
    object("Call").set_active(false);
    object("Call").set_active(true);
    // A run restarted at 5 seconds would have shown Intro01 again at 8.5 and finished at 43.5, so
    // 45 seconds is late enough to rule one out.
    run_to(45.0);
    EXPECT_EQ(times_of("on Intro01").size(), 1u);
    // Intro02 was due at 7.5, after the interruption, so the first run must not have carried on
    // either.
    EXPECT_EQ(time_of("on Intro02"), -1.0);
}

// ---- the build-up ----

TEST_F(PhoneCalls, TheBuildUpRingsThePhoneAt50SecondsAndLetsItBePickedUpAt55) {
    // Only "Silent" starts on. It is the one object the build-up switches off, when the ringing
    // phone takes its place at 50 seconds.
    json objects =
        json::array({plain("Ringing", false), plain("Silent"), plain("Scary", false),
                     plain("Boom", false), plain("Steps", false), plain("PickUp", false)});
    objects.push_back(holding("Timer", "TimerTelefon",
                              {{"TelefonON", "Ringing"},
                               {"TelefonOFF", "Silent"},
                               {"StrashniyZvuk", "Scary"},
                               {"Boom", "Boom"},
                               {"Shagi", "Steps"},
                               {"PicapTelefon", "PickUp"}}));
    play_scene(objects);
    // The waits follow one another, to 10, 45, 50 and 55 seconds, so the allowance in the checks
    // below rises with each step.
    run_to(56.0);
    EXPECT_TRUE(at("on Steps", 10.0));
    EXPECT_TRUE(at("on Boom", 45.0, 2));
    EXPECT_TRUE(at("on Scary", 45.0, 2));
    EXPECT_TRUE(at("off Silent", 50.0, 3));
    EXPECT_TRUE(at("on Ringing", 50.0, 3));
    EXPECT_TRUE(at("on PickUp", 55.0, 4));
}

// ---- pick-ups ----

TEST_F(PhoneCalls, PickingThePhoneUpPlaysItsSoundThenShowsTheButtonAndSwapsTheDoors) {
    play_scene(phone_pick_up("Script"));
    invoke("Script", "Picap");
    EXPECT_FALSE(active("Phone"));
    const auto& plays = engine::audio(world()).plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "pick");
    EXPECT_TRUE(plays[0].one_shot);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.7f);
    // The clip is played as a one-shot and is also set as the source's own clip; both effects are
    // checked.
    EXPECT_EQ(object("Voice").get_component<engine::AudioSource>()->clip()->name, "pick");

    // Sampling one frame before and one frame after 0.75 pins the moment of the switch from both
    // sides.
    run_to(0.75 - frame);
    EXPECT_FALSE(active("Button"));
    run_to(0.75 + frame);
    EXPECT_TRUE(at("on Button", 0.75));
    EXPECT_TRUE(active("DoorOpen"));
    EXPECT_FALSE(active("DoorClose"));
}

// Hiding the phone also switches off the object the script runs on, so its delayed half never
// happens. The warning names the field that causes this.
TEST_F(PhoneCalls, APickUpHostedOnThePhoneItHidesIsReported) {
    play_scene(phone_pick_up("Phone"));
    invoke("Phone", "Picap");
    run_to(2.0);
    EXPECT_TRUE(log().contains("Phone/TelefonPicap.TelefonObject names the object that hosts",
                               engine::LogLevel::warning))
        << dump_log();
    // The button would have come on at 0.75, so at 2 seconds it is certain not to come.
    EXPECT_FALSE(active("Button"));
}

// The scare starts within the invoke call and alternates with the camera views. Its three spells
// cover the samples at 0.0 to 0.1, at 0.35, and at 0.9 to 1.25, and it ends at 1.3.
TEST_F(PhoneCalls, TheScareFlickerSwapsTheViewsAndTheScareThreeTimesIn1point3Seconds) {
    json objects =
        json::array({with("View1", {"Camera"}), with("View2", {"Camera"}), plain("Ghost", false),
                     plain("Hum", false), plain("Horror"), with("Speaker", {"AudioSource"})});
    objects.push_back(holding("Script", "TelefonPicap",
                              {{"Camera1", "View1"},
                               {"Camera2", "View2"},
                               {"Ispug", "Ghost"},
                               {"SaundGHUM", "Hum"},
                               {"Horror1", "Horror"},
                               {"SaundObjectPlay", "Speaker"},
                               {"SaundPlay", "scare"}}));
    play_scene(objects);
    invoke("Script", "Sulva2");
    // The scare is on while the views are off, and the other way round.
    const std::vector<std::pair<double, bool>> samples = {
        {0.0, true},   {0.1, true}, {0.2, false}, {0.35, true}, {0.5, false},
        {0.75, false}, {0.9, true}, {1.25, true}, {1.35, false}};
    // Samples must stay in ascending order, since run_to only moves forward. Inside this loop `at`
    // is the sample's time and hides the checking helper of that name, which is usable again after
    // the loop.
    for (const auto& [at, scared] : samples) {
        run_to(at);
        SCOPED_TRACE(at);
        EXPECT_EQ(active("Ghost"), scared);
        EXPECT_EQ(active("Hum"), scared);
        EXPECT_EQ(camera_on("View1"), !scared);
        EXPECT_EQ(camera_on("View2"), !scared);
    }
    EXPECT_THAT(times_of("on Ghost"), ::testing::SizeIs(3));
    EXPECT_TRUE(at("off Horror", 1.3, 5));
    EXPECT_TRUE(at("sound scare", 1.3, 5));
    // Its volume was left at 0 in the scene data: the sound plays silently.
    EXPECT_FLOAT_EQ(engine::audio(world()).plays().back().volume, 0.0f);
}

// Three separate scripts share one scene and act on different objects. No time is run between the
// invokes and the checks, so a delay added to any of these swaps would fail here.
TEST_F(PhoneCalls, ThePickUpSwapsActAtOnceEveryTimeTheyAreInvoked) {
    json objects = json::array(
        {plain("RingingPhone"), plain("QuietPhone", false), with("Trigger", {"BoxCollider"}),
         plain("Phone1"), plain("Caption", false), plain("Sound", false), plain("Dialog", false),
         plain("PhoneUp"), plain("Ring", false), with("Pause", {"BoxCollider"})});
    objects.push_back(holding("OnOff", "TelefonONOFF",
                              {{"TelefonON", "RingingPhone"},
                               {"TelefonOFF", "QuietPhone"},
                               {"TriggerTelefon", "Trigger"}}));
    objects.push_back(
        holding("L1", "TelefonPicapL1",
                {{"Telefon", "Phone1"}, {"TextLevel", "Caption"}, {"Saund", "Sound"}}));
    objects.push_back(holding("L11", "TelefonUPL11",
                              {{"DialgStart", "Dialog"},
                               {"TelefonUP", "PhoneUp"},
                               {"ZVUKTelefon", "Ring"},
                               {"Pause", "Pause"}}));
    play_scene(objects);
    for (int round = 0; round < 2; ++round) {
        invoke("OnOff", "Picap");
        invoke("L1", "Picap");
        invoke("L11", "Picap");
        EXPECT_FALSE(collider_on("Trigger"));
        // The trigger, like the pause button below, loses only its collider and stays active.
        EXPECT_TRUE(active("Trigger"));
        EXPECT_FALSE(active("RingingPhone"));
        EXPECT_TRUE(active("QuietPhone"));
        EXPECT_FALSE(active("Phone1"));
        EXPECT_TRUE(active("Caption"));
        EXPECT_TRUE(active("Sound"));
        EXPECT_FALSE(collider_on("Pause"));
        EXPECT_TRUE(active("Pause"));
        EXPECT_TRUE(active("Ring"));
        EXPECT_FALSE(active("PhoneUp"));
        EXPECT_TRUE(active("Dialog"));
        // Scene data switches them back for the second round.
        object("RingingPhone").set_active(true);
        // Only the ringing phone, Phone1 and PhoneUp are put back. In the second round these three
        // must go off again, while the other objects just have to keep the state from the first.
        object("Phone1").set_active(true);
        object("PhoneUp").set_active(true);
    }
}

// ---- the last call's phone screen ----

class PhoneScreen : public PhoneCalls {
protected:
    // The base set-up runs first because play_scene needs the level fixture ready. Every
    // PhoneScreen test then starts with the phone ringing and both buttons shown.
    void SetUp() override {
        PhoneCalls::SetUp();
        json camera = with("PlayerCamera", {"Camera", "VHSTapeFilter"});
        // Index 1 is the VHSTapeFilter, second in the list above. It starts disabled so that
        // answering can be seen to turn it on.
        camera["components"][1]["enabled"] = false;
        json objects = json::array(
            {camera, with("Buttons", {"AudioSource"}), with("Background", {"Animation"}),
             plain("Ringing"), plain("Caption"), plain("Lock", false), plain("Speaker", false),
             plain("Reverb", false), plain("Answered", false), plain("AnswerSound", false)});
        // Both buttons call the same script on "Phone" and differ only in the handler: Brake
        // declines, ActiveTelefon answers.
        const json brake = {
            {"target", "Phone"}, {"component", "TelefonUpravlenie"}, {"handler", "Brake"}};
        const json answer = {
            {"target", "Phone"}, {"component", "TelefonUpravlenie"}, {"handler", "ActiveTelefon"}};
        objects.push_back({{"name", "Decline"},
                           {"components",
                            {{{"type", "BoxCollider"}},
                             {{"type", "UIButton"}, {"onClick", json::array({brake})}}}}});
        objects.push_back({{"name", "Answer"},
                           {"components",
                            {{{"type", "BoxCollider"}},
                             {{"type", "UIButton"}, {"onClick", json::array({answer})}}}}});
        // "Lock" is used twice, as the animation clip in SpriteBGNizBloc and as the object in
        // Zamok. In the log they stay apart as "clip Lock" and "on Lock".
        objects.push_back(holding("Phone", "TelefonUpravlenie",
                                  {{"PlayerCamera", "PlayerCamera"},
                                   {"ZvukSource", "Buttons"},
                                   {"PolojitSound", "button"},
                                   {"OtvetitSound", "AnswerSound"},
                                   {"TelefonZvonokAnimation", "Ringing"},
                                   {"Otvet", "Answer"},
                                   {"Otvet2", "Answered"},
                                   {"Polojit", "Decline"},
                                   {"TelefonText", "Caption"},
                                   {"ObjectRootAnimationBG", "Background"},
                                   {"SpriteBGNizBloc", "Lock"},
                                   {"SpriteBGNizUnloc", "Unlock"},
                                   {"Zamok", "Lock"},
                                   {"DinamikON", "Speaker"},
                                   {"ReverZone", "Reverb"}}));
        play_scene(objects);
    }
    // The tap goes through the input system to the button's onClick list instead of invoking the
    // handler directly. The tests follow it with a step or a run so that it is processed before
    // they look.
    void tap(const std::string& path) { engine::input(world()).tap_object(object(path)); }
    bool tape_on() const {
        return object("PlayerCamera").get_component<kits::VHSTapeFilter>()->enabled();
    }
};

// Counted from the tap, the lock shows at 0.75 and goes at 3.75, the phone and buttons return at
// 4.25 and the caption at 4.55.
TEST_F(PhoneScreen, DecliningLocksTheScreenForThreeSecondsAndRingsAgain) {
    tap("Decline");
    step();
    // The button sound marks the moment the tap took effect and serves as time zero for the later
    // checks. A value of -1 means the tap did nothing, so the test stops there.
    const double tapped = time_of("sound button");
    ASSERT_GE(tapped, 0.0) << dump_log();
    for (const char* n : {"off Ringing", "off Answer", "off Decline", "clip Lock", "off Caption"}) {
        EXPECT_TRUE(at(n, tapped));
    }
    run_to(tapped + 0.75 + frame);
    EXPECT_TRUE(at("on Lock", tapped + 0.75));
    run_to(tapped + 3.75 + 2 * frame);
    EXPECT_TRUE(after("off Lock", "on Lock", 3.0));
    EXPECT_TRUE(after("clip Unlock", "on Lock", 3.0));
    // The lock is gone but the buttons are not back yet: they wait another half second.
    EXPECT_FALSE(active("Decline"));
    run_to(tapped + 4.25 + 3 * frame);
    for (const char* n : {"on Ringing", "on Answer", "on Decline"}) {
        EXPECT_TRUE(after(n, "off Lock", 0.5));
    }
    EXPECT_FALSE(active("Caption"));
    run_to(tapped + 4.55 + 4 * frame);
    EXPECT_TRUE(after("on Caption", "on Decline", 0.3));
    EXPECT_TRUE(at("on Caption", tapped + 4.55, 4));

    // The second decline works like the first.
    tap("Decline");
    step();
    EXPECT_THAT(times_of("sound button"), ::testing::SizeIs(2));
    // The second cycle also takes about 4.55 seconds, so five more seconds see it through to the
    // caption.
    run_to(since() + 5.0);
    EXPECT_THAT(times_of("on Lock"), ::testing::SizeIs(2));
    EXPECT_TRUE(active("Decline"));
    EXPECT_EQ(times_of("load TheEND").size(), 0u);
}

TEST_F(PhoneScreen, AnsweringTurnsTheViewToTapeAndEndsTheGameInTheEnd) {
    tap("Answer");
    step();
    const double tapped = time_of("sound button");
    ASSERT_GE(tapped, 0.0) << dump_log();
    for (const char* n :
         {"off Ringing", "off Answer", "off Decline", "on Speaker", "on Reverb", "on Answered"}) {
        EXPECT_TRUE(at(n, tapped));
    }
    // One frame before the two seconds are up the filter must still be off, so it cannot have been
    // enabled by the tap itself.
    run_to(tapped + 2.0 - frame);
    EXPECT_FALSE(tape_on());
    run_to(tapped + 2.0 + frame);
    EXPECT_TRUE(tape_on());
    EXPECT_TRUE(at("on AnswerSound", tapped + 2.0));
    run_to(tapped + 9.3 + 4 * frame);
    EXPECT_TRUE(after("fadeDir 1", "on AnswerSound", 5.3));
    EXPECT_TRUE(after("fadeSpeed 0.3", "on AnswerSound", 5.3));
    EXPECT_TRUE(after("load TheEND", "fadeDir 1", 2.0));
    EXPECT_TRUE(at("load TheEND", tapped + 9.3, 3));
    // The log shows that the load was asked for; this checks that the scene really became the
    // active one.
    EXPECT_EQ(scenes->active_scene_name(), "TheEND");
}

// Only the filter component is removed, while the camera object stays. The script must stop with
// an error at the two-second step, before the answer sound.
TEST_F(PhoneScreen, AnsweringWithoutTheTapeFilterSaysSoAndLoadsNothing) {
    world().destroy(*object("PlayerCamera").get_component<kits::VHSTapeFilter>());
    tap("Answer");
    // A normal answer loads TheEND at about 9.3 seconds, so ten seconds are enough to show that it
    // does not come.
    run(10.0);
    EXPECT_TRUE(log().contains("Phone/TelefonUpravlenie.PlayerCamera (PlayerCamera) has no "
                               "VHSTapeFilter",
                               engine::LogLevel::error))
        << dump_log();
    EXPECT_EQ(time_of("load TheEND"), -1.0);
    EXPECT_FALSE(active("AnswerSound"));
}

} // namespace
} // namespace lowlight::testing
