// Keys. There is no inventory: a key is a scene object the player taps, and its script hides it,
// swaps the HUD's key icons and the door-state objects. The one counted key kind lowers the
// static count `KeyDoorOpen.mainCount` of keys still missing; the key-locked door opens only at
// exactly 0 and otherwise plays its locked sound and shows the key-missing icon. The count
// outlives scene loads, but every key-locked door that starts puts it back to 1.
//
// Also here: the key notes (a note shown at most once, a key taken with a sound, the key icon
// hidden), the found-key message door and the timed key caption.
#pragma once

#include <string_view>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

class KeyDoorOpen : public engine::Component {
public:
    static int mainCount;
    static void reset_statics() { mainCount = 1; }

    engine::ObjectRef ObjectRootAnimation;
    engine::AssetRef<engine::AnimationClip> AnimationPlay;
    engine::Ref<engine::AudioSource> SaundObjectPlay;
    engine::AssetRef<engine::AudioClip> SaundPlay;
    engine::AssetRef<engine::AudioClip> SaundPlayClose;
    float volume = 0.0f;
    engine::ObjectRef DoorClose;
    engine::ObjectRef KeyGUIOFF;
    engine::ObjectRef KeyGUION;
    bool dclosed = true;

    void start() override;
    void opendoor();
    void doorkey();
    void Close();
    void TargetM();

private:
    void locked_feedback();
};

// The counted key. Its routine must not be hosted by `Key` (or the door-state objects it hides):
// those go off before its wait, and TargetM2 would never show.
class KeyPicap : public engine::Component {
public:
    engine::ObjectRef Key;
    engine::ObjectRef TargetM1;
    engine::ObjectRef TargetM2;
    engine::ObjectRef KeyGUIOFF;
    engine::ObjectRef KeyGUION;
    engine::ObjectRef DoorON1;
    engine::ObjectRef DoorON2;
    engine::ObjectRef DoorOFF1;
    engine::ObjectRef DoorOFF2;

    engine::Routine Picap();
    void start() override;
};

// FindKey, KeyPicapLL7 and DoorCloseL5: a note that shows at most once, and for the first two a
// key pick-up and the key icon.
struct KeyNoteRow {
    std::string_view name;
    bool shows_find_key; // Picap also shows the object `FindKey`
    bool takes_key;      // has KayPicap and openkey
    bool relay;          // openkey also hides DoorOpenKay and switches the relay TartgetM on
};

inline constexpr KeyNoteRow k_key_note_rows[] = {
    {"FindKey", true, true, true},
    {"KeyPicapLL7", true, true, false},
    {"DoorCloseL5", false, false, false},
};

class KeyNote : public engine::Component {
public:
    explicit KeyNote(const KeyNoteRow& row) : row(row) {}

    engine::ObjectRef Zametka;
    engine::ObjectRef FindKey;
    bool dclosed = true;
    engine::ObjectRef KeyON;
    engine::ObjectRef KeyP;
    engine::AssetRef<engine::AudioClip> openSound;
    engine::ObjectRef SaundRoot;
    engine::ObjectRef TartgetM;
    engine::ObjectRef DoorOpenKay;

    // Only a scene that starts the script with `dclosed` false ever shows the note.
    void Picap();
    engine::Routine KayPicap();
    void openkey();

    const KeyNoteRow& row;
};

// Shows the found key each time and, the first time only, the message and the door swap.
class DoorLockKey : public engine::Component {
public:
    engine::ObjectRef KeyFound;
    engine::ObjectRef KeyInfoZnak;
    engine::ObjectRef KeyInfo;
    engine::ObjectRef SMS;
    engine::ObjectRef DoorClosd01;
    engine::ObjectRef DoorClosd02;
    bool dclosed = true;

    void opendoor();
};

// A key caption shown for 5 s when its object starts, with its opening and closing clips.
class KeyInfoL5 : public engine::Component {
public:
    engine::ObjectRef TextLebel1;
    engine::ObjectRef TextAnimationRoot;
    engine::AssetRef<engine::AnimationClip> TextOpen;
    engine::AssetRef<engine::AnimationClip> TextClose;

    void start() override;

private:
    engine::Routine show();
};

} // namespace game
