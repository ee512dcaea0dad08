// The menu's buttons and exits; each tap or start runs its own routine.
#include "game/shell/main_menu.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/shell/fade_in_out.hpp"

namespace game {

void click(engine::AudioSource& sound, const engine::AssetRef<engine::AudioClip>& clip,
           const float volume) {
    sound.set_clip(clip.get());
    sound.play_one_shot(clip.get(), volume);
}

namespace {

// The scene name is taken by value so that the routine holds its own copy while suspended; a
// reference could outlive the caller's string.
engine::Routine load_in_background(engine::Component& self, const std::string scene) {
    auto load = self.scenes().load_scene_async(scene);
    co_await engine::wait_for(load); // the switch ends this routine with its scene
}

// Click, darken, and a second later bring the scene in the background.
engine::Routine leave_menu(Start& self, const std::string scene) {
    click(*self.Sound, self.touchSound, 1.0f);
    fade(1, 0.5f);
    co_await engine::wait(1.0f);
    co_await load_in_background(self, scene);
}

// Same click and darkening as leave_menu(), but "Continue" is loaded directly and not in the
// background.
engine::Routine to_continue(ContinueTouch& self) {
    click(*self.Sound, self.touchSound, 1.0f);
    fade(1, 0.5f);
    co_await engine::wait(1.0f);
    self.scenes().load_scene("Continue");
}

// There is no click and no fade here, only a 1 s pause before the background load.
engine::Routine resume(ContinueLoad& self, const std::string scene) {
    co_await engine::wait(1.0f);
    co_await load_in_background(self, scene);
}

// Every prompt button shares this routine; the target scene comes from the button's row, read
// after the wait.
engine::Routine prompt_answer(PromptButton& self) {
    fade(1, 0.5f);
    co_await engine::wait(1.0f);
    self.scenes().load_scene(self.row.scene);
}

engine::Routine swap_cameras(Options& self) {
    click(*self.Sound, self.touchSound, 1.0f);
    // The collider on Buttn is switched off for the 1 s of darkening, so that it takes no second
    // tap and no second swap starts. A button without one still swaps, with a warning.
    const engine::Ref<engine::Collider> lock = self.Buttn->get_component<engine::Collider>();
    if (lock) {
        lock->set_enabled(false);
    } else {
        self.log().warnf("Options on '{}': Buttn '{}' has no collider to lock during the swap",
                         self.game_object().path(), self.Buttn->path());
    }
    fade(1, 0.5f);
    co_await engine::wait(1.0f);
    // The cameras change over while the screen is black, with CAM2 on before CAM1 goes off. CAM1
    // goes last, so unlocking the button and starting the fade back are already done by then.
    self.CAM2->set_active(true);
    fade(-1, 0.5f);
    if (lock) {
        lock->set_enabled(true);
    }
    self.CAM1->set_active(false);
}

engine::Routine leave_chapter(ExitLevel& self) {
    fade(1, 0.5f);
    co_await engine::wait(1.0f);
    // The exit may stand inside one of the roots: nothing below may need this component alive.
    engine::SceneManager& scenes = self.scenes();
    const std::pair<const engine::ObjectRef*, const char*> roots[] = {{&self.Player, "Player"},
                                                                      {&self.Hudo, "Hudo"}};
    for (const auto& [root, field] : roots) {
        // A reference tests false both when it was never set and when its object is gone; is_set()
        // tells the two apart for the log.
        if (*root) {
            self.world().destroy(**root);
        } else {
            // A missing root must not keep the player in the chapter.
            self.log().warnf("ExitLevel on '{}': {} is {}; leaving without destroying it",
                             self.game_object().path(), field,
                             root->is_set() ? "already gone" : "not set");
        }
    }
    scenes.load_scene("LoadMainMenu");
}

} // namespace

// CON selects the scene: 1 leads to "ContinueStop" and 0 to "Load1". With any other value the tap
// does nothing. leave_menu() does not change CON, so at most one of the two routines starts.
void Start::on_tap() {
    if (prefs().get_int("CON") == 1) {
        start_routine(leave_menu(*this, "ContinueStop"));
    }
    if (prefs().get_int("CON") == 0) {
        start_routine(leave_menu(*this, "Load1"));
    }
}

// Exactly one of the two objects is left on for a CON of 0 or 1; any other value leaves both as
// the scene set them.
void Continue::start() {
    const int con = prefs().get_int("CON");
    if (con == 0) {
        ContinueON->set_active(false);
        ContinueOFF->set_active(true);
    } else if (con == 1) {
        ContinueON->set_active(true);
        ContinueOFF->set_active(false);
    }
}

void ContinueTouch::on_tap() {
    start_routine(to_continue(*this));
}

// The stored level is matched against the table and the first matching row wins. Without a match
// no routine starts and the screen stays as it is.
void ContinueLoad::start() {
    const int level = prefs().get_int("Level");
    for (const ContinueRow& row : k_continue_rows) {
        if (row.level == level) {
            start_routine(resume(*this, row.scene));
            return;
        }
    }
}

void PromptButton::on_tap() {
    start_routine(prompt_answer(*this));
}

void Options::on_tap() {
    start_routine(swap_cameras(*this));
}

// The two panels always switch in opposite directions, so a call leaves just one of them on.
// Options here is the member object, not the component class of the same name.
void OptionsHudoC::show(const bool notes) {
    click(*Sound, touchSound, 0.7f);
    NOTESMenu->set_active(notes);
    Options->set_active(!notes);
}

void OptionsHudoC::OptionsTouch() {
    show(false);
}

void OptionsHudoC::NotesTouch() {
    show(true);
}

// Closing the block returns to the notes panel, just as NotesTouch() does.
void OptionsHudoC::CloseBlock() {
    show(true);
}

void Ex::ExiteG() {
    Suda->set_active(true);
}

void ExitGame::on_tap() {
    world().quit();
}

// Leaving begins when this object starts, not on a tap, so switching the object on is enough to
// end the chapter.
void ExitLevel::start() {
    start_routine(leave_chapter(*this));
}

} // namespace game
