// The mechanism's close-ups and the part pick-ups.
#include "game/player/puzzles/mechanism_repair.hpp"

#include "engine/core/world.hpp"
#include "game/doors/door_steps.hpp"

namespace game {

using doors::in;
using doors::set_collider;
using doors::set_shown;

// Runs the repair close-ups and counts the parts picked up. Each ZPPicap::Picap lowers the shared
// static CubLevel::mainCount, and CubLevel::CubPicap reads it to choose one of three routines.
// Those routines bracket their timed steps with begin_close_up, which takes the taps and the rig
// away, and an ending that gives control back. Both counters are static, so all instances share
// them, and either class's start sets its own back to 3.
int CubLevel::mainCount = 2;
int ZPPicap::Count = 3;

void CubLevel::start() {
    mainCount = 3;
}

// Starts at most one close-up: the count picks the stage and that stage's flag must also be true.
// After one pick-up mainCount is 2, so OneFound runs; at 0 or below nothing starts.
void CubLevel::CubPicap() {
    if (mainCount == 3 && mainCount3) {
        start_routine(NoneFound());
    } else if (mainCount == 2 && mainCount2) {
        start_routine(OneFound());
    } else if (mainCount == 1 && mainCount1) {
        start_routine(BothFound());
    }
}

engine::Routine CubLevel::NoneFound() {
    begin_close_up();
    open_caption();
    co_await engine::wait(5.0f);
    end_caption_close_up();
    set_shown(KeyNotFind, "KeyNotFind", true);
}

engine::Routine CubLevel::OneFound() {
    set_shown(KeyNotFind, "KeyNotFind", true);
    begin_close_up();
    open_caption();
    co_await engine::wait(1.0f);
    set_shown(Cub1VS, "Cub1VS", true);
    co_await engine::wait(5.0f);
    end_caption_close_up();
}

engine::Routine CubLevel::BothFound() {
    set_shown(KeyNotFind, "KeyNotFind", false);
    set_shown(KeyFind, "KeyFind", false);
    begin_close_up();
    co_await engine::wait(1.0f);
    set_shown(Cub1VS, "Cub1VS", true);
    co_await engine::wait(1.0f);
    set_shown(Cub2VS, "Cub2VS", true);
    co_await engine::wait(2.0f);
    // After the last wait: the mechanism's script may sit on the broken mechanism it hides.
    set_shown(CameraOBJ, "CameraOBJ", false);
    set_shown(PazzlePolomal, "PazzlePolomal", false);
    set_shown(PazzleWin, "PazzleWin", true);
    send(Target1, TargetMessage1);
    set_rig(true);
    // begin_close_up turned off the colliders of both PicapCub and Povorot. Only Povorot's comes
    // back here, so PicapCub takes no more taps once the repair is shown.
    set_collider(Povorot, "Povorot", true);
}

void CubLevel::begin_close_up() const {
    set_taps(false);
    send(Target, TargetMessage);
    set_shown(CameraOBJ, "CameraOBJ", true);
    set_rig(false);
}

void CubLevel::open_caption() const {
    set_shown(KeyInfo, "KeyInfo", true);
    play_text(TextOpen, "TextOpen");
    set_shown(TextLebel1, "TextLebel1", true);
}

// Undoes begin_close_up and open_caption together, so a routine that calls it must have called
// both.
void CubLevel::end_caption_close_up() const {
    set_shown(TextLebel1, "TextLebel1", false);
    play_text(TextClose, "TextClose");
    send(Target1, TargetMessage1);
    set_shown(CameraOBJ, "CameraOBJ", false);
    set_shown(KeyInfo, "KeyInfo", false);
    set_rig(true);
    set_taps(true);
}

void CubLevel::set_rig(const bool on) const {
    set_collider(rig.pause, rig.pause_field(), on);
    rig.each_view([on](const engine::Ref<engine::Camera>& view, const std::string_view field) {
        in(view, field).set_enabled(on);
    });
}

void CubLevel::set_taps(const bool on) const {
    set_collider(PicapCub, "PicapCub", on);
    set_collider(Povorot, "Povorot", on);
}

// No receiver required: a missing handler or an empty name is no error.
void CubLevel::send(const engine::ObjectRef& target, const std::string& message) const {
    if (engine::GameObject* receiver = target.get(); receiver && !message.empty()) {
        world().send_message(*receiver, message);
    }
}

void CubLevel::play_text(const engine::AssetRef<engine::AnimationClip>& clip,
                         const char* field) const {
    doors::play_clip(TextAnimationRoot, "TextAnimationRoot", in(clip, field));
}

void ZPPicap::start() {
    Count = 3;
}

void ZPPicap::Picap() {
    engine::AudioSource& source = in(Sound, "Sound");
    const engine::AudioClip& clip = in(touchSound, "touchSound");
    source.set_clip(&clip);
    source.play_one_shot(&clip, 1.0f);
    --CubLevel::mainCount;
    --Count;
    // Count has already been lowered, so the first pick-up takes it from 3 to 2 and swaps Cub02
    // for Cub01. The second takes it to 1 and swaps Cub01 for Cub0.
    if (Count == 2 && Count2) {
        set_shown(Cub02, "Cub02", false);
        set_shown(Cub01, "Cub01", true);
    }
    if (Count == 1 && Count1) {
        set_shown(Cub01, "Cub01", false);
        set_shown(Cub0, "Cub0", true);
    }
    set_shown(ZP, "ZP", false);
}

} // namespace game
