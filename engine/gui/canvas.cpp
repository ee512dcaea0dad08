// The canvas UI's widgets.
#include "engine/gui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render.hpp"

namespace engine {

// Finds a widget's rectangle on its own object and turns touches into slider values. Each slider
// update places the rectangle in screen pixels and passes a touch inside it to set_value. The
// value is limited there by constrained, and listeners hear of it only when the readable value
// changes.
RectTransform* Text::rect_transform() const {
    return game_object().get_component<RectTransform>();
}

RectTransform* Image::rect_transform() const {
    return game_object().get_component<RectTransform>();
}

float Slider::constrained(const float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    const float c = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(c) : c;
}

void Slider::set_value(const float v) {
    const float c = constrained(v);
    // Compared as read, not as stored: with a range of 0 to 1 and a raw 5, setting 1 raises no
    // event.
    if (c == value()) {
        return;
    }
    value_ = c;
    onValueChanged.invoke(world(), value_);
}

void Slider::update() {
    const RectTransform* rect = game_object().get_component<RectTransform>();
    if (!rect || rect->width() <= 0.0f) {
        return;
    }
    const Resolution screen = render(world()).current_resolution();
    const float left =
        0.5f * static_cast<float>(screen.width) + rect->anchoredPosition.x - 0.5f * rect->width();
    // The anchored y grows upwards and screen y downwards, hence the minus.
    const float top =
        0.5f * static_cast<float>(screen.height) - rect->anchoredPosition.y - 0.5f * rect->height();
    const Rect on_screen{left, top, rect->width(), rect->height()};
    for (const Touch& touch : input(world()).touches()) {
        if (on_screen.contains(touch.position)) {
            // With left 400 and width 200, a touch at x 450 gives 0.25.
            const float along = (touch.position.x - left) / rect->width();
            set_value(minValue + along * (maxValue - minValue));
        }
    }
}

} // namespace engine
