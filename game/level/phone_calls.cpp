// The phone calls, their pick-ups and the last call's phone screen.
#include "game/level/phone_calls.hpp"

#include "engine/core/error.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/level/level_steps.hpp"
#include "game/shell/fade_in_out.hpp"
#include "kits/filters/screen_filter.hpp"

namespace game {

using level::show;

// ---------------------------------------------------------------- the build-up

void TimerTelefon::start() {
    start_routine(build_up());
}

// Each wait counts from the step before it, not from the start, so the pick-up's 55 s is the sum
// 10 + 35 + 5 + 5. Changing one wait moves every later step by the same amount.
engine::Routine TimerTelefon::build_up() {
    co_await engine::wait(10.0f);
    show(*this, Shagi, "Shagi", true);
    co_await engine::wait(35.0f);
    show(*this, Boom, "Boom", true);
    show(*this, StrashniyZvuk, "StrashniyZvuk", true);
    co_await engine::wait(5.0f);
    // No wait separates this line from the next, so the two phone objects swap in a single step.
    // The pick-up object follows one wait later, so the phone can't be taken in its first five
    // seconds of ringing.
    show(*this, TelefonOFF, "TelefonOFF", false);
    show(*this, TelefonON, "TelefonON", true);
    co_await engine::wait(5.0f);
    show(*this, PicapTelefon, "PicapTelefon", true);
}

// ---------------------------------------------------------------- the conversations

engine::Routine TelefonOtvet::run() {
    // Paired with set_pause(true) after the panel closes. A step added between the two runs with
    // the pause still off, and an early co_return would leave it off.
    set_pause(false);
    co_await engine::wait(3.0f);
    open_panel();
    co_await engine::wait(0.5f);
    // With eleven entries in lines the range is 0 to 10. The same last index goes to show_line
    // afterwards, because the final line has to be taken down separately.
    co_await show_lines(0, static_cast<int>(lines.size()) - 1);
    show_line(static_cast<int>(lines.size()) - 1, false);
    close_panel();
    set_pause(true);
    show(*this, CameraOFF, "CameraOFF", false);
    show(*this, CameraON, "CameraON", true);
    show(*this, Batt1, "Batt1", true);
    show(*this, Batt2, "Batt2", true);
    show(*this, OFFTelefon, "OFFTelefon", true);
    show(*this, CameraPoisk, "CameraPoisk", true);
    show(*this, Zadanie, "Zadanie", true);
}

// Covers the two objects that run() switches off while it still has a wait ahead of it: the last
// subtitle line and SaundOFF. If this component were hosted on either, the routine would stop at
// the one-second wait and ENDGame would not come on. The list needs at least one line, since
// back() on an empty vector is undefined.
void TelefonRazgovorL11::warn_about_host() {
    level::warn_if_host(*this, lines.back(), line_field(row(), static_cast<int>(lines.size()) - 1),
                        row().name);
    level::warn_if_host(*this, SaundOFF, "SaundOFF", row().name);
}

engine::Routine TelefonRazgovorL11::run() {
    co_await engine::wait(3.0f);
    open_panel();
    co_await engine::wait(0.5f);
    co_await show_lines(0, static_cast<int>(lines.size()) - 1);
    // Both sound objects change over before the last line is hidden, and no wait comes between, so
    // the new sound and the cleared subtitle arrive together.
    show(*this, SaundOFF, "SaundOFF", false);
    show(*this, SaundON, "SaundON", true);
    show_line(static_cast<int>(lines.size()) - 1, false);
    show(*this, Anfriz, "Anfriz", true);
    show(*this, SaundENDTelefon, "SaundENDTelefon", true);
    co_await engine::wait(1.0f);
    // The ending object comes on first, then the pause is given back and the panel closed, all in
    // one step after the one-second gap.
    show(*this, ENDGame, "ENDGame", true);
    set_pause(true);
    close_panel();
}

engine::Routine TelefonRazgovorIntro::run() {
    show(*this, Zvonok, "Zvonok", true);
    co_await engine::wait(3.5f);
    co_await show_lines(0, static_cast<int>(lines.size()) - 1);
    show_line(static_cast<int>(lines.size()) - 1, false);
    show(*this, Zvonok2, "Zvonok2", true);
}

// ---------------------------------------------------------------- pick-ups

engine::Routine TelefonPicap::Picap() {
    // The phone object is hidden before the wait below, so a component hosted on it would not get
    // as far as Picap1 and the doors would stay as they were.
    level::warn_if_host(*this, TelefonObject, "TelefonObject", "Picap");
    show(*this, TelefonObject, "TelefonObject", false);
    level::play_once(*this, SaundRazgovor, "SaundRazgovor", PicapSaund, "PicapSaund", 0.7f);
    // The wait is taken from the clip itself, so replacing the pick-up sound also retimes the
    // button and the door swap.
    co_await engine::wait(level::need(*this, PicapSaund, "PicapSaund").length);
    Picap1();
}

// Second half of the pick-up, run by Picap once the sound has had its full length. It has no
// waits, so the button and both door objects change in one step.
void TelefonPicap::Picap1() {
    show(*this, TelefonCnopca, "TelefonCnopca", true);
    show(*this, DoorOpen, "DoorOpen", true);
    show(*this, DoorClose, "DoorClose", false);
}

// The views and the two scare objects are kept opposite: views off means SaundGHUM and Ispug are
// on, and the reverse. Sulva2 relies on this to change all of them with one flag.
void TelefonPicap::flicker(const bool views_on) {
    level::set_views(*this, rig, views_on);
    show(*this, SaundGHUM, "SaundGHUM", !views_on);
    show(*this, Ispug, "Ispug", !views_on);
}

engine::Routine TelefonPicap::Sulva2() {
    // Phases with the views on hide these two objects and then wait, which would cut the flicker
    // short for a component hosted on either.
    level::warn_if_host(*this, SaundGHUM, "SaundGHUM", "Sulva2");
    level::warn_if_host(*this, Ispug, "Ispug", "Sulva2");
    for (const FlickerPhase& phase : k_scare_flicker) {
        flicker(phase.views_on);
        co_await engine::wait(phase.seconds);
    }
    // Ends with the views on and the scare objects off, whatever the last phase in the table was.
    flicker(true);
    show(*this, Horror1, "Horror1", false);
    level::play_once(*this, SaundObjectPlay, "SaundObjectPlay", SaundPlay, "SaundPlay", volume);
}

// A plain function without waits: it runs to its end in one call even if it hides its own host, so
// no host warning is needed here. The same goes for the two pick-ups below.
void TelefonONOFF::Picap() {
    level::set_collider(*this, TriggerTelefon, "TriggerTelefon", false);
    show(*this, TelefonON, "TelefonON", false);
    show(*this, TelefonOFF, "TelefonOFF", true);
}

void TelefonPicapL1::Picap() {
    show(*this, Telefon, "Telefon", false);
    show(*this, TextLevel, "TextLevel", true);
    show(*this, Saund, "Saund", true);
}

void TelefonUPL11::Picap() {
    level::set_collider(*this, rig.pause, rig.pause_field(), false);
    show(*this, ZVUKTelefon, "ZVUKTelefon", true);
    show(*this, TelefonUP, "TelefonUP", false);
    show(*this, DialgStart, "DialgStart", true);
}

// ---------------------------------------------------------------- the last call's screen

void TelefonUpravlenie::show_ringing(const bool on) {
    show(*this, TelefonZvonokAnimation, "TelefonZvonokAnimation", on);
    show(*this, Otvet, "Otvet", on);
    show(*this, Polojit, "Polojit", on);
}

void TelefonUpravlenie::button_sound() {
    level::play_once(*this, ZvukSource, "ZvukSource", PolojitSound, "PolojitSound", 1.0f);
}

// Handles the decline button, then hands over to OnBrake. The full lock is longer than the 3 s
// hold because both clips are waited out: with clips of 1 s each, the ringing returns after 1 + 3
// + 1 = 5 s and the caption 0.3 s later.
engine::Routine TelefonUpravlenie::Brake() {
    // The buttons and the caption go before the waits: a script hosted on one of them would
    // stop there, and the screen would stay locked.
    level::warn_if_host(*this, TelefonZvonokAnimation, "TelefonZvonokAnimation", "Brake");
    level::warn_if_host(*this, Otvet, "Otvet", "Brake");
    level::warn_if_host(*this, Polojit, "Polojit", "Brake");
    level::warn_if_host(*this, TelefonText, "TelefonText", "Brake");
    button_sound();
    show_ringing(false);
    level::play_clip(*this, ObjectRootAnimationBG, "ObjectRootAnimationBG", SpriteBGNizBloc,
                     "SpriteBGNizBloc");
    show(*this, TelefonText, "TelefonText", false);
    co_await engine::wait(level::need(*this, SpriteBGNizBloc, "SpriteBGNizBloc").length);
    show(*this, Zamok, "Zamok", true);
    co_await engine::wait(3.0f);
    // OnBrake runs as a routine of its own and does the host check for Zamok itself, because that
    // is where Zamok gets hidden.
    start_routine(OnBrake());
}

engine::Routine TelefonUpravlenie::OnBrake() {
    level::warn_if_host(*this, Zamok, "Zamok", "OnBrake");
    show(*this, Zamok, "Zamok", false);
    level::play_clip(*this, ObjectRootAnimationBG, "ObjectRootAnimationBG", SpriteBGNizUnloc,
                     "SpriteBGNizUnloc");
    co_await engine::wait(level::need(*this, SpriteBGNizUnloc, "SpriteBGNizUnloc").length);
    // Undoes the show_ringing(false) from Brake, so the call can be declined again or answered.
    show_ringing(true);
    co_await engine::wait(0.3f);
    show(*this, TelefonText, "TelefonText", true);
}

// The 9.3 s to the scene change are 2.0 before the tape filter, 5.3 for the answer and 2.0 for the
// fade. Ringing and buttons go off before the first wait, so neither button is on show while the
// ending plays.
engine::Routine TelefonUpravlenie::ActiveTelefon() {
    level::warn_if_host(*this, TelefonZvonokAnimation, "TelefonZvonokAnimation", "ActiveTelefon");
    level::warn_if_host(*this, Otvet, "Otvet", "ActiveTelefon");
    level::warn_if_host(*this, Polojit, "Polojit", "ActiveTelefon");
    button_sound();
    show_ringing(false);
    show(*this, DinamikON, "DinamikON", true);
    show(*this, ReverZone, "ReverZone", true);
    show(*this, Otvet2, "Otvet2", true);
    co_await engine::wait(2.0f);
    engine::GameObject& camera = steps::need(*this, rig.views[0], rig.row().views[0]).game_object();
    // A camera without the filter raises an error that names the scene field and the object's
    // path. Nothing below then runs, so neither the answer sound nor the final scene follows.
    if (!kits::set_filter_enabled(&camera, kits::FilterKind::vhs_tape, true)) {
        throw engine::EngineError(steps::where(*this, rig.row().views[0]) + " (" + camera.path() +
                                  ") has no VHSTapeFilter");
    }
    show(*this, OtvetitSound, "OtvetitSound", true);
    co_await engine::wait(5.3f);
    fade(1, 0.3f);
    // Leaves time for the fade before the scene is replaced.
    co_await engine::wait(2.0f);
    scenes().load_scene("TheEND");
}

} // namespace game
