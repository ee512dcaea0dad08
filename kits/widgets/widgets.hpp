// The HUD and menu widget toolkit: labels, sprites with a fill amount, and buttons that the
// player taps through their collider. A click raises the button's click list: the scene-bound
// entries first (any number per button, each naming a handler by name), then callbacks added
// in code, in the order added. A widget is shown and hidden by switching its object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace kits {

// Base of the widgets: showing one switches its object.
class Widget : public engine::Component {
public:
    bool shown() const;
    void set_shown(bool on);
};

class UILabel : public Widget {
public:
    std::string text;
};

class UISprite : public Widget {
public:
    engine::AssetRef<engine::Texture> sprite;

    float fill_amount() const { return fill_amount_; }
    // Kept within 0..1: a charge read slightly below 0 shows an empty bar.
    void set_fill_amount(float amount);

private:
    float fill_amount_ = 1.0f;
};

class UIButton : public Widget {
public:
    engine::EventList onClick;

    // A tap on the button's collider (the engine delivers it only to an enabled button on an
    // active object with an enabled collider).
    void on_tap() override { click(); }
    void click();
    // Code callbacks run after the scene-bound entries; the token removes one again.
    std::uint64_t add_on_click(std::function<void()> callback);
    void remove_on_click(std::uint64_t token) { onClick.remove_listener(token); }
};

} // namespace kits
