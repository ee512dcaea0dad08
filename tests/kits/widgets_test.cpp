// The widget toolkit and the canvas UI: button click lists, fill amounts, slider values.
#include <gmock/gmock.h>

#include "engine/gui/canvas.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "kits/widgets/widgets.hpp"
#include "tests/kits/kit_helpers.hpp"

namespace lowlight::testing {
namespace {

using ::testing::ElementsAre;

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
    button.add_on_click([&] { first = static_cast<int>(Probe::calls.size()); });
    const std::uint64_t token = button.add_on_click([&] { ++second; });

    engine::input(world()).tap_object(record);
    step();
    EXPECT_THAT(Probe::calls, ElementsAre("Target.Picap", "Target.Say rec", "Target.opendoor"));
    EXPECT_EQ(first, 3); // after the scene bindings
    EXPECT_EQ(second, 1);

    button.remove_on_click(token);
    record.get_component<engine::Collider>()->set_enabled(false);
    engine::input(world()).tap_object(record); // no collider to tap
    step();
    record.get_component<engine::Collider>()->set_enabled(true);
    button.set_enabled(false); // a disabled button takes no tap
    engine::input(world()).tap_object(record);
    step();
    EXPECT_EQ(Probe::calls.size(), 3u);
    EXPECT_EQ(second, 1);
}

TEST_F(Widgets, FillAmountStaysWithinZeroAndOneAndShowingSwitchesTheObject) {
    engine::GameObject& o =
        build(R"({"name": "Battery", "components": [{"type": "UISprite", "fillAmount": 1.5}]})");
    auto& sprite = *o.get_component<kits::UISprite>();
    EXPECT_FLOAT_EQ(sprite.fill_amount(), 1.0f);
    for (const auto& [given, kept] :
         std::vector<std::pair<float, float>>{{0.25f, 0.25f}, {-0.0005f, 0.0f}, {2.0f, 1.0f}}) {
        sprite.set_fill_amount(given);
        EXPECT_FLOAT_EQ(sprite.fill_amount(), kept) << given;
    }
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
    slider.set_value(0.25f);
    EXPECT_THAT(Probe::calls, ElementsAre("Echo.Picap"));
    slider.wholeNumbers = true;
    slider.maxValue = 3.0f;
    slider.set_value(2.4f);
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);

    auto& image = *menu.find_child("Bar")->get_component<engine::Image>();
    ASSERT_NE(image.rect_transform(), nullptr);
    image.rect_transform()->set_width(361.0f);
    EXPECT_FLOAT_EQ(image.rect_transform()->width(), 361.0f);
    EXPECT_FLOAT_EQ(image.rect_transform()->height(), 20.0f);
    EXPECT_EQ(image.rect_transform()->anchoredPosition, glm::vec2(5.0f, 6.0f));
    EXPECT_FLOAT_EQ(image.color.a, 0.3f);
    EXPECT_EQ(menu.find_child("Clock")->get_component<engine::Text>()->text, "9:5");
}

} // namespace
} // namespace lowlight::testing
