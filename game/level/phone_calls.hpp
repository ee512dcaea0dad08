// The chapters' phone calls: the build-up to the first ringing phone, the pick-up handlers that
// swap the phone objects, the three conversations shown as subtitles, the scare flicker bound
// to one phone, and the phone screen of the last call, whose decline button locks the screen
// for a moment and whose answer button ends the game in "TheEND".
#pragma once

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "game/level/subtitle_sequence.hpp"
#include "game/player/player_rig.hpp"

namespace game {

// The build-up to the first call: footsteps at 10 s, a bang and a scary sound at 45 s, the
// phone rings at 50 s and can be picked up from 55 s after the object starts.
class TimerTelefon final : public engine::Component {
public:
    engine::ObjectRef TelefonON;
    engine::ObjectRef TelefonOFF;
    engine::ObjectRef StrashniyZvuk;
    engine::ObjectRef Boom;
    engine::ObjectRef Shagi;
    engine::ObjectRef PicapTelefon;

    void start() override;

private:
    engine::Routine build_up();
};

// The first conversation: eleven lines, then the camcorder, its batteries and the task.
class TelefonOtvet final : public SubtitleSequence {
public:
    TelefonOtvet() : SubtitleSequence(subtitle_row("TelefonOtvet")) {}

    engine::ObjectRef CameraOFF;
    engine::ObjectRef CameraON;
    engine::ObjectRef Batt1;
    engine::ObjectRef Batt2;
    engine::ObjectRef CameraPoisk;
    engine::ObjectRef Zadanie;
    engine::ObjectRef OFFTelefon;

protected:
    engine::Routine run() override;
};

// The level-11 call: twelve lines, then the sounds swap and the chapter's end comes on.
// TelefonUPL11 has already taken the pause button's collider away.
class TelefonRazgovorL11 final : public SubtitleSequence {
public:
    TelefonRazgovorL11() : SubtitleSequence(subtitle_row("TelefonRazgovorL11")) {}

    engine::ObjectRef SaundENDTelefon;
    engine::ObjectRef Anfriz;
    engine::ObjectRef ENDGame;
    engine::ObjectRef SaundOFF;
    engine::ObjectRef SaundON;

protected:
    engine::Routine run() override;
    void warn_about_host() override;
};

// The intro call: the ringing, then six lines without a panel; the ringing stays on.
class TelefonRazgovorIntro final : public SubtitleSequence {
public:
    TelefonRazgovorIntro() : SubtitleSequence(subtitle_row("TelefonRazgovorIntro")) {}

    engine::ObjectRef Zvonok;
    engine::ObjectRef Zvonok2;

protected:
    engine::Routine run() override;
};

// A phone picked up (the pick-up sound, then the button and the door swap), and the scare
// flicker of the player's views bound to it.
class TelefonPicap final : public engine::Component, public ScareFields {
public:
    engine::ObjectRef TelefonObject;
    engine::ObjectRef TelefonCnopca;
    engine::ObjectRef DoorOpen;
    engine::ObjectRef DoorClose;
    PlayerRig rig{rig_row("TelefonPicap")}; // Camera1, Camera2
    engine::Ref<engine::AudioSource> SaundRazgovor;
    engine::AssetRef<engine::AudioClip> PicapSaund;

    engine::Routine Picap();
    void Picap1();
    engine::Routine Sulva2();

private:
    void flicker(bool views_on);
};

// Pick-ups that swap phone objects at once.
class TelefonONOFF final : public engine::Component {
public:
    engine::ObjectRef TelefonON;
    engine::ObjectRef TelefonOFF;
    engine::ObjectRef TriggerTelefon;

    void Picap();
};

class TelefonPicapL1 final : public engine::Component {
public:
    engine::ObjectRef Telefon;
    engine::ObjectRef TextLevel;
    engine::ObjectRef Saund;

    void Picap();
};

// The level-11 phone picked up: the pause button stops answering and the conversation starts.
class TelefonUPL11 final : public engine::Component {
public:
    engine::ObjectRef DialgStart;
    engine::ObjectRef TelefonUP;
    engine::ObjectRef ZVUKTelefon;
    PlayerRig rig{rig_row("TelefonUPL11")}; // Pause

    void Picap();
};

// The phone screen of the last call. Declining locks the screen for 3 s and rings again;
// answering turns the view to tape and ends the game in "TheEND" 9.3 s after the tap.
class TelefonUpravlenie final : public engine::Component {
public:
    PlayerRig rig{rig_row("TelefonUpravlenie")}; // PlayerCamera
    engine::Ref<engine::AudioSource> ZvukSource;
    engine::AssetRef<engine::AudioClip> PolojitSound;
    engine::ObjectRef OtvetitSound;
    engine::ObjectRef TelefonZvonokAnimation;
    engine::ObjectRef Otvet;
    engine::ObjectRef Otvet2;
    engine::ObjectRef Polojit;
    engine::ObjectRef TelefonText;
    engine::ObjectRef ObjectRootAnimationBG;
    engine::AssetRef<engine::AnimationClip> SpriteBGNizBloc;
    engine::AssetRef<engine::AnimationClip> SpriteBGNizUnloc;
    engine::ObjectRef Zamok;
    engine::ObjectRef DinamikON;
    engine::ObjectRef ReverZone;

    engine::Routine Brake();
    engine::Routine OnBrake();
    engine::Routine ActiveTelefon();

private:
    void show_ringing(bool on);
    void button_sound();
};

} // namespace game
