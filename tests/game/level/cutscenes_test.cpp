// The intros and cut-scenes: the player's views taken and given back on time under the fades,
// the relays they switch on, the timed intros, and a run cut short by a scene switch.
#include <gmock/gmock.h>

#include "tests/game/level/level_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Each static builder returns a scene as a JSON array of objects, which a test may extend before
// handing it to play_scene. The test then moves the clock with run_to or step and checks both the
// present state and the recorded events. time_of gives -1.0 for an event that has not happened,
// and the tests use that to show that a step was not reached.
class Cutscenes : public LevelScriptTest {
protected:
    // The player's three views, a pause button, and a relay "Relay" whose call shows "Relayed"
    // (and a second relay "Relay2" showing "Relayed2").
    static json rig() {
        json objects = json::array({with("View1", {"Camera"}), with("View2", {"Camera"}),
                                    with("View3", {"Camera"}), with("Pause", {"BoxCollider"}),
                                    plain("Relayed", false), plain("Relayed2", false)});
        // The first entry spells out std::pair so that the element type can be deduced; the second
        // can then be a bare brace list. Each turn adds three objects whose names are built from
        // the relay's name, for example "RelayPhone", "RelayTarget" and "Relay".
        for (const auto& [relay, shows] : {std::pair{"Relay", "Relayed"}, {"Relay2", "Relayed2"}}) {
            // A pick-up swap as the relay's target: it shows `shows`.
            objects.push_back(plain(std::string(relay) + "Phone"));
            // The chain runs from the relay to this target: the relay sends Picap here, and the
            // swap then shows the object named by `shows`. An "on Relay" event alone proves only
            // that the relay was switched on, while an active "Relayed" proves that its call
            // arrived as well.
            objects.push_back({{"name", std::string(relay) + "Target"},
                               {"components",
                                {{{"type", "TelefonPicapL1"},
                                  {"Telefon", std::string(relay) + "Phone"},
                                  {"TextLevel", shows},
                                  {"Saund", shows}}}}});
            // The relay starts inactive, so it makes no call until a cut-scene switches it on. An
            // active relay here would show "Relayed" without any cut-scene running.
            objects.push_back({{"name", relay},
                               {"active", false},
                               {"components",
                                {{{"type", "TargetM"},
                                  {"Target", std::string(relay) + "Target"},
                                  {"TargetMessage", "Picap"}}}}});
        }
        return objects;
    }
    // The script's view fields, naming "View1" onwards in turn.
    static json view_fields(const std::vector<std::string>& fields, json into) {
        // The order of `fields` decides the view: index 0 gets "View1" and index 2 gets "View3".
        // The rig has three views, so a fourth field would name an object that is not in the
        // scene. Passing two fields leaves View3 unnamed, which the dialog intro relies on.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            into[fields[i]] = "View" + std::to_string(i + 1);
        }
        return into;
    }
    // The level-6 intro on "Intro", set off when its object starts.
    static json level6_intro() {
        // The objects that the intro is to switch on later start inactive, so that their "on"
        // events can appear. CamIntro, Max and CameraVR start active because the intro switches
        // each of them off at some point.
        json objects = rig();
        add_plain(objects, {"CamIntro", "Max", "CameraVR"});
        add_plain(objects, {"CubNerrie", "Glava", "SaundLevelON"}, false);
        objects.push_back(holding("Intro", "StartLevel6",
                                  view_fields({"PlayerCamera", "PlayerCameraWeapon", "HudoCamera"},
                                              named_alike({"CamIntro", "Max", "Pause", "Glava",
                                                           "CameraVR", "CubNerrie", "SaundLevelON"},
                                                          {{"TargetM1", "Relay"}}))));
        return objects;
    }
    // The cinema on "Cinema" (StartScen), the player's views taken by the start camera beside it.
    static json cinema() {
        json objects = rig();
        objects.push_back(plain("VideoCamera"));
        add_plain(objects, {"MaxScen", "TextScen"}, false);
        const json views_fields =
            view_fields({"PlayerCamera", "PlayerCamera1", "PlayerCamera2"}, json::object());
        // Both scripts get the same three views under the same field names: StartLevelCamera takes
        // them and SinemaScrept gives them back. If the two sets differed, a view could stay off
        // after the cinema ends.
        json start = views_fields;
        start["type"] = "StartLevelCamera";
        json scene = named_alike({"MaxScen", "VideoCamera", "TextScen"}, views_fields);
        scene["type"] = "SinemaScrept";
        // Neither brace element is a key and value pair, so nlohmann json makes an array of them,
        // and both scripts sit as components on the one object "Cinema".
        objects.push_back({{"name", "Cinema"}, {"components", {start, scene}}});
        return objects;
    }
    // The intro that ends its chapter, on "Intro" (StartIntro).
    static json ending_intro() {
        // This intro takes no player view and uses no relay, so it is built without the rig. The
        // objects it is to switch on start inactive; Photo, Wenk and Quessa start active because
        // it switches them off.
        json objects = json::array();
        add_plain(objects, {"Photo", "Wenk", "Quessa"});
        add_plain(objects, {"PhotoDell", "Sinema", "StartText", "ENDGame", "DoorClose"}, false);
        objects.push_back(holding("Intro", "WimLevelIntro",
                                  named_alike({"Photo", "PhotoDell", "Sinema", "StartText",
                                               "ENDGame", "DoorClose", "Wenk", "Quessa"})));
        return objects;
    }
    // The order is the one in which view_fields hands the views out, so the element at index i
    // belongs to the script's field at index i.
    std::vector<bool> views() const {
        return {camera_on("View1"), camera_on("View2"), camera_on("View3")};
    }
    static std::vector<bool> all(const bool on) { return {on, on, on}; }
};

TEST_F(Cutscenes, TheLevel6IntroGivesTheViewBackAfter17point7SecondsAndTheTitle2SecondsLater) {
    play_scene(level6_intro());
    EXPECT_EQ(views(), all(false));
    EXPECT_FALSE(active("Pause"));
    EXPECT_FALSE(active("CameraVR"));
    EXPECT_TRUE(active("CamIntro"));

    // The stop at 17.6 lies between the fade towards black at 17.5 and the return of the views at
    // 17.7. The views must therefore still be off here, although the fade has begun.
    run_to(17.6);
    EXPECT_TRUE(at("on CubNerrie", 3.0));
    EXPECT_TRUE(at("fadeDir 1", 17.5, 2));
    EXPECT_TRUE(at("fadeSpeed 0.9", 17.5, 2));
    EXPECT_EQ(views(), all(false));
    run_to(17.7 + 3 * frame);
    // These are measured from the fade's own event and not from the scene's start: 17.5 plus 0.2
    // gives the 17.7 of the test's name. A fade that came a frame late would move them along with
    // it.
    for (const char* n : {"off Max", "off CamIntro", "on Pause", "on CameraVR", "on Relay",
                          "fadeDir -1", "fadeSpeed 0.5"}) {
        EXPECT_TRUE(after(n, "fadeDir 1", 0.2)) << n;
    }
    EXPECT_EQ(views(), all(true));
    EXPECT_TRUE(active("Relayed")); // the relay made its call
    EXPECT_FALSE(active("Glava"));
    // Glava, still off a moment ago, is due 2.0 seconds after the relay, at about 19.7, so running
    // to 20.0 is enough to see it and SaundLevelON come on.
    run_to(20.0);
    EXPECT_TRUE(after("on Glava", "on Relay", 2.0));
    EXPECT_TRUE(after("on SaundLevelON", "on Relay", 2.0));
}

// The handler is invoked at the start of the scene, so the times below count from there: the first
// fade at once, the cut's camera at 1.0, and the fade back at 9.0 together with everything that is
// returned to the player.
TEST_F(Cutscenes, TheEchenCutShowsItsCameraFor7SecondsBetweenTwoFadesTowardsBlack) {
    json objects = rig();
    objects.push_back(with("Look", {"BoxCollider"}));
    add_plain(objects, {"CameraEchen", "OBJ01", "OBJ02"}, false);
    objects.push_back(
        holding("Cut", "CameraIntroL04",
                view_fields({"Camera1", "Camera2", "Camera3"},
                            named_alike({"Pause", "CameraEchen", "OBJ01", "OBJ02", "Look"},
                                        {{"TargetM", "Relay"}, {"TargetM2", "Relay2"}}))));
    play_scene(objects);
    invoke("Cut", "Intro");
    step();
    // The first relay fires at once, before the screen is dark.
    EXPECT_TRUE(active("Relayed"));
    EXPECT_EQ(fade_dir(), 1);
    EXPECT_FLOAT_EQ(fade_speed(), 0.7f);
    // Up to here the player's views may still be on, since the screen is only darkening. At 1.0
    // the cut's camera comes on and the views, the pause button and Look's collider must all be
    // off.
    run_to(1.0 + frame);
    EXPECT_TRUE(at("on CameraEchen", 1.0));
    EXPECT_FALSE(active("Pause"));
    EXPECT_FALSE(collider_on("Look"));
    EXPECT_EQ(views(), all(false));
    run_to(9.0 + 3 * frame);
    // The fader is driven towards black twice. time_of looks at the first of these, so the second
    // is read from the list by its index and has to come before the fade back.
    EXPECT_THAT(times_of("fadeDir 1"), ::testing::SizeIs(2));
    EXPECT_TRUE(after("fadeDir 1", "on CameraEchen", -1.0)); // the first of the two
    EXPECT_LT(times_of("fadeDir 1")[1], time_of("fadeDir -1"));
    EXPECT_TRUE(at("fadeDir -1", 9.0, 3));
    for (const char* n : {"off CameraEchen", "on Pause", "on OBJ01", "on OBJ02", "on Relay2"}) {
        // Equal times mean the same frame. If neither event had happened both sides would be -1.0
        // and agree, but the check on "fadeDir -1" at 9.0 just above rules that out.
        EXPECT_EQ(time_of(n), time_of("fadeDir -1")) << n;
    }
    EXPECT_TRUE(collider_on("Look"));
    EXPECT_EQ(views(), all(true));
    EXPECT_TRUE(active("Relayed2"));
}

TEST_F(Cutscenes, TheZombieCutLastsTwoPoint3SecondsAndLeavesItsSoundOn) {
    json objects = rig();
    add_plain(objects, {"CameraZombi", "SaundM"}, false);
    objects.push_back(
        holding("Cut", "ZombiCameraAction",
                view_fields({"Camera1", "Camera2", "Camera3"},
                            named_alike({"SaundM", "Pause", "CameraZombi"},
                                        {{"TargetM", "Relay"}, {"TargetM2", "Relay2"}}))));
    // This cut uses no fade: the views go off and the first relay fires within one step of the
    // call, and everything is handed back at 2.3. The last check confirms it, as time_of still
    // gives -1.0 for "fadeDir 1".
    play_scene(objects);
    invoke("Cut", "intro");
    step();
    EXPECT_EQ(views(), all(false));
    EXPECT_TRUE(active("CameraZombi"));
    EXPECT_TRUE(active("Relayed"));
    run_to(2.3 + frame);
    EXPECT_TRUE(at("off CameraZombi", 2.3));
    EXPECT_EQ(views(), all(true));
    EXPECT_TRUE(active("Pause"));
    EXPECT_TRUE(active("Relayed2"));
    // SaundM started inactive, so being active after the camera has gone shows that the cut
    // switched it on and did not switch it off at its end.
    EXPECT_TRUE(active("SaundM"));
    EXPECT_EQ(time_of("fadeDir 1"), -1.0);
}

TEST_F(Cutscenes, TheCinemaGivesBackTheViewsThatTheStartCameraTook) {
    play_scene(cinema());
    // The views are already off before StartScen is invoked, which shows that the start camera
    // took them and not the cinema script.
    EXPECT_EQ(views(), all(false));
    invoke("Cinema", "StartScen");
    // There is no step between the call and these checks: the swap from VideoCamera to MaxScen
    // must be visible as soon as invoke returns.
    EXPECT_FALSE(active("VideoCamera"));
    EXPECT_TRUE(active("MaxScen"));
    // The fade towards black comes at 10.0 and the rest follows 0.5 later, so the run goes a few
    // frames past 10.5.
    run_to(10.5 + 3 * frame);
    EXPECT_TRUE(at("fadeDir 1", 10.0, 2));
    EXPECT_TRUE(at("fadeSpeed 0.5", 10.0, 2));
    for (const char* n : {"off MaxScen", "on TextScen", "fadeDir -1", "fadeSpeed 0.3"}) {
        EXPECT_TRUE(after(n, "fadeDir 1", 0.5)) << n;
    }
    EXPECT_EQ(views(), all(true));
}

TEST_F(Cutscenes, TheDialogIntroTakesTheViewsAndShowsTheTargetCameraHalfASecondLater) {
    json objects = rig();
    objects.push_back(with("Camera", {"BoxCollider"}));
    add_plain(objects, {"Quessa", "Max", "Max2", "TargetCamera", "StartDialog"}, false);
    // The object is held inactive, by the last argument, so the intro does not run with the scene.
    // The test activates it itself and looks one step later.
    objects.push_back(holding("Intro", "StartIntroL6",
                              view_fields({"PlayerCamera", "PlayerCamera1"},
                                          named_alike({"Quessa", "Max", "Max2", "Pause", "Camera",
                                                       "TargetCamera", "StartDialog"},
                                                      {{"TargetM1", "Relay"}})),
                              false));
    play_scene(objects);
    object("Intro").set_active(true);
    step();
    // The script was given only two view fields, so View1 and View2 go off and View3 stays on. The
    // pause button differs from the other intros too: it loses its collider but the object stays
    // active.
    EXPECT_EQ(views(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(collider_on("Pause"));
    EXPECT_TRUE(active("Pause"));
    EXPECT_FALSE(collider_on("Camera"));
    // Several switches can share one frame, where their times cannot tell them apart, so the order
    // is checked by position in the event list. Each event needs a higher index than the one
    // before it, and the first needs at least 0.
    int last = -1;
    for (const char* n : {"on StartDialog", "on Relay", "on Quessa", "on Max", "on Max2"}) {
        EXPECT_GT(index_of(n), last) << n;
        last = index_of(n);
    }
    // TargetCamera is due 0.5 seconds after the dialog. Running on to 5.0 also shows that the
    // views and the pause button's collider are not given back afterwards.
    run_to(5.0);
    EXPECT_TRUE(after("on TargetCamera", "on StartDialog", 0.5));
    EXPECT_EQ(views(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(collider_on("Pause"));
}

TEST_F(Cutscenes, TheLevel3IntroInvokedTwiceFiresItsRelaysOnce) {
    json objects = rig();
    objects.push_back(plain("IntroScene", false));
    objects.push_back(plain("Object1"));
    objects.push_back(holding("Pickup", "StartIntroL3",
                              {{"Intro", "IntroScene"},
                               {"TargetM", "Relay"},
                               {"TartetM2", "Relay2"},
                               {"Object1", "Object1"}}));
    play_scene(objects);
    invoke("Pickup", "Picap");
    step();
    EXPECT_TRUE(active("IntroScene"));
    EXPECT_FALSE(active("Object1"));
    EXPECT_TRUE(active("Relayed"));
    EXPECT_TRUE(active("Relayed2"));
    // Relayed is switched off by hand so that a second firing can be seen: if the relay called
    // again, Relayed would come back on.
    object("Relayed").set_active(false);
    invoke("Pickup", "Picap");
    step();
    EXPECT_FALSE(active("Relayed"));
}

TEST_F(Cutscenes, TheEndingIntroSwitchesTheChapterEndOn109SecondsAfterItStarts) {
    play_scene(ending_intro());
    invoke("Intro", "StartIntro");
    run_to(2.0 + 2 * frame);
    for (const char* n : {"on DoorClose", "off Photo", "on PhotoDell", "on Sinema"}) {
        EXPECT_TRUE(at(n, 0.5)) << n;
    }
    EXPECT_TRUE(at("on StartText", 2.0, 2));
    // At 108.9 the chapter's end must still be off. It is due 107.0 seconds after StartText, which
    // came on at 2.0, and together these make the 109 seconds of the name.
    run_to(108.9);
    EXPECT_FALSE(active("ENDGame"));
    run_to(109.0 + 3 * frame);
    EXPECT_TRUE(after("on ENDGame", "on StartText", 107.0));
    EXPECT_FALSE(active("Wenk"));
    EXPECT_FALSE(active("Quessa"));
}

TEST_F(Cutscenes, TheDipToBlackAndTheSoundSwapComeOnTheirTimers) {
    // The two scripts start with the scene and keep separate timers: the dip goes dark at 1.5 and
    // comes back 2.0 later, at 3.5, while the sound swap waits until 7.0. One run to 7.5 therefore
    // covers both.
    play_scene(json::array(
        {plain("Saund"), plain("Saund2", false), plain("SV", false), with("Child", {"Animation"}),
         holding("Dip", "CameraMAx", json::object()),
         holding("Stop", "CameraStopEffect",
                 named_alike({"Saund", "SV", "Saund2"},
                             {{"RebonokAnimationRoot", "Child"}, {"RebenokRun", "Run"}}))}));
    run_to(7.5);
    EXPECT_TRUE(at("fadeDir 1", 1.5));
    EXPECT_TRUE(at("fadeSpeed 0.2", 1.5));
    EXPECT_TRUE(after("fadeDir -1", "fadeDir 1", 2.0));
    EXPECT_TRUE(after("fadeSpeed 0.5", "fadeDir 1", 2.0));
    for (const char* n : {"off Saund", "on Saund2", "clip Run", "on SV"}) {
        EXPECT_TRUE(at(n, 7.0)) << n;
    }
}

TEST_F(Cutscenes, ARunCutShortByASceneSwitchLeavesNothingToTheNextScene) {
    struct Case {
        const char* what;
        json objects;
        const char* host;    // where the handler is invoked
        const char* handler; // "" when it runs from its object's start
        double switch_at;    // the switch is asked for then, mid-run
        const char* next;    // what the run would have done next
    };
    // Each switch time falls inside a known gap of the run: 10.0 lies before the fade at 17.5,
    // 10.25 lies between 10.0 and 10.5, and 50.0 lies between 2.0 and 109.0.
    const Case cases[] = {
        // Before its fade towards black: a run that outlived its scene would darken the next.
        {"the level-6 intro", level6_intro(), "Intro", "", 10.0, "fadeDir 1"},
        // Between the fade towards black of its ending and the fade back.
        {"the cinema", cinema(), "Cinema", "StartScen", 10.25, "off MaxScen"},
        // Long before the chapter's end comes on.
        {"the ending intro", ending_intro(), "Intro", "StartIntro", 50.0, "on ENDGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play_scene(c.objects);
        if (!std::string(c.handler).empty()) {
            invoke(c.host, c.handler);
        }
        run_to(c.switch_at);
        // If the next action had already happened, the rest of the case would prove nothing, so
        // this assertion ends the test at once.
        ASSERT_EQ(time_of(c.next), -1.0) << dump_events();
        // The log is counted before the switch is asked for, so warnings raised during the switch
        // itself are caught too.
        const std::size_t lines_before = log().lines().size();
        scenes->load_scene("TheEND");
        step();
        ASSERT_EQ(scenes->active_scene_name(), "TheEND") << dump_log();
        // The events are counted only after the step that made the switch, so whatever the change
        // of scene itself records is not blamed on the old run.
        const std::size_t switched = events.size();
        // The extra 120 seconds outlast every run in the table. The ending intro, cut at 50.0,
        // would have reached its last step at 109.0, which is 59 seconds later.
        run_to(c.switch_at + 120.0);

        // The next scene's fader fades in from black, and the run that was cut does nothing:
        // no fader write, no object switched, no error about its gone objects.
        EXPECT_EQ(fade_dir(), -1);
        EXPECT_EQ(events.size(), switched) << dump_events();
        for (std::size_t i = lines_before; i < log().lines().size(); ++i) {
            EXPECT_LT(log().lines()[i].level, engine::LogLevel::warning) << log().lines()[i].text;
        }
        next_case();
    }
}

TEST_F(Cutscenes, AnIntroMissingAnObjectStopsAtThatStepAndNamesIt) {
    json objects = rig();
    objects.push_back(plain("CamIntro"));
    // Only CamIntro, Pause and the views are filled in. CameraVR is the field that the intro
    // reports, and the message names the scene file, the object, the script and the field.
    objects.push_back(holding("Intro", "StartLevel6",
                              view_fields({"PlayerCamera", "PlayerCameraWeapon", "HudoCamera"},
                                          named_alike({"CamIntro", "Pause"}))));
    play_scene(objects);
    EXPECT_TRUE(log().contains("scenes/Test.json: Intro/StartLevel6.CameraVR is not set",
                               engine::LogLevel::error))
        << dump_log();
    // A full intro would fade at 17.5, so reaching 20.0 without a "fadeDir 1" shows that the
    // routine ended at the missing object. CamIntro stays on because the step that switches it off
    // never came.
    run_to(20.0);
    EXPECT_TRUE(active("CamIntro"));
    EXPECT_EQ(time_of("fadeDir 1"), -1.0);
}

} // namespace
} // namespace lowlight::testing
