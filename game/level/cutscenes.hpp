// The chapters' intros and cut-scenes. Most take the view from the player (the player rig's
// camera components are disabled, the pause button goes or stops answering), show a scene
// camera object for fixed seconds under fades, give the view back and switch on activation
// relays (TargetM) that set off what comes next. Three timed intros of the same kind end a
// chapter after its intro, dip the screen to black, or swap a sound and an animation.
#pragma once

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "game/player/player_rig.hpp"

namespace game {

// The level-6 intro: the intro camera's view from the scene's start, the player's view back
// 17.7 s later and the chapter title 2 s after that.
class StartLevel6 final : public engine::Component {
public:
    engine::ObjectRef CamIntro;
    PlayerRig rig{rig_row("StartLevel6")}; // PlayerCamera, PlayerCameraWeapon, HudoCamera, Pause
    engine::ObjectRef Max;
    engine::ObjectRef TargetM1;
    engine::ObjectRef Glava;
    engine::ObjectRef CameraVR;
    engine::ObjectRef CubNerrie;
    engine::ObjectRef SaundLevelON;

    void start() override;
    engine::Routine intro();
};

// A 7 s view through CameraEchen between two fades towards black.
class CameraIntroL04 final : public engine::Component {
public:
    PlayerRig rig{rig_row("CameraIntroL04")}; // Camera1, Camera2, Camera3, Pause
    engine::ObjectRef CameraEchen;
    engine::ObjectRef TargetM;
    engine::ObjectRef TargetM2;
    engine::ObjectRef OBJ01;
    engine::ObjectRef OBJ02;
    engine::ObjectRef Look;

    engine::Routine Intro();
};

// A 2.3 s cut to the zombie camera, without fades; its sound stays on.
class ZombiCameraAction final : public engine::Component {
public:
    PlayerRig rig{rig_row("ZombiCameraAction")}; // Camera1, Camera2, Camera3, Pause
    engine::ObjectRef SaundM;
    engine::ObjectRef CameraZombi;
    engine::ObjectRef TargetM;
    engine::ObjectRef TargetM2;

    engine::Routine intro();
};

// A 10 s scene through MaxScen; at its end the player's views come back, whatever took them.
class SinemaScrept final : public engine::Component {
public:
    PlayerRig rig{rig_row("SinemaScrept")}; // PlayerCamera, PlayerCamera1, PlayerCamera2
    engine::ObjectRef MaxScen;
    engine::ObjectRef VideoCamera;
    engine::ObjectRef TextScen;

    engine::Routine StartScen();
    engine::Routine EndVideo();
};

// The level-6 dialog intro: the player's views go, the dialog and its characters come and the
// target camera shows; the dialog and the relay carry the scene on.
class StartIntroL6 final : public engine::Component {
public:
    engine::ObjectRef Quessa;
    engine::ObjectRef TargetM1;
    engine::ObjectRef Max;
    engine::ObjectRef Max2;
    PlayerRig rig{rig_row("StartIntroL6")}; // PlayerCamera, PlayerCamera1, Pause
    engine::ObjectRef Camera;
    engine::ObjectRef TargetCamera;
    engine::ObjectRef StartDialog;

    void start() override;
    engine::Routine Intro();
};

// The level-3 intro, set off by a pick-up.
class StartIntroL3 final : public engine::Component {
public:
    engine::ObjectRef Intro;
    engine::ObjectRef TargetM;
    engine::ObjectRef TartetM2;
    engine::ObjectRef Object1;

    void Picap();
};

// Takes the player's views away when its object starts (a later scene gives them back).
class StartLevelCamera final : public engine::Component {
public:
    PlayerRig rig{rig_row("StartLevelCamera")}; // PlayerCamera, PlayerCamera1, PlayerCamera2

    void start() override;
    void Fun();
};

// An intro that ends its chapter: ENDGame comes on 109 s after StartIntro, whatever happens.
class WimLevelIntro final : public engine::Component {
public:
    engine::ObjectRef Photo;
    engine::ObjectRef PhotoDell;
    engine::ObjectRef Sinema;
    engine::ObjectRef StartText;
    engine::ObjectRef ENDGame;
    engine::ObjectRef DoorClose;
    engine::ObjectRef Wenk;
    engine::ObjectRef Quessa;

    engine::Routine StartIntro();
    engine::Routine END();
};

// A dip to black 1.5 s after its object starts, clear again 2 s later.
class CameraMAx final : public engine::Component {
public:
    void start() override;

private:
    engine::Routine dip();
};

// 7 s after its object starts: the sound swaps and the child starts running.
class CameraStopEffect final : public engine::Component {
public:
    engine::ObjectRef RebonokAnimationRoot;
    engine::AssetRef<engine::AnimationClip> RebenokRun;
    engine::ObjectRef Saund;
    engine::ObjectRef SV;
    engine::ObjectRef Saund2;

    void start() override;
    engine::Routine End();
};

} // namespace game
