// The one-shot door and object animations.
#include "game/doors/one_shot_doors.hpp"

#include <utility>

#include "game/doors/door_steps.hpp"

namespace game {

using doors::in;

void OneShotFields::play_once() const {
    doors::one_shot(in(SaundObjectPlay, "SaundObjectPlay"), in(SaundPlay, "SaundPlay"), volume);
    doors::play_clip(ObjectRootAnimation, "ObjectRootAnimation",
                     in(AnimationPlay, "AnimationPlay"));
}

// The blocker's movement is left to move_blocker; this adds only the hook that switches
// QestPredmet on. The hook captures `this`, so the component must still exist when it runs.
engine::Routine AvtoAnimToo::Avto2() {
    BlockerSteps steps;
    steps.after_showing = [this] { doors::set_shown(QestPredmet, "QestPredmet", true); };
    return move_blocker(*this, volume, std::move(steps));
}

void AvtoAnimToo::start() {
    doors::warn_if_host(*this, DoorBlock, "DoorBlock", "Avto2");
}

void AutoAnimL2::start() {
    doors::play_clip(ObjectRootAnimation, "ObjectRootAnimation",
                     in(AnimationPlay, "AnimationPlay"));
}

void AutoAnimationTouch::Picap() {
    // The portal opens before the clip starts, so that what lies behind the door can be drawn
    // while it moves. DoorClose goes off last, without waiting for the clip.
    in(OccluBox, "OccluBox").open = true;
    play_once();
    doors::set_shown(DoorClose, "DoorClose", false);
}

void AnimationDoorCloseOPen::start() {
    start_routine(play_and_close());
}

engine::Routine AnimationDoorCloseOPen::play_and_close() {
    play_once();
    // play_once returns without waiting for the clip, so the routine waits out its length here.
    // Closing the portal earlier could cull the view through a door still in motion.
    co_await engine::wait(in(AnimationPlay, "AnimationPlay").length);
    in(OccluBox, "OccluBox").open = false;
}

void QestWin00::Picap() {
    doors::set_shown(DoorOFFpicap, "DoorOFFpicap", false);
    // There is no separate audio field: the source is looked up on DoorAnimationRoot, which must
    // therefore carry an AudioSource as well as play the clip.
    doors::one_shot(
        doors::carried<engine::AudioSource>(DoorAnimationRoot, "DoorAnimationRoot", "AudioSource"),
        in(openSound, "openSound"), openvolum);
    doors::play_clip(DoorAnimationRoot, "DoorAnimationRoot", in(DoorOpen, "DoorOpen"));
    doors::set_shown(BlockOgon, "BlockOgon", false);
    doors::set_shown(TriggerQest, "TriggerQest", false);
}

engine::Routine DoorError::ErrorDoorClosed() {
    doors::one_shot(doors::carried<engine::AudioSource>(DoorRoot, "DoorRoot", "AudioSource"),
                    in(openSound, "openSound"), openvolum);
    const engine::AnimationClip& rattle = in(DoorOpen, "DoorOpen");
    doors::play_clip(DoorRoot, "DoorRoot", rattle);
    // The hint waits for the clip's length: with a 1.2 s clip, BoxClosed appears 1.2 s after the
    // rattle starts.
    co_await engine::wait(rattle.length);
    doors::set_shown(BoxClosed, "BoxClosed", true);
}

void DoorHorror::HorrorOpen() {
    doors::one_shot(in(SaundObjectPlay, "SaundObjectPlay"), in(SaundPlay, "SaundPlay"), volume);
    doors::set_shown(Dorika, "Dorika", true);
    doors::play_clip(ObjectRootAnimation, "ObjectRootAnimation",
                     in(AnimationPlay, "AnimationPlay"));
}

// Uses the second set of fields, the ones ending in 1, so closing can have its own root, sound and
// volume. Dorika is shared with HorrorOpen and stays visible until the closing clip's length has
// passed.
engine::Routine DoorHorror::HorrorClosed() {
    doors::one_shot(in(SaundObjectPlay1, "SaundObjectPlay1"), in(SaundPlay1, "SaundPlay1"),
                    volume1);
    const engine::AnimationClip& shut = in(AnimationPlay1, "AnimationPlay1");
    doors::play_clip(ObjectRootAnimation1, "ObjectRootAnimation1", shut);
    co_await engine::wait(shut.length);
    doors::set_shown(Dorika, "Dorika", false);
}

engine::Routine CartinaOpenDoor::Picap() {
    const engine::AnimationClip& open = in(DoorOpen, "DoorOpen");
    doors::play_clip(DoorAnimationRoot, "DoorAnimationRoot", open);
    co_await engine::wait(open.length);
    // All of this waits for the door clip to end. The sound plays at a fixed full volume, since
    // the class has no volume field, and the physics copy goes on before the still picture goes
    // off, so the picture is not missing in between.
    doors::set_shown(DoorCloseOFF, "DoorCloseOFF", false);
    doors::one_shot(in(openCartina, "openCartina"), in(openSound, "openSound"), 1.0f);
    doors::set_shown(KartinaPhisix, "KartinaPhisix", true);
    doors::set_shown(Kartina1, "Kartina1", false);
}

} // namespace game
