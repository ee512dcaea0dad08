// The widget toolkit's labels, sprites and buttons.
#include "kits/widgets/widgets.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace kits {

bool Widget::shown() const {
    return game_object().active_self();
}

void Widget::set_shown(const bool on) {
    game_object().set_active(on);
}

void UISprite::set_fill_amount(const float amount) {
    fill_amount_ = std::clamp(amount, 0.0f, 1.0f);
}

void UIButton::click() {
    onClick.invoke(world());
}

std::uint64_t UIButton::add_on_click(std::function<void()> callback) {
    // The list hands each listener a value; the wrapper owns the callback and drops that value
    // before calling it.
    return onClick.add_listener(
        [callback = std::move(callback)](const engine::Value&) { callback(); });
}

} // namespace kits
