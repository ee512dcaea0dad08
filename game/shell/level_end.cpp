// The chapter-end sequence, the finale before the last chapter, the steps that lead into a
// chapter end, and the bonus exit.
#include "game/shell/level_end.hpp"

#include "engine/anim/animation.hpp"
#include "engine/core/error.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/shell/fade_in_out.hpp"
#include "game/shell/sequence_steps.hpp"

namespace game {

namespace {

// The member Hudo stands for two differently named scene fields; this picks the name that matches
// the row's way of finding its roots.
const char* hud_field(const LevelEndRow& row) {
    return row.roots == Roots::tags ? "Hudo" : "PlayerHudo";
}

} // namespace

// Exits with the picap entry do nothing on start and wait for scene data to invoke their sequence.
void LevelEnd::start() {
    if (row.entry != Entry::start) {
        return;
    }
    if (row.roots == Roots::tags) {
        Player = world().find_with_tag("Player");
        Hudo = world().find_with_tag("Hudo");
    }
    start_routine(run());
}

// The row drives every choice. For "ENDL3" the save point goes on, the fade runs at 0.6 and is
// black after about 0.8 s, and at 2 s the roots are destroyed and "LoadLevel4" is loaded.
engine::Routine LevelEnd::run() {
    if (row.first_step == FirstStep::tv_off) {
        steps::set_active(*this, TVCub, "TVCub", false);
    }
    if (row.save_order == SaveOrder::before) {
        steps::switch_save_point_on(*this, SaveBatt, row.save);
    }
    fade(1, row.fade_speed);
    if (row.save_order == SaveOrder::after) {
        steps::switch_save_point_on(*this, SaveBatt, row.save);
    }
    co_await engine::wait(row.wait);
    steps::destroy_roots(*this, Player, "Player", Hudo, hud_field(row));
    // The null test must come before the string is built, since a std::string cannot be made from
    // a null pointer. Rows without a scene, such as "LevelWin03", take the name from Win.
    steps::load_now(*this, row.scene != nullptr ? std::string(row.scene) : Win, "Win");
    // The switch at the end of this frame destroys the exit with this routine.
}

// The player's cameras go off in the same step as CameraTreler comes on. The creatures are swapped
// at 6 s and the ending starts at 10 s; with the row's 5 s wait the next scene loads at 15 s.
engine::Routine LevelWin9L::Picap() {
    steps::set_active(*this, LampOFF, "LampOFF", false);
    steps::set_active(*this, LampON, "LampON", true);
    steps::set_active(*this, LiteOFF, "LiteOFF", false);
    steps::set_active(*this, LiteON, "LiteON", true);
    steps::set_active(*this, Frez, "Frez", true);
    steps::disable_collider(*this, Pause, "Pause");
    steps::set_enabled(*this, PlayerCamera, "PlayerCamera", false);
    steps::set_enabled(*this, PlayerCamera1, "PlayerCamera1", false);
    steps::set_enabled(*this, PlayerCamera2, "PlayerCamera2", false);
    steps::set_active(*this, CameraTreler, "CameraTreler", true);
    steps::set_active(*this, AIOFFPack, "AIOFFPack", false);
    steps::set_active(*this, AISteyPac, "AISteyPac", true);
    co_await engine::wait(6.0f);
    steps::set_active(*this, AISteyPac, "AISteyPac", false);
    steps::set_active(*this, Effect, "Effect", true);
    steps::set_active(*this, AISteyPacDislov, "AISteyPacDislov", true);
    co_await engine::wait(4.0f);
    // Started under the name the table gives this row's sequence, and not awaited, so Picap itself
    // ends here.
    start_routine("endlevel", endlevel());
}

// LevelWin is switched on last, so the player is already frozen and the view handed over when the
// chapter end appears.
void LeWin2::Picap() {
    steps::set_active(*this, DoorCol, "DoorCol", false);
    steps::set_active(*this, Freez, "Freez", true);
    steps::set_active(*this, CameraStop, "CameraStop", true);
    steps::set_enabled(*this, PlayerCamera, "PlayerCamera", false);
    steps::set_active(*this, Intro, "Intro", true);
    steps::set_active(*this, LevelWin, "LevelWin", true);
}

namespace {

engine::Routine camera_then_end(Level6IntroWIn& self) {
    co_await engine::wait(10.0f);
    engine::Animation* animation =
        steps::need(self, self.CAmeraAnimationRoot, "CAmeraAnimationRoot")
            .get_component<engine::Animation>();
    // Throwing here leaves ENDLevel off, so the chapter end does not begin without its camera
    // move.
    if (!animation) {
        throw engine::EngineError(steps::where(self, "CAmeraAnimationRoot") +
                                  " has no animation to play the camera clip on");
    }
    animation->clip = self.CameraOpen;
    animation->play();
    // A fixed time, not tied to the clip's length: a longer or shorter CameraOpen needs this
    // number changed too.
    co_await engine::wait(3.2f);
    steps::set_active(self, self.ENDLevel, "ENDLevel", true);
}

} // namespace

void Level6IntroWIn::start() {
    start_routine(camera_then_end(*this));
}

void MonstrEND::END() {
    steps::set_active(*this, ENDGame, "ENDGame", true);
}

// The stored count is read once here; win() adds to this copy and writes it back.
void LevelWin::start() {
    Bottle = prefs().get_int("CountB");
}

// NewFendwick9Save is 0 until the bonus has been counted and 1 afterwards. With CountB at 4 and
// Coints at 3, the first use stores 7 and sets the flag; the next use finds 1 and goes straight to
// the fade.
engine::Routine LevelWin::win() {
    const int counted = prefs().get_int("NewFendwick9Save");
    if (counted == 0) {
        Bottle += Coints;
        engine::AudioSource& source = steps::need(*this, audioEnter, "audioEnter");
        source.set_clip(pickSound.get());
        source.play();
        prefs().set_int("CountB", Bottle);
        prefs().set_int("NewFendwick9Save", 1);
    } else if (counted != 1) {
        co_return; // a value this game never writes: the exit does nothing
    }
    fade(1, 0.5f);
    co_await engine::wait(1.0f);
    scenes().load_scene("Brifing");
}

} // namespace game
