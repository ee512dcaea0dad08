// The fader's GUI step and the dip to black.
#include "game/shell/fade_in_out.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"

namespace game {

// Puts back the values the statics are declared with. reset() bypasses the observer, so the play
// log does not record these as writes of a sequence.
void FadeInOut::reset_statics() {
    fadeDir.reset(-1);
    fadeSpeed.reset(0.3f);
    alpha = 1.0f;
}

// Leaves the opacity alone, so a new fade continues from wherever the last one stood.
void fade(const int direction, const float speed) {
    FadeInOut::fadeDir = direction;
    FadeInOut::fadeSpeed = speed;
}

// Only the direction is written: the screen clears at whatever speed was set last, even by an
// earlier scene.
void FadeInOut::start() {
    alpha = 1.0f;
    fadeIn();
}

void FadeInOut::on_gui() {
    const float before = alpha;
    // For example, direction -1 at speed 0.3 with a 0.02 s frame takes 0.006 off the opacity in
    // this pass.
    alpha += static_cast<float>(static_cast<int>(fadeDir)) * fadeSpeed * time().delta_time();
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // The clamp makes the exact comparisons reliable, and the test against before reports an
    // arrival once instead of on every pass spent at the limit.
    if (arrival_observer && alpha != before && (alpha == 0.0f || alpha == 1.0f)) {
        arrival_observer(alpha == 1.0f);
    }
    engine::GuiSystem& gui = engine::gui(world());
    const glm::vec4 c = gui.color();
    gui.set_color({c.r, c.g, c.b, alpha});
    gui.set_depth(drawDepth);
    gui.draw_texture({0.0f, 0.0f, static_cast<float>(gui.screen_width()),
                      static_cast<float>(gui.screen_height())},
                     fadeOutTexture.get());
}

namespace {
// Black is reached after about 0.56 s and held until 1 s; clearing then takes about another
// second.
engine::Routine dip_to_black() {
    fade(1, 0.9f);
    co_await engine::wait(1.0f);
    fade(-1, 0.5f);
}
} // namespace

void AmnesiaESY::start() {
    start_routine(dip_to_black());
}

} // namespace game
