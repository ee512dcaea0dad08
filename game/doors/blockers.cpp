// The blocker routine and its members.
#include "game/doors/blockers.hpp"

#include <utility>

#include "game/doors/door_steps.hpp"

namespace game {

using doors::in;

// The Avto handlers below build their steps and hand over to this routine. The steps are taken by
// value, so the callbacks live in the routine across its wait; the blocker is only referenced and
// must outlive it. A required field left unset throws where it is read, and the switches made
// before that stay made.
engine::Routine move_blocker(BlockerFields& blocker, const float volume, BlockerSteps steps) {
    doors::set_shown(blocker.DoorBlock, "DoorBlock", false);
    doors::set_collider(blocker.DoorBlock2, "DoorBlock2", false);
    if (steps.after_hiding) {
        steps.after_hiding();
    }
    const engine::AudioClip& sound = in(blocker.SaundPlay2, "SaundPlay2");
    doors::one_shot(in(blocker.SaundObjectPlay2, "SaundObjectPlay2"), sound, volume);
    // The clip and its root are read only on this branch, so a blocker with with_clip false may
    // leave both fields unset.
    if (steps.with_clip) {
        const engine::AnimationClip& clip = in(blocker.AnimationPlay2, "AnimationPlay2");
        doors::play_clip(blocker.ObjectRootAnimation2, "ObjectRootAnimation2", clip);
        co_await engine::wait(clip.length);
    } else {
        co_await engine::wait(sound.length);
    }
    doors::set_shown(blocker.DoorBlock2, "DoorBlock2", true);
    doors::set_collider(blocker.DoorBlock2, "DoorBlock2", true);
    if (steps.after_showing) {
        steps.after_showing();
    }
}

engine::Routine AvtoAnimationClosed::Avto() {
    return move_blocker(*this, volume, {});
}

void AvtoAnimationClosed::start() {
    // DoorBlock goes off in the routine's first step, so a script on it or beneath it would stop
    // before DoorBlock2 is shown.
    doors::warn_if_host(*this, DoorBlock, "DoorBlock", "Avto");
}

engine::Routine DoorBlockL02::Avto() {
    BlockerSteps steps;
    steps.after_hiding = [this] {
        doors::set_shown(KeyInfo, "KeyInfo", true);
        doors::set_shown(QestMenu, "QestMenu", true);
    };
    return move_blocker(*this, volume, std::move(steps));
}

void DoorBlockL02::start() {
    doors::warn_if_host(*this, DoorBlock, "DoorBlock", "Avto");
}

void QestKeyLevel1::SMS() {
    if (dclosed) {
        doors::set_shown(QestSMS, "QestSMS", true);
    }
    // Cleared on the first call, whether it came directly or through Avto, so the message does not
    // show again.
    dclosed = false;
}

engine::Routine QestKeyLevel1::Avto() {
    // Avto is a plain function that returns a routine, so the message shows when Avto is called,
    // ahead of the routine's wait.
    SMS();
    BlockerSteps steps;
    steps.after_hiding = [this] {
        doors::set_shown(KeyInfo, "KeyInfo", true);
        doors::set_shown(QestMenu, "QestMenu", true);
    };
    return move_blocker(*this, volume, std::move(steps));
}

void QestKeyLevel1::start() {
    doors::warn_if_host(*this, DoorBlock, "DoorBlock", "Avto");
}

engine::Routine AvtoClosedNotAnim::Avto() {
    BlockerSteps steps;
    steps.with_clip = false;
    // The message waits for the blocking object: SMSON runs after the sound's length, once
    // DoorBlock2 is shown and solid.
    steps.after_showing = [this] { SMSON(); };
    return move_blocker(*this, volume, std::move(steps));
}

void AvtoClosedNotAnim::SMSON() {
    if (dclosed) {
        doors::set_shown(MenuOPen, "MenuOPen", true);
        doors::set_shown(MenuVopros, "MenuVopros", false);
        doors::set_shown(SMS, "SMS", true);
    }
    dclosed = false;
}

void AvtoClosedNotAnim::start() {
    doors::warn_if_host(*this, DoorBlock, "DoorBlock", "Avto");
}

} // namespace game
