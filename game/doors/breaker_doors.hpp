// Breaker levers the player throws on and off, and the level-3 exit that opens once its
// breaker's handle has been found. The levers are toggling doors whose throw is the opening or
// closing clip; at the end of each throw, never during it, they swap their scene objects.
#pragma once

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "game/doors/toggle_door.hpp"

namespace game {

// RubilnikLevel-3 and RubilnikTokONOFF (the one with sparks, by its row).
class BreakerLever : public ToggleDoor {
public:
    using ToggleDoor::ToggleDoor;
    engine::ObjectRef Molniya1;
    engine::ObjectRef Molniya2;
    engine::ObjectRef OpenDoorTrigger1;
    engine::ObjectRef OpenDoorTrigger2;

protected:
    void opened() override { swap(true); }
    void closed() override { swap(false); }

private:
    void swap(bool thrown_on);
};

// The breaker and exit of level 3: a hint when the breaker is found without its handle, the
// handle arms it (and lets the creature loose), and throwing it opens the exit door once.
class KeyLewelWin03 : public engine::Component {
public:
    bool dclosed = true;
    engine::ObjectRef PicapRubilnik;
    engine::ObjectRef SMSRubilnikON;
    engine::ObjectRef SMSRubilnikOFF;
    engine::ObjectRef RubilnikCubeOFF;
    engine::ObjectRef MenuVopros;
    engine::ObjectRef MenuRubilnik;
    engine::ObjectRef SMS;
    engine::ObjectRef MonstrPila;
    engine::ObjectRef DoorDop;
    engine::ObjectRef DoorDop2;
    engine::ObjectRef RubilnikObject;
    engine::ObjectRef SaunRubilnik;
    engine::ObjectRef SaundL;
    engine::ObjectRef RubilnikWin;
    bool sclosed = true;
    engine::ObjectRef DoorAnimationRoot;
    engine::ObjectRef DoorOFFpicap;
    engine::AssetRef<engine::AnimationClip> DoorOpen;
    engine::AssetRef<engine::AnimationClip> DoorClose; // declared for scene data, never played
    engine::AssetRef<engine::AudioClip> openSound;
    engine::AssetRef<engine::AudioClip> closeSound; // declared for scene data, never played
    float openvolum = 0.0f;
    float closevolum = 0.0f; // declared for scene data, never used
    engine::ObjectRef OpenDoorTrigger2;

    void PicapRub();
    void RubilnikFind();
    void opendoor();
    engine::Routine Open();
    void Close();
    void start() override;
};

} // namespace game
