// Death, story-slide and ending sequences. Every wait is game time, so the time scale stretches
// them; only the last chapter's finale changes it.
#include "game/shell/death_and_endings.hpp"

#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/shell/fade_in_out.hpp"
#include "game/shell/sequence_steps.hpp"
#include "kits/filters/screen_filter.hpp"

namespace game {

namespace {

// A slide step: the shown slide off and the next one on, in one step.
void next_slide(const engine::Component& self, const engine::ObjectRef& shown,
                const char* shown_field, const engine::ObjectRef& next, const char* next_field) {
    steps::set_active(self, shown, shown_field, false);
    steps::set_active(self, next, next_field, true);
}

} // namespace

// ---- death ----

void DeadLevel::start() {
    // Both roots are looked up before the routine starts, so Dead() finds them in place after its
    // wait; whatever scene data put in the two fields is overwritten here.
    Player = world().find_with_tag("Player");
    Hudo = world().find_with_tag("Hudo");
    start_routine(Dead());
}

// At 0.5 the screen goes from clear to black in about 1 s, so the 2 s wait keeps the rig's removal
// out of sight for about another second.
engine::Routine DeadLevel::Dead() {
    fade(1, 0.5f);
    co_await engine::wait(2.0f);
    steps::destroy_roots(*this, Player, "Player", Hudo, "Hudo");
    scenes().load_scene("Dead");
}

void DeadLevelE::start() {
    start_routine(Load());
}

// No fade is written here. The scene name comes from the LoadLevel field, and the routine stays
// suspended in the background load once the 2 s are over.
engine::Routine DeadLevelE::Load() {
    co_await engine::wait(2.0f);
    co_await steps::load_in_background(*this, LoadLevel, "LoadLevel");
}

void PauseDeadL::start() {
    start_routine(NN());
}

engine::Routine PauseDeadL::NN() {
    co_await engine::wait(2.6f);
    steps::set_active(*this, Nadpis, "Nadpis", true);
    steps::set_active(*this, Touch, "Touch", true);
}

void LL10Pause::start() {
    start_routine(NN());
}

engine::Routine LL10Pause::NN() {
    co_await engine::wait(20.0f);
    steps::set_active(*this, Touch, "Touch", true);
}

void ToucjDead::on_tap() {
    steps::set_active(*this, LoadMenu, "LoadMenu", true);
}

void MaxDead::start() {
    start_routine(intro());
}

// All six switches follow the single wait with no suspension between them, so the player's views
// go and Max comes on within one step.
engine::Routine MaxDead::intro() {
    co_await engine::wait(1.0f);
    steps::set_active(*this, CameraVR, "CameraVR", false);
    steps::set_active(*this, Pause, "Pause", false);
    steps::set_enabled(*this, PlayerCamera, "PlayerCamera", false);
    steps::set_enabled(*this, HudoCamera, "HudoCamera", false);
    steps::set_enabled(*this, PlayerCameraWeapon, "PlayerCameraWeapon", false);
    steps::set_active(*this, Max, "Max", true);
}

// Shared by both cinema components. NerriStart is not touched here: each caller switches it off
// itself before it runs this routine.
engine::Routine DeathCinema::cinema() {
    steps::set_active(*this, LevelSaund, "LevelSaund", false);
    steps::set_enabled(*this, Camera1, "Camera1", false);
    steps::set_enabled(*this, Camera2, "Camera2", false);
    steps::set_enabled(*this, Camera3, "Camera3", false);
    steps::set_active(*this, SinemaSatr, "SinemaSatr", true);
    co_await engine::wait(11.5f);
    steps::set_active(*this, SinemaStop, "SinemaStop", true);
}

void DeadLevel2Sinema::start() {
    steps::set_active(*this, NerriStart, "NerriStart", false);
    start_routine(Sinema());
}

engine::Routine DeadLevel2SPicap::Picap() {
    steps::set_active(*this, TriggerOBJ, "TriggerOBJ", false);
    steps::set_active(*this, NerriStart, "NerriStart", false);
    co_await cinema();
}

// ---- story slides ----

void TextIntroPlay::start() {
    steps::set_active(*this, Text1, "Text1", true);
    start_routine(next());
}

// Relies on start() having shown Text1, as each step only swaps the current slide for the next.
// The slides take 14 + 14 + 11 + 22 = 61 s, and the closing fade brings the load to 67 s.
engine::Routine TextIntroPlay::next() {
    co_await engine::wait(14.0f);
    next_slide(*this, Text1, "Text1", Text2, "Text2");
    co_await engine::wait(14.0f);
    next_slide(*this, Text2, "Text2", Text3, "Text3");
    co_await engine::wait(11.0f);
    next_slide(*this, Text3, "Text3", Text4, "Text4");
    co_await engine::wait(22.0f);
    steps::set_active(*this, Text4, "Text4", false);
    // A speed of 0.1 applied in two GUI passes a frame gives 0.2 a second, so black is reached
    // after about 5 s and the 6 s wait leaves a second to spare. A slower fade needs a longer
    // wait.
    fade(1, 0.1f);
    co_await engine::wait(6.0f);
    nextload();
}

void TextIntroPlay::nextload() {
    scenes().load_scene("LoadLevel3");
}

void TextEW::start() {
    steps::set_active(*this, Text1, "Text1", true);
    start_routine(next());
}

// The seven slides take 6 + 10 + 12 + 20 + 5 + 15 + 3 = 71 s. The black interval, the look at
// Dorika and the second fade take 12 s more, and nextload() adds its own 3 s, so "END" loads 86 s
// after the start.
engine::Routine TextEW::next() {
    co_await engine::wait(6.0f);
    next_slide(*this, Text1, "Text1", Text2, "Text2");
    co_await engine::wait(10.0f);
    next_slide(*this, Text2, "Text2", Text3, "Text3");
    co_await engine::wait(12.0f);
    next_slide(*this, Text3, "Text3", Text4, "Text4");
    co_await engine::wait(20.0f);
    next_slide(*this, Text4, "Text4", Text5, "Text5");
    co_await engine::wait(5.0f);
    next_slide(*this, Text5, "Text5", Text6, "Text6");
    co_await engine::wait(15.0f);
    next_slide(*this, Text6, "Text6", Text7, "Text7");
    // The sound object comes on together with the last slide, which stays up for only 3 s.
    steps::set_active(*this, SaundDorika, "SaundDorika", true);
    co_await engine::wait(3.0f);
    steps::set_active(*this, Text7, "Text7", false);
    fade(1, 0.1f);
    co_await engine::wait(6.0f); // black by now: the two leave unseen
    steps::set_active(*this, Doctor, "Doctor", false);
    steps::set_active(*this, Police, "Police", false);
    co_await engine::wait(1.0f);
    steps::set_active(*this, SaundDorika2, "SaundDorika2", true);
    co_await engine::wait(2.0f);
    // Opacity is still 1 when this is written, so Dorika, switched on in the same step, is already
    // there as the picture returns. Clearing takes about 1 s of the 2 s wait, which leaves about 1
    // s of full view.
    fade(-1, 0.5f);
    steps::set_active(*this, Dorika, "Dorika", true);
    co_await engine::wait(2.0f);
    // At 0.8 black is reached in about 0.63 s, inside the 1 s wait that follows.
    fade(1, 0.8f);
    co_await engine::wait(1.0f);
    // Started as a routine of its own, so next() ends here while nextload() holds the black screen
    // for 3 more seconds.
    start_routine(nextload());
}

engine::Routine TextEW::nextload() {
    co_await engine::wait(3.0f);
    scenes().load_scene("END");
}

// ---- endings ----

void ENDEL::start() {
    start_routine(next());
}

// Fading at 0.1 takes about 5 s, so the 6 s wait ends on a fully black screen.
engine::Routine ENDEL::next() {
    fade(1, 0.1f);
    co_await engine::wait(6.0f);
    nextload();
}

void ENDEL::nextload() {
    scenes().load_scene("END");
}

void ENDIntroLevel::start() {
    start_routine(LoadLevelS());
}

// At 0.3 the fade needs about 1.7 s, just inside its 2 s wait; the scene changes 11 s after the
// start.
engine::Routine ENDIntroLevel::LoadLevelS() {
    co_await engine::wait(9.0f);
    fade(1, 0.3f);
    co_await engine::wait(2.0f);
    scenes().load_scene("Load2");
}

void TheEND::start() {
    start_routine(Load());
}

// The tape noise starts at 6 s, the fade at 8 s and the background load at 10 s. The fade is black
// after about 1 s, so the load begins on a dark screen.
engine::Routine TheEND::Load() {
    co_await engine::wait(6.0f);
    // The sound source is required and goes through need(), unlike the camera below, whose absence
    // is only logged.
    engine::AudioSource& sound = steps::need(*this, Sound, "Sound");
    sound.set_clip(touchSound1.get());
    sound.play_one_shot(touchSound1.get(), 1.0f);
    // The tape look is only a look: without it the ending still goes on.
    engine::GameObject* camera = PlayerCamera ? &PlayerCamera->game_object() : nullptr;
    // One failure branch serves two cases, an unset PlayerCamera and a camera object without the
    // filter; the null test on camera picks the message that fits.
    if (!kits::set_filter_enabled(camera, kits::FilterKind::vhs_tape, true)) {
        log().errorf("{} {}", steps::where(*this, "PlayerCamera"),
                     camera ? "has no VHSTapeFilter on its object" : "is not set");
    }
    co_await engine::wait(2.0f);
    fade(1, 0.5f);
    co_await engine::wait(2.0f);
    co_await steps::load_in_background(*this, LoadLevel, "LoadLevel");
}

// Everything here happens in the calling step: the player's controls and views go off and the
// cinema objects come on before END() begins its first wait.
void TheENDLL11::Picap() {
    steps::set_active(*this, Spher, "Spher", false);
    steps::set_active(*this, Freez, "Freez", true);
    steps::set_active(*this, DoorOPEN, "DoorOPEN", false);
    steps::disable_collider(*this, Pause, "Pause");
    steps::set_enabled(*this, PlayerCamera, "PlayerCamera", false);
    steps::set_enabled(*this, PlayerCamera1, "PlayerCamera1", false);
    steps::set_enabled(*this, PlayerCamera2, "PlayerCamera2", false);
    steps::set_active(*this, MaxSinema, "MaxSinema", true);
    steps::set_active(*this, PirratSinema, "PirratSinema", true);
    start_routine(END());
}

// In game time the run lasts 1 + 3 + 2 + 5.3 = 11.3 s. The slowed 3 s take 10 s of real time, so a
// player sees about 18.3 s.
engine::Routine TheENDLL11::END() {
    co_await engine::wait(1.0f);
    // All three sounds are checked before the world slows, so that a missing one cannot leave
    // the run in slow motion.
    steps::need(*this, Saund1, "Saund1");
    steps::need(*this, Saund2, "Saund2");
    steps::need(*this, Saund3, "Saund3");
    // Counted before the scale changes, with no wait between, so on_disable() can tell at any
    // suspension that slow motion is on. It is a count and not a flag so that one overlapping run
    // ending does not hide another that is still slowed.
    ++slowed_runs_;
    set_slow_motion(0.3f);
    co_await engine::wait(3.0f); // 10 s of real time at 0.3
    --slowed_runs_;
    set_slow_motion(1.0f);
    // The crash object comes on only once time and pitch are back to 1, so it plays at normal
    // speed.
    steps::set_active(*this, PirratCrash, "PirratCrash", true);
    co_await engine::wait(2.0f);
    // At 0.15 the fade takes about 3.3 s, which leaves about 2 s of black before the camera and
    // the roots go.
    fade(1, 0.15f);
    co_await engine::wait(5.3f);
    engine::Camera* camera =
        steps::need(*this, MaxCamera, "MaxCamera").get_component<engine::Camera>();
    // MaxCamera refers to an object, so its camera component has to be looked up. Throwing here
    // stops the run before the roots are destroyed or the scene is loaded.
    if (!camera) {
        throw engine::EngineError(steps::where(*this, "MaxCamera") + " has no camera to disable");
    }
    camera->set_enabled(false);
    steps::destroy_roots(*this, Player, "Player", PlayerHudo, "PlayerHudo");
    scenes().load_scene("Dead2");
}

// World and sounds get the same factor, so the pitch drops along with the motion. The values are
// absolute, so a repeated call changes nothing. The null test matters when on_disable() calls
// this, because that path has not been through the checks in END().
void TheENDLL11::set_slow_motion(const float scale) {
    world().set_time_scale(scale);
    for (const engine::Ref<engine::AudioSource>& source : {Saund1, Saund2, Saund3}) {
        if (engine::AudioSource* s = source.get()) {
            s->set_pitch(scale);
        }
    }
}

// The guard keeps a finale that is not in slow motion from writing the shared time scale. Clearing
// the count first makes a second call, such as the one from on_destroy(), do nothing.
void TheENDLL11::on_disable() {
    // A run cut off in slow motion would leave the rest of the game at 0.3.
    if (slowed_runs_ > 0) {
        slowed_runs_ = 0;
        set_slow_motion(1.0f);
    }
}

void TheENDLL11::on_destroy() {
    on_disable();
}

} // namespace game
