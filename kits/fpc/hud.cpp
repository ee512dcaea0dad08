// Drawing the HUD text and the crosshair.
#include "kits/fpc/hud.hpp"

#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "kits/fpc/interaction.hpp"

namespace kits {

// Draws a timed text and a centred crosshair through the GUI system. Showing a text stores it with
// its end time, replacing the one before, and each GUI pass asks again whether it still runs.
void FPSimpleHUD::show_text(std::string text) {
    text_ = std::move(text);
    until_ = time().time() + textTime;
}

std::string FPSimpleHUD::shown_text() const {
    // The end is exclusive: a text set at time 10 with textTime 3 is gone at 13.
    return enabled() && time().time() < until_ ? text_ : std::string();
}

void FPSimpleHUD::on_gui() {
    const std::string shown = shown_text();
    if (shown.empty()) {
        return;
    }
    engine::GuiSystem& g = engine::gui(world());
    const float w = static_cast<float>(g.screen_width());
    const float h = static_cast<float>(g.screen_height());
    engine::TextStyle style;
    style.alignment = engine::TextAnchor::middle_center;
    // A full-width band: on a screen 1000 high it runs from 750 to 850.
    g.label({0.0f, h * 0.75f, w, h * 0.1f}, shown, style);
}

bool FPSimpleCrosshair::visible() const {
    if (!is_active_and_enabled()) {
        return false;
    }
    const FPInteractionManager* manager =
        game_object().get_component_in_parent<FPInteractionManager>();
    // With no manager on this object or above, nothing can hide the crosshair.
    return manager == nullptr || !manager->crosshair_hidden();
}

void FPSimpleCrosshair::on_gui() {
    const engine::Texture* t = texture();
    if (t == nullptr || !visible()) {
        return;
    }
    engine::GuiSystem& g = engine::gui(world());
    const float x = static_cast<float>(g.screen_width()) * 0.5f - size * 0.5f;
    const float y = static_cast<float>(g.screen_height()) * 0.5f - size * 0.5f;
    g.draw_texture({x, y, size, size}, t);
}

} // namespace kits
