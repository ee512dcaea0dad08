// Blockers: every blocker handler invoked twice, the hint messages that show once.
#include <gmock/gmock.h>

#include "tests/game/doors/door_fixture.hpp"

namespace lowlight::testing {
namespace {

// A power of two, so multiples of it are exact in floating point: 1.5 s is 96 frames and 0.75 s is
// 48. That lets the tests stop exactly one frame before a wait ends.
constexpr double frame = 1.0 / 64;

// Takes its object by value, so the caller's JSON stays unchanged.
nlohmann::json inactive(nlohmann::json o) {
    o["active"] = false;
    return o;
}

struct BlockerMember {
    const char* type;
    const char* handler;
    bool with_clip;                   // without: the wait is the sound's length
    std::vector<const char*> at_hide; // objects shown with the hiding
    std::vector<const char*> at_end;  // objects shown with the blocker
};

// The order matters: the message test below picks its blockers by index, 2 and 3, so a new row
// belongs at the end.
const BlockerMember k_blockers[] = {
    {"AvtoAnimationClosed", "Avto", true, {}, {}},
    {"DoorBlockL02", "Avto", true, {"KeyInfo", "QestMenu"}, {}},
    {"QestKeyLevel1", "Avto", true, {"QestSMS", "KeyInfo", "QestMenu"}, {}},
    {"AvtoClosedNotAnim", "Avto", false, {}, {"MenuOPen", "SMS"}},
    {"AvtoAnimToo", "Avto2", true, {}, {"QestPredmet"}},
    {"DoorOpenAvtoCod", "ClosedD", true, {}, {}},
};

class Blockers : public DoorWorld {
protected:
    // The blocker's fields on "Script": the wardrobe "Blocker" (hidden, with its collider)
    // takes the place of "Doorway"; hint objects start hidden, "Question" shown.
    void blocker_scene(const BlockerMember& m) {
        // DoorBlock names what the handler hides and DoorBlock2 what comes up in its place after
        // the wait.
        nlohmann::json script = {
            {"type", m.type},          {"SaundObjectPlay2", {{"component", "Speaker/AudioSource"}}},
            {"SaundPlay2", "thud"},    {"DoorBlock", "Doorway"},
            {"DoorBlock2", "Blocker"}, {"volume", 0.5}};
        if (m.with_clip) {
            script.update({{"ObjectRootAnimation2", "Blocker"}, {"AnimationPlay2", "block"}});
        }
        // A std::string, so that the comparisons below compare text and not the addresses of
        // literals.
        const std::string type = m.type;
        if (type == "DoorBlockL02" || type == "QestKeyLevel1") {
            script.update({{"KeyInfo", "KeyInfo"}, {"QestMenu", "QestMenu"}});
        }
        if (type == "QestKeyLevel1") {
            script["QestSMS"] = "QestSMS";
        }
        if (type == "AvtoClosedNotAnim") {
            script.update({{"MenuVopros", "Question"}, {"MenuOPen", "MenuOPen"}, {"SMS", "SMS"}});
        }
        if (type == "AvtoAnimToo") {
            script["QestPredmet"] = "QestPredmet";
        }
        nlohmann::json host = object("Script", {script});
        if (type == "DoorOpenAvtoCod") {
            nlohmann::json door = toggle_door(type, false, "DoorOFFpicap1");
            // This type is a door as well, so its door fields are laid down first. update()
            // overwrites keys found in both, so the blocker's values win, and the host becomes an
            // animated object because it is its own animation root.
            door.update(script);
            door["DoorAnimationRoot"] = "Script";
            host = animated("Script", {door});
        }
        nlohmann::json objects = {host,
                                  pick("Pick1"),
                                  object("Doorway"),
                                  inactive(animated("Blocker", {{{"type", "BoxCollider"}}})),
                                  object("Question"),
                                  object("Speaker", {{{"type", "AudioSource"}}})};
        // Each scene gets the full set of hints, whether its type uses them or not, so the tests
        // can look any of them up by name.
        for (const char* hint :
             {"KeyInfo", "QestMenu", "QestSMS", "MenuOPen", "SMS", "QestPredmet"}) {
            objects.push_back(inactive(object(hint)));
        }
        build(objects);
        step();
    }
    // Both halves are needed: during a replay the blocker is shown while its collider is off.
    bool blocker_up() { return shown("Blocker") && collider_on("Blocker"); }
};

TEST_F(Blockers, EachBlockerInvokedTwiceReplaysAndEndsShownWithItsCollider) {
    for (const BlockerMember& m : k_blockers) {
        SCOPED_TRACE(m.type);
        // Gives each type a fresh world, so counts of sounds and clips start at zero. The order
        // stays balanced, because the framework has already run SetUp() once and runs TearDown()
        // after the last round.
        TearDown();
        SetUp();
        blocker_scene(m);
        const double wait = m.with_clip ? 1.5 : 0.75; // the clip "block", or the sound "thud"

        send("Script", m.handler);
        // Checked with no step after the call: hiding, sound, clip and the first hints all happen
        // within the handler itself.
        EXPECT_FALSE(shown("Doorway"));
        EXPECT_FALSE(collider_on("Blocker"));
        EXPECT_EQ(plays("thud"), 1);
        EXPECT_FLOAT_EQ(last_play().volume, 0.5f);
        EXPECT_EQ(clip_starts("block"), m.with_clip ? 1 : 0);
        for (const char* o : m.at_hide) {
            EXPECT_TRUE(shown(o)) << o;
        }
        // One frame short of the end nothing may have come up yet; the single frame after it must
        // bring the blocker, its collider and the late hints together.
        run(wait - frame);
        EXPECT_FALSE(shown("Blocker"));
        for (const char* o : m.at_end) {
            EXPECT_FALSE(shown(o)) << o;
        }
        run(frame);
        EXPECT_TRUE(blocker_up());
        for (const char* o : m.at_end) {
            EXPECT_TRUE(shown(o)) << o;
        }

        // Again: the sound and the clip replay; meanwhile nothing collides with the blocker.
        for (const char* o : {"MenuOPen", "SMS", "QestSMS"}) {
            // The messages are put away by hand, so one that came up a second time would be
            // noticed at the end.
            find(o).set_active(false);
        }
        send("Script", m.handler);
        // On the second call the blocker is already in place and stays visible; only its collider
        // goes off until the wait is over.
        EXPECT_TRUE(shown("Blocker"));
        EXPECT_FALSE(collider_on("Blocker"));
        EXPECT_EQ(plays("thud"), 2);
        EXPECT_EQ(clip_starts("block"), m.with_clip ? 2 : 0);
        run(wait);
        EXPECT_TRUE(blocker_up());
        // The messages show once.
        EXPECT_FALSE(shown("QestSMS"));
        EXPECT_FALSE(shown("SMS"));
        EXPECT_FALSE(shown("MenuOPen"));
    }
}

TEST_F(Blockers, TheMessagesShowOnceEvenWhenAskedForBeforeTheBlocker) {
    blocker_scene(k_blockers[2]); // QestKeyLevel1
    send("Script", "SMS");
    EXPECT_TRUE(shown("QestSMS"));
    find("QestSMS").set_active(false);
    send("Script", "Avto");
    // Checked right after the call, because this type shows its message with the hiding and not at
    // the end of the wait.
    EXPECT_FALSE(shown("QestSMS"));

    TearDown();
    SetUp();
    blocker_scene(k_blockers[3]); // AvtoClosedNotAnim
    send("Script", "SMSON");
    EXPECT_TRUE(shown("MenuOPen"));
    EXPECT_TRUE(shown("SMS"));
    EXPECT_FALSE(shown("Question"));
    find("SMS").set_active(false);
    send("Script", "Avto");
    // Here the message would come with the blocker, after the sound's 0.75 s, so the check has to
    // wait past that.
    run(1.0);
    EXPECT_FALSE(shown("SMS"));
}

TEST_F(Blockers, ABlockerHostedOnTheObjectItHidesIsReported) {
    // The script sits on the very object it would switch off. No handler is sent, so the report
    // has to come from starting up alone.
    build({object("Doorway", {{{"type", "AvtoAnimationClosed"}, {"DoorBlock", "Doorway"}}})});
    step();
    EXPECT_TRUE(logged("Avto switches off DoorBlock"));
}

} // namespace
} // namespace lowlight::testing
