// The extra handlers and steps of the door variants.
#include "game/doors/door_variants.hpp"

#include "game/doors/door_steps.hpp"

namespace game {

using doors::in;

// ---------------------------------------------------------------- DoorOpenAvtoCod

engine::Routine DoorOpenAvtoCod::ClosedD() {
    // The door is itself a BlockerFields, so it passes itself. The blocker's sound uses volume,
    // apart from the door's own sound volumes.
    return move_blocker(*this, volume, {});
}

void DoorOpenAvtoCod::CODEON() {
    doors::set_collider(PanelCode, "PanelCode", false);
    doors::set_shown(OpenCODE, "OpenCODE", true);
    // The field name comes from the row, so an error about a missing pick object uses the name
    // that this door's row gives it.
    doors::set_shown(pick1, row.pick1, true);
    doors::set_shown(BlockCode1, "BlockCode1", false);
    doors::set_shown(BlockCode2, "BlockCode2", false);
}

void DoorOpenAvtoCod::start() {
    doors::warn_if_host(*this, DoorBlock, "DoorBlock", "ClosedD");
}

// ---------------------------------------------------------------- DoorOpenAvtomativa

engine::Routine DoorOpenAvtomativa::DoorAvtoBlock() {
    return slam(true);
}

engine::Routine DoorOpenAvtomativa::DoorAvtoBlock2() {
    return slam(false);
}

// Closes whatever the door's state: a closed door replays its closing sound and clip.
engine::Routine DoorOpenAvtomativa::slam(const bool show_block) {
    co_await engine::wait(0.7f);
    doors::set_shown(DoorCloseOBJ, "DoorCloseOBJ", show_block);
    // Cleared before the close starts, so auto_close_held() already answers false when the closing
    // and later openings run.
    auto_ = false;
    start_close();
}

// ---------------------------------------------------------------- DoorMonstrKey

void DoorMonstrKey::opendoor() {
    // keyclosed turns false only after the unlocking sound, and from then on each call toggles.
    if (keyclosed) {
        start_routine("OpenC", OpenC());
    } else {
        OpenD();
    }
}

void DoorMonstrKey::OpenD() {
    // The qualified call skips this class's override; a plain opendoor() would come back to OpenD
    // without end once keyclosed is false.
    ToggleDoor::opendoor();
}

engine::Routine DoorMonstrKey::OpenC() {
    doors::set_shown(KeyFind, "KeyFind", false);
    // Switched off before the wait, because keyclosed is still true during it and another opendoor
    // would start the unlocking again.
    set_picks(false);
    const engine::AudioClip& unlock = in(OpenDSound, "OpenDSound");
    doors::one_shot(door_source(), unlock, openvolum);
    co_await engine::wait(unlock.length);
    // With an unlocking sound of 1.2 s, the door begins to open 1.2 s after the call.
    keyclosed = false;
    start_open();
}

// ---------------------------------------------------------------- DoorSobitiya

void DoorSobitiya::opening_begins() {
    if (sobitiya) {
        start_routine("Horror", Horror());
    }
}

void DoorSobitiya::opened() {
    // Cleared when the opening is finished, not when it begins, so opening_begins still finds it
    // true on the first opening.
    sobitiya = false;
}

// The phone's scare (TelefonPicap) flickers the same way; each names a missing field in its own
// family's words, so the two switches stay apart and share the schedule and the fields.
void DoorSobitiya::flicker(const bool cameras_on) {
    // The scare objects get the opposite of the cameras, so each phase shows either the views or
    // the scare.
    rig.each_view(
        [cameras_on](const engine::Ref<engine::Camera>& view, const std::string_view field) {
            in(view, field).set_enabled(cameras_on);
        });
    doors::set_shown(SaundGHUM, "SaundGHUM", !cameras_on);
    doors::set_shown(Ispug, "Ispug", !cameras_on);
}

engine::Routine DoorSobitiya::Horror() {
    co_await engine::wait(2.0f);
    for (const FlickerPhase& phase : k_scare_flicker) {
        flicker(phase.views_on);
        co_await engine::wait(phase.seconds);
    }
    // Ends with the cameras on and the scare objects hidden, whatever the last phase of the table
    // was.
    flicker(true);
    doors::set_shown(Horror1, "Horror1", false);
    doors::one_shot(in(SaundObjectPlay, "SaundObjectPlay"), in(SaundPlay, "SaundPlay"), volume);
}

// ---------------------------------------------------------------- DoorOpenWan

engine::Routine DoorOpenWan::Close2() {
    set_picks(false);
    doors::one_shot(door_source(), in(closeSound1, "closeSound1"), closevolum);
    const engine::AnimationClip& slam = in(DoorClose1, "DoorClose1");
    play_door_clip(DoorClose1, "DoorClose1");
    co_await engine::wait(slam.length);
    // The door's state changes only once the clip has run its length, so it does not count as
    // closed while still swinging.
    dclosed = true;
    set_portal(false);
    autoclose = false;
    // The closed door is shown first: if DoorClosed is unset, the handler ends with the opened one
    // still in place.
    doors::set_shown(DoorClosed, "DoorClosed", true);
    doors::set_shown(DoorOpened, "DoorOpened", false);
}

} // namespace game
