// Breaker levers swap their objects at the end of each throw; the level-3 breaker and exit.
#include <gmock/gmock.h>

#include "tests/game/doors/door_fixture.hpp"

namespace lowlight::testing {
namespace {

// The length of one world frame. It is a power of two, so sums such as 1.0 - frame (63/64) are
// exact and a run can stop on the last frame before an event.
constexpr double frame = 1.0 / 64;

// Takes its argument by value, so only the returned copy is switched off.
nlohmann::json inactive(nlohmann::json o) {
    o["active"] = false;
    return o;
}

struct Lever {
    const char* type;
    bool sparks;
};

class Breakers : public DoorWorld {
protected:
    void lever_scene(const Lever& l) {
        nlohmann::json lever = toggle_door(l.type, false);
        lever.update({{"OpenDoorTrigger1", "Trigger1"}, {"OpenDoorTrigger2", "Trigger2"}});
        if (l.sparks) {
            lever.update({{"Molniya1", "Spark1"}, {"Molniya2", "Spark2"}});
        }
        // Before the first throw the objects are as the scene sets them.
        door_scene(lever, {inactive(object("Trigger1")), object("Trigger2"),
                           inactive(object("Spark1")), object("Spark2")});
    }
};

// Each lever needs a fresh world, since the sound counts at the end are per lever. gtest has
// already called SetUp once, so each pass tears that world down before building its own, and
// leaves the last one for gtest's closing TearDown.
TEST_F(Breakers, ALeverSwapsItsObjectsAfterEachThrowNeverDuringIt) {
    for (const Lever l : {Lever{"RubilnikLevel-3", false}, Lever{"RubilnikTokONOFF", true}}) {
        SCOPED_TRACE(l.type);
        TearDown();
        SetUp();
        lever_scene(l);
        for (int round = 0; round < 2; ++round) {
            // On: the clip "open" (1 s).
            send("Door", "opendoor");
            EXPECT_FALSE(collider_on("Pick1"));
            run(1.0 - frame);
            EXPECT_FALSE(shown("Trigger1"));
            EXPECT_TRUE(shown("Trigger2"));
            EXPECT_FALSE(collider_on("Pick1"));
            run(frame);
            EXPECT_TRUE(collider_on("Pick1"));
            EXPECT_TRUE(shown("Trigger1"));
            // The levers treat Trigger2 in opposite ways: RubilnikLevel-3 hides it on the throw to
            // on and shows it again on the throw to off, while RubilnikTokONOFF leaves it shown
            // here and hides it on the way back.
            EXPECT_EQ(shown("Trigger2"), l.sparks);
            if (l.sparks) {
                EXPECT_FALSE(shown("Spark1"));
                EXPECT_FALSE(shown("Spark2"));
            }
            // Off: the clip "close" (0.75 s).
            send("Door", "opendoor");
            run(0.75 - frame);
            EXPECT_TRUE(shown("Trigger1"));
            run(frame);
            EXPECT_FALSE(shown("Trigger1"));
            EXPECT_EQ(shown("Trigger2"), !l.sparks);
            if (l.sparks) {
                EXPECT_TRUE(shown("Spark1"));
                EXPECT_TRUE(shown("Spark2"));
            } else {
                EXPECT_FALSE(shown("Spark1")); // not its object
            }
            if (l.sparks) {
                // The off throw left Trigger2 hidden for this lever, and the second round again
                // starts by expecting it shown.
                find("Trigger2").set_active(true); // as before the first throw
            }
        }
        EXPECT_EQ(plays("creak"), 2);
        EXPECT_EQ(plays("bang"), 2);
    }
}

class LevelThreeExit : public DoorWorld {
protected:
    void SetUp() override {
        DoorWorld::SetUp();
        nlohmann::json script = {{"type", "KeyLewelWin03"}};
        // Each of these fields has the name of the object it points to, so one loop wires them
        // all; the build below must create an object for each name.
        for (const char* f :
             {"PicapRubilnik", "SMSRubilnikON", "SMSRubilnikOFF", "RubilnikCubeOFF", "MenuVopros",
              "MenuRubilnik", "SMS", "MonstrPila", "DoorDop", "DoorDop2", "RubilnikObject",
              "SaunRubilnik", "SaundL", "RubilnikWin", "OpenDoorTrigger2"}) {
            script[f] = f;
        }
        script.update({{"DoorAnimationRoot", "Exit"},
                       {"DoorOFFpicap", "ExitPick"},
                       {"DoorOpen", "open"},
                       {"openSound", "creak"},
                       {"openvolum", 0.5}});
        // Objects a handler should switch on start inactive and those it should hide start active,
        // so a handler that does nothing fails the checks. RubilnikWin goes both ways: PicapRub
        // shows it and the throw hides it.
        build({object("Breaker", {script}), object("PicapRubilnik"),
               inactive(object("SMSRubilnikON")), inactive(object("SMSRubilnikOFF")),
               object("RubilnikCubeOFF"), object("MenuVopros"), inactive(object("MenuRubilnik")),
               inactive(object("SMS")), inactive(object("MonstrPila")), object("DoorDop"),
               object("DoorDop2"), inactive(object("RubilnikObject")),
               inactive(object("SaunRubilnik")), inactive(object("SaundL")),
               inactive(object("RubilnikWin")), inactive(object("OpenDoorTrigger2")),
               animated("Exit"), pick("ExitPick")});
        step();
    }
};

TEST_F(LevelThreeExit, FindingTheBreakerWithoutItsHandleShowsTheHintOnce) {
    send("Breaker", "RubilnikFind");
    EXPECT_TRUE(shown("SMSRubilnikOFF"));
    EXPECT_FALSE(shown("MenuVopros"));
    EXPECT_TRUE(shown("MenuRubilnik"));
    EXPECT_TRUE(shown("SMS"));
    EXPECT_FALSE(shown("RubilnikCubeOFF"));
    // Hidden by hand, so a second hint would turn it on again and be noticed.
    find("SMS").set_active(false);
    send("Breaker", "RubilnikFind");
    EXPECT_FALSE(shown("SMS"));
}

TEST_F(LevelThreeExit, AfterTheHandleTheHintNeverShows) {
    send("Breaker", "PicapRub");
    EXPECT_FALSE(shown("PicapRubilnik"));
    EXPECT_TRUE(shown("SMSRubilnikON"));
    EXPECT_TRUE(shown("RubilnikWin"));
    EXPECT_TRUE(shown("MonstrPila"));
    send("Breaker", "RubilnikFind");
    EXPECT_FALSE(shown("SMS"));
    EXPECT_FALSE(shown("SMSRubilnikOFF"));
}

TEST_F(LevelThreeExit, ThrowingTheBreakerOpensTheExitOnceAfterTwoSeconds) {
    send("Breaker", "PicapRub");
    const double t0 = now();
    send("Breaker", "opendoor");
    EXPECT_TRUE(shown("RubilnikObject"));
    EXPECT_TRUE(shown("SaunRubilnik"));
    EXPECT_FALSE(shown("RubilnikWin"));
    EXPECT_FALSE(shown("SMSRubilnikON"));
    EXPECT_FALSE(shown("DoorDop"));
    EXPECT_FALSE(shown("DoorDop2"));
    run_to(t0 + 2.0 - frame);
    EXPECT_EQ(plays("creak"), 0);
    EXPECT_TRUE(collider_on("ExitPick"));
    run_to(t0 + 2.0);
    EXPECT_EQ(plays("creak"), 1);
    EXPECT_FALSE(collider_on("ExitPick"));
    // The exit starts to open at 2 s and its clip lasts 1 s, so what follows the opening appears
    // at 3 s.
    run_to(t0 + 3.0 - frame);
    EXPECT_FALSE(shown("SaundL"));
    run_to(t0 + 3.0);
    EXPECT_TRUE(shown("SaundL"));
    EXPECT_TRUE(shown("OpenDoorTrigger2"));
    EXPECT_FALSE(collider_on("ExitPick")); // it stays open

    // Another opening would sound after 2 s, so a run of 4 s is long enough to show that none
    // comes.
    send("Breaker", "opendoor");
    run(4.0);
    EXPECT_EQ(plays("creak"), 1);
}

// The throws at 0 and 1.5 s each keep their own two-second wait, so the openings fall due at 2 and
// 3.5 s; the run ends at 5.5 s, after both clips. PicapRub is not sent, as the throw works without
// it.
TEST_F(LevelThreeExit, ASecondThrowBeforeTheDoorHasOpenedPlaysItTwice) {
    send("Breaker", "opendoor");
    run(1.5);
    send("Breaker", "opendoor");
    run(4.0);
    EXPECT_EQ(plays("creak"), 2);
    EXPECT_EQ(clip_starts("open"), 2);
}

} // namespace
} // namespace lowlight::testing
