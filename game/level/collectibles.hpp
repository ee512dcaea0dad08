// Collectibles and story flags: the artefact hunt that brings the monster in and opens the way
// out, the page countdown of the stalker chapter, the readable note, and the small writers and
// readers of the keys that outlive a scene (drawings and notes found, the camcorder owned, the
// scripted block passed). The two countdowns keep their counters static, so pick-ups of any
// scene lower them; each watcher sets its counter again when it starts, and fires each step
// once, guarded by a flag of its own.
#pragma once

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

class ArtefactCounter final : public engine::Component {
public:
    // Artefacts still to find; 5 at first use and whenever a watcher starts.
    static inline int mainCount = 5;
    static void reset_statics() { mainCount = 5; }

    bool mainCount4 = true;
    bool mainCount3 = true;
    bool mainCount2 = true;
    bool mainCount1 = true;
    bool mainCount0 = true;
    engine::ObjectRef monster;
    engine::ObjectRef monsterPlace;      // a transform: its object
    engine::ObjectRef monsterStartPlace; // optional
    engine::AssetRef<engine::AudioClip> finalSound;
    engine::Ref<engine::AudioSource> audioEnter;

    void start() override;
    void update() override;
};

class ArtefactPicker final : public engine::Component {
public:
    engine::ObjectRef thisObject;
    engine::AssetRef<engine::AudioClip> pickSound;
    engine::Ref<engine::AudioSource> audioEnter;

    void on_tap() override;
};

class SlenderZP final : public engine::Component {
public:
    // Pages still to find; 6 at first use, 7 whenever a watcher starts.
    static inline int mainCount = 6;
    static void reset_statics() { mainCount = 6; }

    bool mainCount6 = true;
    bool mainCount5 = true;
    bool mainCount4 = true;
    bool mainCount3 = true;
    bool mainCount2 = true;
    bool mainCount1 = true;
    engine::ObjectRef SlenderMan1;
    engine::ObjectRef SlenderMan2;
    engine::ObjectRef ZapOFF1, ZapOFF2, ZapOFF3, ZapOFF4, ZapOFF5, ZapOFF6;
    engine::ObjectRef ZapON1, ZapON2, ZapON3, ZapON4, ZapON5, ZapON6;
    engine::ObjectRef Exite;
    engine::AssetRef<engine::AnimationClip> DoorOpen;
    engine::ObjectRef LevelWin;
    engine::ObjectRef CarON;

    void start() override;
    void update() override;

private:
    void mark_page(int page);
    engine::Routine show_car();
};

class ZapiskaLevel final : public engine::Component {
public:
    engine::ObjectRef ZAPOBJ;
    engine::ObjectRef Zapiska;
    engine::AssetRef<engine::AudioClip> openSound;
    engine::AssetRef<engine::AudioClip> closeSound;
    engine::Ref<engine::AudioSource> Source;

    void Picap();
    void closePicap();
};

class PicapRisunki final : public engine::Component {
public:
    void Risunok1();
    void Risunok2();
};

// Clears the found notes and drawings for a new run.
class ZapiskiOFF final : public engine::Component {
public:
    void start() override;
};

// Marks the scripted block as passed, for good.
class LZOL_2 final : public engine::Component {
public:
    void start() override;
};

// Shows the scripted block until it has been passed once.
class LZSOL final : public engine::Component {
public:
    engine::ObjectRef FenkoTalvek;
    engine::ObjectRef Block;
    engine::ObjectRef ES;

    void awake() override;
};

// The camcorder is not owned yet when this chapter starts.
class PRCam final : public engine::Component {
public:
    void start() override;
};

class PicapCamera07 final : public engine::Component {
public:
    engine::ObjectRef CameraPicap;
    engine::ObjectRef CameraInv;
    engine::ObjectRef CubPicap;

    void Picap();
};

class PicapCameraL7 final : public engine::Component {
public:
    engine::ObjectRef CameraPicapOFF;
    engine::ObjectRef CameraPicapON;
    engine::ObjectRef CameraOBJ;

    void Picap();
};

} // namespace game
