// The key-locked door, the counted key, the key notes and the key captions.
#include "game/doors/keys.hpp"

#include "game/doors/door_steps.hpp"

namespace game {

using doors::in;

// One count shared by the key-locked doors and KeyPicap: at 1 a door is locked, and one Picap
// brings it to 0.
int KeyDoorOpen::mainCount = 1;

void KeyDoorOpen::start() {
    // A static outlives the scene's objects, so the count is put back here; otherwise a key taken
    // earlier would still count.
    mainCount = 1;
}

void KeyDoorOpen::locked_feedback() {
    doors::set_shown(KeyGUIOFF, "KeyGUIOFF", true);
    doors::one_shot(in(SaundObjectPlay, "SaundObjectPlay"), in(SaundPlayClose, "SaundPlayClose"),
                    volume);
}

// Opens only at exactly 0: a second counted key in the scene takes the count to -1.
void KeyDoorOpen::opendoor() {
    // The count is only read here, so once it is 0 each further call plays the opening sound and
    // clip again.
    if (mainCount != 0) {
        locked_feedback();
        return;
    }
    doors::set_shown(KeyGUION, "KeyGUION", false);
    doors::one_shot(in(SaundObjectPlay, "SaundObjectPlay"), in(SaundPlay, "SaundPlay"), volume);
    doors::play_clip(ObjectRootAnimation, "ObjectRootAnimation",
                     in(AnimationPlay, "AnimationPlay"));
    doors::set_shown(DoorClose, "DoorClose", false);
}

// No handler sets dclosed false, so this is opendoor unless the scene starts the door open.
void KeyDoorOpen::doorkey() {
    if (dclosed) {
        opendoor();
    } else {
        Close();
    }
}

// Moves no door: it gives the same caption and sound as a locked door, then sets dclosed so that
// the next doorkey goes to opendoor.
void KeyDoorOpen::Close() {
    locked_feedback();
    dclosed = true;
}

void KeyDoorOpen::TargetM() {
    dclosed = true;
}

engine::Routine KeyPicap::Picap() {
    doors::set_shown(DoorON1, "DoorON1", true);
    doors::set_shown(DoorON2, "DoorON2", true);
    doors::set_shown(DoorOFF1, "DoorOFF1", false);
    doors::set_shown(DoorOFF2, "DoorOFF2", false);
    // This unlocks the door; the captions below only report it, so a caption field left unset does
    // not undo the count.
    KeyDoorOpen::mainCount -= 1;
    doors::set_shown(KeyGUIOFF, "KeyGUIOFF", false);
    doors::set_shown(KeyGUION, "KeyGUION", true);
    doors::set_shown(TargetM1, "TargetM1", true);
    doors::set_shown(Key, "Key", false);
    // The second target follows a second after the first. Everything Picap hides has gone off by
    // now, which is why start checks those four fields against the host.
    co_await engine::wait(1.0f);
    doors::set_shown(TargetM2, "TargetM2", true);
}

void KeyPicap::start() {
    doors::warn_if_host(*this, DoorOFF1, "DoorOFF1", "Picap");
    doors::warn_if_host(*this, DoorOFF2, "DoorOFF2", "Picap");
    doors::warn_if_host(*this, KeyGUIOFF, "KeyGUIOFF", "Picap");
    doors::warn_if_host(*this, Key, "Key", "Picap");
}

void KeyNote::Picap() {
    // Here true means the note has already been shown, so later calls do nothing.
    if (dclosed) {
        return;
    }
    if (row.shows_find_key) {
        doors::set_shown(FindKey, "FindKey", true);
    }
    doors::set_shown(Zametka, "Zametka", true);
    // Set last, so a call that an unset field ended early can be repeated.
    dclosed = true;
}

engine::Routine KeyNote::KayPicap() {
    co_await engine::wait(0.3f);
    // Hidden after the routine's only wait, so the script may sit on KeyP without its wait being
    // cut short.
    doors::set_shown(KeyP, "KeyP", false);
    doors::one_shot(doors::carried<engine::AudioSource>(SaundRoot, "SaundRoot", "AudioSource"),
                    in(openSound, "openSound"), 0.7f);
}

void KeyNote::openkey() {
    doors::set_shown(KeyON, "KeyON", false);
    // Only rows with relay use DoorOpenKay and TartgetM; other rows may leave them unset.
    if (row.relay) {
        doors::set_shown(DoorOpenKay, "DoorOpenKay", false);
        doors::set_shown(TartgetM, "TartgetM", true);
    }
}

void DoorLockKey::opendoor() {
    doors::set_shown(KeyFound, "KeyFound", true);
    doors::set_shown(KeyInfoZnak, "KeyInfoZnak", false);
    doors::set_shown(KeyInfo, "KeyInfo", true);
    // The key captions above are set on every call, while the message and the swap of the two door
    // objects happen only on the first.
    if (dclosed) {
        doors::set_shown(SMS, "SMS", true);
        doors::set_shown(DoorClosd01, "DoorClosd01", false);
        doors::set_shown(DoorClosd02, "DoorClosd02", true);
    }
    dclosed = false;
}

void KeyInfoL5::start() {
    // The caption needs no event: it starts with the scene object and takes itself down.
    start_routine(show());
}

engine::Routine KeyInfoL5::show() {
    doors::play_clip(TextAnimationRoot, "TextAnimationRoot", in(TextOpen, "TextOpen"));
    doors::set_shown(TextLebel1, "TextLebel1", true);
    co_await engine::wait(5.0f);
    doors::set_shown(TextLebel1, "TextLebel1", false);
    // Plays on the same root as the opening clip, 5 s after it and once the label is hidden.
    doors::play_clip(TextAnimationRoot, "TextAnimationRoot", in(TextClose, "TextClose"));
}

} // namespace game
