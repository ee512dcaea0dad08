// How the story moves on past a death, between chapters and at the endings: the death sequence
// and the small scripts of the death and waiting screens, the death cut-scenes, the timed text
// slides of the story scenes, the timed exits of the endings and the last chapter's finale with
// its slow motion.
#pragma once

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"

namespace game {

// The player's death: fade, the player rig's two roots destroyed, the death scene "Dead". No
// save point: a death does not save the camcorder.
class DeadLevel final : public engine::Component {
public:
    void start() override; // the roots are the objects tagged "Player" and "Hudo" now
    engine::Routine Dead();

    engine::ObjectRef Player;
    engine::ObjectRef Hudo;
};

// A death or waiting screen that moves on to the scene in its field after 2 s.
class DeadLevelE final : public engine::Component {
public:
    void start() override;
    engine::Routine Load();

    std::string LoadLevel;
};

// A death screen's caption and tap target appear after 2.6 s.
class PauseDeadL final : public engine::Component {
public:
    void start() override;
    engine::Routine NN();

    engine::ObjectRef Nadpis;
    engine::ObjectRef Touch;
};

// A waiting screen's tap target appears after 20 s.
class LL10Pause final : public engine::Component {
public:
    void start() override;
    engine::Routine NN();

    engine::ObjectRef Touch;
};

// A tap target: switches on the object that takes the player on.
class ToucjDead final : public engine::Component {
public:
    void on_tap() override;

    engine::ObjectRef LoadMenu;
};

// The death cut: after 1 s the player's views and pause button go and the cut-scene object
// shows. Nothing is restored.
class MaxDead final : public engine::Component {
public:
    void start() override;
    engine::Routine intro();

    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Camera> PlayerCameraWeapon;
    engine::Ref<engine::Camera> HudoCamera;
    engine::ObjectRef Max;
    engine::ObjectRef Pause;
    engine::ObjectRef CameraVR;
};

// The death cinema: the level's sound and cameras go, the cinema starts, and 11.5 s later its
// stop object is switched on. Neither cinema object is switched off again.
class DeathCinema : public engine::Component {
public:
    engine::ObjectRef NerriStart;
    engine::Ref<engine::Camera> Camera1;
    engine::Ref<engine::Camera> Camera2;
    engine::Ref<engine::Camera> Camera3;
    engine::ObjectRef LevelSaund;
    engine::ObjectRef SinemaSatr;
    engine::ObjectRef SinemaStop;

protected:
    engine::Routine cinema();
};

// The cinema started with its object.
class DeadLevel2Sinema final : public DeathCinema {
public:
    void start() override;
    engine::Routine Sinema() { return cinema(); }
};

// The cinema started by Picap, which also switches its trigger off.
class DeadLevel2SPicap final : public DeathCinema {
public:
    engine::Routine Picap();

    engine::ObjectRef TriggerOBJ;
};

// The lost ending's exit: a slow fade to black, then "END".
class ENDEL final : public engine::Component {
public:
    void start() override;
    engine::Routine next();
    void nextload();
};

// The intro cinema's exit: 9 s, a fade, "Load2".
class ENDIntroLevel final : public engine::Component {
public:
    void start() override;
    engine::Routine LoadLevelS();
};

// The story slides between chapters: four texts in turn, a slow fade, "LoadLevel3".
class TextIntroPlay final : public engine::Component {
public:
    void start() override;
    engine::Routine next();
    void nextload();

    engine::ObjectRef Text1;
    engine::ObjectRef Text2;
    engine::ObjectRef Text3;
    engine::ObjectRef Text4;
};

// The won ending's slides: seven texts, the characters behind the black screen, a last look at
// Dorika, then "END".
class TextEW final : public engine::Component {
public:
    void start() override;
    engine::Routine next();
    engine::Routine nextload();

    engine::ObjectRef Text1;
    engine::ObjectRef Text2;
    engine::ObjectRef Text3;
    engine::ObjectRef Text4;
    engine::ObjectRef Text5;
    engine::ObjectRef Text6;
    engine::ObjectRef Text7;
    engine::ObjectRef Doctor;
    engine::ObjectRef Police;
    engine::ObjectRef Dorika;
    engine::ObjectRef SaundDorika;
    engine::ObjectRef SaundDorika2;
};

// The tape-noise exit: the tape sound and filter, a fade, then the scene in its field.
class TheEND final : public engine::Component {
public:
    void start() override;
    engine::Routine Load();

    std::string LoadLevel;
    engine::AssetRef<engine::AudioClip> touchSound1;
    engine::Ref<engine::AudioSource> Sound;
    engine::Ref<engine::Camera> PlayerCamera;
};

// The last chapter's finale: the cinema starts at once, 1 s later the world and three of its
// sounds run at 0.3 for 3 s of game time (10 s of real time), then the crash, a slow fade and
// "Dead2". The time scale is the whole run's: whatever ends a finale in slow motion (the scene
// switch of an earlier run, a destroy, a deactivation) puts it back to 1.
class TheENDLL11 final : public engine::Component {
public:
    void Picap();
    engine::Routine END();
    void on_disable() override;
    void on_destroy() override;

    engine::ObjectRef MaxSinema;
    engine::ObjectRef PirratSinema;
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Camera> PlayerCamera1;
    engine::Ref<engine::Camera> PlayerCamera2;
    engine::ObjectRef MaxCamera;
    engine::ObjectRef DoorOPEN;
    engine::ObjectRef Freez;
    engine::ObjectRef Player;
    engine::ObjectRef PlayerHudo;
    engine::ObjectRef Spher;
    engine::ObjectRef PirratCrash;
    engine::Ref<engine::AudioSource> Saund1;
    engine::Ref<engine::AudioSource> Saund2;
    engine::Ref<engine::AudioSource> Saund3;
    engine::ObjectRef Pause;

private:
    void set_slow_motion(float scale);
    int slowed_runs_ = 0; // runs of END between the slow-down and the restore
};

} // namespace game
