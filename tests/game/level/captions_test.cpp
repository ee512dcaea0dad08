// The chapters' captions: each run's lines on their schedules, the steps between them, and the
// pause button that cannot be tapped while they run.
#include "tests/game/level/level_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Plays one caption script at a time and compares the recorded events, "on" and "off" for objects
// and "clip" for the panel's animation, with the script's timetable. play_captions wires the
// scene, run_to lets the schedule pass, and the checks look back over the events afterwards. Times
// are either absolute, with at, or measured from another event, with after, which keeps a late
// step from depending on the sum of all earlier ones.
class Captions : public LevelScriptTest {
protected:
    // The panel, the pause button, inactive line objects and the caption script on "Captions".
    void play_captions(const std::string& type, const std::vector<std::string>& lines,
                       const std::vector<std::string>& others = {},
                       const std::vector<std::string>& shown = {}, const bool active = true) {
        json objects = json::array({with("Panel", {"Animation"}), with("Pause", {"BoxCollider"})});
        json script = {{"type", type},
                       {"TextOpen", "Open"},
                       {"TextClose", "Close"},
                       {"TextAnimationRoot", "Panel"},
                       {"Pause", "Pause"}};
        for (const std::string& n : lines) {
            // One string names both the object and the script's field that refers to it, so a name
            // has to match the field exactly.
            objects.push_back(plain(n, false));
            script[n] = n;
        }
        for (const std::string& n : others) {
            objects.push_back(plain(n, false));
            script[n] = n;
        }
        // These start active, for objects the captions are expected to switch off.
        for (const std::string& n : shown) {
            objects.push_back(plain(n, true));
            script[n] = n;
        }
        // With `active` false the captions wait until a test switches their object on.
        objects.push_back({{"name", "Captions"}, {"active", active}, {"components", {script}}});
        play_scene(objects);
    }
    // Each line stays its seconds and goes in the frame the next one comes.
    void expect_lines(const std::vector<std::string>& lines, const std::vector<double>& seconds) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i]);
            EXPECT_TRUE(after("off " + lines[i], "on " + lines[i], seconds[i]));
            if (i + 1 < lines.size()) {
                // The two events must be neighbours in the record. A run with a pause or another
                // event between two lines has to be checked in pieces.
                EXPECT_EQ(index_of("off " + lines[i]) + 1, index_of("on " + lines[i + 1]));
            }
        }
    }
};

TEST_F(Captions, TheOpeningCaptionsShowThePhoneUnfreezeThePlayerAndEndWithTheLogo) {
    play_captions("TextStart", {"TextLebel1", "TextLabel2", "TextLabel3"},
                  {"Telefon", "UnFreez", "StartLogo"});
    // The button is already blocked before any time has passed, ahead of the first caption at 0.8.
    EXPECT_FALSE(collider_on("Pause"));
    run_to(20.0);
    EXPECT_TRUE(at("clip Open", 0.8));
    EXPECT_TRUE(at("on TextLebel1", 0.8));
    EXPECT_TRUE(after("off TextLebel1", "on TextLebel1", 5.5));
    EXPECT_TRUE(after("on Telefon", "on TextLabel2", 2.0));
    EXPECT_TRUE(after("off TextLabel2", "on Telefon", 4.0));
    // The second line lasts 2 s before the phone and 4 s after it, hence the 6: 0.8 + 5.5 + 6 =
    // 12.3. Adding the third line's 4.2 s gives the 16.5 below.
    EXPECT_TRUE(at("on TextLabel3", 0.8 + 5.5 + 6, 4));
    EXPECT_TRUE(after("off TextLabel3", "on TextLabel3", 4.2));
    EXPECT_TRUE(at("on UnFreez", 16.5, 5));
    EXPECT_TRUE(at("clip Close", 16.5, 5));
    EXPECT_TRUE(after("on StartLogo", "on UnFreez", 1.0));
    EXPECT_TRUE(active("Telefon"));
    EXPECT_TRUE(collider_on("Pause"));
}

TEST_F(Captions, TheStoryCaptionsShowNineLinesAndGiveThePauseButtonBack) {
    const std::vector<std::string> lines = {"Text1", "Text2", "Text3", "Text4", "Text5",
                                            "Text6", "Text7", "Text8", "Text9"};
    play_captions("IIL4", lines);
    EXPECT_FALSE(collider_on("Pause"));
    // Asked of the animation itself, since the panel opens at once, a second before the first
    // line.
    EXPECT_TRUE(object("Panel").get_component<engine::Animation>()->is_playing("Open"));
    // The last line goes at 105.9, so the button is looked at shortly before and shortly after
    // that.
    run_to(105.0);
    EXPECT_FALSE(collider_on("Pause"));
    run_to(107.0);
    expect_lines(lines, {5, 13.5, 9.6, 13.2, 10.5, 13.3, 12.3, 16.5, 11});
    EXPECT_TRUE(at("on Text1", 1.0));
    // The start plus the first eight lines: 1.0 + 93.9 = 94.9. Text9 then stays 11 s, to 105.9.
    EXPECT_TRUE(at("on Text9", 94.9, 10));
    EXPECT_TRUE(at("off Text9", 105.9, 11));
    EXPECT_TRUE(at("clip Close", 105.9, 11));
    EXPECT_TRUE(collider_on("Pause"));
}

TEST_F(Captions, TheCharactersChangeDuringTheFifthLineAndStayAfterTheCaptions) {
    const std::vector<std::string> lines = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};
    play_captions("IIL6", lines, {"Max2", "Smert", "Quessa2"}, {"Max1", "Quessa1"});
    run_to(61.0);
    // Text6 is left out because a gap and other events separate it from Text5. From a start at 1.0
    // these five lines take 42.5 s, so Text5 goes at 43.5, Text6 comes at 44.2 and goes at 59.2.
    expect_lines({"Text1", "Text2", "Text3", "Text4", "Text5"}, {8, 8, 7, 13.5, 6});
    // Text5 is shown 6 s: the swap comes 2 s into it.
    for (const char* n : {"off Max1", "on Smert", "on Max2"}) {
        EXPECT_TRUE(after(n, "on Text5", 2.0)) << n;
    }
    // Equal times, without an allowance: both must go in the same frame.
    EXPECT_EQ(time_of("off Quessa1"), time_of("off Text5"));
    // No line for the 0.7 s before Text6.
    EXPECT_TRUE(after("on Quessa2", "off Text5", 0.5));
    EXPECT_TRUE(after("on Text6", "on Quessa2", 0.2));
    EXPECT_TRUE(after("off Text6", "on Text6", 15.0));
    EXPECT_TRUE(at("off Text6", 59.2, 10));
    EXPECT_TRUE(at("clip Close", 59.2, 10));
    EXPECT_TRUE(collider_on("Pause"));
    for (const char* n : {"Max2", "Smert", "Quessa2"}) {
        EXPECT_TRUE(active(n)) << n;
    }
    EXPECT_FALSE(active("Max1"));
    EXPECT_FALSE(active("Quessa1"));
}

TEST_F(Captions, CaptionsSwitchedOnASecondTimeDoNotStartAgain) {
    play_captions("IIL4",
                  {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"},
                  {}, {}, false);
    object("Captions").set_active(true);
    run_to(2.0);
    EXPECT_TRUE(at("on Text1", 1.0));
    // Done while Text1 is still showing, with no frame between off and on.
    object("Captions").set_active(false);
    object("Captions").set_active(true);
    // Captions restarted at 2.0 would reach their first line at 3.0, well inside this stretch.
    run_to(10.0);
    EXPECT_EQ(times_of("on Text1").size(), 1u);
    EXPECT_EQ(times_of("clip Open").size(), 1u);
}

TEST_F(Captions, TheVoiceOverCaptionShowsWhenItsObjectStarts) {
    play_scene(json::array({plain("Voice", false),
                            {{"name", "Caption"},
                             {"active", false},
                             {"components", {{{"type", "TXTLevel2"}, {"AudioText1", "Voice"}}}}}}));
    EXPECT_FALSE(active("Voice"));
    object("Caption").set_active(true);
    // Switching the object on is not enough for the check; the step gives its script the chance to
    // start.
    step();
    EXPECT_TRUE(active("Voice"));
}

TEST_F(Captions, CaptionsWithoutAPauseButtonColliderSayWhichField) {
    // Pause is a plain object here, without the BoxCollider that play_captions gives it.
    play_scene(json::array({with("Panel", {"Animation"}),
                            plain("Pause"),
                            plain("Text1", false),
                            {{"name", "Captions"},
                             {"components",
                              {{{"type", "IIL4"},
                                {"TextOpen", "Open"},
                                {"TextAnimationRoot", "Panel"},
                                {"Pause", "Pause"},
                                {"Text1", "Text1"}}}}}}));
    run(2.0);
    EXPECT_TRUE(log().contains("scenes/Test.json: Captions/IIL4.Pause has no collider",
                               engine::LogLevel::error))
        << dump_log();
    // By 2.0 the first line would have been on for a second, so the captions stopped at the error
    // instead of running on.
    EXPECT_FALSE(active("Text1"));
}

} // namespace
} // namespace lowlight::testing
