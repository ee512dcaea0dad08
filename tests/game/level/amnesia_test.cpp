// The amnesia spells: when the view starts and stops swimming, what the camera's shake and head
// bob are meanwhile, and which sounds mark the fit.
#include "kits/filters/screen_filter.hpp"
#include "kits/fpc/camera.hpp"
#include "tests/game/level/level_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Drives one spell at a time: play_spell builds the scene, send delivers a message by name to the
// spell's object, and run_to moves on to a time on the scene's own clock. The results are read
// from the wobble filter, two fields of the package camera and the recorded sound events. Delays
// count from the moment a message is sent, so tests that send late keep that moment from since()
// and add the delay to it.
class Amnesia : public LevelScriptTest {
protected:
    // The player camera with its package camera and an off wobble filter, a sound source, the
    // heartbeat and the run button, the spell of `type` on "Spell" and `extra` objects.
    void play_spell(const std::string& type, const bool camera = true,
                    const json& extra = json::array()) {
        json cam = camera ? with("PlayerCamera", {"FPCamera", "DrunkWobbleFilter"})
                          : with("PlayerCamera", {"DrunkWobbleFilter"});
        // The wobble filter is last in both component lists, so back() reaches it with or without
        // the package camera. It starts off, so a true wobble() can only come from a spell.
        cam["components"].back()["enabled"] = false;
        json spell = {{"type", type}, {"PlayerCamera", "PlayerCamera"}};
        // The camera spell gets the run button and no sounds; every other type gets the sound
        // source and both clips.
        if (type == "CameraEffectL3") {
            spell["PlayerRun"] = "Run";
        } else {
            // Mind the order: Zvuk2 holds the opening clip and Zvuk the closing one.
            spell.update({{"SaundEffect", "Effect"}, {"Zvuk", "close"}, {"Zvuk2", "open"}});
        }
        if (type == "EffectAmnesiya") {
            spell["Serdce"] = "Heart";
        }
        json objects = json::array({cam,
                                    with("Effect", {"AudioSource"}),
                                    plain("Heart"),
                                    plain("Run"),
                                    {{"name", "Spell"}, {"components", {spell}}}});
        for (const auto& o : extra) {
            objects.push_back(o);
        }
        play_scene(objects);
    }
    void send(const std::string& message) { invoke("Spell", message); }
    bool wobble() const {
        return object("PlayerCamera").get_component<kits::DrunkWobbleFilter>()->enabled();
    }
    // Needs the package camera: after play_spell with `camera` false there is no component to read
    // from. The same holds for head_bob.
    float shake() const {
        return object("PlayerCamera").get_component<kits::FPCamera>()->shakeSpeed;
    }
    float head_bob() const {
        return object("PlayerCamera").get_component<kits::FPCamera>()->headBobLimit;
    }
};

TEST_F(Amnesia, TheFullSpellSwimsTheViewHalfASecondAfterItsMessageUntilItIsCalmed) {
    play_spell("EffectAmnesiya");
    send("AmnesiaON");
    // One frame before and one frame after pin the delay down to 0.5 s.
    run_to(0.5 - frame);
    EXPECT_FALSE(wobble());
    run_to(0.5 + frame);
    EXPECT_TRUE(wobble());
    EXPECT_FLOAT_EQ(shake(), 0.9f);
    EXPECT_TRUE(at("sound open", 0.5));
    EXPECT_TRUE(active("Heart"));

    // Sent one frame after 0.5, so the calming falls just after 1.5: the view still swims at 1.5
    // and is still two frames later.
    send("AmnesiaOFF");
    run_to(1.5);
    EXPECT_TRUE(wobble());
    run_to(1.5 + 2 * frame);
    EXPECT_FALSE(wobble());
    EXPECT_FLOAT_EQ(shake(), 0.1f);
    EXPECT_FALSE(active("Heart"));
    EXPECT_TRUE(after("sound close", "sound open", 1.0));
}

TEST_F(Amnesia, AnOpeningCancelsAnEndingThatIsStillWaiting) {
    play_spell("EffectAmnesiya");
    send("AmnesiaON");
    // Both messages go out at time 0. The opening comes at 0.5 and the ending would come at 1.5,
    // so the opening finds it waiting and cancels it.
    send("AmnesiaOFF2");
    run_to(3.0);
    EXPECT_TRUE(wobble());
    // time_of gives -1.0 for an event that was never recorded.
    EXPECT_EQ(time_of("sound close"), -1.0);

    // Sent after the opening, the ending comes 1.5 s later.
    send("AmnesiaOFF2");
    const double sent = since();
    run_to(sent + 1.5 + frame);
    EXPECT_FALSE(wobble());
    EXPECT_FLOAT_EQ(shake(), 0.1f);
    EXPECT_TRUE(at("sound close", sent + 1.5));
}

TEST_F(Amnesia, ANewFitStopsEveryWaitingEndingButNotTheCalmingMessage) {
    play_spell("EffectAmnesiya");
    send("AmnesiaON");
    run_to(1.0);
    // Both endings are due at 2.5. The fit sent at 1.25 opens at 1.75, before either, and has to
    // stop the two of them, not just the latest.
    send("AmnesiaOFF2");
    send("AmnesiaOFF2");
    run_to(1.25);
    send("AmnesiaON");
    run_to(4.0);
    EXPECT_TRUE(wobble());
    EXPECT_FLOAT_EQ(shake(), 0.9f);
    EXPECT_EQ(time_of("sound close"), -1.0) << dump_events();

    // Sent with a new fit, AmnesiaOFF still calms the view a second later.
    send("AmnesiaON");
    // Sent at 4.0 together with the fit, whose opening at 4.5 comes before the calming at 5.0 and
    // must not cancel it.
    send("AmnesiaOFF");
    const double sent = since();
    run_to(sent + 1.0 + frame);
    EXPECT_FALSE(wobble());
    EXPECT_TRUE(at("sound close", sent + 1.0));
    // A single closing sound also shows that neither of the two stopped endings came back.
    EXPECT_EQ(times_of("sound close").size(), 1u);
}

TEST_F(Amnesia, ANewFitRestartsTheTimerOfASelfEndingSpell) {
    // For EffectAmnesiya2 the first fit opens at 0.5 and would close at 3.0. The second, sent at
    // 1.0, opens at 1.5 and moves the closing to 4.0. For AmnesiaSaund the closing moves from 2.0
    // to 3.0.
    struct Case {
        const char* type;
        double ends_after; // the closing sound, this long after the opening
        bool filter;       // the view swims until then
    };
    for (const Case c : {Case{"EffectAmnesiya2", 2.5, true}, Case{"AmnesiaSaund", 1.5, false}}) {
        SCOPED_TRACE(c.type);
        play_spell(c.type);
        send("AmnesiaON");
        run_to(1.0);
        send("AmnesiaON");
        // The first fit's ending would have come at 0.5 + ends_after.
        run_to(0.5 + c.ends_after + 2 * frame);
        EXPECT_EQ(wobble(), c.filter);
        EXPECT_EQ(time_of("sound close"), -1.0) << dump_events();
        run_to(6.0);
        const std::vector<double> opens = times_of("sound open");
        // An assertion, because opens[1] is read below.
        ASSERT_EQ(opens.size(), 2u) << dump_events();
        EXPECT_TRUE(at("sound open", 0.5));
        ASSERT_EQ(times_of("sound close").size(), 1u) << dump_events();
        EXPECT_TRUE(at("sound close", opens[1] + c.ends_after));
        EXPECT_FALSE(wobble());

        // Two fits in one frame end once.
        send("AmnesiaON");
        send("AmnesiaON");
        run_to(10.0);
        EXPECT_EQ(times_of("sound open").size(), 4u);
        EXPECT_EQ(times_of("sound close").size(), 2u) << dump_events();
        next_case();
    }
}

TEST_F(Amnesia, AFitStopsOnlyTheEndingsOfItsOwnSpell) {
    json other = {{"type", "EffectAmnesiya"}, {"PlayerCamera", "PlayerCamera"},
                  {"SaundEffect", "Effect"},  {"Zvuk", "close"},
                  {"Zvuk2", "open"},          {"Serdce", "Heart"}};
    play_spell("EffectAmnesiya", true, json::array({{{"name", "Other"}, {"components", {other}}}}));
    // Other's ending is due at 1.5, and Spell opens at 1.0 while it waits. If the two shared their
    // waiting endings, this opening would cancel it and the view would go on swimming.
    invoke("Other", "AmnesiaOFF2");
    run_to(0.5);
    send("AmnesiaON");
    run_to(1.5 + 2 * frame);
    EXPECT_TRUE(at("sound open", 1.0));
    EXPECT_TRUE(at("sound close", 1.5));
    EXPECT_FALSE(wobble());
}

TEST_F(Amnesia, TheFullSpellsEndingHidesTheHeartbeatEvenWithoutASpell) {
    play_spell("EffectAmnesiya");
    send("AmnesiaOFF");
    run_to(1.0 + frame);
    // The heartbeat object is active when the scene starts, so it is the ending that hid it.
    EXPECT_FALSE(active("Heart"));
    EXPECT_FALSE(wobble());
    EXPECT_TRUE(at("sound close", 1.0));
}

TEST_F(Amnesia, TheSelfEndingSpellCalmsThreeSecondsAfterItsMessage) {
    play_spell("EffectAmnesiya2");
    send("AmnesiaON");
    run_to(1.0);
    EXPECT_TRUE(wobble());
    send("AmnesiaOFF");
    run_to(2.9);
    // Its message plays the closing sound and calms the camera; the filter waits for the timer.
    EXPECT_TRUE(at("sound close", 2.0));
    EXPECT_TRUE(wobble());
    EXPECT_FLOAT_EQ(shake(), 0.1f);
    run_to(3.0 + 2 * frame);
    EXPECT_FALSE(wobble());
    // The first closing sound belongs to the message, at 2.0, and the second to the spell's own
    // timer, at 3.0.
    ASSERT_EQ(times_of("sound close").size(), 2u);
    EXPECT_NEAR(times_of("sound close")[1], time_of("sound open") + 2.5, frame);
}

TEST_F(Amnesia, TheSoundSpellPlaysItsTwoSoundsAndLeavesTheViewAlone) {
    play_spell("AmnesiaSaund");
    send("AmnesiaON");
    run_to(3.0);
    EXPECT_TRUE(at("sound open", 0.5));
    EXPECT_TRUE(after("sound close", "sound open", 1.5));
    EXPECT_FALSE(wobble());
    // These are the values of a camera no spell has touched, the same ones an ending puts back.
    EXPECT_FLOAT_EQ(shake(), 0.1f);
    EXPECT_FLOAT_EQ(head_bob(), 100.0f);
}

TEST_F(Amnesia, TheCameraSpellBeginsByItselfAndItsMessageRestoresTheCamera) {
    play_spell("CameraEffectL3");
    // No message has been sent: this spell counts its half second from the start of the scene.
    run_to(0.5 - frame);
    EXPECT_TRUE(active("Run"));
    run_to(0.5 + frame);
    EXPECT_FALSE(active("Run"));
    EXPECT_FLOAT_EQ(shake(), 1.81f);
    EXPECT_FLOAT_EQ(head_bob(), 400.0f);

    send("AmnesiaOFF");
    run_to(since() + 1.0 + frame);
    EXPECT_TRUE(active("Run"));
    EXPECT_FLOAT_EQ(shake(), 0.1f);
    EXPECT_FLOAT_EQ(head_bob(), 100.0f);

    // A new fit by message leaves the run button shown.
    send("AmnesiaON");
    run_to(since() + 0.5 + frame);
    EXPECT_TRUE(active("Run"));
    EXPECT_FLOAT_EQ(shake(), 1.81f);
    EXPECT_FALSE(wobble());
    // The camera spell is given no sound source, and nothing at all may have played.
    EXPECT_EQ(engine::audio(world()).plays().size(), 0u);
}

TEST_F(Amnesia, ASpellOnACameraWithoutThePackageCameraSaysSo) {
    play_spell("EffectAmnesiya", false);
    send("AmnesiaON");
    // Long enough to pass the opening at 0.5, where the spell needs the camera.
    run(1.0);
    EXPECT_TRUE(log().contains(
        "scenes/Test.json: Spell/EffectAmnesiya.PlayerCamera (PlayerCamera) has no FPCamera",
        engine::LogLevel::error))
        << dump_log();
}

} // namespace
} // namespace lowlight::testing
