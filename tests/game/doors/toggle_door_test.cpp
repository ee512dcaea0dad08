// The toggling doors: every member's timeline from the tap through its clip and its auto-close,
// a tap cancelling the auto-close, creatures walking through the trigger volume.
#include <map>
#include <sstream>

#include <gmock/gmock.h>

#include "engine/render/occlusion_portal.hpp"
#include "game/doors/toggle_door.hpp"
#include "tests/game/doors/door_fixture.hpp"

namespace lowlight::testing {
namespace {

constexpr double frame = 1.0 / 64;
// Both lengths must agree with the clips the fixture gives to animated objects; the timeline is
// computed from them.
constexpr double open_length = 1.0;   // the clip "open"
constexpr double close_length = 0.75; // the clip "close"

struct Member {
    const char* name;
    const char* fields; // as scene data names them, in declaration order
    // True exactly for the members whose field list holds OccluBox. Those without it must leave
    // the portal as built.
    bool portal;
    // Stands at 0 for DoorOpenAvtomativa too, though it has an AutoCloseF handler.
    double auto_close; // seconds after an opening ends; 0: never by itself
    // Number of pick colliders the member switches off while it moves. With 0, nothing stops a tap
    // during the clip.
    int picks;
    // False for DoorOpenWan, which leaves its pick collider off once it is open.
    bool tappable_when_open;
    bool creatures;
};

// What each member must do, written from the designers' table.
const Member k_members[] = {
    {"DoorMonstrOpen",
     "DoorAnimationRoot DoorOFFpicap DoorOpen DoorClose dclosed autoclose openSound closeSound "
     "openvolum closevolum OccluBox",
     true, 10.0, 1, true, true},
    {"DoorCloseOPenMonstr2",
     "DoorAnimationRoot DoorOFFpicap DoorOpen DoorClose dclosed autoclose openSound closeSound "
     "openvolum closevolum OccluBox",
     true, 1.0, 1, true, true},
    {"DoorMonstrKey",
     "DoorAnimationRoot DoorOFFpicap DoorOpen DoorClose dclosed keyclosed autoclose openSound "
     "closeSound OpenDSound KeyFind openvolum closevolum OccluBox",
     true, 10.0, 1, true, true},
    {"DoorOpenOclusion",
     "DoorAnimationRoot DoorOFFpicap DoorOpen DoorClose dclosed autoclose openSound closeSound "
     "openvolum closevolum OccluBox",
     true, 10.0, 1, true, false},
    {"DoorOpenGLuk",
     "DoorAnimationRoot DoorOpen DoorClose dclosed autoclose openSound closeSound openvolum "
     "closevolum OccluBox",
     true, 10.0, 0, true, false},
    // Holds open until a blocker handler has run (its own test).
    {"DoorOpenAvtomativa",
     "DoorAnimationRoot DoorOFFpicap DoorOpen DoorClose dclosed autoclose auto openSound "
     "closeSound openvolum closevolum OccluBox DoorCloseOBJ",
     true, 0.0, 1, true, false},
    {"DoorSobitiya",
     "DoorAnimationRoot DoorOFFpicap DoorOpen DoorClose dclosed sobitiya autoclose openSound "
     "closeSound openvolum closevolum OccluBox Camera1 Camera2 Ispug SaundGHUM Horror1 "
     "SaundObjectPlay SaundPlay volume",
     true, 10.0, 1, true, false},
    {"DoorOpenWan",
     "DoorClosed DoorOpened DoorAnimationRoot DoorOFFpicap DoorOpen DoorClose DoorClose1 dclosed "
     "autoclose openSound closeSound closeSound1 openvolum closevolum OccluBox",
     true, 0.0, 1, false, false},
    {"DoorOpenAuto",
     "DoorAnimationRoot DoorOFFpicap1 DoorOpen DoorClose dclosed autoclose openSound closeSound "
     "openvolum closevolum",
     false, 10.0, 1, true, false},
    {"DoorOpenAvtoCod",
     "DoorAnimationRoot DoorOFFpicap1 DoorOpen DoorClose dclosed autoclose openSound closeSound "
     "openvolum closevolum ObjectRootAnimation2 SaundObjectPlay2 SaundPlay2 AnimationPlay2 "
     "DoorBlock DoorBlock2 volume BlockCode1 BlockCode2 OpenCODE PanelCode",
     false, 10.0, 1, true, false},
    {"DoorOpenToo",
     "DoorAnimationRoot DoorOFFpicap1 DoorOFFpicap2 DoorOpen DoorClose dclosed autoclose "
     "openSound closeSound openvolum closevolum",
     false, 10.0, 2, true, false},
    {"DoorOpenTooOcl",
     "DoorAnimationRoot DoorOFFpicap1 DoorOFFpicap2 DoorOpen DoorClose dclosed autoclose "
     "openSound closeSound openvolum closevolum OccluBox",
     true, 10.0, 2, true, false},
    {"DoorOpen",
     "DoorAnimationRoot DoorOFFpicap DoorOpen DoorClose dclosed openSound closeSound openvolum "
     "closevolum",
     false, 0.0, 1, true, false},
    {"DoorOpenSH",
     "Door DoorO DoorOpen DoorClose dclosed openSound closeSound openvolum closevolum", false, 0.0,
     1, true, false},
    {"DoorOpenTooStopAvto",
     "DoorAnimationRoot DoorOpen DoorClose dclosed openSound closeSound openvolum closevolum",
     false, 0.0, 0, true, false},
    {"RubilnikLevel-3",
     "DoorAnimationRoot DoorOFFpicap DoorOpen DoorClose dclosed openSound closeSound openvolum "
     "closevolum OpenDoorTrigger1 OpenDoorTrigger2",
     false, 0.0, 1, true, false},
    {"RubilnikTokONOFF",
     "DoorAnimationRoot DoorOFFpicap DoorOpen DoorClose dclosed openSound closeSound openvolum "
     "closevolum Molniya1 Molniya2 OpenDoorTrigger1 OpenDoorTrigger2",
     false, 0.0, 1, true, false},
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

class ToggleDoors : public DoorWorld {
protected:
    // The member on "Door" (with its trigger volume), its pick objects, its portal (closed, as
    // for a closed door) and whatever else the member's fields name; the variants' own stages
    // (key, scare) already spent so that the shared toggle shows.
    void member_scene(const Member& m, const nlohmann::json& extra = nlohmann::json::object()) {
        // Scene values by field name. The members name the same thing differently: Pick1 is
        // reached as DoorOFFpicap, DoorOFFpicap1 or DoorO. Fields missing from this table, such as
        // autoclose or Camera1, are left to the type's defaults.
        const std::map<std::string, nlohmann::json> values = {
            {"DoorAnimationRoot", "Door"},
            {"Door", "Door"},
            {"DoorOFFpicap", "Pick1"},
            {"DoorOFFpicap1", "Pick1"},
            {"DoorO", "Pick1"},
            {"DoorOFFpicap2", "Pick2"},
            {"DoorOpen", "open"},
            {"DoorClose", "close"},
            {"openSound", "creak"},
            {"closeSound", "bang"},
            {"openvolum", 0.5},
            {"closevolum", 0.25},
            {"OccluBox", "Portal"},
            {"keyclosed", false},
            {"sobitiya", false},
            {"OpenDoorTrigger1", "Trigger1"},
            {"OpenDoorTrigger2", "Trigger2"},
            {"Molniya1", "Spark1"},
            {"Molniya2", "Spark2"},
        };
        nlohmann::json door = {{"type", m.name}};
        for (const std::string& f : words(m.fields)) {
            // Sets a value only if this member lists the field: DoorOpenTooStopAvto has no pick or
            // portal field and so gets neither, though the objects are built.
            if (const auto it = values.find(f); it != values.end()) {
                door[f] = it->second;
            }
        }
        // Applied last, so a test can override the table, for instance keyclosed back to true or
        // DoorOFFpicap to null.
        door.update(extra);
        // The trigger box on "Door" is what walking creatures enter. The scene holds the same
        // objects for each member, so checks on picks and portal can look them up in any case.
        build({animated("Door", {{{"type", "BoxCollider"}, {"isTrigger", true}}, door}),
               pick("Pick1"), pick("Pick2"),
               object("Portal", {{{"type", "OcclusionPortal"}, {"open", false}}}),
               object("Trigger1"), object("Trigger2"), object("Spark1"), object("Spark2"),
               object("KeyHint")});
        step();
    }
    // For the loops over members: each round needs its own world, since plays and clip starts are
    // counted from its beginning.
    void fresh() {
        TearDown();
        SetUp();
    }
    game::ToggleDoor& door() { return component<game::ToggleDoor>("Door"); }
    // The member's pick colliders are all on (or all off).
    bool picks_are(const Member& m, const bool on) {
        // A member with no picks passes for either value. For two picks both must match, so one
        // switched and one forgotten gives false.
        return (m.picks < 1 || collider_on("Pick1") == on) &&
               (m.picks < 2 || collider_on("Pick2") == on);
    }
};

TEST_F(ToggleDoors, EveryMemberHasItsFieldsAndHandlersByTheirSceneNames) {
    for (const Member& m : k_members) {
        const engine::ClassInfo* info = world().registry().find(m.name);
        ASSERT_NE(info, nullptr) << m.name;
        std::vector<std::string> names;
        for (const engine::FieldInfo& f : info->fields) {
            names.push_back(f.name);
        }
        // A comparison in order: fields declared in another order fail even when the names agree.
        EXPECT_EQ(names, words(m.fields)) << m.name;
        for (const char* h : {"opendoor", "Open", "Close"}) {
            EXPECT_NE(info->find_handler(h), nullptr) << m.name << " " << h;
        }
        // DoorOpenAvtomativa is named apart because its 0 in the table means that it holds open
        // here, not that it lacks the handler.
        const bool has_auto_close = m.auto_close > 0 || std::string(m.name) == "DoorOpenAvtomativa";
        EXPECT_EQ(info->find_handler("AutoCloseF") != nullptr, has_auto_close) << m.name;
    }
}

TEST_F(ToggleDoors, TimelineFromTheTapThroughTheClipAndTheAutoClose) {
    for (const Member& m : k_members) {
        SCOPED_TRACE(m.name);
        fresh();
        member_scene(m);
        ASSERT_TRUE(door().dclosed);

        // The tap: sound and clip start together, the door cannot be tapped while it moves.
        const double t0 = now();
        send("Door", "opendoor");
        EXPECT_EQ(plays("creak"), 1);
        EXPECT_TRUE(last_play().one_shot);
        EXPECT_FLOAT_EQ(last_play().volume, 0.5f);
        const engine::AudioClip* clip = component<engine::AudioSource>("Door").clip();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, "creak");
        EXPECT_TRUE(component<engine::Animation>("Door").is_playing("open"));
        // The newest clip and the newest sound must carry the same time stamp, to the microsecond.
        const auto& clips = engine::animation(world()).plays();
        ASSERT_FALSE(clips.empty());
        EXPECT_EQ(clips.back().time_us, last_play().time_us);
        EXPECT_TRUE(picks_are(m, false));
        // The portal opens with the tap, not at the end of the clip. Without the OccluBox field it
        // stays closed as built, and m.portal covers both cases.
        EXPECT_EQ(portal_open(), m.portal);
        // dclosed tells the finished state: it changes when the clip ends, here and in the closing
        // below.
        EXPECT_TRUE(door().dclosed);

        // Just before and after the clip's length.
        run_to(t0 + open_length - frame);
        EXPECT_TRUE(door().dclosed);
        EXPECT_TRUE(picks_are(m, false));
        run_to(t0 + open_length);
        EXPECT_FALSE(door().dclosed);
        EXPECT_TRUE(picks_are(m, m.tappable_when_open));
        EXPECT_EQ(portal_open(), m.portal);

        // Twelve seconds outlast the longest auto-close in the table, 10 s. The members that hold
        // open are done at this point.
        if (m.auto_close == 0) {
            run_to(t0 + open_length + 12.0);
            EXPECT_EQ(plays("bang"), 0);
            EXPECT_FALSE(door().dclosed);
            continue;
        }
        // Around the auto-close wait, counted from the end of the clip.
        const double shut = t0 + open_length + m.auto_close;
        // With DoorMonstrOpen the times from the tap are: open at 1, shutting at 1 + 10 = 11,
        // closed at 11.75. With DoorCloseOPenMonstr2 they are 1, 2 and 2.75.
        run_to(shut - frame);
        EXPECT_EQ(plays("bang"), 0);
        run_to(shut);
        EXPECT_EQ(plays("bang"), 1);
        EXPECT_FLOAT_EQ(last_play().volume, 0.25f);
        EXPECT_TRUE(component<engine::Animation>("Door").is_playing("close"));
        EXPECT_TRUE(picks_are(m, false));
        // The portal stays open through the closing and shuts once dclosed is true again, so the
        // view is not cut while the door still moves.
        EXPECT_EQ(portal_open(), m.portal);
        run_to(shut + close_length - frame);
        EXPECT_FALSE(door().dclosed);
        run_to(shut + close_length);
        EXPECT_TRUE(door().dclosed);
        EXPECT_FALSE(door().autoclose);
        EXPECT_FALSE(portal_open());
        EXPECT_TRUE(picks_are(m, true));

        // Opened again and tapped during the wait: it closes at once, and only once.
        const double t1 = now();
        send("Door", "opendoor");
        // Half the wait: for 10 s the tap comes at t1 + 6 and the door is closed by t1 + 6.75.
        run_to(t1 + open_length + m.auto_close / 2);
        EXPECT_EQ(plays("bang"), 1);
        send("Door", "opendoor");
        EXPECT_EQ(plays("bang"), 2);
        // Runs past the moment at which an uncancelled auto-close would have acted, with its clip.
        // A third "bang" or "creak" would show that the old wait survived.
        run_to(t1 + open_length + m.auto_close + close_length + 1.0);
        EXPECT_EQ(plays("bang"), 2);
        EXPECT_TRUE(door().dclosed);
        EXPECT_EQ(plays("creak"), 2);
    }
}

TEST_F(ToggleDoors, WithoutAPickColliderASecondTapDuringTheClipRunsTheSameDirectionAgain) {
    for (const Member& m : k_members) {
        if (m.picks != 0) {
            continue;
        }
        SCOPED_TRACE(m.name);
        fresh();
        member_scene(m);
        send("Door", "opendoor");
        // Half of the opening has run, so dclosed is still true and the second tap opens again
        // instead of closing.
        run(0.5);
        send("Door", "opendoor");
        EXPECT_EQ(plays("creak"), 2);
        EXPECT_EQ(plays("bang"), 0);
        EXPECT_EQ(clip_starts("open"), 1); // still playing: not rewound
        // Reaches 1.5 s after the first tap, where the routine of the second tap ends as well (0.5
        // + 1.0). The door then counts as open, and the next tap closes it.
        run(1.0);
        EXPECT_FALSE(door().dclosed);
        EXPECT_EQ(plays("bang"), 0);
        send("Door", "opendoor");
        EXPECT_EQ(plays("bang"), 1);
    }
}

TEST_F(ToggleDoors, AClosingStartedByTheAutoCloseOutlivesTheRoutineThatStartedIt) {
    // "AutoCloseF" starts Close, whose first step stops every "AutoCloseF": the running one
    // ends at its next suspension, the closing runs on to its end.
    member_scene(k_members[1]); // 1 s auto-close
    // A round lasts 1 + 1 + 0.75 = 2.75 s. Repeating it shows that a stop left over from one round
    // does not hit the next.
    for (int round = 0; round < 3; ++round) {
        send("Door", "opendoor");
        run(open_length + 1.0 + close_length);
        EXPECT_TRUE(door().dclosed);
        EXPECT_EQ(plays("bang"), round + 1);
    }
    // No wait or closing may linger once the door is shut.
    EXPECT_EQ(world().routines().active_count(), 0u);
}

TEST_F(ToggleDoors, ASceneMayStartADoorOpenWithoutAnAutoClose) {
    // This member has a 10 s auto-close, but the wait is begun by an opening. A door that starts
    // open has had none, so 12 s pass quietly.
    member_scene(k_members[0], {{"dclosed", false}});
    run(12.0);
    EXPECT_EQ(plays("bang"), 0);
    send("Door", "opendoor");
    EXPECT_EQ(plays("bang"), 1);
    run(close_length);
    EXPECT_TRUE(door().dclosed);
}

TEST_F(ToggleDoors, AMissingReferenceEndsTheRoutineWithALineNamingTheField) {
    member_scene(k_members[0], {{"DoorOFFpicap", nullptr}});
    send("Door", "opendoor");
    EXPECT_TRUE(world().log().contains("DoorOFFpicap is not set", engine::LogLevel::error));
    EXPECT_TRUE(world().log().contains("Door/DoorMonstrOpen", engine::LogLevel::error));
    // Long enough for the clip to have ended; dclosed still true shows that the routine stopped at
    // the error and did not finish the opening.
    run(2.0);
    EXPECT_TRUE(door().dclosed);
}

// ---------------------------------------------------------------- creatures

enum class Act { monster_in, monster_out, second_in, second_out, player_in, player_out, tap };

struct CreatureCase {
    const char* what;
    const char* member;
    // The times must not decrease, because the test runs forward to each of them.
    std::vector<std::pair<double, Act>> acts; // at seconds from the start
    int opens;
    int closes;
    bool closed_at_end;
    // Late enough for a creature that leaves at 2.0: the door begins to close at about 3 and is
    // shut at about 3.75.
    double until = 4.0; // seconds from the start when the counts are read
    int unlocks = 0;    // unlocking sounds of the key door's key stage
};

class CreatureDoors : public ToggleDoors {
protected:
    // A body the physics moves only where it is put: far away until it walks in.
    static nlohmann::json walker(const std::string& name, const std::string& tag) {
        // Kinematic, so physics neither drops nor pushes it, yet with a Rigidbody its entry into
        // the trigger is reported. At z = 50 it is well outside the door's box.
        nlohmann::json o = object(name, {{{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}},
                                         {{"type", "Rigidbody"}, {"isKinematic", true}}});
        o["tag"] = tag;
        o["position"] = {0, 0, 50};
        return o;
    }
    void creature_scene(const Member& m, const nlohmann::json& extra) {
        member_scene(m, extra);
        // This second build adds to the scene made by member_scene; the door in it is still used
        // below.
        build({walker("Monster", "Monstr"), walker("Monster2", "Monstr"),
               walker("Player", "Player")});
        step();
    }
    void walk(const std::string& who, const bool inside) {
        // Only the position changes here. The door hears of it when the simulation next runs.
        find(who).transform().set_position({0.0f, 0.0f, inside ? 0.0f : 50.0f});
    }
    void act(const Act a) {
        switch (a) {
        case Act::monster_in:
            return walk("Monster", true);
        case Act::monster_out:
            return walk("Monster", false);
        case Act::second_in:
            return walk("Monster2", true);
        case Act::second_out:
            return walk("Monster2", false);
        case Act::player_in:
            return walk("Player", true);
        case Act::player_out:
            return walk("Player", false);
        case Act::tap:
            return send("Door", "opendoor");
        }
    }
};

const Member& member(const std::string& name) {
    for (const Member& m : k_members) {
        if (m.name == name) {
            return m;
        }
    }
    // A misspelt name stops the test instead of testing some other member.
    throw std::runtime_error("no member " + name);
}

TEST_F(CreatureDoors, EnteringAndLeavingTheTriggerVolume) {
    using A = Act;
    // The counts follow from the clip times. Leaving at 0.5 finds the door still opening and is
    // ignored, so the auto-close shuts it at 11 and the row is read at 12.5. A tap at 2.25 closes
    // the door, yet the wait begun by leaving at 2.0 runs out at 3.0 and closes it again: two
    // closings. A creature's opening leaves the key stage pending, so the later tap runs it and
    // opens once more.
    const CreatureCase cases[] = {
        {"a creature opens a closed door", "DoorMonstrOpen", {{0.0, A::monster_in}}, 1, 0, false},
        {"and closes it 1 s after it leaves",
         "DoorMonstrOpen",
         {{0.0, A::monster_in}, {2.0, A::monster_out}},
         1,
         1,
         true},
        {"one entering an open door changes nothing",
         "DoorMonstrOpen",
         {{0.0, A::monster_in}, {2.0, A::second_in}},
         1,
         0,
         false},
        {"the first to leave closes it with another still inside",
         "DoorMonstrOpen",
         {{0.0, A::monster_in}, {1.5, A::second_in}, {2.0, A::monster_out}},
         1,
         1,
         true},
        {"leaving while it opens changes nothing; the auto-close shuts it",
         "DoorMonstrOpen",
         {{0.0, A::monster_in}, {0.5, A::monster_out}},
         1,
         1,
         true,
         12.5},
        {"a second one entering while it opens opens it again",
         "DoorMonstrOpen",
         {{0.0, A::monster_in}, {0.25, A::second_in}},
         2,
         0,
         false},
        {"closed by a tap within that second, it closes again",
         "DoorMonstrOpen",
         {{0.0, A::monster_in}, {2.0, A::monster_out}, {2.25, A::tap}},
         1,
         2,
         true},
        {"the player is not a creature",
         "DoorMonstrOpen",
         {{0.0, A::player_in}, {2.0, A::player_out}},
         0,
         0,
         true},
        {"the 1 s member shuts by its auto-close before the creature leaves",
         "DoorCloseOPenMonstr2",
         {{0.0, A::monster_in}, {5.0, A::monster_out}},
         1,
         1,
         true,
         6.0},
        {"a creature opens the key door without its key stage",
         "DoorMonstrKey",
         {{0.0, A::monster_in}, {2.0, A::monster_out}},
         1,
         1,
         true},
        {"the first tap on a door a creature opened still runs the key stage",
         "DoorMonstrKey",
         {{0.0, A::monster_in}, {1.5, A::tap}},
         2,
         0,
         false,
         4.0,
         1},
        {"a door without creature handling ignores them",
         "DoorOpenOclusion",
         {{0.0, A::monster_in}, {2.0, A::monster_out}},
         0,
         0,
         true},
    };
    for (const CreatureCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // The key door keeps its key stage pending, with its unlocking sound set.
        const bool key_door = std::string(c.member) == "DoorMonstrKey";
        // member_scene sets keyclosed to false to skip the key stage; here it goes back to true,
        // with sound and hint object set, to see who uses the stage up.
        creature_scene(member(c.member), key_door ? nlohmann::json{{"keyclosed", true},
                                                                   {"OpenDSound", "unlock"},
                                                                   {"KeyFind", "KeyHint"}}
                                                  : nlohmann::json::object());
        const double t0 = now();
        for (const auto& [at, a] : c.acts) {
            run_to(t0 + at);
            act(a);
        }
        run_to(t0 + c.until);
        EXPECT_EQ(plays("creak"), c.opens);
        EXPECT_EQ(plays("unlock"), c.unlocks);
        EXPECT_EQ(plays("bang"), c.closes);
        EXPECT_EQ(door().dclosed, c.closed_at_end);
    }
}

TEST_F(CreatureDoors, TheDoorClosesOneSecondAfterTheCreatureLeaves) {
    creature_scene(member("DoorMonstrOpen"), nlohmann::json::object());
    walk("Monster", true);
    run(2.0);
    ASSERT_FALSE(door().dclosed);
    walk("Monster", false);
    // The leaving is noticed by a later physics step and not at the move, so the second is
    // bracketed loosely, between 0.9 and 1.1 s, rather than to the frame.
    run(0.9);
    EXPECT_EQ(plays("bang"), 0);
    run(0.2);
    EXPECT_EQ(plays("bang"), 1);
}

} // namespace
} // namespace lowlight::testing
