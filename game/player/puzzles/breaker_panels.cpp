// The breaker switches' and the fuse box's moves.
#include "game/player/puzzles/breaker_panels.hpp"

#include "game/doors/door_steps.hpp"

namespace game {

using doors::in;
using doors::set_collider;
using doors::set_shown;

namespace {

// Plays the opening and closing moves of three-part panels as routines. A tap reaches a panel's
// toggle, which reads the part's closed flag and starts the opposite move. That move awaits the
// shared animate step, and only then writes the flag, swaps the door objects and turns the part's
// pick collider back on. The two panels differ in what follows the clip: one keeps a single part
// on, the other ties its lids together through their flags.
constexpr const char* k_roots[] = {"F1AnimationRoot", "F2AnimationRoot", "F3AnimationRoot"};
constexpr const char* k_picks[] = {"DoorOFFpicap1", "DoorOFFpicap2", "DoorOFFpicap3"};

} // namespace

// Returns a reference, so the same call serves to test a flag and to set it.
bool& ThreePartPanel::closed(const int part) {
    return part == 1 ? dclosed1 : (part == 2 ? dclosed2 : dclosed3);
}

void ThreePartPanel::set_pick(const int part, const bool on) const {
    const engine::ObjectRef& pick =
        part == 1 ? DoorOFFpicap1 : (part == 2 ? DoorOFFpicap2 : DoorOFFpicap3);
    // The part must be 1..3, because the name is looked up at part - 1: part 3 reads slot 2.
    set_collider(pick, k_picks[part - 1], on);
}

engine::Routine ThreePartPanel::animate(const int part, const bool open) {
    const engine::ObjectRef& root =
        part == 1 ? F1AnimationRoot : (part == 2 ? F2AnimationRoot : F3AnimationRoot);
    const char* root_field = k_roots[part - 1];
    // One pair of clips and sounds serves all three parts; only the animated root differs.
    const engine::AnimationClip& clip = open ? in(F1Open, "F1Open") : in(F1Close, "F1Close");
    const engine::AudioClip& sound =
        open ? in(openSound, "openSound") : in(closeSound, "closeSound");
    set_pick(part, false);
    doors::one_shot(doors::carried<engine::AudioSource>(root, root_field, "AudioSource"), sound,
                    open ? openvolum : closevolum);
    doors::play_clip(root, root_field, clip);
    // Callers resume after the clip's length and must turn the pick collider back on themselves.
    co_await engine::wait(clip.length);
}

void FXDoor::toggle(const int part) {
    start_routine(closed(part) ? open(part) : close(part));
}

engine::Routine FXDoor::open(const int part) {
    // The switch that was on goes off meanwhile: the first open one in part order.
    for (int other = 1; other <= 3; ++other) {
        if (other != part && !closed(other)) {
            // Started, not awaited, so both switches move at the same time. With part 1 on and
            // part 3 tapped, the loop stops at 1 and never looks at 2.
            start_routine(close(other));
            break;
        }
    }
    co_await animate(part, true);
    closed(part) = false;
    show_doors(part);
    set_pick(part, true);
}

engine::Routine FXDoor::close(const int part) {
    co_await animate(part, false);
    closed(part) = true;
    // 0 equals no door number in the loop, so every closed door is shown and every open one
    // hidden.
    show_doors(0);
    set_pick(part, true);
}

void FXDoor::show_doors(const int open_door) const {
    const engine::ObjectRef* closed_doors[] = {&DoorClose1, &DoorClose2, &DoorClose3};
    const engine::ObjectRef* open_doors[] = {&DoorOpen1, &DoorOpen2, &DoorOpen3};
    constexpr const char* closed_names[] = {"DoorClose1", "DoorClose2", "DoorClose3"};
    constexpr const char* open_names[] = {"DoorOpen1", "DoorOpen2", "DoorOpen3"};
    for (int door = 1; door <= 3; ++door) {
        set_shown(*closed_doors[door - 1], closed_names[door - 1], door != open_door);
        set_shown(*open_doors[door - 1], open_names[door - 1], door == open_door);
    }
}

void FusionBOXL4::toggle(const int part) {
    const bool open = closed(part);
    switch (part) {
    case 1:
        start_routine(open ? Open1() : Close1());
        break;
    case 2:
        start_routine(open ? Open2() : Close2());
        break;
    default:
        start_routine(open ? Open3() : Close3());
        break;
    }
}

engine::Routine FusionBOXL4::Open1() {
    co_await animate(1, true);
    // Must be written before AIStartO, which reads this flag together with lid 3's.
    dclosed1 = false;
    set_shown(DoorClose1, "DoorClose1", false);
    set_shown(DoorCloseDv1, "DoorCloseDv1", true);
    set_pick(1, true);
    AIStartO();
}

engine::Routine FusionBOXL4::Open3() {
    co_await animate(3, true);
    dclosed3 = false;
    // Lid 3 hides DoorClose2, while DoorCloseDv1 is shared with lid 1.
    set_shown(DoorClose2, "DoorClose2", false);
    set_shown(DoorCloseDv1, "DoorCloseDv1", true);
    set_pick(3, true);
    AIStartO();
}

engine::Routine FusionBOXL4::Close1() {
    co_await animate(1, false);
    dclosed1 = true;
    // DoorCloseDv1 stays as it is here; only the reset through lid 2 hides it.
    set_shown(DoorClose1, "DoorClose1", true);
    set_pick(1, true);
}

engine::Routine FusionBOXL4::Close3() {
    co_await animate(3, false);
    dclosed3 = true;
    set_shown(DoorClose2, "DoorClose2", true);
    set_pick(3, true);
}

// Lid 2 either way resets the box: the other lids close, lid 3 half a second after lid 1.
engine::Routine FusionBOXL4::reset(const bool open) {
    co_await animate(2, open);
    dclosed2 = !open;
    set_shown(DoorClose1, "DoorClose1", true);
    set_shown(DoorClose2, "DoorClose2", true);
    set_shown(DoorCloseDv1, "DoorCloseDv1", false);
    set_pick(2, true);
    if (!dclosed1) {
        start_routine(Close1());
    }
    co_await engine::wait(0.5f);
    // Read after the wait, so a lid 3 whose opening ended during that half second is closed too.
    if (!dclosed3) {
        start_routine(Close3());
    }
}

void FusionBOXL4::AIStartO() {
    if (!dclosed1 && !dclosed3) {
        set_shown(AIStart, "AIStart", true);
    }
}

} // namespace game
