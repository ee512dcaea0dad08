// The lever swaps and the level-3 breaker-and-exit script.
#include "game/doors/breaker_doors.hpp"

#include <utility>

#include "game/doors/door_steps.hpp"

namespace game {

using doors::in;

// Runs from the opened and closed hooks. With sparks, both triggers follow the lever and both
// Molniya objects oppose it. Without sparks, the triggers oppose each other: thrown on shows
// OpenDoorTrigger1 and hides OpenDoorTrigger2, thrown off does the reverse.
void BreakerLever::swap(const bool thrown_on) {
    if (row.extra == DoorExtra::lever_sparks) {
        doors::set_shown(Molniya1, "Molniya1", !thrown_on);
        doors::set_shown(Molniya2, "Molniya2", !thrown_on);
        doors::set_shown(OpenDoorTrigger1, "OpenDoorTrigger1", thrown_on);
        doors::set_shown(OpenDoorTrigger2, "OpenDoorTrigger2", thrown_on);
    } else {
        doors::set_shown(OpenDoorTrigger1, "OpenDoorTrigger1", thrown_on);
        doors::set_shown(OpenDoorTrigger2, "OpenDoorTrigger2", !thrown_on);
    }
}

// Gives its hint only while dclosed is true, so it stays silent on a second call and after
// PicapRub has run.
void KeyLewelWin03::RubilnikFind() {
    if (dclosed) {
        doors::set_shown(SMSRubilnikOFF, "SMSRubilnikOFF", true);
        doors::set_shown(MenuVopros, "MenuVopros", false);
        doors::set_shown(MenuRubilnik, "MenuRubilnik", true);
        doors::set_shown(SMS, "SMS", true);
        doors::set_shown(RubilnikCubeOFF, "RubilnikCubeOFF", false);
    }
    dclosed = false;
}

void KeyLewelWin03::PicapRub() {
    // Cleared before the switches, so even if an unset field ends this handler early, RubilnikFind
    // no longer shows its hint.
    dclosed = false;
    doors::set_shown(SMSRubilnikOFF, "SMSRubilnikOFF", false);
    doors::set_shown(SMSRubilnikON, "SMSRubilnikON", true);
    doors::set_shown(PicapRubilnik, "PicapRubilnik", false);
    doors::set_shown(RubilnikCubeOFF, "RubilnikCubeOFF", false);
    doors::set_shown(RubilnikWin, "RubilnikWin", true);
    doors::set_shown(MonstrPila, "MonstrPila", true);
}

void KeyLewelWin03::opendoor() {
    // sclosed stays true until the door's clip has ended; from then on calls go to Close, which
    // moves nothing.
    if (sclosed) {
        start_routine("Open", Open());
    } else {
        Close();
    }
}

// The exit's pick collider stays off: the door opens once and stays open.
engine::Routine KeyLewelWin03::Open() {
    doors::set_shown(RubilnikObject, "RubilnikObject", true);
    doors::set_shown(SaunRubilnik, "SaunRubilnik", true);
    doors::set_shown(RubilnikWin, "RubilnikWin", false);
    doors::set_shown(SMSRubilnikON, "SMSRubilnikON", false);
    doors::set_shown(DoorDop, "DoorDop", false);
    doors::set_shown(DoorDop2, "DoorDop2", false);
    co_await engine::wait(2.0f);
    doors::set_collider(DoorOFFpicap, "DoorOFFpicap", false);
    // DoorAnimationRoot must carry both an AudioSource and an Animation, since the sound and the
    // clip are both played on it.
    doors::one_shot(
        doors::carried<engine::AudioSource>(DoorAnimationRoot, "DoorAnimationRoot", "AudioSource"),
        in(openSound, "openSound"), openvolum);
    const engine::AnimationClip& clip = in(DoorOpen, "DoorOpen");
    doors::play_clip(DoorAnimationRoot, "DoorAnimationRoot", clip);
    // The flag and the trigger wait for the clip's end: with a clip of 1.5 s they change 3.5 s
    // after Open began, counting the 2 s wait above.
    co_await engine::wait(clip.length);
    sclosed = false;
    doors::set_shown(SaundL, "SaundL", true);
    doors::set_shown(OpenDoorTrigger2, "OpenDoorTrigger2", true);
}

void KeyLewelWin03::Close() {
    sclosed = false;
}

void KeyLewelWin03::start() {
    // These are the objects Open hides before its first wait. DoorOFFpicap is not among them
    // because it loses only its collider and stays active.
    for (const auto& [ref, field] :
         {std::pair{&RubilnikWin, "RubilnikWin"}, std::pair{&SMSRubilnikON, "SMSRubilnikON"},
          std::pair{&DoorDop, "DoorDop"}, std::pair{&DoorDop2, "DoorDop2"}}) {
        doors::warn_if_host(*this, *ref, field, "Open");
    }
}

} // namespace game
