// The settings: quality tiers and their appliers, shadows, frame rate, look sensitivity and the
// horror option, on small scenes built in code.
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/audio/audio.hpp"
#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render.hpp"
#include "game/shell/quality.hpp"
#include "game/shell/settings.hpp"
#include "kits/filters/screen_filter.hpp"
#include "kits/fpc/touch_controls.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using kits::FilterKind;

// Shared base for the settings tests. Components are found by their registered names, and the
// helpers keep an object inactive while its fields are set, so that its wake and start code runs
// with the fields in place. Results are read from the world: render settings, prefs, the log and
// the list of sounds played.
class SettingsTest : public WorldTest {
protected:
    // A component made by the registry under the name scene data uses.
    template <class T>
    T& add(engine::GameObject& object, const std::string& type) {
        // ASSERT macros need a function that returns void, so a name missing from the registry is
        // reported with EXPECT and the name itself.
        const engine::ClassInfo* info = world().registry().find(type);
        EXPECT_NE(info, nullptr) << type;
        // T may be a base of the registered class: one QualityApplier covers seven registered
        // names here. A cast to a reference throws std::bad_cast when the class is not a T, so a
        // wrong pairing stops the test at this point.
        return dynamic_cast<T&>(object.attach(info->make(), info->hooks, info));
    }
    engine::RenderSystem& render() { return engine::render(world()); }
    void tap(engine::GameObject& object) {
        // The step runs the frame that handles the tap, so callers can check the effects straight
        // after this returns.
        engine::input(world()).tap_object(object);
        step();
    }
    const std::vector<engine::AudioPlay>& plays() { return engine::audio(world()).plays(); }
    // A tappable button with its click source; inactive until the test wires its fields.
    engine::GameObject& button(const std::string& name) {
        engine::GameObject& o = make(name);
        o.set_active(false);
        // Overwritten by the next call. A test with two buttons has to copy the pointer before it
        // makes the second one, as the shadow button test does.
        source = &o.add_component<engine::AudioSource>();
        source->play_on_awake = false; // the click clip stays on it when a swap shows it again
        return o;
    }
    const engine::AudioClip* click_clip() {
        // Looked up before it is added, so several buttons in one world share a single clip named
        // "click".
        if (const auto* clip = world().assets().find<engine::AudioClip>("click")) {
            return clip;
        }
        engine::AudioClip& clip = world().assets().add<engine::AudioClip>("click");
        clip.length = 0.2f;
        return &clip;
    }
    // Take `before` directly before the tap, because exactly one further play is allowed. The size
    // check is an ASSERT so that plays().back() is not read from an empty list; it leaves this
    // helper, not the calling test.
    void expect_click(const std::size_t before, const std::string& why) {
        ASSERT_EQ(plays().size(), before + 1) << why;
        EXPECT_EQ(plays().back().clip, "click") << why;
        EXPECT_TRUE(plays().back().one_shot) << why;
        EXPECT_FLOAT_EQ(plays().back().volume, 1.0f) << why;
    }
    // A tappable button (a collider and its click source) carrying the component `type`;
    // inactive until the test wires its fields.
    template <class T>
    T& clicking_button(const std::string& name, const std::string& type) {
        engine::GameObject& o = button(name);
        o.add_component<engine::BoxCollider>();
        return add<T>(o, type);
    }
    // The button gets its click on its own source, comes on, and is tapped: it clicks.
    template <class T>
    void tap_for_click(T& b, const std::string& why) {
        b.touchSound = click_clip();
        // The word template is required because the type of b depends on T; without it the
        // compiler would read the angle bracket as a comparison.
        b.Sound = b.game_object().template get_component<engine::AudioSource>();
        b.game_object().set_active(true);
        // Activation and one step come before the tap, so the component has started by the time it
        // is touched.
        step();
        // Counted after the starting step, so a sound played during start-up cannot be mistaken
        // for the click.
        const std::size_t sounds = plays().size();
        tap(b.game_object());
        expect_click(sounds, why);
    }
    // The component `type` on a new object, woken and started once `wire` has set its fields.
    template <class T, class Wire>
    T& started(const std::string& name, const std::string& type, const Wire& wire) {
        engine::GameObject& o = make(name);
        // Inactive before the component is attached, otherwise it could wake with its fields still
        // empty. `wire` may also attach further components to the same object; they then wake
        // together with this one.
        o.set_active(false);
        T& c = add<T>(o, type);
        wire(c);
        o.set_active(true);
        step();
        return c;
    }

    // The audio source of the button made last, null until button() has run in this fixture.
    engine::AudioSource* source = nullptr;
};

// The eight marks of a tier panel, in tier order Low, Medium, High, Ultra.
struct TierPanel {
    // Indexed from Low to Ultra, while the stored tier numbers run the other way: index 0 is Low,
    // stored as 4, and index 3 is Ultra, stored as 1.
    engine::GameObject* on[4];
    engine::GameObject* off[4];

    // Takes the TierMarks base, so the same wiring serves TierButton, QallitySet and
    // SettingsGlobal. HIGHONOFF is the "off" partner of HIGHON.
    void wire(game::TierMarks& m) const {
        m.LOWON = on[0]->ref();
        m.MediumON = on[1]->ref();
        m.HIGHON = on[2]->ref();
        m.ULTRAON = on[3]->ref();
        m.LOWOFF = off[0]->ref();
        m.MediumOFF = off[1]->ref();
        m.HIGHONOFF = off[2]->ref();
        m.ULTRAOFF = off[3]->ref();
    }
    // tier 1..4; 0: every mark as the scene has it (all shown here)
    void expect_shows(const int tier, const std::string& why) const {
        for (int i = 0; i < 4; ++i) {
            // Turns the index into the stored number. For tier 2, index 2 gives t = 2, so High's
            // "on" mark must show and its "off" mark must not; the three other pairs must be the
            // reverse.
            const int t = 4 - i;
            EXPECT_EQ(on[i]->active_self(), tier == 0 || t == tier) << why << " on " << t;
            EXPECT_EQ(off[i]->active_self(), tier == 0 || t != tier) << why << " off " << t;
        }
    }
};

// The tests of the tier panels, and of components that read the stored tier without a camera.
class Quality : public SettingsTest {
protected:
    TierPanel panel() {
        TierPanel p{};
        const char* names[4] = {"Low", "Medium", "High", "Ultra"};
        for (int i = 0; i < 4; ++i) {
            // The marks are made shown and none is hidden here, so a hidden mark later means that
            // the component under test hid it.
            p.on[i] = &make(std::string(names[i]) + "ON");
            p.off[i] = &make(std::string(names[i]) + "OFF");
        }
        return p;
    }
};

// gtest runs SetUp once per test, so each case calls SetUp and TearDown itself to start over. The
// same pattern is used by the other loops over cases in this file.
TEST_F(Quality, TierButtonsApplyTheTierAtOnceStoreItAndShowIt) {
    struct Case {
        const char* button;
        int shadow;
        int tier;
        int level;
        float shadow_distance;
    };
    // The level does not follow from the tier by arithmetic: tiers 1, 2, 3 and 4 give levels 5, 4,
    // 3 and 0. With shadow stored as 1 the distance becomes 60. Low runs with a stored 2 and
    // expects 0, the same as Ultra with a stored 0.
    for (const Case c : {Case{"Medium", 1, 3, 3, 60.0f}, Case{"Ultra", 0, 1, 5, 0.0f},
                         Case{"High", 1, 2, 4, 60.0f}, Case{"Low", 2, 4, 0, 0.0f}}) {
        SetUp();
        prefs().set_int("shadow", c.shadow);
        const TierPanel p = panel();
        // The button's name and its registered type are the same string here, so one case field
        // serves for both.
        auto& b = clicking_button<game::TierButton>(c.button, c.button);
        p.wire(b);
        tap_for_click(b, c.button);
        EXPECT_EQ(render().quality_level(), c.level) << c.button;
        EXPECT_FLOAT_EQ(render().shadow_distance(), c.shadow_distance) << c.button;
        EXPECT_EQ(prefs().get_int("seting"), c.tier) << c.button;
        p.expect_shows(c.tier, c.button);
        TearDown();
    }
}

TEST_F(Quality, PanelsShowTheStoredTierAndThePanelsButtonsStoreWithoutApplying) {
    // 0 and 5 lie just outside the valid tiers 1 to 4. For them both panels must leave the eight
    // marks as they were made.
    for (const int stored : {0, 1, 2, 3, 4, 5}) {
        SetUp();
        prefs().set_int("seting", stored);
        const TierPanel shown_panel = panel();
        const TierPanel global_panel = panel();
        started<game::QallitySet>("Panel", "QallitySet", [&](game::QallitySet& shown) {
            shown_panel.wire(shown);
            // Attached while the object is still inactive, so both displays come on in the same
            // activation, each with its own set of marks.
            global_panel.wire(add<game::SettingsGlobal>(shown.game_object(), "SettingsGlobal"));
        });
        const bool tier = stored >= 1 && stored <= 4;
        shown_panel.expect_shows(tier ? stored : 0, "QallitySet");
        global_panel.expect_shows(tier ? stored : 0, "SettingsGlobal");
        EXPECT_EQ(prefs().get_int("seting"), stored);
        // Showing a tier must not apply it: even with tier 1 stored, the renderer stays on its
        // default level until a button or an applier acts.
        EXPECT_EQ(render().quality_level(), engine::k_default_quality_level);
        TearDown();
    }
    SetUp();
    const struct {
        const char* handler;
        // The number the handler must store, not its position in the panel. The handler names have
        // to match the registered spelling exactly, HIGTHS included.
        int tier;
    } choices[] = {{"LOW", 4}, {"HIGTHS", 2}, {"MEDIUM", 3}, {"ULTRA", 1}};
    const TierPanel p = panel();
    auto& global = add<game::SettingsGlobal>(make("Panel"), "SettingsGlobal");
    p.wire(global);
    step();
    // The choices run one after another on the same panel, so every handler after the first also
    // has to clear the marks left by the one before.
    for (const auto& c : choices) {
        ASSERT_TRUE(world().call_handler(global, c.handler));
        EXPECT_EQ(prefs().get_int("seting"), c.tier) << c.handler;
        p.expect_shows(c.tier, c.handler);
        // The contrast with TierButton: these handlers store the tier and move the marks, but the
        // quality level does not change.
        EXPECT_EQ(render().quality_level(), engine::k_default_quality_level) << c.handler;
    }
}

// A scene's player camera with every filter the appliers switch, and the three detail groups.
class Applier : public SettingsTest {
protected:
    void SetUp() override {
        // The base has to run first, since make() needs its world. The pointers below are set
        // again on each call, so tests that call SetUp in a loop do not keep pointers from an
        // earlier case.
        SettingsTest::SetUp();
        camera_object = &make("PlayerCamera");
        camera = &camera_object->add_component<engine::Camera>();
        camera_object->add_component<kits::BloomFilter>();
        camera_object->add_component<kits::PhoneBloomFilter>();
        camera_object->add_component<kits::GlowFilter>();
        camera_object->add_component<kits::FilmNoiseFilter>();
        ultra = &make("UltraDetail");
        high = &make("HighDetail");
        medium = &make("MediumDetail");
    }
    // The applier on a fresh object; it wakes when `wake` is true.
    game::QualityApplier& applier(const std::string& type, const bool wake = true) {
        engine::GameObject& o = make(type);
        // Kept inactive while the fields are set, because the row is applied on waking. No step
        // follows, so callers see what waking alone has done.
        o.set_active(false);
        auto& a = add<game::QualityApplier>(o, type);
        a.PlayerCamera = camera;
        a.Ultra = ultra->ref();
        a.High = high->ref();
        a.Medium = medium->ref();
        // With `wake` false the caller can clear or replace a field first and then activate the
        // object itself.
        if (wake) {
            o.set_active(true);
        }
        return a;
    }
    bool filter_on(const FilterKind kind) const {
        // The result is used without a null check, which relies on SetUp having put all four
        // filters on this camera.
        return kits::find_filter(*camera_object, kind)->enabled();
    }

    engine::GameObject* camera_object = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* ultra = nullptr;
    engine::GameObject* high = nullptr;
    engine::GameObject* medium = nullptr;
};

TEST_F(Applier, EachClassAppliesItsRowForTheStoredTierWhenItsObjectWakes) {
    // Marks a value that the applier must leave alone. It serves the int and the float columns
    // alike, since -1 converts to float exactly and no row expects a real -1.
    constexpr int keep = -1;
    struct Case {
        const char* type;
        int tier;
        int shadow;
        int ultra, high, medium; // 1 on, 0 off, keep
        float far_clip;          // keep: untouched
        float fog_start, fog_end;
        int level;
        int frame_rate; // keep: untouched
        float shadow_distance;
        int bloom, phone_bloom, glow, noise;
    };
    // The first row reads: GlobalSettingsG with tier 2 and shadows off hides Ultra, shows High and
    // Medium, sets the far clip to 50 and the fog to 30..50, picks level 4, sets the shadow
    // distance to 0 and turns phone bloom on. Frame rate and the three other filters stay as they
    // were. GSDD, the LL and L1 classes and GraphiksMenuStart leave the shadow distance alone even
    // with shadow stored as 1.
    const Case cases[] = {
        {"GlobalSettingsG", 2, 0, 0, 1, 1, 50, 30, 50, 4, keep, 0, keep, 1, keep, keep},
        {"GlobalSettingsG", 4, 1, 0, 0, 0, 30, 15, 30, 0, keep, 60, keep, 0, keep, keep},
        {"GlobalSettingsG", 1, 1, 1, 1, 1, 55, 35, 55, 5, keep, 60, keep, 1, keep, keep},
        {"GlobalSettingsToon", 4, 1, 0, 0, 0, 20, 10, 20, 0, keep, 10, keep, 0, keep, keep},
        {"GlobalSettingsToon", 3, 1, 0, 0, 1, 30, 18, 30, 3, keep, 18, keep, 0, keep, keep},
        {"GlobalSettingsToon", 1, 0, 1, 1, 1, 40, 25, 40, 5, keep, 0, keep, 1, keep, keep},
        {"IntroSetap", 4, 1, 0, 0, 0, 50, keep, keep, 0, keep, 60, keep, 0, keep, 0},
        {"IntroSetap", 3, 0, 0, 0, 1, 60, keep, keep, 3, keep, 0, keep, 0, keep, 1},
        {"IntroSetap", 2, 1, 0, 1, 1, 100, keep, keep, 4, keep, 60, keep, 1, keep, 1},
        {"GSDD", 3, 1, 0, 0, keep, keep, keep, keep, 3, 60, keep, 0, keep, 0, keep},
        {"GSDD", 1, 1, 1, 1, keep, keep, keep, keep, 5, 60, keep, 1, keep, 1, keep},
        {"GlobalSettingsLL", 4, 1, 0, 0, keep, keep, keep, keep, 0, 30, keep, 0, keep, 0, keep},
        {"GlobalSettingsLL", 2, 1, 0, 1, keep, keep, keep, keep, 4, 60, keep, 1, keep, 0, keep},
        {"GlobalSettingsL1", 3, 1, 0, 0, keep, keep, keep, keep, 3, 50, keep, 0, keep, keep, keep},
        {"GlobalSettingsL1", 1, 1, 1, 1, keep, keep, keep, keep, 5, 60, keep, 0, keep, keep, keep},
        {"GraphiksMenuStart", 1, 1, keep, keep, keep, keep, keep, keep, 5, keep, keep, keep, keep,
         keep, keep},
        {"GraphiksMenuStart", 4, 1, keep, keep, keep, keep, keep, keep, 0, keep, keep, keep, keep,
         keep, keep},
    };
    for (const Case& c : cases) {
        SetUp();
        const std::string why = std::string(c.type) + " tier " + std::to_string(c.tier);
        prefs().set_int("seting", c.tier);
        prefs().set_int("shadow", c.shadow);
        // Start from the opposite of each expectation, so that untouched values show.
        const auto before = [](const int want) { return want == keep || want == 0; };
        // A group that should end shown starts hidden, and one that should end hidden starts
        // shown. A kept group starts shown and has to stay shown, which is why after() counts keep
        // as on.
        ultra->set_active(before(c.ultra));
        high->set_active(before(c.high));
        medium->set_active(before(c.medium));
        // 777, 7, 77 and the shadow distance 33 appear in no row, so finding one of them
        // afterwards means that the setting was not written.
        camera->far_clip_plane = 777.0f;
        render().settings().fog_start_distance = 7.0f;
        render().settings().fog_end_distance = 77.0f;
        render().set_shadow_distance(33.0f);
        const std::pair<FilterKind, int> filters[] = {{FilterKind::bloom, c.bloom},
                                                      {FilterKind::phone_bloom, c.phone_bloom},
                                                      {FilterKind::glow, c.glow},
                                                      {FilterKind::film_noise, c.noise}};
        for (const auto& [kind, want] : filters) {
            // Filters treat keep the other way round from the groups: a kept filter starts
            // disabled and must stay disabled, so the later check is simply want == 1.
            kits::find_filter(*camera_object, kind)->set_enabled(want == 0);
        }
        // Wakes the applier, and the checks follow without a step. An applier that did its work at
        // start instead would fail here.
        applier(c.type);
        const auto after = [](const int want) { return want == keep || want == 1; };
        EXPECT_EQ(ultra->active_self(), after(c.ultra)) << why;
        EXPECT_EQ(high->active_self(), after(c.high)) << why;
        EXPECT_EQ(medium->active_self(), after(c.medium)) << why;
        EXPECT_FLOAT_EQ(camera->far_clip_plane, c.far_clip == keep ? 777.0f : c.far_clip) << why;
        EXPECT_FLOAT_EQ(render().settings().fog_start_distance,
                        c.fog_start == keep ? 7.0f : c.fog_start)
            << why;
        EXPECT_FLOAT_EQ(render().settings().fog_end_distance, c.fog_end == keep ? 77.0f : c.fog_end)
            << why;
        EXPECT_EQ(render().quality_level(), c.level) << why;
        // 30 is the rate the world has before anything sets it, so it is the expected value for
        // the rows that keep it.
        EXPECT_EQ(world().target_frame_rate(), c.frame_rate == keep ? 30 : c.frame_rate) << why;
        EXPECT_FLOAT_EQ(render().shadow_distance(),
                        c.shadow_distance == keep ? 33.0f : c.shadow_distance)
            << why;
        for (const auto& [kind, want] : filters) {
            EXPECT_EQ(filter_on(kind), want == 1) << why << " " << kits::filter_row(kind).name;
        }
        EXPECT_EQ(prefs().get_int("seting"), c.tier) << why;
        // All fields and filters are present, so no class may complain about one, not even
        // GraphiksMenuStart, which changes nothing but the level.
        EXPECT_FALSE(log().contains("not set", engine::LogLevel::warning)) << why;
        TearDown();
    }
}

TEST_F(Applier, ATierNeverChosenOrUnknownChangesNothing) {
    // 0 is what an unset pref reads as; 5 and -1 lie on either side of the valid range.
    for (const int stored : {0, 5, -1}) {
        SetUp();
        prefs().set_int("seting", stored);
        prefs().set_int("shadow", 1);
        // Taken after the prefs are set and before an applier exists. The count is compared as
        // well as the values, so the appliers are held to making no recorded write to the render
        // settings.
        const std::size_t writes = render().setting_writes().size();
        for (const char* type : {"GlobalSettingsG", "GlobalSettingsToon", "IntroSetap", "GSDD",
                                 "GlobalSettingsLL", "GlobalSettingsL1", "GraphiksMenuStart"}) {
            applier(type);
        }
        EXPECT_EQ(render().setting_writes().size(), writes) << stored;
        EXPECT_EQ(render().quality_level(), engine::k_default_quality_level);
        // 1000 is the far clip the camera was created with; SetUp does not change it.
        EXPECT_FLOAT_EQ(camera->far_clip_plane, 1000.0f);
        EXPECT_TRUE(ultra->active_self() && high->active_self() && medium->active_self());
        EXPECT_TRUE(filter_on(FilterKind::phone_bloom) && filter_on(FilterKind::glow));
        TearDown();
    }
}

TEST_F(Applier, TierMethodsApplyOneRowAndLeaveTheStoredTier) {
    // Tier 4 is applied on waking, which gives level 0 and hides High. The handler called below
    // therefore has something to change.
    prefs().set_int("seting", 4);
    game::QualityApplier& ll = applier("GlobalSettingsLL");
    EXPECT_EQ(render().quality_level(), 0);
    EXPECT_FALSE(high->active_self());
    // Applies the tier 2 row directly. The level goes from 0 to 4 and the frame rate to 60, while
    // the pref must still read 4 afterwards.
    ASSERT_TRUE(world().call_handler(ll, "HighGet"));
    EXPECT_TRUE(high->active_self());
    EXPECT_FALSE(ultra->active_self());
    EXPECT_TRUE(filter_on(FilterKind::bloom));
    EXPECT_EQ(render().quality_level(), 4);
    EXPECT_EQ(world().target_frame_rate(), 60);
    EXPECT_EQ(prefs().get_int("seting"), 4);
    game::QualityApplier& toon = applier("GlobalSettingsToon");
    // Set after the Toon applier has woken, so the expected 25 shows that the method reads the
    // shadow pref when it is called. With a stored 0 the same row gives a distance of 0.
    prefs().set_int("shadow", 1);
    ASSERT_TRUE(world().call_handler(toon, "UltrahGet"));
    EXPECT_FLOAT_EQ(render().shadow_distance(), 25.0f);
    EXPECT_FLOAT_EQ(camera->far_clip_plane, 40.0f);
    // These three classes apply a row on waking but register no HighGet, so scene data cannot call
    // it on them.
    for (const char* type : {"GSDD", "IntroSetap", "GraphiksMenuStart"}) {
        EXPECT_EQ(world().registry().find(type)->find_handler("HighGet"), nullptr) << type;
    }
}

TEST_F(Applier, AMissingCameraOrFilterIsReportedAndTheRestOfTheRowStillApplies) {
    prefs().set_int("seting", 2);
    prefs().set_int("shadow", 1);
    kits::find_filter(*camera_object, FilterKind::phone_bloom)->set_enabled(false);
    // Not woken yet, so the camera can be taken away before the row is applied.
    game::QualityApplier& a = applier("GlobalSettingsG", false);
    a.PlayerCamera = nullptr;
    a.game_object().set_active(true);
    EXPECT_TRUE(log().contains("PlayerCamera is not set", engine::LogLevel::warning));
    // Level 4, distance 60 and fog end 50 are the tier 2 values of GlobalSettingsG that need no
    // camera. They must be applied although the camera part was skipped.
    EXPECT_EQ(render().quality_level(), 4);
    EXPECT_FLOAT_EQ(render().shadow_distance(), 60.0f);
    EXPECT_FLOAT_EQ(render().settings().fog_end_distance, 50.0f);

    // A camera without filters and an empty Medium put three faults into one waking. Each needs
    // its own warning, and the far clip must still reach the 100 of IntroSetap's tier 2.
    engine::GameObject& bare = make("BareCamera");
    game::QualityApplier& b = applier("IntroSetap", false);
    b.PlayerCamera = &bare.add_component<engine::Camera>();
    b.Medium = nullptr;
    b.game_object().set_active(true);
    EXPECT_TRUE(log().contains("has no PhoneBloomFilter", engine::LogLevel::warning));
    EXPECT_TRUE(log().contains("has no FilmNoiseFilter", engine::LogLevel::warning));
    EXPECT_TRUE(log().contains("Medium is not set", engine::LogLevel::warning));
    EXPECT_FLOAT_EQ(b.PlayerCamera->far_clip_plane, 100.0f);
}

TEST_F(Applier, AFrameRateApplierInTheSameSceneActsLaterAndDecides) {
    struct Case {
        const char* applier;
        int fps;
        int shadow;
        int frame_rate;
        float shadow_distance;
    };
    // FPSLevel turns a stored 2 into 50 frames per second and FPSGames turns it into 60. FPSLevel
    // also applies the shadow pref, so a stored 0 brings the distance to 0; FPSGames leaves the
    // distance at 60 even then.
    for (const Case c : {Case{"FPSLevel", 2, 0, 50, 0.0f}, Case{"FPSLevel", 1, 1, 30, 60.0f},
                         Case{"FPSLevel", 0, 1, 60, 60.0f}, Case{"FPSGames", 2, 1, 60, 60.0f},
                         Case{"FPSGames", 1, 0, 30, 60.0f}}) {
        SetUp();
        prefs().set_int("seting", 3); // GlobalSettingsG: shadow 60/0; GSDD: 60 fps
        prefs().set_int("FPS", c.fps);
        prefs().set_int("shadow", c.shadow);
        engine::GameObject& scene = make("Scene");
        // Both components sit under one inactive parent, so they wake in the same activation and
        // their order depends on wake and start, not on when the test switched them on.
        scene.set_active(false);
        engine::GameObject& q = make("Quality", &scene);
        add<game::QualityApplier>(q, "GSDD").PlayerCamera = camera;
        engine::GameObject& f = make("FrameRate", &scene);
        add<game::FrameRateApplier>(f, c.applier);
        // GSDD does not write the distance, so a change from 60 can be put down to the frame rate
        // applier.
        render().set_shadow_distance(60.0f);
        scene.set_active(true); // wakes both
        // Between waking and the first step GSDD's 60 is in force. The frame rate applier acts at
        // start, one phase later, and so has the last word.
        EXPECT_EQ(world().target_frame_rate(), 60) << c.applier << c.fps;
        step(); // starts
        EXPECT_EQ(world().target_frame_rate(), c.frame_rate) << c.applier << c.fps;
        EXPECT_FLOAT_EQ(render().shadow_distance(), c.shadow_distance) << c.applier << c.fps;
        TearDown();
    }
}

TEST_F(Quality, EffectSwitchAndTierResetFollowAndOverrideTheStoredTier) {
    struct Case {
        int tier;
        bool high_shown;
        bool low_shown;
    };
    // Tiers 4 and 3 show the low effects, 2 and 1 the high ones. With 0 stored, neither object is
    // touched and both stay shown.
    for (const Case c : {Case{4, false, true}, Case{3, false, true}, Case{2, true, false},
                         Case{1, true, false}, Case{0, true, true}}) {
        SetUp();
        prefs().set_int("seting", c.tier);
        engine::GameObject& high = make("High");
        engine::GameObject& low = make("Low");
        started<game::EffectSettingSS>("Effects", "EffectSettingSS", [&](game::EffectSettingSS& e) {
            e.EffectHigth = high.ref();
            e.EffectLow = low.ref();
        });
        EXPECT_EQ(high.active_self(), c.high_shown) << c.tier;
        EXPECT_EQ(low.active_self(), c.low_shown) << c.tier;
        TearDown();
    }
    SetUp();
    // Tier and shadow are both stored as 1, different from the 2 and 0 expected below, so the
    // checks pass only if both prefs are overwritten during the step.
    prefs().set_int("seting", 1);
    prefs().set_int("shadow", 1);
    add<game::Ri>(make("Reset"), "Ri");
    add<game::ResIOS>(make("Nothing"), "ResIOS");
    step();
    EXPECT_EQ(render().quality_level(), 4);
    EXPECT_EQ(prefs().get_int("seting"), 2);
    EXPECT_FLOAT_EQ(render().shadow_distance(), 0.0f);
    EXPECT_EQ(prefs().get_int("shadow"), 0);
}

// ---- shadows, frame rate, sensitivity, horror option ----

using Settings = SettingsTest;

TEST_F(Settings, ShadowButtonsSwitchStoreAndSwapAndTheMenuShowsTheRightOne) {
    auto& on = clicking_button<game::ShadowButton>("ShadowOnButton", "ShadowON");
    engine::GameObject& on_button = on.game_object();
    // Saved now, because the next clicking_button call points `source` at the other button's
    // source.
    engine::AudioSource* on_source = source;
    auto& off = clicking_button<game::ShadowButton>("ShadowOffButton", "ShadowOFF");
    engine::GameObject& off_button = off.game_object();
    for (game::ShadowButton* b : {&on, &off}) {
        // Both buttons know the pair, since a tap has to hide the tapped one and show the other.
        b->ShadowON = on_button.ref();
        b->ShadowOFF = off_button.ref();
        b->touchSound = click_clip();
    }
    on.Sound = on_source;
    off.Sound = source;
    // Just the ON button is shown. The OFF button is never activated by the test; it can be tapped
    // later because the swap brings it on.
    on_button.set_active(true);
    step();
    std::size_t sounds = plays().size();
    tap(on_button);
    expect_click(sounds, "ShadowON");
    EXPECT_FLOAT_EQ(render().shadow_distance(), 60.0f);
    EXPECT_EQ(prefs().get_int("shadow"), 1);
    // The tapped button hides itself, yet its click must have been recorded, as checked above.
    EXPECT_FALSE(on_button.active_self());
    EXPECT_TRUE(off_button.active_self());
    sounds = plays().size();
    tap(off_button);
    expect_click(sounds, "ShadowOFF");
    EXPECT_FLOAT_EQ(render().shadow_distance(), 0.0f);
    EXPECT_EQ(prefs().get_int("shadow"), 0);
    EXPECT_TRUE(on_button.active_self());
    EXPECT_FALSE(off_button.active_self());

    for (const int stored : {0, 1, 2}) {
        SetUp();
        prefs().set_int("shadow", stored);
        engine::GameObject& show_on = make("On");
        engine::GameObject& show_off = make("Off");
        started<game::ShadowsMenu>("Menu", "ShadowsMenu", [&](game::ShadowsMenu& menu) {
            menu.ShadowON = show_on.ref();
            menu.ShadowOFF = show_off.ref();
        });
        // The menu shows the button for the change on offer, not the current state: ShadowON
        // appears while shadows are stored as off. A stored 2 counts as on, like any other
        // non-zero value tried here.
        EXPECT_EQ(show_on.active_self(), stored == 0) << stored;
        EXPECT_EQ(show_off.active_self(), stored != 0) << stored;
        TearDown();
    }
}

TEST_F(Settings, ThePausePanelsShadowSwitchAndItsToonVariant) {
    struct Case {
        const char* type;
        int tier;
        float on_distance; // after ShadowsONMenu, from 42
    };
    // The plain switch goes to 60, while the Toon variant picks a distance by tier: 13, 18, 25 and
    // 30 for tiers 4 down to 1. With tier 0 it leaves the distance alone. These are not the
    // applier's numbers: GlobalSettingsToon uses 10 at tier 4, this switch 13.
    for (const Case c :
         {Case{"ShadowMenuHudo", 4, 60.0f}, Case{"ShadowMenuHudoToon", 4, 13.0f},
          Case{"ShadowMenuHudoToon", 3, 18.0f}, Case{"ShadowMenuHudoToon", 2, 25.0f},
          Case{"ShadowMenuHudoToon", 1, 30.0f}, Case{"ShadowMenuHudoToon", 0, 42.0f}}) {
        SetUp();
        prefs().set_int("seting", c.tier);
        prefs().set_int("shadow", 5); // non-zero shows "on" at start
        engine::GameObject& shown_off = make("ShadowsOFF");
        engine::GameObject& shown_on = make("ShadowsON");
        auto& s = started<game::ShadowSwitch>("Switch", c.type, [&](game::ShadowSwitch& sw) {
            sw.ShadowsOFF = shown_off.ref();
            sw.ShadowsON = shown_on.ref();
        });
        EXPECT_FALSE(shown_off.active_self());
        // Unlike the ShadowsMenu buttons, these objects show the current state: a non-zero pref
        // shows ShadowsON.
        EXPECT_TRUE(shown_on.active_self());
        ASSERT_TRUE(world().call_handler(s, "ShadowsOFFMenu"));
        EXPECT_FLOAT_EQ(render().shadow_distance(), 0.0f);
        EXPECT_EQ(prefs().get_int("shadow"), 0);
        EXPECT_TRUE(shown_off.active_self());
        EXPECT_FALSE(shown_on.active_self());
        // Replaces the 0 left by ShadowsOFFMenu, so that a variant which writes no distance shows
        // up as 42.
        render().set_shadow_distance(42.0f);
        ASSERT_TRUE(world().call_handler(s, "ShadowsONMenu"));
        EXPECT_FLOAT_EQ(render().shadow_distance(), c.on_distance) << c.type << c.tier;
        // Stored even in the tier 0 case, where the distance did not change.
        EXPECT_EQ(prefs().get_int("shadow"), 1);
        EXPECT_FALSE(shown_off.active_self());
        EXPECT_TRUE(shown_on.active_self());
        TearDown();
    }
}

TEST_F(Settings, FrameRateButtonsSetStoreAndMarkAndTheMenuShowsTheStoredChoice) {
    struct Marks {
        engine::GameObject *off30, *on30, *off60, *on60;
        // Each rate has an "on" and an "off" mark, and the two rates exclude each other, so two of
        // the four objects show: for thirty these are FPSON30 and FPSOFF60.
        void expect_thirty(const bool thirty, const std::string& why) const {
            EXPECT_EQ(on30->active_self(), thirty) << why;
            EXPECT_EQ(off30->active_self(), !thirty) << why;
            EXPECT_EQ(on60->active_self(), !thirty) << why;
            EXPECT_EQ(off60->active_self(), thirty) << why;
        }
    };
    const auto marks = [this] {
        return Marks{&make("FPSOFF30"), &make("FPSON30"), &make("FPSOFF60"), &make("FPSON60")};
    };
    // Takes the FrameRateMarks base, so that the buttons and FPSMenu can share it.
    const auto wire = [](game::FrameRateMarks& f, const Marks& m) {
        f.FPSOFF30 = m.off30->ref();
        f.FPSON30 = m.on30->ref();
        f.FPSOFF60 = m.off60->ref();
        f.FPSON60 = m.on60->ref();
    };
    struct Case {
        const char* button;
        int frame_rate;
        int stored;
    };
    // The button named FPS60 sets a rate of 50. The pref holds a choice, 1 or 2, and not the rate
    // itself.
    for (const Case c : {Case{"FPS60", 50, 2}, Case{"FPS30", 30, 1}}) {
        SetUp();
        const Marks m = marks();
        auto& b = clicking_button<game::FrameRateButton>(c.button, c.button);
        wire(b, m);
        tap_for_click(b, c.button);
        EXPECT_EQ(world().target_frame_rate(), c.frame_rate) << c.button;
        EXPECT_EQ(prefs().get_int("FPS"), c.stored) << c.button;
        m.expect_thirty(c.stored == 1, c.button);
        TearDown();
    }
    for (const int stored : {0, 1, 2, 3}) {
        SetUp();
        // For 0 the pref is left unwritten, which covers a player who has never chosen. The menu
        // treats that, 2 and 3 alike as the sixty choice; just a stored 1 shows thirty.
        if (stored != 0) {
            prefs().set_int("FPS", stored);
        }
        const Marks m = marks();
        started<game::FPSMenu>("Menu", "FPSMenu", [&](game::FPSMenu& menu) { wire(menu, m); });
        m.expect_thirty(stored == 1, "FPSMenu " + std::to_string(stored));
        EXPECT_EQ(world().target_frame_rate(), 30); // the display sets no rate
        TearDown();
    }
}

TEST_F(Settings, MouseLookPrefAppliesTheStoredPresetAndItsButtonsStoreTheChoice) {
    struct Case {
        int stored;
        float horizontal;
        float vertical;
    };
    // 7: the control keeps its own values.
    for (const Case c : {Case{0, 0.43f, 0.33f}, Case{1, 0.25f, 0.2f}, Case{2, 0.53f, 0.4f},
                         Case{3, 0.63f, 0.43f}, Case{7, 0.9f, 0.8f}}) {
        SetUp();
        prefs().set_int("Sen", c.stored);
        engine::GameObject& player = make("Main Player");
        auto& look = player.add_component<kits::FPTouchLook>();
        // 0.9 and 0.8 belong to no preset, so they reveal whether the control was written. The
        // stored 7 must leave both in place.
        look.horizontalSensitivity = 0.9f;
        look.verticalSensitivity = 0.8f;
        started<game::MouseLookPref>("Pref", "MouseLookPref",
                                     [&](game::MouseLookPref& p) { p.Player = player.ref(); });
        EXPECT_FLOAT_EQ(look.horizontalSensitivity, c.horizontal) << c.stored;
        EXPECT_FLOAT_EQ(look.verticalSensitivity, c.vertical) << c.stored;
        TearDown();
    }
    // The control may sit below the object named, as on the player rig.
    SetUp();
    // Player refers to the parent here and the control sits on its child, so the component has to
    // search below the object it was given.
    engine::GameObject& rig = make("PlayerRig");
    auto& look = make("Main Player", &rig).add_component<kits::FPTouchLook>();
    auto& pref = add<game::MouseLookPref>(make("Pref"), "MouseLookPref");
    pref.Player = rig.ref();
    step();
    // The order differs from the preset numbers and no two neighbours share values, so a handler
    // that did nothing would be noticed.
    for (const Case c : {Case{3, 0.63f, 0.43f}, Case{1, 0.25f, 0.2f}, Case{0, 0.43f, 0.33f},
                         Case{2, 0.53f, 0.4f}}) {
        // Indexed by the stored number. Preset 0, Deff, is not the slowest: its horizontal 0.43
        // lies between Low's 0.25 and Medium's 0.53.
        const char* handlers[] = {"Deff", "Low", "Medium", "High"};
        ASSERT_TRUE(world().call_handler(pref, handlers[c.stored]));
        EXPECT_FLOAT_EQ(look.horizontalSensitivity, c.horizontal) << handlers[c.stored];
        EXPECT_FLOAT_EQ(look.verticalSensitivity, c.vertical) << handlers[c.stored];
        EXPECT_EQ(prefs().get_int("Sen"), c.stored) << handlers[c.stored];
    }
    // Without a control the choice is still stored, and the fault is reported.
    pref.Player = make("NoControl").ref();
    // The loop ended with 2 stored, so reading 3 shows that this call wrote the pref although it
    // found no control to adjust.
    ASSERT_TRUE(world().call_handler(pref, "High"));
    EXPECT_EQ(prefs().get_int("Sen"), 3);
    EXPECT_TRUE(log().contains("has no touch-look control", engine::LogLevel::warning));
}

TEST_F(Settings, SensivitiViborShowsAPresetAndStoresNothing) {
    const char* names[4] = {"Def", "Low", "Medium", "High"};
    // Fills the caller's vectors as well as the component's fields, so the checks can reach the
    // marks by preset number: 0 Def, 1 Low, 2 Medium, 3 High.
    const auto build = [&](std::vector<engine::GameObject*>& on,
                           std::vector<engine::GameObject*>& off) -> game::SensivitiVibor& {
        for (const char* n : names) {
            on.push_back(&make(std::string(n) + "ON"));
            off.push_back(&make(std::string(n) + "OFF"));
        }
        return started<game::SensivitiVibor>("Vibor", "SensivitiVibor",
                                             [&](game::SensivitiVibor& v) {
                                                 v.DefON = on[0]->ref();
                                                 v.DefOFF = off[0]->ref();
                                                 v.LowON = on[1]->ref();
                                                 v.LowOFF = off[1]->ref();
                                                 v.MediumON = on[2]->ref();
                                                 v.MediumOFF = off[2]->ref();
                                                 v.HighON = on[3]->ref();
                                                 v.HighOFF = off[3]->ref();
                                             });
    };
    // A preset of -1 stands for marks left as they were made, all eight shown. Otherwise one "on"
    // mark and the three "off" marks of the other presets show.
    const auto expect_shows = [](const std::vector<engine::GameObject*>& on,
                                 const std::vector<engine::GameObject*>& off, const int preset,
                                 const std::string& why) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(on[static_cast<std::size_t>(i)]->active_self(), preset < 0 || i == preset)
                << why << " " << i;
            EXPECT_EQ(off[static_cast<std::size_t>(i)]->active_self(), preset < 0 || i != preset)
                << why << " " << i;
        }
    };
    // 4 is just past the last preset, so nothing may be switched for it.
    for (const int stored : {0, 2, 3, 4}) {
        SetUp();
        prefs().set_int("Sen", stored);
        std::vector<engine::GameObject*> on, off;
        build(on, off);
        expect_shows(on, off, stored <= 3 ? stored : -1, "start " + std::to_string(stored));
        TearDown();
    }
    SetUp();
    std::vector<engine::GameObject*> on, off;
    game::SensivitiVibor& v = build(on, off);
    const char* handlers[4] = {"deffaultB", "LowB", "MediumB", "HightB"};
    // Nothing is stored in this world, so the panel starts on preset 0. Beginning with 2 and
    // ending with 0 makes every press change the marks.
    for (const int preset : {2, 1, 3, 0}) {
        ASSERT_TRUE(world().call_handler(v, handlers[preset]));
        expect_shows(on, off, preset, handlers[preset]);
        // Choosing here moves marks and nothing else; storing "Sen" is the work of MouseLookPref.
        EXPECT_EQ(prefs().get_int("Sen"), 0);
    }
}

TEST_F(Settings, HorrorOptionWritersWriteOnceWhenTheirObjectFirstStarts) {
    engine::GameObject& on = make("On");
    on.set_active(false);
    add<game::HorrorOption>(on, "ONHorrorP");
    engine::GameObject& off = make("Off");
    off.set_active(false);
    add<game::HorrorOption>(off, "OFFHorrorP");
    // Both objects are inactive during this step, so neither may write. The 0 read next is the
    // value of an unset pref.
    step();
    EXPECT_EQ(prefs().get_int("CameraHoror"), 0);
    on.set_active(true);
    step();
    EXPECT_EQ(prefs().get_int("CameraHoror"), 1);
    off.set_active(true);
    step();
    EXPECT_EQ(prefs().get_int("CameraHoror"), 0);
    // The pref is 0 at this point. If the component wrote on each activation, it would be 1 after
    // the next step.
    on.set_active(false);
    on.set_active(true); // re-activation does not start it again
    step();
    EXPECT_EQ(prefs().get_int("CameraHoror"), 0);
}

TEST_F(Settings, AMissingMarkOrSourceIsReportedAndTheChoiceStillTakes) {
    auto& b = clicking_button<game::FrameRateButton>("FPS60Button", "FPS60");
    engine::GameObject& o = b.game_object();
    engine::GameObject& on60 = make("FPSON60");
    // Hidden first, so that its showing up after the tap proves the mark was switched. It is the
    // one mark that is wired; the other three, the clip and the source stay empty.
    on60.set_active(false);
    b.FPSON60 = on60.ref();
    o.set_active(true);
    step();
    tap(o);
    // The missing references must not stop the handler part way: the rate, the pref and the one
    // wired mark all have to change.
    EXPECT_EQ(world().target_frame_rate(), 50);
    EXPECT_EQ(prefs().get_int("FPS"), 2);
    EXPECT_TRUE(on60.active_self());
    // The warning names the component type, the object and the field, which is enough to find the
    // gap in a scene.
    EXPECT_TRUE(
        log().contains("FPS60 on 'FPS60Button': Sound is not set", engine::LogLevel::warning));
    EXPECT_TRUE(log().contains("FPSON30 is not set", engine::LogLevel::warning));
}

} // namespace
} // namespace lowlight::testing
