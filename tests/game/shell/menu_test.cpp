// The main menu, the continue road, the start-over prompt, the options swap, the pause panel's
// tabs and the exits, on the shipped scenes.
#include <gmock/gmock.h>

#include "engine/audio/audio.hpp"
#include "engine/physics/collider.hpp"
#include "game/shell/fade_in_out.hpp"
#include "game/shell/main_menu.hpp"
#include "tests/game/shell/scene_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::FadeInOut;
using ::testing::ElementsAre;

// Tap tests read the length of the play log before the tap and compare it afterwards, so sounds
// the scene made earlier don't count. A test that loops over rows calls SetUp and TearDown itself
// for each row, and the framework calls them once more around the whole body. Both must therefore
// stand being called twice in a row.
class Menu : public ShellScenes {
protected:
    // Returns a reference to the live log, which grows as the world runs. Take size() before the
    // action to be measured; a kept reference would show the new length as well.
    const std::vector<engine::AudioPlay>& plays() { return engine::audio(world()).plays(); }
    const engine::AudioClip* click_clip() {
        return world().assets().find<engine::AudioClip>("click");
    }
};

// Level picks the scene through a table. The rows cover 1 to 12, plus -1, 0 and 13, which lie just
// outside it and must leave the player on the Continue scene. The names follow no rule (7 and 9 go
// to Load scenes, 11 and 12 to the endings), so each row is spelled out.
TEST_F(Menu, ContinueResumesTheTableSceneASecondAfterItStartsOrStaysPut) {
    struct Case {
        int level;
        const char* scene; // nullptr: nothing is loaded
    };
    for (const Case c :
         {Case{-1, nullptr}, Case{0, nullptr}, Case{1, "IntroSinema"}, Case{2, "Level00"},
          Case{3, "Level01"}, Case{4, "Level02"}, Case{5, "Level03"}, Case{6, "Level04"},
          Case{7, "Load7"}, Case{8, "Level06"}, Case{9, "Load9"}, Case{10, "Level08"},
          Case{11, "ENDWin"}, Case{12, "ENDLost"}, Case{13, nullptr}}) {
        SetUp();
        prefs().set_int("CON", 1);
        prefs().set_int("Level", c.level);
        begin("Continue");
        // Stops one 64th short of the second. The run of 1/32 further down brings the total to
        // 65/64, so the request is pinned to within a frame or so of one second.
        run(1.0 - 1.0 / 64);
        EXPECT_TRUE(loads.empty()) << c.level;
        if (c.scene == nullptr) {
            // Five more seconds tell a load that never comes from one that is merely late.
            run(5.0);
            EXPECT_TRUE(loads.empty()) << c.level;
            EXPECT_EQ(scenes->active_scene_name(), "Continue") << c.level;
        } else {
            run(1.0 / 32);
            // Must be an ASSERT: the next line reads loads[0], which doesn't exist if nothing was
            // requested.
            ASSERT_THAT(requested(), ElementsAre(c.scene)) << c.level;
            EXPECT_TRUE(loads[0].background) << c.level;
            EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), -1) << c.level; // no fade-out first
            run(0.25);
            EXPECT_EQ(scenes->active_scene_name(), c.scene) << c.level;
        }
        TearDown();
    }
}

TEST_F(Menu, StartBeginsANewGameOrAsksFirstAndIgnoresAnyOtherCON) {
    struct Case {
        int con;
        const char* scene; // nullptr: the tap does nothing
    };
    for (const Case c : {Case{0, "Load1"}, Case{1, "ContinueStop"}, Case{2, nullptr}}) {
        SetUp();
        // For 0 the key is left unwritten, so this row stands for a first launch, where CON reads
        // as its default. The test of the button's look writes the 0 instead.
        if (c.con != 0) {
            prefs().set_int("CON", c.con);
        }
        begin("MainMenu");
        step();
        const std::size_t sounds = plays().size();
        tap("Menu/Start");
        if (c.scene == nullptr) {
            // An unknown CON gives no sign at all: no click, no fade-out, and no load in the three
            // seconds that follow.
            EXPECT_EQ(plays().size(), sounds);
            EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), -1);
            run(3.0);
            EXPECT_TRUE(loads.empty());
            EXPECT_EQ(scenes->active_scene_name(), "MainMenu");
        } else {
            ASSERT_EQ(plays().size(), sounds + 1) << c.con;
            EXPECT_EQ(plays().back().clip, "click");
            EXPECT_TRUE(plays().back().one_shot);
            EXPECT_FLOAT_EQ(plays().back().volume, 1.0f);
            EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), 1);
            EXPECT_FLOAT_EQ(static_cast<float>(FadeInOut::fadeSpeed), 0.5f);
            // 31/32 of a second without a request, then 1/16 more makes 33/32, so the load has to
            // fall within 1/32 either side of one second after the tap.
            run(1.0 - 1.0 / 32);
            EXPECT_TRUE(loads.empty()) << c.con;
            run(1.0 / 16);
            ASSERT_THAT(requested(), ElementsAre(c.scene)) << c.con;
            EXPECT_TRUE(loads[0].background);
            run(0.5);
            EXPECT_EQ(scenes->active_scene_name(), c.scene);
        }
        TearDown();
    }
}

TEST_F(Menu, TheContinueButtonShowsItsLiveOrGreyedLookFromCON) {
    struct Case {
        int con;
        bool live_shown;
        bool greyed_shown;
    };
    // Any other value leaves the look as the scene has it (both shown here).
    for (const Case c : {Case{0, false, true}, Case{1, true, false}, Case{2, true, true}}) {
        SetUp();
        prefs().set_int("CON", c.con);
        // Both looks start active, so a row that expects false proves the button switched that one
        // off.
        engine::GameObject& live = make("ContinueON");
        engine::GameObject& greyed = make("ContinueOFF");
        auto& button = add<game::Continue>(make("Continue"), "Continue");
        button.ContinueON = live.ref();
        button.ContinueOFF = greyed.ref();
        // CON and both references have to be in place before this step, because the look is
        // checked right after it.
        step();
        EXPECT_EQ(live.active_self(), c.live_shown) << c.con;
        EXPECT_EQ(greyed.active_self(), c.greyed_shown) << c.con;
        TearDown();
    }
}

// These buttons load in the foreground, unlike Start and the Continue scene, so the target is
// already the active scene when the request is checked, with no further run.
TEST_F(Menu, ContinueAndThePromptsAnswersLoadAtOnceASecondAfterTheTapAndClearNoKey) {
    struct Case {
        const char* scene;
        const char* button;
        const char* target;
        bool clicks;
    };
    for (const Case c : {Case{"MainMenu", "Menu/Continue/ContinueON", "Continue", true},
                         Case{"ContinueStop", "Prompt/Yes", "IntroSinema", false},
                         Case{"ContinueStop", "Prompt/No", "MainMenu", false}}) {
        SetUp();
        prefs().set_int("CON", 1);
        prefs().set_int("Level", 6);
        begin(c.scene);
        step();
        // The observer goes in after the scene has begun and after the two set_int calls above, so
        // the list holds just the keys written from the tap onwards.
        std::vector<std::string> writes;
        prefs().set_observer(
            [&](const std::string& key, const std::string&) { writes.push_back(key); });
        const std::size_t sounds = plays().size();
        tap(c.button);
        EXPECT_EQ(plays().size(), sounds + (c.clicks ? 1 : 0)) << c.button;
        EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), 1) << c.button;
        EXPECT_FLOAT_EQ(static_cast<float>(FadeInOut::fadeSpeed), 0.5f);
        run(1.0 - 1.0 / 32);
        EXPECT_TRUE(loads.empty()) << c.button;
        int level_when_asked = -1; // the keys as the prompt leaves them
        // Level is read at the moment of the request because IntroSinema writes it again on
        // arrival. A read after the load couldn't show whether the prompt itself had touched the
        // saved 6. The callback also fills loads, which the checks below read.
        scenes->set_on_load_requested([&](const std::string& scene, const bool background) {
            loads.push_back({scene, background, now()});
            level_when_asked = prefs().get_int("Level");
        });
        run(1.0 / 16);
        ASSERT_THAT(requested(), ElementsAre(c.target)) << c.button;
        EXPECT_FALSE(loads[0].background) << c.button;
        EXPECT_EQ(level_when_asked, 6) << c.button;
        EXPECT_EQ(scenes->active_scene_name(), c.target) << c.button;
        EXPECT_EQ(prefs().get_int("CON"), 1) << c.button;
        // The conversion to std::string makes this compare text; two const char* would compare
        // addresses.
        if (std::string(c.target) == "IntroSinema") {
            // On arrival its own checkpoint writes, then the new run's resets: the found notes,
            // the camcorder flag, and the High tier without shadows.
            EXPECT_THAT(writes, ElementsAre("CON", "Level", "ZapR1", "ZapR2", "ZapR3", "ZapR4",
                                            "ZapR5", "ZapR6", "CameraONOFF", "seting", "shadow"));
        } else {
            EXPECT_TRUE(writes.empty()) << c.button;
        }
        TearDown();
    }
}

TEST_F(Menu, OptionsSwapsTheCamerasUnderAFadeAndIgnoresASecondTapMeanwhile) {
    begin("MainMenu");
    step();
    const engine::Collider* lock = find("Menu/OptionsButton")->get_component<engine::Collider>();
    const std::size_t sounds = plays().size();
    tap("Menu/OptionsButton");
    EXPECT_EQ(plays().size(), sounds + 1);
    EXPECT_FALSE(lock->enabled());
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), 1);
    run(0.5);
    // This tap must neither click nor restart the wait. The swap is still expected one second of
    // running after the first tap, not after this one.
    tap("Menu/OptionsButton"); // refused: its collider is off
    EXPECT_EQ(plays().size(), sounds + 1);
    // The runs since the first tap now add up to 15/16 of a second and the old camera still shows;
    // the next 1/16 completes the second and the swap.
    run(0.5 - 1.0 / 16);
    EXPECT_TRUE(find("FrontCamera")->active_self());
    EXPECT_FALSE(find("SettingsCamera")->active_self());
    run(1.0 / 16);
    EXPECT_TRUE(find("SettingsCamera")->active_self());
    EXPECT_FALSE(find("FrontCamera")->active_self());
    EXPECT_TRUE(lock->enabled());
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), -1);
    // A swap started by the refused tap would come half a second after the first one, well inside
    // these two seconds.
    run(2.0); // no second swap runs behind it
    EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), -1);
    EXPECT_EQ(plays().size(), sounds + 1);

    tap("Settings/Back"); // the second Options, cameras swapped, leads back
    run(1.0 + 1.0 / 32);
    EXPECT_TRUE(find("FrontCamera")->active_self());
    EXPECT_FALSE(find("SettingsCamera")->active_self());
    // Both directions are camera swaps within one scene, so no load is ever requested.
    EXPECT_TRUE(loads.empty());
}

TEST_F(Menu, ThePausePanelsTabsAndTheExitPanelAnswerTheirHandlers) {
    engine::GameObject& panel = make("Panel");
    engine::GameObject& notes = make("Notes", &panel);
    engine::GameObject& settings = make("Settings", &panel);
    engine::GameObject& suda = make("Suda");
    // Starts hidden so that ExiteG has something to show at the end.
    suda.set_active(false);
    auto& source = panel.add_component<engine::AudioSource>();
    auto& tabs = add<game::OptionsHudoC>(panel, "OptionsHudoC");
    tabs.NOTESMenu = notes.ref();
    tabs.Options = settings.ref();
    tabs.touchSound = click_clip();
    tabs.Sound = &source;
    auto& ex = add<game::Ex>(panel, "Ex");
    ex.Suda = suda.ref();
    step();
    struct Case {
        const char* handler;
        bool notes_shown;
    };
    // The order matters. CloseBlock and NotesTouch both end with the notes shown, so OptionsTouch
    // runs before each of them to give it something to change.
    for (const Case c : {Case{"OptionsTouch", false}, Case{"CloseBlock", true},
                         Case{"OptionsTouch", false}, Case{"NotesTouch", true}}) {
        const std::size_t sounds = plays().size();
        ASSERT_TRUE(world().call_handler(tabs, c.handler));
        EXPECT_EQ(notes.active_self(), c.notes_shown) << c.handler;
        EXPECT_EQ(settings.active_self(), !c.notes_shown) << c.handler;
        ASSERT_EQ(plays().size(), sounds + 1) << c.handler;
        // The panel's tabs play at 0.7, while Start in the main menu plays its click at 1.0.
        EXPECT_FLOAT_EQ(plays().back().volume, 0.7f) << c.handler;
        EXPECT_EQ(source.clip(), click_clip());
    }
    ASSERT_TRUE(world().call_handler(ex, "ExiteG"));
    EXPECT_TRUE(suda.active_self());
}

TEST_F(Menu, TheExitButtonQuitsTheGame) {
    begin("MainMenu");
    step();
    EXPECT_FALSE(world().quit_requested());
    tap("Menu/Exit");
    // Checked with no run in between: quitting doesn't wait out the second that the scene buttons
    // do.
    EXPECT_TRUE(world().quit_requested());
    EXPECT_TRUE(loads.empty());
}

// The extra Player and Hudo carry the same tags as the real ones but are not referenced. Their
// survival shows that the exit destroys what its two fields point to, not whatever has the tag.
TEST_F(Menu, ExitLevelDestroysExactlyItsTwoRootsAndLoadsTheMenusLoadingScene) {
    struct Case {
        bool player_set;
        bool stands_in_hud; // the pause panel's exit lives inside the HUD root
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SetUp();
        begin("Level03");
        engine::GameObject& player = make("Player");
        player.set_tag("Player");
        engine::GameObject& hud = make("Hudo");
        hud.set_tag("Hudo");
        engine::GameObject& other_player = make("OtherPlayer");
        other_player.set_tag("Player");
        engine::GameObject& other_hud = make("OtherHudo");
        other_hud.set_tag("Hudo");
        // In the HUD rows the exit is a child of a root it destroys, so it goes down with that
        // root and the load must be requested all the same.
        engine::GameObject& exit = make("Exit", c.stands_in_hud ? &hud : nullptr);
        exit.set_active(false);
        auto& leave = add<game::ExitLevel>(exit, "ExitLevel");
        if (c.player_set) {
            leave.Player = player.ref();
        }
        leave.Hudo = hud.ref();
        // An ObjectRef turns false once its object is destroyed, so it can still be asked at load
        // time, when a plain reference might dangle.
        const engine::ObjectRef roots[] = {player.ref(), hud.ref(), other_player.ref(),
                                           other_hud.ref()};
        std::vector<bool> alive_at_load;
        scenes->set_on_load_requested([&](const std::string& scene, const bool background) {
            loads.push_back({scene, background, now()});
            for (const engine::ObjectRef& r : roots) {
                alive_at_load.push_back(static_cast<bool>(r));
            }
        });
        // The exit stays switched off for a full second first, which shows that its delay counts
        // from activation and not from the start of the level.
        run(1.0);
        exit.set_active(true); // scene data switches it on to leave
        step();
        EXPECT_EQ(static_cast<int>(FadeInOut::fadeDir), 1);
        EXPECT_FLOAT_EQ(static_cast<float>(FadeInOut::fadeSpeed), 0.5f);
        run(1.0 - 1.0 / 32);
        EXPECT_TRUE(loads.empty());
        run(1.0 / 16);
        ASSERT_THAT(requested(), ElementsAre("LoadMainMenu"));
        EXPECT_FALSE(loads[0].background);
        // In the order of roots: with Player set this is false, false, true, true. Without it the
        // player survives, giving true, false, true, true, and the warning below appears.
        EXPECT_THAT(alive_at_load, ElementsAre(!c.player_set, false, true, true));
        EXPECT_EQ(log().contains("Player is not set", engine::LogLevel::warning), !c.player_set);
        EXPECT_EQ(scenes->active_scene_name(), "LoadMainMenu");
        // The loading scene moves on to the main menu by itself; nothing is tapped here.
        run(2.5);
        EXPECT_EQ(scenes->active_scene_name(), "MainMenu");
        TearDown();
    }
}

} // namespace
} // namespace lowlight::testing
