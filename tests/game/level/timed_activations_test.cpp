// The set-dressing timers: effects that come and go on their waits, effects that remove
// themselves after their physics lifetime, the dust clouds, the gramophone, the sound changes
// and the spinner.
#include <glm/gtc/quaternion.hpp>

#include "game/level/timed_activations.hpp"
#include "tests/game/level/level_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Scenes here mostly hold the script's object switched off, so that loading does not begin its
// waits. start_script then sets the zero from which the tests count their times.
class Timers : public LevelScriptTest {
protected:
    // The object is named Script whatever the component, so start_script, find and invoke can
    // reach it by that name.
    static json script(json c, const bool active = true) {
        return {{"name", "Script"}, {"active", active}, {"components", {std::move(c)}}};
    }
    // Switches the script's object on and runs the frame in which it starts.
    void start_script() {
        object("Script").set_active(true);
        // Time and event list restart together, so later checks see nothing from the scene's
        // loading. The script starts within the step below, which is why most expected times are a
        // wait plus one frame.
        started = now();
        events.clear();
        step();
    }
};

TEST_F(Timers, TheSwapTimersBringOneObjectAndTakeTheOtherOnTheirOwnWaits) {
    struct Member {
        const char* name;
        bool destroys; // OBJFalse is destroyed, not switched off
    };
    const Member members[] = {{"Sparks05", false}, {"Sparks06Des", true}};
    struct Case {
        // Vrema is the wait before OBJFalse goes, Vrema1 the wait before OBJTrue comes.
        float vrema, vrema1;
    };
    for (const Member& row : members) {
        // The old object goes last, first, and at the same moment as the new one comes. With 2 and
        // 1, New appears at 1 + frame and Old leaves at 2 + frame, so neither wait may be added to
        // the other.
        for (const Case c : {Case{2.0f, 1.0f}, Case{1.0f, 2.0f}, Case{1.5f, 1.5f}}) {
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(c.vrema));
            play_scene(json::array({plain("New", false), plain("Old"),
                                    script({{"type", row.name},
                                            {"Vrema", c.vrema},
                                            {"Vrema1", c.vrema1},
                                            {"OBJTrue", "New"},
                                            {"OBJFalse", "Old"}},
                                           false)}));
            start_script();
            // Three seconds lie past the longest wait of 2, so both changes are done by then.
            run_to(3.0);
            EXPECT_TRUE(at("on New", c.vrema1 + frame));
            // A destroyed object can no longer be found, so this row checks its absence instead of
            // the time of a switch.
            if (row.destroys) {
                EXPECT_EQ(find("Old"), nullptr);
            } else {
                EXPECT_TRUE(at("off Old", c.vrema + frame));
                EXPECT_NE(find("Old"), nullptr);
            }
            // Holds for both rows: active also gives false for an object that no longer exists.
            EXPECT_FALSE(active("Old"));
            next_case();
        }
    }
}

TEST_F(Timers, AZeroWaitTakesTheObjectOneFrameAfterTheStart) {
    // Vrema and Vrema1 are left out, so both waits are zero.
    play_scene(json::array(
        {plain("New", false), plain("Old"),
         script({{"type", "Sparks05"}, {"OBJTrue", "New"}, {"OBJFalse", "Old"}}, false)}));
    object("Script").set_active(true);
    step();
    // The first step starts the script and must leave Old in place; even a zero wait lasts until
    // the next frame.
    EXPECT_TRUE(active("Old"));
    step();
    EXPECT_FALSE(active("Old"));
    EXPECT_TRUE(active("New"));
}

TEST_F(Timers, TheSwitchTimersSwitchTheirObjectAfterTheWait) {
    struct Member {
        const char* name;
        bool on;       // OBJ goes on (else off)
        bool on_picap; // the wait begins at Picap, not at the start
    };
    const Member members[] = {
        {"Sparks04", true, false}, {"SparksFalse", false, false}, {"SparkLicensed", true, true}};
    for (const Member& row : members) {
        SCOPED_TRACE(row.name);
        // The object begins in the state opposite to the expected one, so the switch shows up as
        // an event.
        play_scene(
            json::array({plain("OBJ", !row.on),
                         script({{"type", row.name}, {"Vrema", 1.0}, {"OBJ", "OBJ"}}, false)}));
        start_script();
        if (row.on_picap) {
            // Two seconds is twice the wait, so a script that began counting at its start would
            // already have switched the object here.
            run_to(2.0);
            EXPECT_EQ(active("OBJ"), !row.on);
            invoke("Script", "Picap");
            run_to(3.5);
            // The wait runs from the call at 2.0, so the switch is due at 2.0 + 1.0 with no
            // starting frame to add.
            EXPECT_TRUE(at((row.on ? "on OBJ" : "off OBJ"), 3.0));
        } else {
            run_to(2.0);
            EXPECT_TRUE(at((row.on ? "on OBJ" : "off OBJ"), 1.0 + frame));
        }
        next_case();
    }
}

TEST_F(Timers, TheFenkoSparkBringsItsSecondObject3Point1SecondsAfterTheFirst) {
    play_scene(json::array(
        {plain("A", false), plain("B", false),
         script({{"type", "SparkFenko"}, {"Vrema", 2.0}, {"OBJ", "A"}, {"OBJ1", "B"}}, false)}));
    start_script();
    run_to(6.0);
    EXPECT_TRUE(at("on A", 2.0 + frame));
    // The second wait follows the first: 2.0 + 3.1 = 5.1, plus the starting frame. The looser last
    // argument allows for the two waits in a row.
    EXPECT_TRUE(at("on B", 5.1 + frame, 2));
}

TEST_F(Timers, AnEffectRemovesItselfAtTheFirstPhysicsStepPastItsLifetime) {
    play_scene(json::array({script({{"type", "Sparks01"}, {"LifeTime", 0.1}}, false)}));
    start_script();
    // At exactly 0.1 the effect must still be there. The check at 0.2 leaves time for the physics
    // step that notices the lifetime has passed.
    run_to(0.1);
    EXPECT_NE(find("Script"), nullptr);
    run_to(0.2);
    EXPECT_EQ(find("Script"), nullptr);
}

TEST_F(Timers, TheItemDropsWhereThePlayerIsWhenTheEffectEnds) {
    // The dropped item comes from a template, so this test writes a scene set to disk and starts
    // it through the scene manager instead of using play_scene.
    const std::filesystem::path set = dir / "drop";
    const json objects = json::array({{{"name", "Player"}, {"position", {0, 0, 0}}},
                                      {{"name", "Effect"},
                                       {"active", false},
                                       {"components",
                                        {{{"type", "Sparks01I"},
                                          {"LifeTime", 0.5},
                                          {"PlayerS", "Player"},
                                          {"WeaponDroop", "Knife"}}}}}});
    // The template is turned by 90 degrees on purpose: the unrotated knife expected at the end
    // shows that the drop sets the rotation itself.
    write_scene_set(
        set, {"Test"}, objects,
        R"({"templates": {"Knife": {"object": {"name": "Knife", "rotation": [0, 90, 0]}}}})",
        json::array());
    engine::SceneManager& manager = engine::SceneManager::install(world(), set);
    // Stopping here reports bad scene data as such, before it turns up as an object that cannot be
    // found.
    ASSERT_TRUE(manager.setup_errors().empty());
    ASSERT_TRUE(manager.start("Test")) << dump_log();
    object("Effect").set_active(true);
    run(0.25);
    // The player moves halfway through the effect's life, so a position remembered from the start
    // would leave the knife at the origin.
    object("Player").transform().set_position({3.0f, 1.0f, -2.0f});
    // 0.25 + 0.2 = 0.45 is just short of the lifetime of 0.5; the next 0.1 takes it to 0.55, past
    // the end.
    run(0.2);
    EXPECT_EQ(find("Knife"), nullptr);
    run(0.1);
    EXPECT_EQ(find("Effect"), nullptr);
    const engine::GameObject* knife = find("Knife");
    ASSERT_NE(knife, nullptr) << dump_log();
    EXPECT_EQ(knife->transform().position(), glm::vec3(3.0f, 1.0f, -2.0f));
    EXPECT_EQ(knife->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(Timers, TheDustCloudsComeInTurnAndStay) {
    json c = {{"type", "DustTimer"}};
    json objects = json::array();
    // The component's fields Dust1 to Dust5 name objects that are called the same, so one string
    // serves as key and value.
    for (int i = 1; i <= 5; ++i) {
        const std::string n = "Dust" + std::to_string(i);
        objects.push_back(plain(n, false));
        c[n] = n;
    }
    objects.push_back(script(c, false));
    play_scene(objects);
    start_script();
    run_to(13.0);
    for (int i = 1; i <= 5; ++i) {
        const std::string n = "Dust" + std::to_string(i);
        // The clouds are 3 seconds apart and the first comes in the starting frame, so the fifth
        // is due at 12 + frame, inside the 13 seconds run. The allowance grows with the place in
        // the chain.
        EXPECT_TRUE(at("on " + n, frame + 3.0 * (i - 1), i)) << n;
        EXPECT_TRUE(active(n));
    }
}

TEST_F(Timers, TheGramophoneRestoresItsFirstSoundWhateverHappenedMeanwhile) {
    play_scene(json::array(
        {plain("One"), plain("Two", false),
         script({{"type", "GramafonL3"}, {"Saund1S", "One"}, {"Saund2S", "Two"}}, false)}));
    start_script();
    EXPECT_FALSE(active("One"));
    EXPECT_TRUE(active("Two"));
    run_to(5.0);
    // Both objects are changed by hand during the wait, and One is left off after a short spell
    // on. The script has to set both states outright at the end, not flip whatever it finds.
    object("Two").set_active(false);
    object("One").set_active(true);
    object("One").set_active(false);
    run_to(18.0);
    EXPECT_TRUE(active("One"));
    EXPECT_FALSE(active("Two"));
    // The last event is the one that counts, because the manual switch at 5.0 has already logged
    // an earlier one.
    EXPECT_NEAR(times_of("on One").back(), 17.5 + frame, 2 * frame);
}

TEST_F(Timers, TheSoundChangesPlayTheTransitionThenTheNewSoundAndGo) {
    struct Member {
        const char* name;
        bool plays_transition; // the source's own playback runs the transition sound too
    };
    const Member members[] = {{"SaundJenjLS1", true}, {"SmenaSaund1-1", false}};
    for (const Member& row : members) {
        SCOPED_TRACE(row.name);
        // The script's object is active from the beginning here, since the change begins with the
        // call to Saund. The two volumes differ so that the one-shots can be told apart below.
        play_scene(json::array({with("Speaker", {"AudioSource"}), script({{"type", row.name},
                                                                          {"SaundPlay", "Speaker"},
                                                                          {"Sound1", "scare"},
                                                                          {"Sound2", "pick"},
                                                                          {"openvolum", 0.5},
                                                                          {"openvolum2", 0.25}})}));
        engine::AudioSource& speaker = *object("Speaker").get_component<engine::AudioSource>();
        invoke("Script", "Saund");
        // Sound2 is the transition and Sound1 the new sound, so the source holds pick first and
        // scare 0.75 seconds later.
        EXPECT_EQ(speaker.clip()->name, "pick");
        EXPECT_EQ(speaker.is_playing(), row.plays_transition);
        run_to(1.0);
        EXPECT_TRUE(at("sound scare", 0.75));
        EXPECT_EQ(speaker.clip()->name, "scare");
        EXPECT_TRUE(speaker.is_playing());
        EXPECT_EQ(find("Script"), nullptr);
        // The transition at openvolum, the new sound at openvolum2.
        std::vector<std::pair<std::string, float>> one_shots;
        // The log also holds the source's own playback, so one-shots are picked out first. The
        // comparison then fixes their order as well as their volumes.
        for (const engine::AudioPlay& p : engine::audio(world()).plays()) {
            if (p.one_shot) {
                one_shots.emplace_back(p.clip, p.volume);
            }
        }
        const std::vector<std::pair<std::string, float>> expected = {{"pick", 0.5f},
                                                                     {"scare", 0.25f}};
        EXPECT_EQ(one_shots, expected);
        next_case();
    }
}

TEST_F(Timers, TheSpinnerTurnsAboutItsOwnUpAxis) {
    play_scene(json::array(
        {{{"name", "Spinner"}, {"components", {{{"type", "Spin1"}, {"speed", 90.0}}}}}}));
    run(1.0);
    // 90 degrees a second for one second is a quarter turn, which takes forward from z to the x
    // axis. The absolute value leaves the sense of rotation open, and a y near 0 shows that the
    // axis is up.
    const glm::vec3 forward = object("Spinner").transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(std::abs(forward.x), 1.0f, 0.05f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
}

TEST_F(Timers, AGramophoneThatSwitchesItsOwnObjectOffSaysSo) {
    // Saund1S names the object that carries the script, so silencing the first sound at the start
    // switches the script's own object off.
    play_scene(json::array(
        {plain("Two", false),
         script({{"type", "GramafonL3"}, {"Saund1S", "Script"}, {"Saund2S", "Two"}}, false)}));
    start_script();
    bool warned = false;
    for (const auto& line : log().lines()) {
        // The field's path and the reason must stand in the same log line; two separate lines
        // would not do.
        warned = warned || (line.text.find("Script/GramafonL3.Saund1S") != std::string::npos &&
                            line.text.find("hosts the script") != std::string::npos);
    }
    EXPECT_TRUE(warned) << dump_log();
}

} // namespace
} // namespace lowlight::testing
