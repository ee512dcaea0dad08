// The shared opening, closing, auto-close and creature routines of the toggling doors.
#include "game/doors/toggle_door.hpp"

#include "engine/audio/audio.hpp"
#include "engine/physics/collider.hpp"
#include "game/doors/door_steps.hpp"

namespace game {

using doors::in;

void ToggleDoor::opendoor() {
    if (dclosed) {
        start_open();
    } else {
        start_close();
    }
}

// The name given here is what stop_routine looks for. creature_left is started without one, so no
// stop by name in this class reaches it.
void ToggleDoor::start_open() {
    start_routine("Open", Open());
}

void ToggleDoor::start_close() {
    start_routine("Close", Close());
}

engine::Routine ToggleDoor::Open() {
    // The portal opens ahead of the clip so that what lies behind is already drawn when the door
    // starts to move; Close shuts it only after its clip for the same reason.
    set_portal(true);
    opening_begins();
    // Ends a countdown left from an earlier opening, which could otherwise close the door too
    // early.
    if (row.auto_closes()) {
        stop_routine("AutoCloseF");
    }
    set_picks(false);
    doors::one_shot(door_source(), in(openSound, "openSound"), openvolum);
    play_door_clip(DoorOpen, "DoorOpen");
    co_await engine::wait(in(DoorOpen, "DoorOpen").length);
    dclosed = false;
    if (row.has_autoclose_flag()) {
        autoclose = true;
    }
    opened();
    if (row.extra != DoorExtra::open_once) {
        set_picks(true);
    }
    // Started last, so the delay counts from the end of the clip: a 2 second clip with auto_close
    // 10 begins to close 12 seconds after the opening began.
    if (row.auto_closes()) {
        start_routine("AutoCloseF", AutoCloseF());
    }
}

engine::Routine ToggleDoor::Close() {
    if (row.auto_closes()) {
        // May be the routine that started this one: it ends at its next suspension.
        stop_routine("AutoCloseF");
    }
    set_picks(false);
    doors::one_shot(door_source(), in(closeSound, "closeSound"), closevolum);
    play_door_clip(DoorClose, "DoorClose");
    co_await engine::wait(in(DoorClose, "DoorClose").length);
    dclosed = true;
    set_portal(false);
    if (row.has_autoclose_flag()) {
        autoclose = false;
    }
    closed();
    set_picks(true);
}

engine::Routine ToggleDoor::AutoCloseF() {
    // auto_close_held is asked once, before the wait, while autoclose is read after it. Clearing
    // autoclose during the wait therefore still calls the closing off.
    if (auto_close_held() || !row.auto_closes()) {
        co_return;
    }
    co_await engine::wait(row.auto_close);
    if (autoclose) {
        start_close();
    }
}

void ToggleDoor::on_trigger_enter(engine::Collider& other) {
    if (row.creatures && other.game_object().compare_tag("Monstr") && dclosed) {
        start_open();
    }
}

// dclosed is still true while the first opening clip runs, so a creature leaving then starts
// nothing here; the rows that react to creatures all have an auto-close to shut the door.
void ToggleDoor::on_trigger_exit(engine::Collider& other) {
    if (row.creatures && other.game_object().compare_tag("Monstr") && !dclosed) {
        start_routine(creature_left());
    }
}

// No count of creatures inside: the first to leave closes the door, whatever it is by then.
engine::Routine ToggleDoor::creature_left() {
    co_await engine::wait(1.0f);
    start_close();
}

// An empty field name in the row means the member has no such collider, as with DoorOpenGLuk, and
// its unset reference is never touched.
void ToggleDoor::set_picks(const bool on) {
    if (!row.pick1.empty()) {
        doors::set_collider(pick1, row.pick1, on);
    }
    if (!row.pick2.empty()) {
        doors::set_collider(pick2, row.pick2, on);
    }
}

void ToggleDoor::set_portal(const bool open) {
    if (row.portal) {
        in(OccluBox, "OccluBox").open = open;
    }
}

// The row's own field name is passed along, since scene data knows door_root as "Door" in
// DoorOpenSH and as "DoorAnimationRoot" elsewhere.
engine::AudioSource& ToggleDoor::door_source() const {
    return doors::carried<engine::AudioSource>(door_root, row.door, "AudioSource");
}

void ToggleDoor::play_door_clip(const engine::AssetRef<engine::AnimationClip>& clip,
                                const std::string_view field) const {
    doors::play_clip(door_root, row.door, in(clip, field));
}

} // namespace game
