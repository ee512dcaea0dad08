// The canvas UI: retained widgets placed by rect transforms, for the save-slot menu and the
// device-shake counter's view. Like the rest of the GUI it draws no pixels; components set
// texts, slider values, image colours and rectangles, and tests read them back.
//
// A RectTransform sits beside the widget on its object; its anchored position is the offset
// of the rectangle's pivot from its anchor, and its size is width and height in canvas units.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace engine {

class RectTransform : public Component {
public:
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    float width() const { return sizeDelta.x; }
    float height() const { return sizeDelta.y; }
    // Changes the width and keeps the height.
    void set_width(const float w) { sizeDelta.x = w; }
};

class Text : public Component {
public:
    std::string text;
    glm::vec4 color{0.196f, 0.196f, 0.196f, 1.0f};
    int fontSize = 14;

    // The rect transform on the same object; nullptr when it has none.
    RectTransform* rect_transform() const;
};

class Image : public Component {
public:
    AssetRef<Texture> sprite;
    glm::vec4 color{1.0f};

    RectTransform* rect_transform() const;
};

// A slider's value reads within its range (and on whole numbers when asked); a change made by
// set_value raises onValueChanged with the new value, one made by set_value_silently does not
// (scene data's starting value is set that way, before the range may be known).
//
// A touch on the slider's rectangle moves its handle there: the value runs from minValue at the
// rectangle's left edge to maxValue at its right edge. The rectangle is placed on the screen as
// the canvas lays it out, in screen pixels from the screen's centre (its anchor), y up, about its
// centre (its pivot); a slider without a rect transform takes no touch.
class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    EventList onValueChanged;

    float value() const { return constrained(value_); }
    void set_value(float v);
    void set_value_silently(const float v) { value_ = v; }
    // The value as set, before the range applies (what a copy of the slider takes).
    float raw_value() const { return value_; }
    // The value kept within the range, rounded when whole numbers are asked for.
    float constrained(float v) const;

    void update() override;

private:
    float value_ = 0.0f;
};

} // namespace engine
