// The chapters' intros and cut-scenes.
#include "game/level/cutscenes.hpp"

#include "game/level/level_steps.hpp"
#include "game/shell/fade_in_out.hpp"

namespace game {

using level::show;
using level::warn_if_host;

// Scene handlers switch the player's cameras and various scene objects off and on at fixed
// moments. Timed scenes are coroutines: the steps between two waits run in one go, and the waits
// before a step add up to the moment it comes. Some scenes hide the swap of cameras behind fade()
// calls, others cut straight across. Several handlers first call warn_if_host on objects they will
// switch off, because a routine stops with the object that hosts it and its remaining steps would
// be lost.
void StartLevel6::start() {
    warn_if_host(*this, CameraVR, "CameraVR", "intro");
    warn_if_host(*this, rig.pause, rig.pause_field(), "intro");
    warn_if_host(*this, Max, "Max", "intro");
    warn_if_host(*this, CamIntro, "CamIntro", "intro");
    show(*this, CameraVR, "CameraVR", false);
    show(*this, rig.pause, rig.pause_field(), false);
    level::set_views(*this, rig, false);
    start_routine(intro());
}

// Counted from the scene's start, CubNerrie comes at 3 s, the fade at 17.5 s and the swap of views
// at 17.7 s. Max and CamIntro go off before the pause button and the views return, so a script
// hosted by either would leave the player without both; start() checks for that before the first
// wait.
engine::Routine StartLevel6::intro() {
    co_await engine::wait(3.0f);
    show(*this, CubNerrie, "CubNerrie", true);
    co_await engine::wait(14.5f);
    fade(1, 0.9f);
    co_await engine::wait(0.2f);
    show(*this, Max, "Max", false);
    show(*this, CamIntro, "CamIntro", false);
    show(*this, rig.pause, rig.pause_field(), true);
    show(*this, CameraVR, "CameraVR", true);
    show(*this, TargetM1, "TargetM1", true);
    fade(-1, 0.5f);
    level::set_views(*this, rig, true);
    co_await engine::wait(2.0f);
    show(*this, SaundLevelON, "SaundLevelON", true);
    show(*this, Glava, "Glava", true);
}

// The player's view returns 9 s after the call: 1 s under the first fade, 7 s of the scene and 1 s
// under the second fade. TargetM comes on ahead of the first fade, TargetM2 only when the player
// has the view again.
engine::Routine CameraIntroL04::Intro() {
    warn_if_host(*this, rig.pause, rig.pause_field(), "Intro");
    show(*this, TargetM, "TargetM", true);
    fade(1, 0.7f);
    co_await engine::wait(1.0f);
    show(*this, rig.pause, rig.pause_field(), false);
    // Look stays active and loses just its collider, which the end of the routine has to give back
    // along with the views.
    level::set_collider(*this, Look, "Look", false);
    level::set_views(*this, rig, false);
    show(*this, CameraEchen, "CameraEchen", true);
    co_await engine::wait(7.0f);
    fade(1, 0.7f);
    co_await engine::wait(1.0f);
    fade(-1, 0.7f);
    show(*this, CameraEchen, "CameraEchen", false);
    show(*this, rig.pause, rig.pause_field(), true);
    level::set_collider(*this, Look, "Look", true);
    show(*this, OBJ01, "OBJ01", true);
    show(*this, OBJ02, "OBJ02", true);
    level::set_views(*this, rig, true);
    show(*this, TargetM2, "TargetM2", true);
}

engine::Routine ZombiCameraAction::intro() {
    warn_if_host(*this, rig.pause, rig.pause_field(), "intro");
    show(*this, TargetM, "TargetM", true);
    show(*this, rig.pause, rig.pause_field(), false);
    // No wait stands between taking the views and showing CameraZombi; one placed here would leave
    // a gap with neither on.
    level::set_views(*this, rig, false);
    show(*this, CameraZombi, "CameraZombi", true);
    show(*this, SaundM, "SaundM", true);
    co_await engine::wait(2.3f);
    show(*this, CameraZombi, "CameraZombi", false);
    show(*this, rig.pause, rig.pause_field(), true);
    level::set_views(*this, rig, true);
    show(*this, TargetM2, "TargetM2", true);
}

engine::Routine SinemaScrept::StartScen() {
    warn_if_host(*this, VideoCamera, "VideoCamera", "StartScen");
    show(*this, VideoCamera, "VideoCamera", false);
    show(*this, MaxScen, "MaxScen", true);
    co_await engine::wait(7.0f);
    co_await engine::wait(3.0f);
    // EndVideo is a routine of its own with another 0.5 s of fade, so the views return 10.5 s
    // after StartScen.
    start_routine(EndVideo());
}

engine::Routine SinemaScrept::EndVideo() {
    fade(1, 0.5f);
    co_await engine::wait(0.5f);
    show(*this, MaxScen, "MaxScen", false);
    show(*this, TextScen, "TextScen", true);
    level::set_views(*this, rig, true);
    fade(-1, 0.3f);
}

void StartIntroL6::start() {
    start_routine(Intro());
}

// The pause button and Camera keep their objects active and lose only their colliders. Nothing in
// this class gives the colliders or the views back.
engine::Routine StartIntroL6::Intro() {
    level::set_collider(*this, rig.pause, rig.pause_field(), false);
    level::set_collider(*this, Camera, "Camera", false);
    level::set_views(*this, rig, false);
    show(*this, StartDialog, "StartDialog", true);
    show(*this, TargetM1, "TargetM1", true);
    show(*this, Quessa, "Quessa", true);
    show(*this, Max, "Max", true);
    show(*this, Max2, "Max2", true);
    co_await engine::wait(0.5f);
    show(*this, TargetCamera, "TargetCamera", true);
}

// A plain call without waits, so switching Object1 off cannot cut it short as it could a routine.
void StartIntroL3::Picap() {
    show(*this, Intro, "Intro", true);
    show(*this, Object1, "Object1", false);
    show(*this, TargetM, "TargetM", true);
    show(*this, TartetM2, "TartetM2", true);
}

void StartLevelCamera::start() {
    Fun();
}

void StartLevelCamera::Fun() {
    level::set_views(*this, rig, false);
}

engine::Routine WimLevelIntro::StartIntro() {
    // Photo goes off after 0.5 s, with a further wait and the start of END() still ahead, so a
    // script hosted by it would not reach the ending.
    warn_if_host(*this, Photo, "Photo", "StartIntro");
    co_await engine::wait(0.5f);
    show(*this, DoorClose, "DoorClose", true);
    show(*this, Photo, "Photo", false);
    show(*this, PhotoDell, "PhotoDell", true);
    show(*this, Sinema, "Sinema", true);
    co_await engine::wait(1.5f);
    show(*this, StartText, "StartText", true);
    start_routine(END());
}

// The count begins when StartText appears, 2 s into the intro.
engine::Routine WimLevelIntro::END() {
    co_await engine::wait(107.0f);
    show(*this, ENDGame, "ENDGame", true);
    show(*this, Wenk, "Wenk", false);
    show(*this, Quessa, "Quessa", false);
}

void CameraMAx::start() {
    start_routine(dip());
}

engine::Routine CameraMAx::dip() {
    co_await engine::wait(1.5f);
    fade(1, 0.2f);
    co_await engine::wait(2.0f);
    fade(-1, 0.5f);
}

void CameraStopEffect::start() {
    start_routine(End());
}

engine::Routine CameraStopEffect::End() {
    co_await engine::wait(7.0f);
    show(*this, Saund, "Saund", false);
    show(*this, Saund2, "Saund2", true);
    // This throws when the root has no Animation, which would end the routine with the sounds
    // already swapped and SV still off.
    level::play_clip(*this, RebonokAnimationRoot, "RebonokAnimationRoot", RebenokRun, "RebenokRun");
    show(*this, SV, "SV", true);
}

} // namespace game
