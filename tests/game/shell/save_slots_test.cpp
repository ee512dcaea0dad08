// The save-slot kit: the canvas main menu and its options, the background loader's bar, saving
// and loading slots with their used-up triggers, and the back-key menu.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/gui/canvas.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render.hpp"
#include "game/shell/save_slots.hpp"
#include "tests/game/shell/scene_fixture.hpp"

namespace lowlight::testing {
namespace {

// Drives the menu, slot-saving, cursor and walking components on hand-built objects and checks the
// preferences, labels, pages and load requests that result. Preferences carry the state between
// menu and game: Load says that a saved game is wanted, NmSav names its slot, and keys with the
// slot number in them hold its contents. Tests that start from a save therefore write those keys
// before the components start. The derived fixtures set the world's clock or add a player with
// triggers on top of the same helpers.
class SaveSlotsTest : public ShellScenes {
protected:
    // The name picks the class to make, and T is just the type handed back. If the two disagree,
    // the cast to a reference throws std::bad_cast instead of returning a wrong object.
    template <class T>
    T& add(engine::GameObject& object, const std::string& type) {
        const engine::ClassInfo* info = world().registry().find(type);
        EXPECT_NE(info, nullptr) << type;
        return dynamic_cast<T&>(object.attach(info->make(), info->hooks, info));
    }
    // A slot label with its rectangle.
    engine::Text& label(const std::string& name) {
        engine::GameObject& o = make(name);
        o.add_component<engine::RectTransform>();
        return o.add_component<engine::Text>();
    }
    // The state is set before the caller adds anything, so with on == false components can be
    // attached and wired first and start later, when the object is switched on.
    engine::GameObject& panel(const std::string& name, const bool on) {
        engine::GameObject& o = make(name);
        o.set_active(on);
        return o;
    }
    // A menu on an inactive object, wired with three slot labels, the pages and a click.
    game::Menu& menu_on(engine::GameObject& object) {
        game::Menu& m = add<game::Menu>(object, "Menu");
        for (int i = 0; i < 3; ++i) {
            labels.push_back(&label("Slot" + std::to_string(i)));
            // labels and ButtonsSaved are filled in the same order, so labels[1] is the text of
            // slot 1.
            m.ButtonsSaved.emplace_back(labels.back());
        }
        // The main page is the one page shown at first, so a test can see a page change by looking
        // at active_self().
        main_page = &panel("Main", true);
        options = &panel("Options", false);
        credits = &panel("Credits", false);
        slot_list = &panel("SlotList", false);
        loading = &panel("Loading", false);
        m.MenuParentObject = main_page->ref();
        m.OptionsParentObject = options->ref();
        m.CreditsParentObject = credits->ref();
        m.SaveLoadParentObject = slot_list->ref();
        m.LoadParentObject = loading->ref();
        // The same object serves as LoadParentObject and FoneLoad, so a check on loading cannot
        // tell which of the two references switched it on.
        m.FoneLoad = loading->ref();
        engine::GameObject& frame = make("Obvod");
        // The frame starts away from the origin, so that tests which expect (0, 0) later prove
        // that the menu moved it there.
        frame.add_component<engine::RectTransform>().anchoredPosition = {40.0f, 50.0f};
        m.Obvod = engine::Ref<engine::Image>(&frame.add_component<engine::Image>());
        m._AudioSource =
            engine::Ref<engine::AudioSource>(&object.add_component<engine::AudioSource>());
        engine::GameObject& loader = make("Loader");
        // The loader sits on an object of its own and has no levelName yet; tests that start a
        // load set it on menu._LoadScene.
        m._LoadScene = engine::Ref<game::LoadScene>(&add<game::LoadScene>(loader, "LoadScene"));
        return m;
    }

    // A menu of the main menu's scene with a sound slider, started.
    game::Menu& started_menu_with_sound_slider() {
        begin("MainMenu");
        engine::GameObject& holder = panel("MenuHolder", false);
        game::Menu& menu = menu_on(holder);
        engine::GameObject& sliders = make("Sliders");
        // The slider has to be wired before the holder is switched on, because the menu's start
        // puts the current volume into it.
        menu.SliderSound = engine::Ref<engine::Slider>(&sliders.add_component<engine::Slider>());
        holder.set_active(true);
        step();
        return menu;
    }

    // Plain pointers to objects that live in the world. labels is filled by menu_on() or by
    // SlotGame::build(), and the pages below stay null until menu_on() has run.
    std::vector<engine::Text*> labels;
    engine::GameObject* main_page = nullptr;
    engine::GameObject* options = nullptr;
    engine::GameObject* credits = nullptr;
    engine::GameObject* slot_list = nullptr;
    engine::GameObject* loading = nullptr;
};

TEST_F(SaveSlotsTest, FreshInstallShowsNoSavesAndRefusesToLoadSlots) {
    begin("MainMenu");
    engine::GameObject& holder = panel("MenuHolder", false);
    game::Menu& menu = menu_on(holder);
    engine::GameObject& text_load = panel("TextLoad", false);
    add<game::LoadButt>(holder, "LoadButt").TextLoad = text_load.ref();
    holder.set_active(true);
    step();

    for (const engine::Text* l : labels) {
        EXPECT_EQ(l->text.find("Saved: "), std::string::npos);
    }
    EXPECT_FALSE(text_load.active_self());
    // Slots 0 to 2 have labels but no save, while -1 and 99 lie outside the list; both kinds must
    // be refused.
    for (const int slot : {0, 1, 2, -1, 99}) {
        menu.OnLoadGame(slot);
    }
    step();
    EXPECT_TRUE(main_page->active_self());
    EXPECT_FALSE(loading->active_self());
    // A refused slot must leave no Load key behind, or the next game to start would take it for a
    // wish to load.
    EXPECT_FALSE(prefs().has("Load"));
    EXPECT_TRUE(loads.empty());
}

// Trigger objects (five unless said), a player and a save kit; slot records (three unless said)
// and three slot labels.
class SlotGame : public SaveSlotsTest {
protected:
    // The world's clock reads 2000-01-01 13:05:09 as the test begins.
    void SetUp() override {
        // 946,684,800 is midnight UTC on 2000-01-01 in Unix seconds, and 13:05:09 adds 47,109 to
        // it. It is set ahead of the base SetUp so that the world begins with it.
        wall_clock_start = 946'684'800 + 13 * 3600 + 5 * 60 + 9;
        SaveSlotsTest::SetUp();
    }

    // Starts the components first and destroys the used_up triggers afterwards, so preferences
    // written before the call are loaded inside it. A trigger counts as used up when its object is
    // gone: build({1, 3}) leaves references 1 and 3 dead and the other three alive.
    void build(const std::vector<int>& used_up, const int trigger_count = 5,
               const int slot_count = 3) {
        for (int j = 0; j < trigger_count; ++j) {
            triggers.push_back(&make("Trigger" + std::to_string(j)));
        }
        holder = &panel("Player", false);
        saved = &add<game::SavedTriggers>(*holder, "SavedTriggers");
        for (engine::GameObject* t : triggers) {
            saved->TriggerObjects.push_back(t->ref());
        }
        // One record for each slot, holding a zero for each trigger; the number of records is what
        // slot_count changes.
        saved->_NumsSaveds.assign(
            static_cast<std::size_t>(slot_count),
            game::NumsSaveds{std::vector<int>(static_cast<std::size_t>(trigger_count), 0)});
        save = &add<game::LoadSave>(*holder, "LoadSave");
        save->Player = holder->ref();
        save->ZeroPosition = {1.0f, 2.0f, 3.0f};
        save->_SavedTriggers = engine::Ref<game::SavedTriggers>(saved);
        // The labels stay at three whatever slot_count is, which lets a test save to a slot that
        // has a record but no label.
        for (int i = 0; i < 3; ++i) {
            labels.push_back(&label("GameSlot" + std::to_string(i)));
            save->ButtonsSaved.emplace_back(labels.back());
        }
        holder->set_active(true);
        step();
        for (const int j : used_up) {
            world().destroy(*triggers[static_cast<std::size_t>(j)]);
        }
        step();
    }
    std::vector<engine::GameObject*> triggers;
    engine::GameObject* holder = nullptr;
    game::SavedTriggers* saved = nullptr;
    game::LoadSave* save = nullptr;
};

TEST_F(SlotGame, SavingStoresPositionTimeStampAndUsedUpTriggers) {
    build({1, 3});
    // No Load key is set, so the start puts the player at ZeroPosition.
    EXPECT_EQ(holder->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f)) << "new game";
    // Three different coordinates, so that swapped axes would show in the stored values.
    holder->transform().set_position({7.0f, 0.5f, -4.0f});
    save->PlayerSaved(2);

    EXPECT_EQ(prefs().get_int("Saved2"), 1);
    EXPECT_TRUE(prefs().has("Sav"));
    EXPECT_FLOAT_EQ(prefs().get_float("LoadX2"), 7.0f);
    EXPECT_FLOAT_EQ(prefs().get_float("LoadY2"), 0.5f);
    EXPECT_FLOAT_EQ(prefs().get_float("LoadZ2"), -4.0f);
    // The stamp is the world's date and time, so a run saves the same stamp on every machine.
    EXPECT_EQ(prefs().get_string("TimeSave2"), "01/01/2000 13:05:09");
    EXPECT_EQ(labels[2]->text, "Saved: 01/01/2000 13:05:09");
    const int expected[5] = {0, 1, 0, 1, 0};
    for (int j = 0; j < 5; ++j) {
        // Unused triggers must be written as 0 and not left out; otherwise a 1 from an earlier
        // save in the same slot would survive.
        ASSERT_TRUE(prefs().has("NmN2" + std::to_string(j))) << j;
        EXPECT_EQ(prefs().get_int("NmN2" + std::to_string(j)), expected[j]) << j;
    }
    EXPECT_FALSE(prefs().has("Saved0"));
}

TEST_F(SlotGame, SlotNumbersOutsideTheListsAreRefused) {
    build({0});
    // With three records and three labels the valid slots are 0 to 2, so 3 is the first number
    // past the end.
    for (const int slot : {-1, 3, 12}) {
        save->PlayerSaved(slot);
        // Called directly as well, because a refusal inside PlayerSaved would keep this method
        // from being reached.
        saved->SaveNums(slot);
        EXPECT_FALSE(prefs().has("Saved" + std::to_string(slot))) << slot;
    }
    EXPECT_FALSE(prefs().has("Sav"));
}

TEST_F(SlotGame, ASlotBeyondTheLabelsIsSavedWithoutALabel) {
    // Five records and three labels: slot 4 can be stored but has no text to update.
    build({1}, 5, 5);
    save->PlayerSaved(4);
    EXPECT_EQ(prefs().get_int("Saved4"), 1);
    EXPECT_TRUE(prefs().has("Sav"));
    EXPECT_FALSE(prefs().get_string("TimeSave4").empty());
    // The key joins slot and trigger number, so NmN41 is slot 4, trigger 1, the one that build()
    // destroyed.
    EXPECT_EQ(prefs().get_int("NmN41"), 1);
    EXPECT_EQ(prefs().get_int("NmN40"), 0);
    for (const engine::Text* l : labels) {
        EXPECT_EQ(l->text, "");
    }
    EXPECT_EQ(log().count(engine::LogLevel::error), 0u);
}

// Counts matching lines, not matches within a line, so a test can demand that a message was logged
// exactly once.
int lines_with(const engine::Log& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines()) {
        n += line.text.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

TEST_F(SlotGame, TriggerIndexesFromTenAreRefusedSoNoSlotWritesAnothersKey) {
    // Thirteen trigger objects, twelve slots: slot 1's trigger 12 and slot 11's trigger 2 would
    // share the key "NmN112".
    build({}, 13, 12);
    // Slot 11 is saved while its triggers are all alive, which leaves 0 under NmN112. Saving slot
    // 1 with trigger 12 gone would turn that into 1 if index 12 were written.
    save->PlayerSaved(11);
    EXPECT_EQ(prefs().get_int("NmN112"), 0);
    world().destroy(*triggers[12]);
    // Index 9 is the last with a single digit, so this trigger is still kept, under NmN19, while
    // 12 is not.
    world().destroy(*triggers[9]);
    step();
    save->PlayerSaved(1);
    EXPECT_EQ(prefs().get_int("NmN112"), 0) << "slot 11's trigger 2 is still unused";
    EXPECT_EQ(prefs().get_int("NmN19"), 1);
    for (int j = 0; j < 9; ++j) {
        EXPECT_EQ(prefs().get_int("NmN1" + std::to_string(j)), 0) << j;
    }
    EXPECT_EQ(prefs().get_int("Saved1"), 1);
    // Two saves have run by now, yet the message must appear once.
    EXPECT_EQ(lines_with(log(), "trigger indexes 10 to 12 are not kept"), 1);
    EXPECT_TRUE(log().contains("SavedTriggers on 'Player'", engine::LogLevel::error));
}

TEST_F(SlotGame, LoadingASlotNeverReadsATriggerIndexFromTen) {
    // Slot 11 has its trigger 2 used up; slot 1 is loaded.
    prefs().set_int("Load", 1);
    prefs().set_int("NmSav", 1);
    // Read as slot 1, trigger 12, this key would remove a trigger that slot 1 never used up.
    prefs().set_int("NmN112", 1);
    prefs().set_int("NmN13", 1);
    build({}, 13, 12);
    for (int j = 0; j < 13; ++j) {
        // Only NmN13 counts for slot 1, so trigger 3 goes and trigger 12 must stay.
        EXPECT_EQ(saved->TriggerObjects[static_cast<std::size_t>(j)].alive(), j != 3) << j;
    }
    EXPECT_EQ(lines_with(log(), "trigger indexes 10 to 12 are not kept"), 1);
}

TEST_F(SlotGame, LoadingASlotPlacesThePlayerAndRemovesUsedUpTriggers) {
    // The keys must be in place before build(), whose first step runs the load. Load is a flag and
    // NmSav the slot, so 1 and 2 here mean "load slot 2".
    prefs().set_int("Load", 1);
    prefs().set_int("NmSav", 2);
    prefs().set_float("LoadX2", 7.0f);
    prefs().set_float("LoadY2", 0.5f);
    prefs().set_float("LoadZ2", -4.0f);
    for (int j = 0; j < 5; ++j) {
        prefs().set_int("NmN2" + std::to_string(j), j == 1 || j == 3 ? 1 : 0);
    }
    build({});
    EXPECT_EQ(holder->transform().position(), glm::vec3(7.0f, 0.5f, -4.0f));
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(saved->TriggerObjects[static_cast<std::size_t>(j)].alive(), j != 1 && j != 3)
            << j;
    }
    // A load is expected to leave the records at zero; which triggers are used up shows in the
    // dead references.
    for (const game::NumsSaveds& record : saved->_NumsSaveds) {
        EXPECT_EQ(record.SaveTrig, std::vector<int>(5, 0));
    }
}

TEST_F(SaveSlotsTest, MenuLabelsTheSavedSlotsAndLoadsOne) {
    begin("MainMenu");
    prefs().set_int("Saved1", 1);
    prefs().set_string("TimeSave1", "01/01/2027 10:00:00");
    // Saving a game writes Sav next to the slot's own keys, so the prepared save has it too.
    prefs().set_int("Sav", 1);
    engine::GameObject& holder = panel("MenuHolder", false);
    game::Menu& menu = menu_on(holder);
    // The name set here is the scene that the load request must carry once a slot is chosen.
    menu._LoadScene->levelName = "Continue";
    engine::GameObject& text_load = panel("TextLoad", false);
    add<game::LoadButt>(holder, "LoadButt").TextLoad = text_load.ref();
    holder.set_active(true);
    step();
    EXPECT_EQ(labels[1]->text, "Saved: 01/01/2027 10:00:00");
    EXPECT_EQ(labels[0]->text, "");
    EXPECT_TRUE(text_load.active_self());

    menu.OnLoadGame(1);
    EXPECT_EQ(prefs().get_int("Load"), 1);
    EXPECT_EQ(prefs().get_int("NmSav"), 1);
    EXPECT_TRUE(loading->active_self());
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].scene, "Continue");
}

// The world's clock reads 2000-01-01 09:04:59 as the test begins.
class MenuClock : public SaveSlotsTest {
protected:
    void SetUp() override {
        // Second 59 is one short of 09:05, so running for one second is enough to turn the shown
        // 9:4 into 9:5.
        wall_clock_start = 946'684'800 + 9 * 3600 + 4 * 60 + 59;
        SaveSlotsTest::SetUp();
    }
};

TEST_F(MenuClock, TheMenusClockShowsTheWorldsHourAndMinuteWithoutLeadingZeros) {
    begin("MainMenu");
    engine::GameObject& holder = panel("MenuHolder", false);
    game::Menu& menu = menu_on(holder);
    engine::Text& clock = label("Clock");
    menu.TextTime = engine::Ref<engine::Text>(&clock);
    holder.set_active(true);
    step();
    EXPECT_EQ(clock.text, "9:4");
    run(1.0);
    EXPECT_EQ(clock.text, "9:5");
}

TEST_F(SaveSlotsTest, OptionsApplyVolumeQualityAndResolution) {
    struct Case {
        float resolution;
        int width;
        int height;
    };
    const engine::RenderSystem& render = engine::render(world());
    for (const Case c :
         {Case{0, 800, 600}, Case{1, 1280, 720}, Case{2, 1600, 1900}, Case{3, 1920, 1080}}) {
        prefs().set_float("SliderSound", 0.25f);
        // The slider's 1.5 becomes 2.5 before rounding, and the tie goes to the even level 2 where
        // rounding half up would give 3.
        prefs().set_float("SliderGraph", 1.5f);
        prefs().set_float("SliderResolut", c.resolution);
        engine::GameObject& holder = make("MenuHolder");
        game::Menu& menu = add<game::Menu>(holder, "Menu");
        // This menu has no sliders or pages wired, so the values have to come from the preferences
        // alone.
        menu.apply_options();
        EXPECT_FLOAT_EQ(engine::audio(world()).listener_volume(), 0.25f);
        EXPECT_EQ(render.quality_level(), 2) << "2.5 rounds to even";
        EXPECT_EQ(render.current_resolution().width, c.width);
        EXPECT_EQ(render.current_resolution().height, c.height);
        EXPECT_TRUE(render.fullscreen());
        // The menu is removed, and a frame run, before the next case makes its own.
        world().destroy(holder);
        step();
    }
}

TEST_F(SaveSlotsTest, SaveOptionsStoresTheSlidersAndReturnsToTheMainPage) {
    game::Menu& menu = started_menu_with_sound_slider();
    menu.OnOptions();
    EXPECT_TRUE(options->active_self());
    EXPECT_FALSE(main_page->active_self());
    menu.SliderSound->set_value(0.25f);
    // One call has to store the slider, apply the volume, put the frame back at the origin and
    // switch the pages.
    menu.SaveOptions();
    EXPECT_FLOAT_EQ(prefs().get_float("SliderSound"), 0.25f);
    EXPECT_FLOAT_EQ(engine::audio(world()).listener_volume(), 0.25f);
    EXPECT_EQ(menu.Obvod->rect_transform()->anchoredPosition, glm::vec2(0.0f));
    EXPECT_FALSE(options->active_self());
    EXPECT_TRUE(main_page->active_self());
}

TEST_F(SaveSlotsTest, NewGameLoadsInTheBackgroundWithAProgressBar) {
    begin("MainMenu");
    scenes->set_loading_time(0.5);
    engine::GameObject& holder = panel("MenuHolder", false);
    game::Menu& menu = menu_on(holder);
    game::LoadScene& loader = *menu._LoadScene;
    loader.levelName = "Continue";
    engine::GameObject& bar = make("Bar");
    bar.add_component<engine::RectTransform>().sizeDelta = {0.0f, 30.0f};
    loader.lineBar = engine::Ref<engine::Image>(&bar.add_component<engine::Image>());
    holder.set_active(true);
    step();
    // Left over from an earlier slot load. A new game must reset it to 0, or the player would be
    // placed from a save.
    prefs().set_int("Load", 1);

    menu.OnLoadLevel();
    EXPECT_EQ(prefs().get_int("Load"), 0);
    EXPECT_TRUE(loading->active_self());
    EXPECT_FALSE(main_page->active_self());
    EXPECT_TRUE(loader.isLoading);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_TRUE(loads[0].background);
    step(17); // half of the loading time has passed by the 16th frame's end
    EXPECT_FLOAT_EQ(bar.get_component<engine::RectTransform>()->width(), 361.0f);
    // The bar grows in width alone: sizeDelta began as (0, 30), and the 30 must still be there
    // halfway through.
    EXPECT_FLOAT_EQ(bar.get_component<engine::RectTransform>()->height(), 30.0f);
}

TEST_F(SaveSlotsTest, BackKeyTogglesTheInGameMenuAndTheController) {
    begin("MainMenu");
    engine::GameObject& player = make("Walker");
    // No reference leads from on_menu to the walker; the test marks it with this tag instead.
    player.set_tag("Player");
    game::SimpleFirstPerson& walker = add<game::SimpleFirstPerson>(player, "SimpleFirstPerson");
    engine::GameObject& holder = panel("MenuHolder", false);
    game::Menu& menu = menu_on(holder);
    engine::GameObject& canvas = panel("MenuCanvas", false);
    engine::GameObject& toggler = panel("Toggler", false);
    game::OnMenu& on_menu = add<game::OnMenu>(toggler, "OnMenu");
    on_menu.MenuCanvas = canvas.ref();
    on_menu._Menu = engine::Ref<game::Menu>(&menu);
    add<game::Cursors>(toggler, "Cursors")._OnMenu = engine::Ref<game::OnMenu>(&on_menu);
    holder.set_active(true);
    toggler.set_active(true);
    step();
    EXPECT_FALSE(engine::input(world()).cursor_visible());
    // Leaves the options page open, so that the checks after Escape prove the menu returns to its
    // main page when it is opened.
    menu.OnOptions();

    engine::input(world()).press_once("Escape");
    step();
    EXPECT_TRUE(canvas.active_self());
    EXPECT_FALSE(walker.enabled());
    EXPECT_TRUE(main_page->active_self());
    EXPECT_FALSE(options->active_self());
    EXPECT_EQ(menu.Obvod->rect_transform()->anchoredPosition, glm::vec2(0.0f));

    // The same key closes the menu again and must give control back to the walker.
    engine::input(world()).press_once("Escape");
    step();
    EXPECT_FALSE(canvas.active_self());
    EXPECT_TRUE(walker.enabled());
}

// The world runs a frame's updates class by class, in the order the classes first came into it:
// the parameter says whether the cursor's class came before the menu's (each case a world of its
// own).
class CursorOrder : public SaveSlotsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CursorOrder, TheCursorShowsWhileTheBackKeyMenuIsOpen) {
    const bool cursor_first = GetParam();
    engine::GameObject& canvas = panel("MenuCanvas", false);
    engine::GameObject& toggler = panel("Toggler", false);
    game::OnMenu* on_menu = nullptr;
    game::Cursors* cursors = nullptr;
    // The order of these two add() calls is what puts one class before the other in the world's
    // updates.
    if (cursor_first) {
        cursors = &add<game::Cursors>(toggler, "Cursors");
        on_menu = &add<game::OnMenu>(toggler, "OnMenu");
    } else {
        on_menu = &add<game::OnMenu>(toggler, "OnMenu");
        cursors = &add<game::Cursors>(toggler, "Cursors");
    }
    on_menu->MenuCanvas = canvas.ref();
    cursors->_OnMenu = engine::Ref<game::OnMenu>(on_menu);
    toggler.set_active(true);
    step();
    EXPECT_FALSE(engine::input(world()).cursor_visible());
    // Canvas and cursor must agree after a single step. A cursor that read the menu's state before
    // the key was handled would be one frame late, and opening, closing and opening again would
    // show it both ways.
    for (const bool open : {true, false, true}) {
        engine::input(world()).press_once("Escape");
        step();
        EXPECT_EQ(canvas.active_self(), open);
        EXPECT_EQ(engine::input(world()).cursor_visible(), open);
    }
}

// Bool() supplies false and true, so the test runs once for each order.
INSTANTIATE_TEST_SUITE_P(EitherClassFirst, CursorOrder, ::testing::Bool());

TEST_F(SaveSlotsTest, TheSimplePlayerWalksOnTheKeysAndTheAxes) {
    engine::GameObject& player = make("Walker");
    game::SimpleFirstPerson& walker = add<game::SimpleFirstPerson>(player, "SimpleFirstPerson");
    walker.speed = 3.0f;
    engine::InputSystem& in = engine::input(world());
    struct Case {
        std::vector<std::string> keys;
        glm::vec3 step; // metres a second
    };
    // Each axis is judged by itself: A with W gives 3 m/s on both, about 4.24 along the diagonal,
    // and W with S cancels to 0.
    for (const Case& c : {Case{{"W"}, {0, 0, 3}}, Case{{"S"}, {0, 0, -3}}, Case{{"D"}, {3, 0, 0}},
                          Case{{"A", "W"}, {-3, 0, 3}}, Case{{"W", "S"}, {0, 0, 0}}}) {
        player.transform().set_position(glm::vec3(0.0f));
        for (const std::string& k : c.keys) {
            in.press(k);
        }
        // The start position is read after one frame with the keys down, so the measured second
        // holds steady walking and not the frame of the press.
        step();
        const glm::vec3 from = player.transform().position();
        run(1.0);
        const glm::vec3 moved = player.transform().position() - from;
        for (const std::string& k : c.keys) {
            in.release(k);
        }
        // Runs a frame with the keys released, so that they do not carry over into the next case.
        step();
        EXPECT_NEAR(moved.x, c.step.x, 1e-3) << c.keys.front();
        EXPECT_NEAR(moved.z, c.step.z, 1e-3) << c.keys.front();
    }
    // An axis held full and its key together are one full step, not two.
    player.transform().set_position(glm::vec3(0.0f));
    // Added together, axis and key would give 2 times the speed, or 6 metres in the second; 3 are
    // expected.
    in.set_axis("Vertical", 1.0f);
    in.press("W");
    step();
    const float from = player.transform().position().z;
    run(1.0);
    EXPECT_NEAR(player.transform().position().z - from, 3.0f, 1e-3);
}

TEST_F(SaveSlotsTest, AFirstLaunchPlaysAtFullVolumeUntilTheOptionsAreSaved) {
    game::Menu& menu = started_menu_with_sound_slider();
    EXPECT_FLOAT_EQ(engine::audio(world()).listener_volume(), 1.0f);
    EXPECT_FLOAT_EQ(menu.SliderSound->value(), 1.0f);
    // The full volume is a fallback that must not be stored, so that a missing key stays distinct
    // from a saved 0.
    EXPECT_FALSE(prefs().has("SliderSound"));
    // A volume the player chose stays, silence included.
    menu.SliderSound->set_value(0.0f);
    menu.SaveOptions();
    EXPECT_FLOAT_EQ(engine::audio(world()).listener_volume(), 0.0f);
    // Running the start again makes the menu read the saved volume back. A fallback that took 0
    // for a missing value would return it to 1.
    menu.start();
    EXPECT_FLOAT_EQ(engine::audio(world()).listener_volume(), 0.0f);
    EXPECT_FLOAT_EQ(menu.SliderSound->value(), 0.0f);
}

} // namespace
} // namespace lowlight::testing
