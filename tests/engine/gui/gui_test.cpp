// The immediate-mode GUI: passes per frame, per-component colour and depth, the repaint draw
// list and its order, button clicks per tap, and the software screen's pixels.
#include <functional>
#include <vector>

#include <gmock/gmock.h>

#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/platform.hpp"
#include "engine/render/render.hpp"
#include "tests/support/fixture.hpp"

using ::testing::ElementsAre;

namespace lowlight::testing {
namespace {

using engine::GuiDraw;
using engine::GuiPass;
using engine::GuiSystem;
using engine::Rect;

// Runs `body` on every GUI pass.
class Drawer : public engine::Component {
public:
    // An empty std::function throws when called, so a drawer without a body is skipped.
    void on_gui() override {
        if (body) {
            body(engine::gui(world()));
        }
    }
    std::function<void(GuiSystem&)> body;
};

class Gui : public WorldTest {
protected:
    // The base comes first, because the platform is installed into the world it creates.
    void SetUp() override {
        WorldTest::SetUp();
        engine::install_platform(world());
    }
    GuiSystem& gui() { return engine::gui(world()); }
    engine::InputSystem& input() { return engine::input(world()); }
    // The body is kept and called in later frames, so whatever it captures by reference must
    // outlive them.
    Drawer& drawer(const std::string& name, std::function<void(GuiSystem&)> body) {
        Drawer& d = make(name).add_component<Drawer>();
        d.body = std::move(body);
        return d;
    }
    const engine::Texture& texture(const std::string& name, const glm::vec4 color) {
        engine::Texture& t = world().assets().add<engine::Texture>(name);
        t.color = color;
        return t;
    }
};

TEST_F(Gui, TwoPassesAFramePlusOnePerInputEvent) {
    std::vector<GuiPass> passes;
    drawer("Counter", [&](GuiSystem& g) { passes.push_back(g.pass()); });
    step(); // starts the component; its first GUI passes are in this frame
    struct Case {
        const char* what;
        std::function<void()> inject;
        std::vector<GuiPass> expected;
    };
    // The cases run in order on one world: the one with a held key and a still touch depends on
    // the W and the touch that the case before it left down.
    const std::vector<Case> cases = {
        {"nothing", [] {}, {GuiPass::layout, GuiPass::repaint}},
        {"a tap",
         [&] {
             input().tap({10, 10});
         },
         {GuiPass::layout, GuiPass::input, GuiPass::repaint}},
        {"a tap, a key and a touch",
         [&] {
             input().tap({10, 10});
             input().press("W");
             // Three injected events give three input passes, whatever their kind, between one
             // layout and one repaint.
             input().touch_began(0, {5, 5});
         },
         {GuiPass::layout, GuiPass::input, GuiPass::input, GuiPass::input, GuiPass::repaint}},
        {"a held key and a still touch count no more", [] {}, {GuiPass::layout, GuiPass::repaint}},
        {"an axis and an acceleration are no events",
         [&] {
             input().set_axis("Horizontal", 1.0f);
             input().set_acceleration({0, 0, -1});
         },
         {GuiPass::layout, GuiPass::repaint}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.inject();
        // The drawer keeps appending, so earlier passes are dropped to leave those of a single
        // frame.
        passes.clear();
        step();
        EXPECT_EQ(passes, c.expected);
    }
}

TEST_F(Gui, ColourAndDepthAreResetBeforeEachComponent) {
    const engine::Texture& white = texture("white", glm::vec4(1.0f));
    drawer("First", [&](GuiSystem& g) {
        g.set_color({1, 0, 0, 0.5f});
        g.set_depth(7);
        g.draw_texture({0, 0, 10, 10}, &white);
    });
    drawer("Second", [&](GuiSystem& g) { g.draw_texture({0, 0, 10, 10}, &white); });
    step(2);
    const std::vector<GuiDraw>& draws = gui().last_frame_draws();
    // Two entries after two frames of several passes: the list covers the last frame alone, and
    // only its repaint pass adds to it.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].depth, 7);
    EXPECT_EQ(draws[0].color, glm::vec4(1, 0, 0, 0.5f));
    // The second drawer sets neither value, so 0 and white are the defaults and not what the first
    // one left behind.
    EXPECT_EQ(draws[1].depth, 0);
    EXPECT_EQ(draws[1].color, glm::vec4(1.0f));
    // The colour written by the first component does not leak into its next pass either.
    EXPECT_EQ(world().gui_state().color, glm::vec4(1.0f));
}

TEST_F(Gui, DrawListComesFromTheRepaintPassOrderedBottomToTop) {
    const engine::Texture& tex = texture("tex", glm::vec4(1.0f));
    const auto at_depth = [&](const int depth, const char* text) {
        // Depth and text are captured by value, since the returned closure is used long after
        // at_depth has returned.
        return [&tex, depth, text](GuiSystem& g) {
            g.set_depth(depth);
            g.label({0, 0, 100, 20}, text);
            g.draw_texture({0, 0, 1, 1}, &tex);
        };
    };
    // Created out of depth order, so that the result has to come from sorting.
    drawer("Overlay", at_depth(0, "overlay"));
    drawer("Fader", at_depth(-1000, "fader"));
    drawer("Back", at_depth(10, "back"));
    drawer("Overlay2", at_depth(0, "overlay2"));
    step();
    input().tap({1, 1});
    input().press("E");
    step(); // two input passes draw nothing more
    std::vector<std::string> order;
    for (const GuiDraw& d : gui().last_frame_draws()) {
        order.push_back(d.kind == engine::GuiDrawKind::label ? d.text
                                                             : "tex" + std::to_string(d.depth));
    }
    // A greater depth is drawn earlier and so lies further back: 10, then 0, then -1000. At equal
    // depth the order of the components holds, and within one component the order of its calls,
    // label before texture.
    EXPECT_THAT(order, ElementsAre("back", "tex10", "overlay", "tex0", "overlay2", "tex0", "fader",
                                   "tex-1000"));
}

// Counts clicks on one button, per pass kind.
struct Clicks {
    // The two counts together show that a click is reported in an input pass and in no other.
    int total = 0;
    int on_input_pass = 0;
};

TEST_F(Gui, ATapInsideAButtonClicksItExactlyOnce) {
    Clicks clicks;
    const Rect rect{100, 200, 50, 30};
    drawer("Panel", [&](GuiSystem& g) {
        if (g.button(rect, "Abort")) {
            ++clicks.total;
            clicks.on_input_pass += g.pass() == GuiPass::input ? 1 : 0;
        }
    });
    step();

    input().tap({125, 215});
    EXPECT_EQ(clicks.total, 0); // injected taps wait for the next frame's input phase
    step();
    EXPECT_EQ(clicks.total, 1);
    EXPECT_EQ(clicks.on_input_pass, 1);
    // The tap was used up in its own frame; three more frames must not repeat it.
    step(3);
    EXPECT_EQ(clicks.total, 1);

    input().tap({99, 215});  // just left of the rect
    input().tap({125, 230}); // the bottom edge is outside
    input().press("Return"); // a key event inside the frame is not a click
    step();
    EXPECT_EQ(clicks.total, 1);

    input().tap({100, 200}); // the top-left corner is inside
    // The last position inside: 100 + 50 - 1 = 149 and 200 + 30 - 1 = 229.
    input().tap({149, 229});
    step();
    // Each tap gets an input pass of its own, so two taps in one frame count separately: 1 + 2 =
    // 3.
    EXPECT_EQ(clicks.total, 3); // two taps, two clicks
}

TEST_F(Gui, ButtonDrawsOnRepaintAndNeverClicksThere) {
    int clicks = 0;
    drawer("Panel", [&](GuiSystem& g) { clicks += g.button({0, 0, 10, 10}, "OK") ? 1 : 0; });
    step();
    world().add_input_event(); // an input pass with no input event behind it
    step();
    EXPECT_EQ(clicks, 0);
    // The button is called in the layout, input and repaint passes, but is listed once.
    ASSERT_EQ(gui().last_frame_draws().size(), 1u);
    EXPECT_EQ(gui().last_frame_draws()[0].kind, engine::GuiDrawKind::button);
    EXPECT_EQ(gui().last_frame_draws()[0].text, "OK");
}

TEST_F(Gui, HalfTransparentFullScreenTextureBlendsOverTheScreen) {
    // A small screen with a known size, so that the corner pixels and the buffer size can be given
    // as numbers.
    engine::render(world()).set_native_resolution(64, 36);
    const engine::Texture& red = texture("red", {1, 0, 0, 1});
    const engine::Texture& blue = texture("blue", {0, 0, 1, 1});
    drawer("Fader", [&](GuiSystem& g) {
        g.set_color({1, 1, 1, 0.5f});
        g.set_depth(-1000);
        // Reads the size at draw time and so covers the whole screen at whatever resolution is
        // set.
        g.draw_texture(
            {0, 0, static_cast<float>(g.screen_width()), static_cast<float>(g.screen_height())},
            &red);
    });
    drawer("Box", [&](GuiSystem& g) { g.draw_texture({10, 5, 4, 3}, &blue); });
    step(2);
    const engine::ScreenPixels image = gui().read_pixels();
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 36);
    // Four bytes per pixel with no padding between rows: 64 * 36 * 4 = 9216.
    ASSERT_EQ(image.rgba.size(), 64u * 36u * 4u);
    // Half red over black; the box (depth 0) lies under the fader (depth -1000).
    EXPECT_EQ(image.pixel(0, 0), glm::u8vec4(128, 0, 0, 255));
    EXPECT_EQ(image.pixel(63, 35), glm::u8vec4(128, 0, 0, 255));
    // The box is drawn first, in full blue; half red over it leaves half of each: 255 * 0.5 rounds
    // to 128.
    EXPECT_EQ(image.pixel(10, 5), glm::u8vec4(128, 0, 128, 255));
    EXPECT_EQ(image.pixel(13, 7), glm::u8vec4(128, 0, 128, 255));
    // The box starts at (10, 5) and is 4 by 3, so it covers x 10 to 13 and y 5 to 7. Columns 14
    // and row 8 are the first outside and show the fader over black.
    EXPECT_EQ(image.pixel(14, 7), glm::u8vec4(128, 0, 0, 255));
    EXPECT_EQ(image.pixel(13, 8), glm::u8vec4(128, 0, 0, 255));
}

TEST_F(Gui, ScreenFollowsTheCurrentResolution) {
    engine::render(world()).set_resolution(320, 200, true);
    // No step lies between the change and these reads, so the new resolution counts at once.
    EXPECT_EQ(gui().screen_width(), 320);
    EXPECT_EQ(gui().screen_height(), 200);
    EXPECT_EQ(gui().read_pixels().width, 320);
    // The last pixel of a 320 by 200 image; with nothing drawn it is opaque black.
    EXPECT_EQ(gui().read_pixels().pixel(319, 199), glm::u8vec4(0, 0, 0, 255));
}

} // namespace
} // namespace lowlight::testing
