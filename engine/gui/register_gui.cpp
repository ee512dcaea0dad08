// engine/gui: the immediate-mode GUI's draw lists, the canvas UI and the software screen. It may
// use engine/core, engine/input and engine/render.
//
// Registers this folder's component classes: the canvas UI's widgets. The immediate-mode GUI
// has none: components draw through gui(world) from their on_gui.
#include "engine/register.hpp"

#include "engine/core/registry.hpp"
#include "engine/gui/canvas.hpp"

namespace engine {
void register_gui(Registry& registry) {
    registry.add<RectTransform>("RectTransform")
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
    registry.add<Text>("Text")
        .field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize);
    registry.add<Image>("Image").field("sprite", &Image::sprite).field("color", &Image::color);
    registry.add<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("onValueChanged", &Slider::onValueChanged)
        .field_with(
            "value", "float",
            [](Slider& s, const nlohmann::json& j, FieldContext& ctx) {
                s.set_value_silently(FieldTraits<float>::from_json(j, ctx));
            },
            [](const Slider& from, Slider& to, const CopyMap&) {
                to.set_value_silently(from.raw_value());
            });
}
} // namespace engine
