// The chapters' one-shot story events: the swaps in their order, the timed scares on their
// schedules, the board and the coffin that open, and the ghost that is shown and then removed.
#include "engine/anim/animator.hpp"
#include "game/doors/keys.hpp"
#include "game/level/one_shot_events.hpp"
#include "tests/game/level/level_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Each swap member, its handler and the switches it makes, in order.
struct Swap {
    // The script's type name, also used to label a failing case.
    const char* name;
    // Spelled exactly as the script's handler is called, which differs in case between rows.
    const char* handler;
    std::vector<std::string> switches; // "on Field" or "off Field"
};
// Each list serves twice: swap_scene builds the objects and fields from it, and the test compares
// the recorded events with it, so the order of its entries is part of what is checked.
// TakingAKeyLeavesTheKeyCounterAsItWas also picks two rows out by name.
const std::vector<Swap> k_swaps = {
    {"KeyWinLevel01",
     "Picap",
     {"off Key", "off KeyHudoOFF", "on KeyHudoON", "off QestKeyBOX", "off QestKeyBOX2",
      "on BoxWin"}},
    {"PicapKey",
     "Picap",
     {"off KeyOFF", "on KeyON", "off DoorClose", "on DoorOpen", "off KeyPicap"}},
    {"Police00", "picap", {"off CubTouch", "off Police01", "on Police02"}},
    {"KartiniONOFL5", "Picap", {"off Picap1", "off CartinaOFF", "on CartinaON"}},
    {"KasetaPicap",
     "Picap",
     {"off KasetaOFFHudo", "on KasetaONHudo", "on TVEcranON", "on TextVHS", "off VHS"}},
    {"DoskiApp", "Up", {"off ObjectDell", "on ObjectON"}},
    {"DoskiVzriv", "Picap", {"on HudoKey", "on KeyQest", "on QestDoski"}},
    {"Level4-Electric",
     "Picap",
     {"off ElectoFlic", "off QestElectric", "off DoorBloc", "on TargetM"}},
    {"TVL01", "TV", {"off TV01", "on TV_Des", "off CUBTV"}},
};

// The field a switch names and whether it goes on.
std::string field_of(const std::string& what) {
    // For "off Key" the space is at 3 and the rest from 4 is "Key". Text without a space comes
    // back whole, since npos + 1 wraps to 0.
    return what.substr(what.find(' ') + 1);
}
bool goes_on(const std::string& what) {
    // Anything that does not begin with "on " counts as a switch off.
    return what.starts_with("on ");
}

// Most scripts here have fields that share their names with the objects they point to, so a list
// of names is enough to build both. The tests call a handler with invoke or let the script start
// by itself, and then compare the order of events through seen() and index_of, or their times
// through at() and after().
class OneShots : public LevelScriptTest {
protected:
    // The script on "Script" with each named field set to the object of that name.
    static json script(const std::string& type, const std::vector<std::string>& fields,
                       json extra = json::object()) {
        // Fields whose value is not an object of their own name come in through `extra`: clips,
        // volumes and references to objects named otherwise. A name that is in both lists ends up
        // with the value from `fields`.
        json c = std::move(extra);
        c["type"] = type;
        for (const std::string& f : fields) {
            c[f] = f;
        }
        return {{"name", "Script"}, {"components", {c}}};
    }
    // `objects`, then one object for each switch ("on Field" or "off Field"), named after its
    // field and standing the other way round from where the switch puts it, then the script
    // with those fields.
    static json swap_scene(const std::string& type, const std::vector<std::string>& switches,
                           json objects = json::array(), json extra = json::object()) {
        std::vector<std::string> fields;
        for (const std::string& s : switches) {
            fields.push_back(field_of(s));
            // "off Key" gives a Key that starts on, and "on BoxWin" a BoxWin that starts off. A
            // switch the script leaves out therefore shows as an object still in its first state.
            objects.push_back(plain(field_of(s), !goes_on(s)));
        }
        objects.push_back(script(type, fields, std::move(extra)));
        return objects;
    }
    // What the player saw and heard, in order.
    std::vector<std::string> seen() const {
        std::vector<std::string> out;
        for (const Event& e : events) {
            // The times are dropped, so two lists are equal when the same things happened in the
            // same order, however far apart.
            out.push_back(e.what);
        }
        return out;
    }
    // The object itself is on by default and only its Animator is off, so animator_on turning true
    // shows that the script enabled the component.
    static json hidden_animator(const std::string& name, const bool active = true) {
        return {{"name", name},
                {"active", active},
                {"components", {{{"type", "Animator"}, {"enabled", false}}}}};
    }
    bool animator_on(const std::string& path) const {
        return object(path).get_component<engine::Animator>()->enabled();
    }
    // Finds the text anywhere in a line and at any log level.
    bool logged(const std::string& text) const {
        for (const auto& line : world_->log().lines()) {
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(OneShots, EachSwapSwitchesItsObjectsInItsOrderAndRepeatsOnASecondCall) {
    for (const Swap& swap : k_swaps) {
        SCOPED_TRACE(swap.name);
        play_scene(swap_scene(swap.name, swap.switches));
        invoke("Script", swap.handler);
        // The whole record is compared, so an extra event fails the case just as a missing or
        // misplaced one does.
        EXPECT_EQ(seen(), swap.switches) << dump_log();

        // A second call repeats the same switches on objects put back meanwhile.
        for (const std::string& s : swap.switches) {
            object(field_of(s)).set_active(!goes_on(s));
        }
        invoke("Script", swap.handler);
        // Only the end states are checked this time; the order was settled by the first call.
        for (const std::string& s : swap.switches) {
            EXPECT_EQ(active(field_of(s)), goes_on(s)) << s;
        }
        next_case();
    }
}

TEST_F(OneShots, TakingAKeyLeavesTheKeyCounterAsItWas) {
    for (const Swap& swap : k_swaps) {
        // A std::string, so that the comparisons below look at the characters and not at pointers.
        const std::string type = swap.name;
        if (type != "PicapKey" && type != "KeyWinLevel01") {
            continue;
        }
        SCOPED_TRACE(type);
        // The counter is static and outlives a scene, so each case sets it again. Starting from 2
        // instead of 0 makes a reset visible as well as a step up or down.
        game::KeyDoorOpen::mainCount = 2;
        play_scene(swap_scene(type, swap.switches));
        invoke("Script", "Picap");
        step();
        EXPECT_EQ(game::KeyDoorOpen::mainCount, 2);
        next_case();
    }
}

TEST_F(OneShots, TheSoundedSwapsPlayTheirSoundAroundTheirSwitches) {
    struct Member {
        const char* name;
        const char* handler;
        // The field names differ from script to script, so each row gives the one that takes the
        // clip and the one that takes the AudioSource.
        const char* clip_field;
        const char* source_field;
        // What swap_scene builds objects for; the sound has no object to switch and appears only
        // in `expected`.
        std::vector<std::string> switched;
        std::vector<std::string> expected; // what the player sees and hears, in order
    };
    // Two rows sound before their switch and two after it, so the place of "sound pick" in each
    // list is the point of the test.
    const Member members[] = {
        {"ElectricLevel1",
         "Picap",
         "touchSound",
         "Sound",
         {"off QestElectric"},
         {"sound pick", "off QestElectric"}},
        {"ElectricQestL2",
         "Picap",
         "touchSound",
         "Sound",
         {"off ActiveE", "off ElectricON"},
         {"off ActiveE", "off ElectricON", "sound pick"}},
        {"LevelWinIIDoor",
         "DoorWin",
         "NerriSound",
         "NerriSaund1",
         {"off DoorClose"},
         {"off DoorClose", "sound pick"}},
        {"AudioPlayLevel",
         "Sobitie1",
         "Aidio1",
         "SaundLevel",
         {"on AudioText1"},
         {"sound pick", "on AudioText1"}},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        play_scene(swap_scene(m.name, m.switched, json::array({with("Speaker", {"AudioSource"})}),
                              {{m.clip_field, "pick"}, {m.source_field, "Speaker"}}));
        invoke("Script", m.handler);
        EXPECT_EQ(seen(), m.expected) << dump_log();
        // The sound becomes the source's clip and plays once at full volume.
        const engine::AudioSource& speaker =
            *object("Speaker").get_component<engine::AudioSource>();
        // Stops here if the script only played the sound without setting it as the clip, since the
        // next line reads through the pointer.
        ASSERT_NE(speaker.clip(), nullptr);
        EXPECT_EQ(speaker.clip()->name, "pick");
        const auto& plays = engine::audio(world()).plays();
        // Exactly one play is wanted; the assertion also guards the [0] below.
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_TRUE(plays[0].one_shot);
        EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
        next_case();
    }
}

TEST_F(OneShots, AnUnsetReferenceEndsTheHandlerThereAndKeepsTheStepsBefore) {
    // ElectricQestL2 switches both objects off before it sounds, as its row in the test above
    // shows. Here its Sound field is left out, so the two switches must stand, the sound must be
    // missing, and the log must name object, script and field.
    play_scene(json::array(
        {plain("ActiveE"), plain("ElectricON"),
         script("ElectricQestL2", {"ActiveE", "ElectricON"}, {{"touchSound", "pick"}})}));
    invoke("Script", "Picap");
    EXPECT_FALSE(active("ActiveE"));
    EXPECT_FALSE(active("ElectricON"));
    // -1 is the time of something that never happened.
    EXPECT_EQ(time_of("sound pick"), -1.0);
    EXPECT_TRUE(logged("Script/ElectricQestL2.Sound")) << dump_log();
}

TEST_F(OneShots, TheClockStopsAnsweringTapsAndOpensWithItsSound) {
    play_scene(
        json::array({with("Trigger", {"BoxCollider"}), with("Clock", {"Animation", "AudioSource"}),
                     script("ClockAnim", {},
                            {{"TriggerClock", "Trigger"},
                             {"ClockAnimationRoot", "Clock"},
                             {"ClockOpen", "Open"},
                             {"openSound", "open"}})}));
    invoke("Script", "Picap");
    EXPECT_FALSE(collider_on("Trigger"));
    EXPECT_TRUE(object("Clock").get_component<engine::Animation>()->is_playing("Open"));
    // Both come from the same call, so their times cannot tell them apart; their places in the
    // record can.
    EXPECT_LT(index_of("clip Open"), index_of("sound open")) << dump_events();
}

// Three scripts, each in a scene of its own. ClearDataL1 and DorikaKrik count from the start of
// their scene, while KuklaONOFF waits for its handler, which is invoked as soon as the scene is
// loaded so that its 0.5 s can be read from the same zero.
TEST_F(OneShots, TheTimedScaresKeepTheirSchedules) {
    play_scene(json::array({plain("Batt", false), script("ClearDataL1", {"Batt"})}));
    run_to(3.0);
    EXPECT_TRUE(at("on Batt", 2.0));
    next_case();

    play_scene(json::array({plain("Kukla1"), plain("Kukla2", false), plain("LampaON"),
                            plain("LampaOFF", false),
                            script("KuklaONOFF", {"Kukla1", "Kukla2", "LampaON", "LampaOFF"})}));
    invoke("Script", "Kukla");
    run_to(2.0);
    EXPECT_TRUE(at("off Kukla1", 0.5));
    // A difference of exactly one means that nothing else happened between the two switches.
    EXPECT_EQ(index_of("off Kukla1") + 1, index_of("on Kukla2"));
    // Measured from the recorded time of the first switch, so a first wait that ended late does
    // not use up the tolerance of the second: if Kukla1 goes off at 0.515625, the lamp is due from
    // 1.515625.
    EXPECT_TRUE(after("off LampaON", "off Kukla1", 1.0));
    EXPECT_EQ(index_of("off LampaON") + 1, index_of("on LampaOFF"));
    next_case();

    play_scene(json::array(
        {plain("LampOFF"), plain("LampON", false), plain("DorikaOFF"), plain("LampOFFSaund", false),
         script("DorikaKrik", {"LampOFF", "LampON", "DorikaOFF", "LampOFFSaund"})}));
    run_to(3.0);
    EXPECT_TRUE(at("off DorikaOFF", 2.0));
    EXPECT_EQ(index_of("off DorikaOFF") + 1, index_of("off LampOFF"));
    EXPECT_EQ(index_of("off LampOFF") + 1, index_of("on LampON"));
    // 0.1 s is 6.4 frames, so the wait ends on the seventh, after 0.109375 s, which is still
    // inside the one frame allowed.
    EXPECT_TRUE(after("on LampOFFSaund", "on LampON", 0.1));
}

TEST_F(OneShots, TheChapterSixScreamShowsItsLightAtOnceAndTheRestTogetherLater) {
    const std::vector<std::string> later = {"TargetM", "CubEx", "SSS", "LevelWin", "Krik"};
    json objects = json::array({plain("PoinLite", false)});
    for (const std::string& n : later) {
        objects.push_back(plain(n, false));
    }
    objects.push_back(plain("Scream", false));
    // script() always names its object "Script", so only its components are taken and put on
    // Scream, which starts off and lets the test choose the moment the script begins.
    objects.back()["components"] = script(
        "DorikaKrik06", {"PoinLite", "TargetM", "CubEx", "SSS", "LevelWin", "Krik"})["components"];
    play_scene(objects);
    object("Scream").set_active(true);
    step();
    EXPECT_TRUE(active("PoinLite"));
    run_to(4.0);
    for (std::size_t i = 0; i < later.size(); ++i) {
        SCOPED_TRACE(later[i]);
        EXPECT_TRUE(after("on " + later[i], "on PoinLite", 3.0));
        // Exact equality is meant: events of one frame share one time, so all five have to come
        // from the same wait.
        EXPECT_EQ(time_of("on " + later[i]), time_of("on TargetM"));
        // The last name has no follower, and this keeps i + 1 inside the list.
        if (i + 1 < later.size()) {
            EXPECT_LT(index_of("on " + later[i]), index_of("on " + later[i + 1]));
        }
    }
}

// The first tap locks the collider, plays the sound and then the clip, and 0.5 s later, the length
// play_scene gives "Open", frees the collider and puts up the message. A second tap must do all of
// this except the message.
TEST_F(OneShots, TheBoardGivesItsQuestMessageOnlyAfterTheFirstOpening) {
    play_scene(
        json::array({with("Board", {"Animation", "AudioSource"}), with("Pick", {"BoxCollider"}),
                     plain("QestMenu", false), plain("QestSMS", false), plain("QestOFF"),
                     script("DoskaLevel8", {"QestMenu", "QestSMS", "QestOFF"},
                            {{"DoskaRoot", "Board"},
                             {"DoskaOFFpicap", "Pick"},
                             {"OpenDoska", "Open"},
                             {"openSound", "open"},
                             {"openvolum", 0.5}})}));
    invoke("Script", "Picap");
    EXPECT_FALSE(collider_on("Pick"));
    EXPECT_TRUE(at("sound open", 0.0));
    EXPECT_LT(index_of("sound open"), index_of("clip Open"));
    run_to(0.25);
    EXPECT_TRUE(object("Board").get_component<engine::AudioSource>()->one_shots_playing() > 0);
    EXPECT_FALSE(active("QestSMS"));
    run_to(1.0);
    EXPECT_TRUE(at("off QestOFF", 0.5));
    EXPECT_TRUE(collider_on("Pick"));
    EXPECT_TRUE(active("QestSMS"));
    EXPECT_TRUE(active("QestMenu"));
    // The "open" sound lasts 2.0 s and would still be running at 1.0 s, so a count of 0 shows that
    // the script cut it off.
    EXPECT_EQ(object("Board").get_component<engine::AudioSource>()->one_shots_playing(), 0);

    // The player closes the message; a second tap opens the board again and nothing more.
    object("QestSMS").set_active(false);
    object("QestMenu").set_active(false);
    // time_of finds the first event of a name, so without this the checks below would be met by
    // the first tap.
    events.clear();
    invoke("Script", "Picap");
    // One second after the second tap, well past the 0.5 s at which the message came the first
    // time.
    run_to(2.0);
    EXPECT_NE(time_of("sound open"), -1.0) << dump_events();
    EXPECT_NE(time_of("clip Open"), -1.0);
    EXPECT_FALSE(active("QestSMS"));
    EXPECT_FALSE(active("QestMenu"));
    EXPECT_TRUE(collider_on("Pick"));
}

// The doors, the first cube, the collider and the two other sounds are checked right after the
// call, with no time passed. Only CubQuessa has to wait, for the 1.0 s that "Run" lasts.
TEST_F(OneShots, TheCoffinShowsOneCubeAtOnceAndTheOtherWhenItsClipEnds) {
    play_scene(json::array(
        {with("Coffin", {"Animation", "AudioSource"}), with("Pick", {"BoxCollider"}),
         with("Sky", {"AudioSource"}), with("Music", {"AudioSource"}), plain("QuessaCUB", false),
         plain("CubQuessa", false), plain("DoorOpen"), plain("DoorClose", false),
         script("GrobOpenL9", {"QuessaCUB", "CubQuessa", "DoorOpen", "DoorClose"},
                {{"GrobAnimationRoot", "Coffin"},
                 {"GrobOFFpicap", "Pick"},
                 {"GrobOpen", "Run"},
                 {"openSound", "open"},
                 {"openvolum", 0.5},
                 {"Grom", "Sky"},
                 {"GromSaund", "scare"},
                 {"Level", "Music"},
                 {"SmaneSaund", "close"}})}));
    invoke("Script", "Picap");
    EXPECT_FALSE(active("DoorOpen"));
    EXPECT_TRUE(active("DoorClose"));
    EXPECT_TRUE(active("QuessaCUB"));
    EXPECT_FALSE(collider_on("Pick"));
    engine::AudioSource& music = *object("Music").get_component<engine::AudioSource>();
    // Level's source must play the sound as its own clip, not as a one-shot, which is why the
    // source is asked and not just the record.
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(music.clip()->name, "close");
    EXPECT_NE(time_of("sound scare"), -1.0);
    run_to(2.0);
    EXPECT_TRUE(at("on CubQuessa", 1.0));
    // Unlike the board's, this collider stays off after the clip has ended, so the coffin opens
    // once.
    EXPECT_FALSE(collider_on("Pick"));
}

TEST_F(OneShots, TakingTheCodeNumberSwitchesItsRelayOnASecondLater) {
    play_scene(json::array({plain("Trigger"), with("Number", {"BoxCollider"}),
                            with("Picture", {"AudioSource"}), plain("Relay", false),
                            script("QestCodeLS1", {},
                                   {{"DoorCloseTrigger", "Trigger"},
                                    {"openCartina", "Picture"},
                                    {"openSound", "pick"},
                                    {"TargetM", "Relay"},
                                    {"PicapNamber", "Number"}})}));
    // The trigger and the number's collider go off within the call; only the relay waits.
    invoke("Script", "Picap");
    EXPECT_FALSE(active("Trigger"));
    EXPECT_FALSE(collider_on("Number"));
    run_to(2.0);
    EXPECT_TRUE(at("on Relay", 1.0));
}

TEST_F(OneShots, TheCorpsesComeAlive) {
    play_scene(json::array(
        {with("Child", {"Animation"}),
         script("RebenokRUUN", {}, {{"RebonokAnimationRoot", "Child"}, {"RebenokRun", "Run"}})}));
    // No handler is invoked: the clip has to be running from the script's own start.
    EXPECT_TRUE(object("Child").get_component<engine::Animation>()->is_playing("Run"));
    next_case();

    // With PauseOBJ left at 0 the corpse goes one frame after the start.
    play_scene(json::array(
        {hidden_animator("Trup"), with("Voice", {"AudioSource"}),
         script("AnimatorStart", {"Trup"}, {{"ZvukSource", "Voice"}, {"playSound", "scare"}})}));
    // Looked at before any step, while the corpse is still there with its Animator on; one step
    // later it must be off.
    EXPECT_TRUE(animator_on("Trup"));
    EXPECT_TRUE(active("Trup"));
    step();
    EXPECT_FALSE(active("Trup"));
    next_case();

    play_scene(json::array(
        {hidden_animator("Trup"), with("Voice", {"AudioSource"}),
         script("TrupAnimatorON", {"Trup"}, {{"ZvukSource", "Voice"}, {"playSound", "scare"}})}));
    // The first groan came with the start, as the scene loaded.
    EXPECT_TRUE(animator_on("Trup"));
    EXPECT_GT(object("Voice").get_component<engine::AudioSource>()->one_shots_playing(), 0);
    // Groans come every 20.8 s, at 20.8, 41.6 and 62.4, so 63 s takes in three and stops well
    // before a fourth at 83.2. The one at the start is not in this list, which is why the source
    // was asked about it above.
    run_to(63.0);
    const std::vector<double> groans = times_of("sound scare");
    ASSERT_EQ(groans.size(), 3u) << dump_events();
    for (std::size_t i = 0; i < groans.size(); ++i) {
        // Each wait may end up to a frame late and the next one counts from there, so the
        // allowance grows by a frame per groan, to 3/64 s for the third.
        EXPECT_NEAR(groans[i], 20.8 * static_cast<double>(i + 1), (i + 1) * frame);
    }
}

TEST_F(OneShots, EachGhostIsShownAndThenRemovedWithItsOwnObject) {
    struct Ghost {
        const char* name;
        double stay;         // seconds from the start to the destruction (or to Effect)
        bool effect;         // Effect on after `stay`, the destruction 1 s later
        bool plays_sound;    // NerriSound on NerriSaund1 at the start
        bool switches_saund; // Saund on at the start
    };
    const Ghost ghosts[] = {{"QuessaBeg", 4.0, true, false, false},
                            {"QuessaBegv2", 5.0, false, true, false},
                            {"QuessaL4", 2.0, false, false, true},
                            {"QuessaWelkL5", 3.0, false, false, false}};
    for (const Ghost& row : ghosts) {
        SCOPED_TRACE(row.name);
        // Only the fields a row uses are set, and only their objects are made.
        json c = {{"type", row.name}, {"Nerri", "Nerri"}};
        json objects = json::array({hidden_animator("Nerri")});
        if (row.effect) {
            c["Effect"] = "Effect";
            objects.push_back(plain("Effect", false));
        }
        if (row.plays_sound) {
            c["NerriSound"] = "scare";
            c["NerriSaund1"] = "Voice";
            objects.push_back(with("Voice", {"AudioSource"}));
        }
        if (row.switches_saund) {
            c["Saund"] = "Saund";
            objects.push_back(plain("Saund", false));
        }
        // The ghost starts off, so its script begins when the test switches it on and `stay` can
        // be read as time since the scene started.
        objects.push_back(
            {{"name", "Ghost"}, {"active", false}, {"components", {c, {{"type", "AudioSource"}}}}});
        play_scene(objects);
        object("Ghost").set_active(true);
        step();
        EXPECT_TRUE(animator_on("Nerri"));
        EXPECT_EQ(time_of("sound scare") >= 0.0, row.plays_sound);
        // Three of the rows have no Saund object at all, and for them the lookup has to give
        // false.
        EXPECT_EQ(active("Saund"), row.switches_saund);
        // QuessaBeg shows Effect at 4.0 and is gone at 5.0; the others have no Effect and are gone
        // at `stay` itself.
        const double gone = row.stay + (row.effect ? 1.0 : 0.0);
        // A look shortly before the end catches a ghost that is removed too early.
        run_to(row.stay - 0.25);
        EXPECT_NE(find("Nerri"), nullptr);
        if (row.effect) {
            run_to(row.stay + 0.25);
            EXPECT_TRUE(active("Effect"));
            EXPECT_TRUE(at("on Effect", row.stay));
        }
        // Two frames of slack, because up to two waits lie behind the removal and each may end a
        // frame late.
        run_to(gone + 2 * frame);
        EXPECT_EQ(find("Nerri"), nullptr) << dump_log();
        EXPECT_EQ(find("Ghost"), nullptr);
        // The scene runs on for almost a second without the ghost, so anything still due on the
        // removed objects would come up within this case.
        run_to(gone + 1.0);
        next_case();
    }
}

} // namespace
} // namespace lowlight::testing
