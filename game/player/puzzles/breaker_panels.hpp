// Two chapter puzzles of three tappable animated parts each. `FXDoor` is a panel of three
// breaker switches that act like radio buttons: the switch that is on selects which of three
// doors stands open. `FusionBOXL4` is a fuse box with three lids: lids 1 and 3 swap door objects
// and, both open, switch the chapter's next event on; lid 2 resets the box.
//
// A part's move plays a one-shot sound and a legacy clip on the part, keeps its pick collider
// off until the move's last step, and flips its `dclosed` flag only when the clip has ended, so
// overlapping moves of different parts each write their door objects when they end.
#pragma once

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// What both panels share: three parts, their clips, sounds and pick colliders.
class ThreePartPanel : public engine::Component {
public:
    engine::ObjectRef F1AnimationRoot;
    engine::ObjectRef F2AnimationRoot;
    engine::ObjectRef F3AnimationRoot;
    engine::AssetRef<engine::AnimationClip> F1Open;
    engine::AssetRef<engine::AnimationClip> F1Close;
    engine::AssetRef<engine::AudioClip> openSound;
    engine::AssetRef<engine::AudioClip> closeSound;
    float openvolum = 0.0f;
    float closevolum = 0.0f;
    bool dclosed1 = true;
    bool dclosed2 = true;
    bool dclosed3 = true;
    engine::ObjectRef DoorOFFpicap1;
    engine::ObjectRef DoorOFFpicap2;
    engine::ObjectRef DoorOFFpicap3;

protected:
    // Parts are numbered 1..3 as in scene data.
    bool& closed(int part);
    // Pick collider off, sound and clip of an opening or closing, then the clip's length.
    engine::Routine animate(int part, bool open);
    void set_pick(int part, bool on) const;
};

class FXDoor final : public ThreePartPanel {
public:
    engine::ObjectRef DoorClose1;
    engine::ObjectRef DoorClose2;
    engine::ObjectRef DoorClose3;
    engine::ObjectRef DoorOpen1;
    engine::ObjectRef DoorOpen2;
    engine::ObjectRef DoorOpen3;

    void Rub01() { toggle(1); }
    void Rub02() { toggle(2); }
    void Rub03() { toggle(3); }
    engine::Routine Open1() { return open(1); }
    engine::Routine Open2() { return open(2); }
    engine::Routine Open3() { return open(3); }
    engine::Routine Close1() { return close(1); }
    engine::Routine Close2() { return close(2); }
    engine::Routine Close3() { return close(3); }

private:
    void toggle(int part);
    engine::Routine open(int part);
    engine::Routine close(int part);
    // Door `open_door` open and the others closed; 0 closes all three.
    void show_doors(int open_door) const;
};

class FusionBOXL4 final : public ThreePartPanel {
public:
    engine::ObjectRef DoorClose1;
    engine::ObjectRef DoorClose2;
    engine::ObjectRef DoorCloseDv1;
    engine::ObjectRef AIStart;

    void opendoor1() { toggle(1); }
    void opendoor2() { toggle(2); }
    void opendoor3() { toggle(3); }
    engine::Routine Open1();
    engine::Routine Open2() { return reset(true); }
    engine::Routine Open3();
    engine::Routine Close1();
    engine::Routine Close2() { return reset(false); }
    engine::Routine Close3();
    void AIStartO();

private:
    void toggle(int part);
    engine::Routine reset(bool open);
};

} // namespace game
