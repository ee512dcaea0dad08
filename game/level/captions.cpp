// The chapters' story captions.
#include "game/level/captions.hpp"

#include "game/level/level_steps.hpp"

namespace game {

using level::show;

namespace {
// The phone appears this long into the opening captions' second line.
constexpr float k_phone_after = 2.0f;
// The characters change this long into the fifth line of IIL6.
constexpr float k_swap_after = 2.0f;
} // namespace

// Checks the last line's object, index 2, which run() hides while it still has the UnFreez, panel
// and logo steps to do.
void TextStart::warn_about_host() {
    level::warn_if_host(*this, lines.back(), line_field(row(), 2), row().name);
}

engine::Routine TextStart::run() {
    set_pause(false);
    co_await engine::wait(0.8f);
    open_panel();
    show_line(0, true);
    co_await engine::wait(seconds(0));
    show_line(0, false);
    show_line(1, true);
    co_await engine::wait(k_phone_after);
    show(*this, Telefon, "Telefon", true);
    // The phone splits the second line's time in two, so the line still lasts seconds(1) in total.
    // That value has to be at least k_phone_after, or the remainder goes negative.
    co_await engine::wait(seconds(1) - k_phone_after);
    show_line(1, false);
    show_line(2, true);
    co_await engine::wait(seconds(2));
    show_line(2, false);
    show(*this, UnFreez, "UnFreez", true);
    close_panel();
    co_await engine::wait(1.0f);
    show(*this, StartLogo, "StartLogo", true);
    set_pause(true);
}

engine::Routine IIL4::run() {
    set_pause(false);
    open_panel();
    co_await engine::wait(1.0f);
    co_await show_lines(0, 8);
    // Indices count from 0, so 8 is the ninth and last line. It is hidden before the panel closes.
    show_line(8, false);
    close_panel();
    set_pause(true);
}

// Max1 and Quessa1 are the two character objects that run() hides midway, with later steps still
// to come.
void IIL6::warn_about_host() {
    level::warn_if_host(*this, Max1, "Max1", row().name);
    level::warn_if_host(*this, Quessa1, "Quessa1", row().name);
}

engine::Routine IIL6::run() {
    set_pause(false);
    open_panel();
    co_await engine::wait(1.0f);
    co_await show_lines(0, 3);
    show_line(3, false);
    show_line(4, true);
    co_await engine::wait(k_swap_after);
    show(*this, Max1, "Max1", false);
    show(*this, Smert, "Smert", true);
    show(*this, Max2, "Max2", true);
    // Completes the fifth line's time after the swap: a 5 s line would show for 2 s before it and
    // 3 s after.
    co_await engine::wait(seconds(4) - k_swap_after);
    show_line(4, false);
    show(*this, Quessa1, "Quessa1", false);
    // The gap between Quessa1 going and Quessa2 appearing. With the 0.2 s below, the sixth line
    // starts 0.7 s after the fifth is hidden.
    co_await engine::wait(0.5f);
    show(*this, Quessa2, "Quessa2", true);
    co_await engine::wait(0.2f);
    show_line(5, true);
    co_await engine::wait(seconds(5));
    show_line(5, false);
    close_panel();
    set_pause(true);
}

void TXTLevel2::start() {
    show(*this, AudioText1, "AudioText1", true);
}

} // namespace game
