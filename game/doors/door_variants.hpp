// The toggling doors that add steps of their own to the shared routines: the code-locked door
// with its blocker, the door that stays open until a blocker event slams it, the creature door
// that first needs its key, the door whose first opening sets off a jump scare, and the door that
// opens once and is later slammed shut for good.
#pragma once

#include "game/doors/blockers.hpp"
#include "game/doors/toggle_door.hpp"
#include "game/player/player_rig.hpp"

namespace game {

// Untappable until the code is accepted (scene data starts its pick object inactive).
class DoorOpenAvtoCod : public ToggleDoor, public BlockerFields {
public:
    using ToggleDoor::ToggleDoor;
    float volume = 0.0f;
    engine::ObjectRef BlockCode1;
    engine::ObjectRef BlockCode2;
    engine::ObjectRef OpenCODE;
    engine::ObjectRef PanelCode;

    engine::Routine ClosedD();
    void CODEON();
    void start() override;
};

// While `auto` is true the door never closes by itself; the first blocker handler slams it and
// makes it an auto-close door for the rest of the scene.
class DoorOpenAvtomativa : public ToggleDoor {
public:
    using ToggleDoor::ToggleDoor;
    bool auto_ = true; // scene data: "auto"
    engine::ObjectRef DoorCloseOBJ;

    engine::Routine DoorAvtoBlock();
    engine::Routine DoorAvtoBlock2();

protected:
    bool auto_close_held() const override { return auto_; }

private:
    engine::Routine slam(bool show_block);
};

// The first `opendoor` plays the unlocking sound and only then opens; later ones toggle. A
// creature opens it without looking at the key.
class DoorMonstrKey : public ToggleDoor {
public:
    using ToggleDoor::ToggleDoor;
    bool keyclosed = true;
    engine::AssetRef<engine::AudioClip> OpenDSound;
    engine::ObjectRef KeyFind;

    void opendoor() override;
    void OpenD();
    engine::Routine OpenC();
};

// The first opening starts the scare beside it: the cameras flicker off with the scare objects
// shown, 3.3 s from the start of the opening in all.
class DoorSobitiya : public ToggleDoor, public ScareFields {
public:
    using ToggleDoor::ToggleDoor;
    bool sobitiya = true;
    PlayerRig rig{rig_row("DoorSobitiya")}; // Camera1, Camera2

    engine::Routine Horror();

protected:
    void opening_begins() override;
    void opened() override;

private:
    void flicker(bool cameras_on);
};

// Once open it cannot be tapped; Close2 slams it and swaps in the closed-door object for good.
class DoorOpenWan : public ToggleDoor {
public:
    using ToggleDoor::ToggleDoor;
    engine::ObjectRef DoorClosed;
    engine::ObjectRef DoorOpened;
    engine::AssetRef<engine::AnimationClip> DoorClose1;
    engine::AssetRef<engine::AudioClip> closeSound1;

    engine::Routine Close2();
};

} // namespace game
