// The screen fader and the road from launch to the main menu, on the shipped scenes.
#include <gmock/gmock.h>

#include "engine/audio/audio.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/platform.hpp"
#include "engine/render/render.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/shell/fade_in_out.hpp"
#include "game/shell/startup.hpp"
#include "tests/support/scene_set.hpp"

namespace lowlight::testing {
namespace {

using game::FadeInOut;

// Drives the fader and the shipped scenes in a test world and pins timed behaviour by looking just
// before and just after the moment something is due. Tests either build a bare fader scene or
// start a scene through the SceneManager, then act through game::fade, messages or taps and let
// frames pass with step and run. The fade state is static in FadeInOut, so it outlives a world and
// values left by one scene reach the next. Object paths used here must match the scene data under
// LOWLIGHT_SOURCE_DATA.
class Shell : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::install_platform(world());
        scenes = &engine::SceneManager::install(world(), LOWLIGHT_SOURCE_DATA);
        // A load then lasts a quarter of a second, so the switch comes after the request and a
        // test must run on before it looks for the new scene.
        scenes->set_loading_time(0.25);
    }
    // An empty scene holding only a fader.
    engine::GameObject& fader_scene() {
        engine::GameObject& o = make("Fader");
        o.add_component<FadeInOut>().fadeOutTexture =
            world().assets().find<engine::Texture>("black");
        return o;
    }
    engine::GameObject* find(const std::string& path) { return find_path(world(), path); }
    // The path must name an object of the running scene, as the result is dereferenced at once.
    // The step lets the tap be handled, so one frame has passed when a test starts timing from
    // here.
    void tap(const std::string& path) {
        engine::input(world()).tap_object(*find(path));
        step();
    }
    // Points at the manager installed in the current world; SetUp sets it again whenever a test
    // rebuilds the world.
    engine::SceneManager* scenes = nullptr;
};

TEST_F(Shell, FadeCoversTheFullRangeInTheTimeItsSpeedGives) {
    // Two GUI passes a frame: the opacity moves by 2 × speed per second.
    struct Case {
        float speed;
        double seconds_to_black;
    };
    for (const Case c : {Case{0.5f, 1.0}, Case{0.25f, 2.0}, Case{0.125f, 4.0}, Case{1.0f, 0.5}}) {
        SetUp();
        fader_scene();
        step();
        // Written after the first step because a starting fader turns the screen black; set
        // earlier, the zero would be lost.
        FadeInOut::alpha = 0.0f;
        game::fade(1, c.speed);
        // Stops a sixteenth of a second short. At speed 0.5 the opacity gains 1.0 per second, so
        // it stands near 0.94 here and reaches 1 in the run that follows.
        run(c.seconds_to_black - 1.0 / 16.0);
        EXPECT_LT(FadeInOut::alpha, 1.0f) << c.speed;
        run(1.0 / 16.0);
        EXPECT_FLOAT_EQ(FadeInOut::alpha, 1.0f) << c.speed;
        TearDown();
    }
}

TEST_F(Shell, EverySceneStartsBlackAndClearsAtTheLastSpeedWritten) {
    FadeInOut::alpha = 0.0f; // the previous scene was clear
    game::fade(1, 0.25f);
    fader_scene();
    step();
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), -1);
    // The first frame has already begun to clear the screen, so the opacity is compared with 0.9
    // and not with exactly 1.
    EXPECT_GT(FadeInOut::alpha, 0.9f);
    // The speed of 0.25 written before the scene existed still holds: 2 × 0.25 is 0.5 per second,
    // which clears full black in 2 s.
    run(2.0);
    EXPECT_FLOAT_EQ(FadeInOut::alpha, 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(FadeInOut::fadeSpeed), 0.25f);
}

TEST_F(Shell, OpacityStaysInRangeAndTheFaderDrawsOnTopAtItsOpacity) {
    fader_scene();
    step();
    game::fade(1, 0.9f);
    // At 1.8 per second the opacity would reach 9 in five seconds if it were not held at 1; the
    // run back down tests the limit at 0 the same way.
    run(5.0);
    EXPECT_FLOAT_EQ(FadeInOut::alpha, 1.0f);
    const auto& draws = engine::gui(world()).last_frame_draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws.front().depth, -1000);
    EXPECT_FLOAT_EQ(draws.front().color.a, 1.0f);
    game::fade(-1, 0.9f);
    run(5.0);
    EXPECT_FLOAT_EQ(FadeInOut::alpha, 0.0f);
}

TEST_F(Shell, FadeHandlersChangeOnlyTheDirection) {
    engine::GameObject& o = fader_scene();
    step();
    // A speed that neither handler would plausibly write by itself, so an unchanged 0.7 at the end
    // shows that they leave it alone.
    FadeInOut::fadeSpeed = 0.7f;
    world().send_message(o, "fadeOut");
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), 1);
    world().send_message(o, "fadeIn");
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), -1);
    EXPECT_FLOAT_EQ(static_cast<float>(FadeInOut::fadeSpeed), 0.7f);
}

TEST_F(Shell, DipToBlackDarkensHoldsAndClears) {
    fader_scene();
    run(3.0); // clear
    make("Spell").add_component<game::AmnesiaESY>();
    run(0.5625); // 0.9 per pass: black after about 0.56 s
    EXPECT_FLOAT_EQ(FadeInOut::alpha, 1.0f);
    run(0.375);
    EXPECT_FLOAT_EQ(FadeInOut::alpha, 1.0f); // held until 1 s after the start
    // Ends 2.0625 s after the start. Clearing begins at 1 s and takes another second at speed 0.5,
    // which leaves a sixteenth of a second to spare.
    run(1.125);
    EXPECT_FLOAT_EQ(FadeInOut::alpha, 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(FadeInOut::fadeSpeed), 0.5f);
}

TEST_F(Shell, FirstLaunchShowsTheSplashThenThePanelAndWaits) {
    ASSERT_TRUE(scenes->start());
    run(6.0 - 1.0 / 64);
    EXPECT_TRUE(find("Developer")->active_self());
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), -1);
    run(1.0 / 32);
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), 1); // darkening from 6 s
    // Ends just past 7 s. The splash gives way to the panel after a second of darkening, so the
    // exchange happens behind a black screen.
    run(1.0);
    EXPECT_FALSE(find("Developer")->active_self());
    EXPECT_TRUE(find("LanguagePanel")->active_self());
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), -1);
    run(10.0);
    EXPECT_EQ(scenes->active_scene_name(), "Splash"); // nothing until a button is tapped
}

TEST_F(Shell, EnglishFirstStartStoresTheDefaultsAndLoadsStASecondLater) {
    // Releases the fixed frame step, so that the frame rate of 30 chosen by the first start shows
    // up in frame_step below.
    world().lock_frame_step(false);
    ASSERT_TRUE(scenes->start());
    // The panel appears at about 7 s, so its buttons can be tapped by now.
    run(7.5);
    std::vector<std::string> loads;
    scenes->set_on_load_requested([&](const std::string& name, bool) { loads.push_back(name); });
    tap("LanguagePanel/ENGLEN");
    EXPECT_EQ(prefs().get_int("Sen"), 0);
    EXPECT_EQ(prefs().get_int("NewLeng"), 2);
    EXPECT_EQ(prefs().get_int("LengSett"), 1);
    EXPECT_EQ(prefs().get_int("FPS"), 1);
    EXPECT_EQ(world().target_frame_rate(), 30);
    EXPECT_NEAR(world().frame_step(), 1.0 / 30, 1e-6);
    // Together with the next run this brackets the one-second delay: no request at 0.9 s, exactly
    // one by 1.1 s.
    run(0.9);
    EXPECT_TRUE(loads.empty());
    run(0.2);
    EXPECT_THAT(loads, ::testing::ElementsAre("st"));
    run(0.5);
    EXPECT_EQ(scenes->active_scene_name(), "st");
}

TEST_F(Shell, TwoQuickFirstStartTapsEnterStOnce) {
    ASSERT_TRUE(scenes->start());
    run(7.5);
    std::vector<std::string> switches;
    scenes->set_on_switched([&](const std::string& name) { switches.push_back(name); });
    tap("LanguagePanel/ENGLEN");
    // The second tap falls inside the delay started by the first, while the load of st is still
    // pending.
    run(0.5);
    tap("LanguagePanel/PORLEN");
    run(3.0);
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.front(), "st");
    // Counts entries named st alone, so a scene that st itself leads on to would not fail the
    // test.
    EXPECT_EQ(std::count(switches.begin(), switches.end(), "st"), 1);
}

TEST_F(Shell, SecondLaunchSkipsThePanelAndLoadsStAfterSixSeconds) {
    // These are the values a first start stores when English is tapped; they must be in place
    // before the splash scene starts.
    prefs().set_int("LengSett", 1);
    prefs().set_int("NewLeng", 2);
    ASSERT_TRUE(scenes->start());
    std::vector<std::string> loads;
    scenes->set_on_load_requested([&](const std::string& name, bool) { loads.push_back(name); });
    run(6.0 - 1.0 / 64);
    EXPECT_TRUE(loads.empty());
    run(1.0 / 32);
    EXPECT_THAT(loads, ::testing::ElementsAre("st"));
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), 1);
    EXPECT_FALSE(find("LanguagePanel")->active_self());
}

TEST_F(Shell, LanguageSwitchShowsTheStoredVariantOrKeepsTheScenes) {
    struct Case {
        int language;
        bool ru, eng, por;
    };
    for (const Case c :
         {Case{1, true, false, false}, Case{2, false, true, false}, Case{3, false, false, true},
          Case{0, true, false, true}, Case{7, true, false, true}}) {
        SetUp();
        prefs().set_int("NewLeng", c.language);
        engine::GameObject& ru = make("RU");
        engine::GameObject& eng = make("ENG");
        engine::GameObject& por = make("POR");
        // RU and POR shown together is a state no valid language produces, so the cases 0 and 7
        // can tell scenes left alone from a variant being chosen.
        eng.set_active(false); // the scene's own state: RU and POR shown
        auto& sw = make("Text").add_component<game::RUSENG>();
        sw.thisObjectRU = ru.ref();
        sw.thisObjectENG = eng.ref();
        sw.thisObjectPOR = por.ref();
        step();
        EXPECT_EQ(ru.active_self(), c.ru) << c.language;
        EXPECT_EQ(eng.active_self(), c.eng) << c.language;
        EXPECT_EQ(por.active_self(), c.por) << c.language;
        TearDown();
    }
}

TEST_F(Shell, MenuLanguageButtonSwapsTheVariantsAfterASecondOfDarknessWithoutAReload) {
    prefs().set_int("NewLeng", 2);
    ASSERT_TRUE(scenes->start("MainMenu"));
    step();
    int switches = 0;
    // Set after the menu has started, so its own opening is not counted and a single reload would
    // show as 1.
    scenes->set_on_switched([&](const std::string&) { ++switches; });
    tap("Menu/LanguageButtons/PORO");
    const auto& plays = engine::audio(world()).plays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().clip, "click");
    EXPECT_TRUE(plays.back().one_shot);
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), 1);
    run(0.9);
    EXPECT_TRUE(find("Menu/ENG")->active_self());
    run(0.2);
    EXPECT_TRUE(find("Menu/POR")->active_self());
    EXPECT_FALSE(find("Menu/ENG")->active_self());
    EXPECT_FALSE(find("Menu/RUS")->active_self());
    EXPECT_EQ(prefs().get_int("NewLeng"), 3);
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), -1);
    // Leaves ample time for a late scene load, which takes 0.25 s here, before the count is
    // checked.
    run(2.0);
    EXPECT_EQ(switches, 0);
}

TEST_F(Shell, TitleShowsItsTargetAfterFiveSecondsAndATapLoadsTheMenu) {
    prefs().set_int("NewLeng", 2);
    ASSERT_TRUE(scenes->start("Title"));
    run(5.0 - 1.0 / 64);
    EXPECT_FALSE(find("TouchTarget")->active_self());
    run(1.0 / 32);
    EXPECT_TRUE(find("TouchTarget")->active_self());
    EXPECT_TRUE(find("Caption/ENG")->active_in_hierarchy());
    tap("TouchTarget");
    // The menu must not be active 0.9 s after the tap and must be by 1.1 s.
    run(0.9);
    EXPECT_EQ(scenes->active_scene_name(), "Title");
    run(0.2);
    EXPECT_EQ(scenes->active_scene_name(), "MainMenu");
}

} // namespace
} // namespace lowlight::testing
