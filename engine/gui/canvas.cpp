// The canvas UI's widgets.
#include "engine/gui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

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
    if (c == value()) {
        return;
    }
    value_ = c;
    onValueChanged.invoke(world(), value_);
}

} // namespace engine
