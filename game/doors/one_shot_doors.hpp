// Doors and objects that play their clip once and keep no open-or-closed state: a door that
// opens on a tap or when its object starts, a locked door that rattles and then shows a hint, a
// scare door that shows a character, the quest door that is never tapped again, and the door
// whose opening knocks a picture off the wall. Each invocation acts anew.
#pragma once

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/occlusion_portal.hpp"
#include "game/doors/blockers.hpp"

namespace game {

// The fields of a one-shot sound and clip (a plain base shared by several scripts).
struct OneShotFields {
    engine::ObjectRef ObjectRootAnimation;
    engine::Ref<engine::AudioSource> SaundObjectPlay;
    engine::AssetRef<engine::AudioClip> SaundPlay;
    engine::AssetRef<engine::AnimationClip> AnimationPlay;
    float volume = 0.0f;

    // The sound and then the clip.
    void play_once() const;
};

class AvtoAnimation : public engine::Component, public OneShotFields {
public:
    void Avto() { play_once(); }
};

// A one-shot and, on its second set of fields, a blocker that then shows a quest item. One
// `volume` serves both sounds.
class AvtoAnimToo : public engine::Component, public OneShotFields, public BlockerFields {
public:
    engine::ObjectRef QestPredmet;
    void Avto() { play_once(); }
    engine::Routine Avto2();
    void start() override;
};

// Plays its clip (no sound) when its object starts.
class AutoAnimL2 : public engine::Component {
public:
    engine::ObjectRef ObjectRootAnimation;
    engine::AssetRef<engine::AnimationClip> AnimationPlay;
    void start() override;
};

class AutoAnimationTouch : public engine::Component, public OneShotFields {
public:
    engine::ObjectRef DoorClose;
    engine::Ref<engine::OcclusionPortal> OccluBox;
    void Picap();
};

// Plays its sound and clip when its object starts and closes the portal when the clip ends.
class AnimationDoorCloseOPen : public engine::Component, public OneShotFields {
public:
    engine::Ref<engine::OcclusionPortal> OccluBox;
    void start() override;

private:
    engine::Routine play_and_close();
};

// Hides its own pick object, so the door is never tapped again.
class QestWin00 : public engine::Component {
public:
    engine::ObjectRef DoorAnimationRoot;
    engine::ObjectRef DoorOFFpicap;
    engine::AssetRef<engine::AnimationClip> DoorOpen;
    engine::AssetRef<engine::AudioClip> openSound;
    float openvolum = 0.0f;
    engine::ObjectRef BlockOgon;
    engine::ObjectRef TriggerQest;
    void Picap();
};

// The locked door: it rattles (its clip and sound) and then shows a hint.
class DoorError : public engine::Component {
public:
    engine::ObjectRef DoorRoot;
    engine::AssetRef<engine::AnimationClip> DoorOpen;
    engine::AssetRef<engine::AudioClip> openSound;
    engine::ObjectRef BoxClosed;
    float openvolum = 0.0f;
    engine::Routine ErrorDoorClosed();
};

// A scare door: HorrorOpen shows the character, HorrorClosed shuts the door and hides her when
// its clip ends.
class DoorHorror : public engine::Component {
public:
    engine::ObjectRef ObjectRootAnimation;
    engine::Ref<engine::AudioSource> SaundObjectPlay;
    engine::AssetRef<engine::AudioClip> SaundPlay;
    engine::AssetRef<engine::AnimationClip> AnimationPlay;
    float volume = 0.0f;
    engine::ObjectRef ObjectRootAnimation1;
    engine::Ref<engine::AudioSource> SaundObjectPlay1;
    engine::AssetRef<engine::AudioClip> SaundPlay1;
    engine::AssetRef<engine::AnimationClip> AnimationPlay1;
    float volume1 = 0.0f;
    engine::ObjectRef Dorika;
    void HorrorOpen();
    engine::Routine HorrorClosed();
};

// The door opens, and when its clip ends the picture beside it falls: the picture is swapped for
// its physics copy.
class CartinaOpenDoor : public engine::Component {
public:
    engine::ObjectRef KartinaPhisix;
    engine::ObjectRef Kartina1;
    engine::ObjectRef DoorAnimationRoot;
    engine::Ref<engine::AudioSource> openCartina;
    engine::AssetRef<engine::AudioClip> openSound;
    engine::AssetRef<engine::AnimationClip> DoorOpen;
    engine::ObjectRef DoorCloseOFF;
    engine::Routine Picap();
};

} // namespace game
