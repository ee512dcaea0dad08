// Start-up sequences; each tap or start runs its own routine.
#include "game/shell/startup.hpp"

#include "engine/core/world.hpp"
#include "engine/render/render.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/shell/fade_in_out.hpp"

namespace game {

namespace {

engine::Routine load_in_background(engine::Component& self, const std::string scene) {
    // The handle lives in this coroutine's frame for the whole wait.
    auto load = self.scenes().load_scene_async(scene);
    co_await engine::wait_for(load); // the switch ends this routine with its scene
}

engine::Routine splash_then_st(StartLoad& self) {
    co_await engine::wait(6.0f);
    // The load is requested straight after the fade begins, with no wait between, so the two
    // overlap.
    fade(1, 0.5f);
    co_await load_in_background(self, "st");
}

engine::Routine splash_then_panel(StartLoad& self) {
    co_await engine::wait(6.0f);
    fade(1, 0.5f);
    // The panels are swapped one second into the fade, seven seconds after the start, so that the
    // darkening screen covers the change. The opposite fade then brings the picture back.
    co_await engine::wait(1.0f);
    self.Developer->set_active(false);
    self.LenGUE->set_active(true);
    fade(-1, 0.5f);
}

engine::Routine first_start(FirstStartButton& self) {
    self.prefs().set_int("Sen", 0);
    fade(1, 0.5f);
    self.prefs().set_int("NewLeng", self.row.language);
    // This flag makes StartLoad::start skip the language panel on later launches and go straight
    // to "st".
    self.prefs().set_int("LengSett", 1);
    engine::render(self.world()).set_target_frame_rate(30);
    // Must agree with the rate just set: 1 is the code that the appliers turn back into 30. All
    // the choices are stored before the first wait, so none depends on the routine surviving the
    // scene switch.
    self.prefs().set_int("FPS", 1);
    co_await engine::wait(1.0f);
    co_await load_in_background(self, "st");
}

engine::Routine swap_language(MenuLanguageButton& self) {
    self.Sound->set_clip(self.touchSound.get());
    self.Sound->play_one_shot(self.touchSound.get(), 1.0f);
    fade(1, 0.5f);
    co_await engine::wait(1.0f);
    // The array order carries the language numbers: index plus one gives 1 for RUS, 2 for ENG and
    // 3 for POR, the same numbers RUSENG::start tests. With language 2, only ENG ends up active.
    const engine::ObjectRef roots[] = {self.RUS, self.ENG, self.POR};
    for (int i = 0; i < 3; ++i) {
        roots[i]->set_active(i + 1 == self.row.language);
    }
    // Stored after the roots are switched, a second after the tap, and not at the tap itself.
    self.prefs().set_int("NewLeng", self.row.language);
    fade(-1, 0.5f);
}

engine::Routine title_timer(TouchTimer& self) {
    co_await engine::wait(5.0f);
    self.RUSENG->set_active(true);
    self.TouchCUB->set_active(true);
}

engine::Routine to_main_menu(TouchScrin& self) {
    fade(1, 0.5f);
    // Gives the fade a second to run before the direct load replaces the scene.
    co_await engine::wait(1.0f);
    self.scenes().load_scene("MainMenu");
}

engine::Routine st_hop(St& self) {
    co_await engine::wait(1.0f);
    // The name is copied into the nested routine's parameter, so a later change to the field does
    // not affect a load under way.
    co_await load_in_background(self, self.LoadLevel);
}

} // namespace

void StartLoad::start() {
    if (prefs().get_int("LengSett") == 1) {
        start_routine(splash_then_st(*this));
    } else {
        start_routine(splash_then_panel(*this));
    }
}

void FirstStartButton::on_tap() {
    start_routine(first_start(*this));
}

void MenuLanguageButton::on_tap() {
    start_routine(swap_language(*this));
}

void RUSENG::start() {
    const int language = prefs().get_int("NewLeng");
    // The early return matters because the three calls below would otherwise switch every variant
    // off: a value of 0 equals none of 1, 2 or 3.
    if (language < 1 || language > 3) {
        return; // no language chosen yet: the scene's own variant stays
    }
    thisObjectENG->set_active(language == 2);
    thisObjectRU->set_active(language == 1);
    thisObjectPOR->set_active(language == 3);
}

void St::start() {
    start_routine(st_hop(*this));
}

void TouchTimer::start() {
    start_routine(title_timer(*this));
}

void TouchScrin::on_tap() {
    start_routine(to_main_menu(*this));
}

} // namespace game
