// The widget toolkit and the canvas UI: button click lists, fill amounts, slider values.
#include <gmock/gmock.h>

#include "engine/gui/canvas.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/render.hpp"
#include "kits/widgets/widgets.hpp"
#include "tests/kits/kit_helpers.hpp"

namespace lowlight::testing {
namespace {

using ::testing::ElementsAre;

// Scene-bound handlers leave their trace in Probe::calls, which the fixture's SetUp empties, so
// the lists checked below hold only what the running test caused. Taps and touches are queued on
// the world's input system and followed by a step before their effect is checked.
class Widgets : public KitTest {};

TEST_F(Widgets, ATapRunsEverySceneBindingInOrderThenTheCodeCallbacks) {
    engine::GameObject& hud = build(R"({"name": "Hudo", "children": [
        {"name": "Target", "components": [{"type": "Probe"}]},
        {"name": "Record", "components": [
            {"type": "BoxCollider"},
            {"type": "UIButton", "onClick": [
                {"target": "Hudo/Target", "component": "Probe", "handler": "Picap"},
                {"target": "Hudo/Target", "component": "Probe", "handler": "Say", "arg": "rec"},
                {"target": "Hudo/Target", "component": "Probe", "handler": "opendoor"}]}]}]})");
    engine::GameObject& record = *hud.find_child("Record");
    auto& button = *record.get_component<kits::UIButton>();
    int first = 0;
    int second = 0;
    // Notes how many scene bindings had run by the time this callback came.
    button.add_on_click([&] { first = static_cast<int>(Probe::calls.size()); });
    const std::uint64_t token = button.add_on_click([&] { ++second; });

    engine::input(world()).tap_object(record);
    step();
    EXPECT_THAT(Probe::calls, ElementsAre("Target.Picap", "Target.Say rec", "Target.opendoor"));
    EXPECT_EQ(first, 3); // after the scene bindings
    EXPECT_EQ(second, 1);

    // The token names the one callback to drop; the first callback stays registered.
    button.remove_on_click(token);
    record.get_component<engine::Collider>()->set_enabled(false);
    engine::input(world()).tap_object(record); // no collider to tap
    step();
    // The collider comes back first, so that the disabled button alone can be what stops the next
    // tap.
    record.get_component<engine::Collider>()->set_enabled(true);
    button.set_enabled(false); // a disabled button takes no tap
    engine::input(world()).tap_object(record);
    step();
    // These are the three calls of the first tap; neither of the later taps added one.
    EXPECT_EQ(Probe::calls.size(), 3u);
    EXPECT_EQ(second, 1);
}

TEST_F(Widgets, FillAmountStaysWithinZeroAndOneAndShowingSwitchesTheObject) {
    engine::GameObject& o =
        build(R"({"name": "Battery", "components": [{"type": "UISprite", "fillAmount": 1.5}]})");
    auto& sprite = *o.get_component<kits::UISprite>();
    // The 1.5 from the scene data is limited on loading too, not only in the setter tried below.
    EXPECT_FLOAT_EQ(sprite.fill_amount(), 1.0f);
    // One value inside the range, one just below it and one above: 0.25 is kept, -0.0005 becomes 0
    // and 2 becomes 1.
    for (const auto& [given, kept] :
         std::vector<std::pair<float, float>>{{0.25f, 0.25f}, {-0.0005f, 0.0f}, {2.0f, 1.0f}}) {
        sprite.set_fill_amount(given);
        EXPECT_FLOAT_EQ(sprite.fill_amount(), kept) << given;
    }
    // Showing and hiding go through the object's own active flag, so the whole object is switched
    // along with the sprite.
    sprite.set_shown(false);
    EXPECT_FALSE(o.active_self());
    EXPECT_FALSE(sprite.shown());
    sprite.set_shown(true);
    EXPECT_TRUE(o.active_in_hierarchy());
}

TEST_F(Widgets, CanvasPiecesLoadAndKeepTheirValuesInRange) {
    engine::GameObject& menu = build(R"({"name": "Menu", "children": [
        {"name": "Volume", "components": [
            {"type": "Slider", "value": 3, "minValue": 0, "maxValue": 1,
             "onValueChanged": [{"target": "Menu/Echo", "component": "Probe", "handler": "Picap"}]}]},
        {"name": "Bar", "components": [
            {"type": "RectTransform", "anchoredPosition": [5, 6], "sizeDelta": [700, 20]},
            {"type": "Image", "color": [1, 1, 1, 0.3]}]},
        {"name": "Clock", "components": [{"type": "Text", "text": "9:5"}]},
        {"name": "Echo", "components": [{"type": "Probe"}]}]})");
    auto& slider = *menu.find_child("Volume")->get_component<engine::Slider>();
    EXPECT_FLOAT_EQ(slider.value(), 1.0f); // read within its range
    EXPECT_TRUE(Probe::calls.empty());     // loading is not a change
    slider.set_value(0.25f);
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    // Setting the value the slider already has must not notify again: two calls with 0.25 leave a
    // single Picap in the list.
    slider.set_value(0.25f);
    EXPECT_THAT(Probe::calls, ElementsAre("Echo.Picap"));
    slider.wholeNumbers = true;
    slider.maxValue = 3.0f;
    // In the widened range of 0 to 3 the 2.4 is only rounded, to 2; under the earlier maximum of 1
    // it would have ended at 1.
    slider.set_value(2.4f);
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);

    auto& image = *menu.find_child("Bar")->get_component<engine::Image>();
    // An assertion rather than an expectation, because the lines below go through this pointer.
    ASSERT_NE(image.rect_transform(), nullptr);
    // Only the width may change: the height of 20 and the position (5, 6) must stay as loaded.
    image.rect_transform()->set_width(361.0f);
    EXPECT_FLOAT_EQ(image.rect_transform()->width(), 361.0f);
    EXPECT_FLOAT_EQ(image.rect_transform()->height(), 20.0f);
    EXPECT_EQ(image.rect_transform()->anchoredPosition, glm::vec2(5.0f, 6.0f));
    EXPECT_FLOAT_EQ(image.color.a, 0.3f);
    EXPECT_EQ(menu.find_child("Clock")->get_component<engine::Text>()->text, "9:5");
}

TEST_F(Widgets, ATouchOnASlidersRectangleMovesItThere) {
    // On a 1280 x 720 screen the canvas's origin is pixel (640, 360), y up: a 400 x 30 slider at
    // (100, 120) spans pixels 540 to 940 across and 225 to 255 down.
    engine::render(world()).set_resolution(1280, 720, true);
    // The second slider's centre is at pixel row 360 + 40 = 400, so it spans 385 to 415 down over
    // the same columns as the first. It gives no value and is expected to start at 0.
    engine::GameObject& menu = build(R"({"name": "Menu", "children": [
        {"name": "Volume", "components": [
            {"type": "RectTransform", "anchoredPosition": [100, 120], "sizeDelta": [400, 30]},
            {"type": "Slider", "value": 0.5, "minValue": 0, "maxValue": 1,
             "onValueChanged": [{"target": "Menu/Echo", "component": "Probe", "handler": "Picap"}]}]},
        {"name": "Choice", "components": [
            {"type": "RectTransform", "anchoredPosition": [100, -40], "sizeDelta": [400, 30]},
            {"type": "Slider", "minValue": 0, "maxValue": 3, "wholeNumbers": true}]},
        {"name": "Echo", "components": [{"type": "Probe"}]}]})");
    auto& volume = *menu.find_child("Volume")->get_component<engine::Slider>();
    auto& choice = *menu.find_child("Choice")->get_component<engine::Slider>();
    engine::InputSystem& in = engine::input(world());
    // One complete touch of finger 0: the first step gives a frame with the finger down, the
    // second handles the lift, so the values can be read right after it.
    const auto touch = [&](const glm::vec2 at) {
        in.touch_began(0, at);
        step();
        in.touch_ended(0, at);
        step();
    };
    struct Case {
        glm::vec2 at;
        float volume;
        float choice;
    };
    // The cases share the same two sliders and run in order, so each also states the value the
    // untouched slider kept from before. A value is the distance from the left edge over the
    // width, scaled to the range: (640 - 540) / 400 = 0.25, and (939 - 540) / 400 = 0.9975 just
    // inside the right edge.
    for (const Case c : {
             Case{{640, 240}, 0.25f, 0.0f}, // a quarter along the volume's row
             Case{{540, 226}, 0.0f, 0.0f},  // its left edge
             Case{{700, 300}, 0.0f, 0.0f},  // between the rows: neither moves
             Case{{780, 400}, 0.0f, 2.0f},  // 0.6 along the choice's row: 1.8, a whole 2
             Case{{939, 254}, 0.9975f, 2.0f},
         }) {
        touch(c.at);
        EXPECT_FLOAT_EQ(volume.value(), c.volume) << c.at.x << " " << c.at.y;
        EXPECT_FLOAT_EQ(choice.value(), c.choice) << c.at.x << " " << c.at.y;
    }
    // The volume went from 0.5 to 0.25, then to 0, then to 0.9975. The two touches that left it
    // alone added nothing, and the choice slider has no binding.
    EXPECT_EQ(Probe::calls.size(), 3u); // one change for each move of the volume

    // A drag along the row takes the handle with it; the value is where the finger lifts.
    in.touch_began(1, {560, 240});
    step();
    in.touch_moved(1, {740, 240});
    step();
    in.touch_ended(1, {740, 240});
    step();
    // The finger went down at (560 - 540) / 400 = 0.05 and lifted at (740 - 540) / 400 = 0.5.
    EXPECT_FLOAT_EQ(volume.value(), 0.5f);
}

} // namespace
} // namespace lowlight::testing
