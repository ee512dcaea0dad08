// The resolution tables on phones of known and unknown sizes, and the frame-time overlay.
#include <optional>
#include <string>

#include <gmock/gmock.h>

#include "engine/core/registry.hpp"
#include "engine/gui/gui.hpp"
#include "engine/render/render.hpp"
#include "game/shell/resolution.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

class Resolution : public WorldTest {
protected:
    engine::RenderSystem& render() { return engine::render(world()); }
    // A scene holding one table; the table acts at wake or at start by its class.
    void load_table(const std::string& type) {
        engine::GameObject& o = make("Screen");
        // The object stays inactive until the table is attached, so switching it on is what
        // triggers the wake and the step below brings the start. Either kind of table has acted
        // when this returns.
        o.set_active(false);
        const engine::ClassInfo* info = world().registry().find(type);
        ASSERT_NE(info, nullptr) << type;
        o.attach(info->make(), info->hooks, info);
        o.set_active(true);
        step();
    }
};

TEST_F(Resolution, EachTableMapsThePhonesScreenToItsRenderSizeOrLeavesItAlone) {
    struct Expect {
        int width;
        int height;
        int refresh_rate;
    };
    // An empty value marks a table that must leave the screen alone.
    const std::optional<Expect> unchanged;
    struct Case {
        int width;
        int height;
        const char* type;
        std::optional<Expect> set;
    };
    // Only ResolAND1 has an answer for a size it doesn't list: 80 % of each side at the current
    // refresh rate. 2009x1080 gives 1607x864 at 30, and 1000x500 gives 800x400. A listed size sets
    // its own rate, as 800x480 does with 700x420 at 60. The 1x1 row shows that the result never
    // drops to zero.
    const Case cases[] = {
        {2340, 1080, "GraphicsInitializatorA", Expect{1192, 550, 60}},
        {2340, 1080, "ResolAND", Expect{1192, 550, 60}},
        {2340, 1080, "ResolAND1", Expect{1480, 720, 60}},
        {2340, 1080, "GraphicsInitializator", unchanged},
        {3168, 1440, "ResolAND", Expect{2376, 1080, 120}},
        {3168, 1440, "ResolAND1", Expect{2376, 1080, 120}},
        {3168, 1440, "GraphicsInitializatorA", unchanged},
        {2880, 1440, "GraphicsInitializatorA", Expect{1480, 720, 60}},
        {2880, 1440, "ResolAND1", Expect{1480, 720, 60}},
        {2880, 1440, "ResolAND", Expect{1249, 600, 60}},
        {2520, 1080, "ResolAND", Expect{1249, 600, 60}},
        {2520, 1080, "ResolAND1", Expect{1249, 600, 60}},
        {2520, 1080, "GraphicsInitializatorA", unchanged},
        {1000, 500, "ResolAND", unchanged},
        {1000, 500, "GraphicsInitializator", unchanged},
        {1000, 500, "GraphicsInitializatorA", unchanged},
        {1000, 500, "ResolAND1", Expect{800, 400, 30}},
        {2688, 1242, "GraphicsInitializator", Expect{1472, 680, 60}},
        {2048, 1536, "GraphicsInitializator", Expect{1400, 1050, 60}},
        {2048, 1536, "GraphicsInitializatorA", Expect{1024, 768, 60}},
        {2048, 1536, "ResolAND", Expect{1400, 1050, 60}},
        {2009, 1080, "ResolAND", Expect{1480, 720, 60}},
        {2009, 1080, "ResolAND1", Expect{1607, 864, 30}},
        {800, 480, "ResolAND1", Expect{700, 420, 60}},
        {1, 1, "ResolAND1", Expect{1, 1, 30}},
    };
    for (const Case& c : cases) {
        SetUp();
        const std::string why =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.type;
        render().set_native_resolution(c.width, c.height);
        // The native mode's refresh rate, marked so that a fallback visibly keeps it.
        render().set_resolution(c.width, c.height, false, 30);
        // Counted after the set-up calls above, so any further write comes from the table.
        const std::size_t writes = render().setting_writes().size();
        load_table(c.type);
        const engine::Resolution now = render().current_resolution();
        if (!c.set) {
            // Unchanged means no write at all; setting the same size again would fail here.
            EXPECT_EQ(render().setting_writes().size(), writes) << why;
            EXPECT_EQ(now, (engine::Resolution{c.width, c.height, 30})) << why;
            EXPECT_FALSE(render().fullscreen()) << why;
        } else {
            EXPECT_EQ(now, (engine::Resolution{c.set->width, c.set->height, c.set->refresh_rate}))
                << why;
            EXPECT_TRUE(render().fullscreen()) << why;
        }
        TearDown();
    }
}

TEST_F(Resolution, ALaterSceneWithTheSameTableGivesTheSameSizeAgain) {
    for (const char* type : {"ResolAND1", "GraphicsInitializatorA", "ResolAND"}) {
        SetUp();
        // 1000x500 is not in ResolAND1's list, so this takes the 80 % road, the one that could
        // shrink twice. Working from the current size, a second load would turn 800x400 into
        // 640x320; the native size gives 800x400 again. The other two ignore 1000x500 and get a
        // size they know.
        render().set_native_resolution(1000, 500);
        if (std::string(type) != "ResolAND1") {
            render().set_native_resolution(2340, 1080);
        }
        load_table(type);
        const engine::Resolution first = render().current_resolution();
        // Makes sure the first table did something, or the comparison below would prove nothing.
        EXPECT_NE(first.width, render().native_resolution().width) << type;
        load_table(type); // the next chapter's copy of the table
        EXPECT_EQ(render().current_resolution(), first) << type;
        TearDown();
    }
}

TEST_F(Resolution, TheDictionariesActAtWakeTheListsAtStart) {
    render().set_native_resolution(2340, 1080);
    engine::GameObject& o = make("Screen");
    o.set_active(false);
    for (const char* type : {"GraphicsInitializatorA", "ResolAND1"}) {
        const engine::ClassInfo* info = world().registry().find(type);
        o.attach(info->make(), info->hooks, info);
    }
    o.set_active(true);
    // Read before any step, so only what runs on activation can have set it. Both tables sit on
    // one object and both know this screen.
    EXPECT_EQ(render().current_resolution().width, 1192); // the dictionary at wake
    step();
    EXPECT_EQ(render().current_resolution().width, 1480); // the list at start decides
}

class Overlay : public WorldTest {};

TEST_F(Overlay, TheSmoothedFrameTimeStartsFromZeroAndSettles) {
    auto& display = make("FPS").add_component<game::FPSDisplay>();
    EXPECT_FLOAT_EQ(display.deltaTime, 0.0f);
    step();
    // Each frame closes a tenth of the gap between the shown value and the real frame time, so the
    // first one gives 0.1 / 64.
    EXPECT_NEAR(display.deltaTime, 0.1f / 64.0f, 1e-7f);
    step(29);
    // After 30 frames 0.9 to the power 30, about 4.2 %, of the gap is left, just inside the 5 %
    // allowed.
    EXPECT_NEAR(display.deltaTime, 1.0f / 64.0f, 0.05f / 64.0f);
    world().set_time_scale(0.5); // game time: the frames now take half as long
    step(200);
    EXPECT_NEAR(display.deltaTime, 0.5f / 64.0f, 1e-6f);
}

TEST_F(Overlay, TheLabelFillsTheTopOfTheScreenInOpaqueWhite) {
    engine::render(world()).set_native_resolution(1192, 550);
    auto& display = make("FPS").add_component<game::FPSDisplay>();
    step();
    const std::string first = game::FPSDisplay::text_for(display.deltaTime);
    // 1/640 of a second is 1.5625 ms, shown as 1.6, and its inverse is the 640.
    EXPECT_EQ(first, "1.6 ms (640 fps)"); // a tenth of the real time at first
    EXPECT_EQ(game::FPSDisplay::text_for(1.0f / 64.0f), "15.6 ms (64 fps)");
    EXPECT_EQ(game::FPSDisplay::text_for(0.02f), "20.0 ms (50 fps)");
    const std::vector<engine::GuiDraw>& draws = engine::gui(world()).last_frame_draws();
    // The list must hold exactly this one label; draws[0] is read next.
    ASSERT_EQ(draws.size(), 1u);
    const engine::GuiDraw& d = draws[0];
    EXPECT_EQ(d.kind, engine::GuiDrawKind::label);
    EXPECT_EQ(d.text, first);
    EXPECT_FLOAT_EQ(d.rect.x, 0.0f);
    EXPECT_FLOAT_EQ(d.rect.y, 0.0f);
    EXPECT_FLOAT_EQ(d.rect.width, 1192.0f);
    EXPECT_FLOAT_EQ(d.rect.height, 11.0f); // 550 * 2 / 100 in whole pixels
    // The exact value is 27.5; the fraction is dropped, not rounded up.
    EXPECT_EQ(d.style.font_size, 27);      // 550 * 5 / 100
    EXPECT_EQ(d.style.alignment, engine::TextAnchor::upper_left);
    EXPECT_EQ(d.style.color, glm::vec4(10.0f, 10.0f, 10.5f, 10.0f));
    EXPECT_EQ(d.depth, 0);
}

TEST_F(Overlay, TheLabelShowsTheFrameTimeOfEachPassWhenItIsWrittenFromOutside) {
    auto& display = make("FPS").add_component<game::FPSDisplay>();
    // By now the rest of the gap, 0.9 to the power 300, is far too small to change the text.
    step(300); // settled: the same text pass after pass
    const auto shown = [&] { return engine::gui(world()).last_frame_draws().at(0).text; };
    const std::string settled = shown();
    EXPECT_EQ(settled, game::FPSDisplay::text_for(display.deltaTime));
    step();
    EXPECT_EQ(shown(), settled);
    display.deltaTime = 0.02f; // a value written between frames is what the next pass shows
    step();
    EXPECT_NE(shown(), settled);
    // The frame still moves the written value a tenth of the way back before it is drawn: 0.02
    // becomes 0.0195625, shown as 19.6 ms. The text is therefore compared with the field as it
    // stands after the step, not with 0.02.
    EXPECT_EQ(shown(), game::FPSDisplay::text_for(display.deltaTime));
    step(300);
    EXPECT_EQ(shown(), settled);
}

} // namespace
} // namespace lowlight::testing
