// The plug panel's taps, plug moves, wires and outcome.
#include "game/player/puzzles/plug_panel.hpp"

#include <fmt/format.h>

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/player/puzzles/own_material.hpp"
#include "kits/lockkit/panel_wire.hpp"

namespace game {

namespace {

// Turns taps into plug moves, keeps the wires drawn and decides when the panel is solved or lost.
// The parent link is the record of where a plug sits: a slot is full while it has a child named
// "Plug", and PlugOut and PlugIn change that link. update starts these moves, MoveTo animates them
// and redraws the wires, and CheckSuccess then judges the panel. Unlock or Fail reports the result
// and ends in Exit, which destroys the panel.
engine::GameObject* plug_in(const engine::ObjectRef& slot) {
    return slot ? slot->find_child("Plug") : nullptr;
}

} // namespace

// Reads one entry and rejects unknown keys, so a misspelt key raises an error. A missing key
// leaves its reference empty: UpdateWires then skips the entry, and without a plug CheckSuccess
// can never count it as correct.
PlugEntry PlugEntry::field_from_json(const nlohmann::json& j, engine::FieldContext& ctx) {
    if (!j.is_object()) {
        throw engine::FieldError("expected {\"plug\": path, \"end\": path}");
    }
    PlugEntry entry;
    for (const auto& [key, value] : j.items()) {
        if (key == "plug") {
            entry.plug = engine::FieldTraits<engine::ObjectRef>::from_json(value, ctx);
        } else if (key == "end") {
            entry.end = engine::FieldTraits<engine::ObjectRef>::from_json(value, ctx);
        } else {
            throw engine::FieldError("unknown key '" + key + "' (a plug entry has plug and end)");
        }
    }
    return entry;
}

void LHpanelLock::start() {
    controlsType = "android";
    rig.find_by_tags(world());
    engine::GameObject* door = world().find_with_tag("Door");
    OpenDoor = door ? door->ref() : engine::ObjectRef{};
    if (engine::GameObject* player = activator.get()) {
        player->set_active(false);
    }
    // The wires are laid before the first check, because their colliders get their place and
    // length here.
    UpdateWires();
    start_routine(check_once_wires_met());
}

engine::Routine LHpanelLock::check_once_wires_met() {
    const std::int64_t laid = time().fixed_time_us;
    co_await engine::until([this, laid] { return time().fixed_time_us > laid; });
    CheckSuccess();
}

void LHpanelLock::update() {
    // isMoving covers a running MoveTo, plugging_ the whole of PlugIn, and the two outcome flags
    // the delay before Exit.
    if (failure || success || isMoving || plugging_) {
        return;
    }
    const engine::InputSystem& in = engine::input(world());
    const engine::Camera* camera = cameraObject.get();
    if (!camera || in.touch_count() == 0) {
        return;
    }
    const engine::ScreenRay ray = camera->screen_point_to_ray(in.touch(0).position);
    const auto hit = engine::physics(world()).raycast(ray.origin, ray.direction, 100.0f,
                                                      engine::k_default_raycast_layers, false);
    if (!hit || !hit->collider || !hit->collider->game_object().compare_tag("LHslot")) {
        return;
    }
    // Set on every frame the finger is over a slot, not only when the touch begins, so currentSlot
    // can change while a plug is held. Only a touch that has just begun goes on to move a plug.
    currentSlot = hit->collider->game_object().ref();
    if (in.touch(0).phase != engine::TouchPhase::began) {
        return;
    }
    const bool holding = static_cast<bool>(currentPlug.get());
    const bool slot_full = plug_in(currentSlot) != nullptr;
    if (!holding && slot_full) {
        PlugOut();
    } else if (holding && !slot_full) {
        start_routine(PlugIn(currentSlot));
    }
}

// Takes the plug in hand without using up a move. Clearing its parent is what makes the slot count
// as empty, and the marker keeps the wrong colour until a CheckSuccess finds a plug in that slot
// again.
void LHpanelLock::PlugOut() {
    play_once(soundPlugOut);
    engine::GameObject* plug = plug_in(currentSlot);
    if (!plug) {
        return;
    }
    currentPlug = plug->ref();
    if (engine::GameObject* marker = currentSlot->find_child("CorrectSlot")) {
        set_main_colour(marker, colorSlotWrong);
    }
    start_routine(
        MoveTo(currentPlug, plug->transform().position() + glm::vec3(0.0f, 0.0f, 0.2f), 0.2f));
    plug->set_parent(nullptr);
}

// The slot is taken by value because the routine runs on across waits while update may point
// currentSlot elsewhere.
engine::Routine LHpanelLock::PlugIn(engine::ObjectRef plugSlot) {
    engine::GameObject* plug = currentPlug.get();
    engine::GameObject* slot = plugSlot.get();
    if (!plug || !slot) {
        co_return;
    }
    plugging_ = true;
    const glm::vec3 at = slot->transform().position();
    const glm::vec3 from = plug->transform().position();
    // A plug put back where it came from costs nothing. Pulled from (1, 2, 0) it hovers at (1, 2,
    // 0.2), so x and y match and it only drops back. For a slot at (3, 2, 0) it uses one move and
    // first slides to (3, 2, 0.2).
    if (from.x != at.x || from.y != at.y) {
        --movesLeft;
        start_routine(MoveTo(currentPlug, {at.x, at.y, from.z}, 0.2f));
        // Longer than the 0.2 second slide, so that the sideways move can end before the move into
        // the slot starts.
        co_await engine::wait(0.3f);
    }
    start_routine(MoveTo(currentPlug, at, 0.2f));
    // Both pointers are fetched again because either object may have been destroyed during the
    // wait.
    if ((plug = currentPlug.get()) && (slot = plugSlot.get())) {
        plug->set_parent(slot);
    }
    currentPlug = {};
    play_once(soundPlugIn);
    co_await engine::wait(0.2f);
    plugging_ = false;
    CheckSuccess();
}

// Moves an object over moveTime with growing speed, since each step covers a share of the distance
// still left. With 0.2 seconds and frames of 0.05 the shares are 0.25, 0.5, 0.75 and 1, leaving
// 0.75, 0.375, about 0.09 and 0 of the way.
engine::Routine LHpanelLock::MoveTo(engine::ObjectRef movedObject, const glm::vec3 targetPosition,
                                    const float moveTime) {
    isMoving = true;
    float remaining = moveTime;
    while (remaining > 0.0f) {
        const float dt = time().delta_time();
        remaining -= dt;
        co_await engine::wait(dt);
        if (engine::GameObject* moved = movedObject.get()) {
            const glm::vec3 p = moved->transform().position();
            moved->transform().set_position(p + (targetPosition - p) *
                                                    ((moveTime - remaining) / moveTime));
        }
        UpdateWires();
    }
    // The last frame can push the share above 1 and overshoot, so the object is set exactly on the
    // target. PlugIn's comparison of x and y relies on this.
    if (engine::GameObject* moved = movedObject.get()) {
        moved->transform().set_position(targetPosition);
    }
    UpdateWires();
    isMoving = false;
}

void LHpanelLock::UpdateWires() {
    for (const PlugEntry& entry : plugs) {
        engine::GameObject* w = entry.plug ? entry.plug->find_child("Wire") : nullptr;
        engine::GameObject* e = entry.end ? entry.end->find_child("Wire") : nullptr;
        if (!w || !e) {
            continue;
        }
        const glm::vec3 from = w->transform().position();
        const glm::vec3 to = e->transform().position();
        if (auto* line = w->get_component<engine::LineRenderer>()) {
            line->set_position(0, from);
            line->set_position(1, to);
        }
        // Turning the wire towards its end lets the box be sized along local z alone. The box is
        // centred halfway and covers 80% of the length: for a distance of 2 it runs from 0.2 to
        // 1.8, leaving both tips free so that wires meeting near a plug do not touch.
        w->transform().look_at(to);
        const float d = glm::distance(from, to);
        if (auto* box = w->get_component<engine::BoxCollider>()) {
            box->center.z = d * 0.5f;
            box->size.z = d * 0.8f;
        }
    }
}

// A plug counts when its parent has a "CorrectSlot" child and its wire crosses nothing; a plug
// without a PanelWire counts as uncrossed. The marker takes the correct colour even if the wire
// crosses. A plug in hand has no parent and is not counted.
void LHpanelLock::CheckSuccess() {
    std::size_t correct = 0;
    for (const PlugEntry& entry : plugs) {
        engine::GameObject* plug = entry.plug.get();
        engine::GameObject* slot = plug ? plug->parent() : nullptr;
        engine::GameObject* marker = slot ? slot->find_child("CorrectSlot") : nullptr;
        if (!marker) {
            continue;
        }
        set_main_colour(marker, colorSlotCorrect);
        const engine::GameObject* w = plug->find_child("Wire");
        const auto* wire = w ? w->get_component<kits::PanelWire>() : nullptr;
        if (!wire || !wire->crossing) {
            ++correct;
        }
    }
    // Success is tested first, so solving the panel with the last move wins even though movesLeft
    // is 0.
    if (correct == plugs.size()) {
        success = true;
        start_routine(Unlock());
    } else if (movesLeft <= 0) {
        start_routine(Fail());
    }
}

// The result is reported before Exit, because Exit destroys the object this routine belongs to.
engine::Routine LHpanelLock::Unlock() {
    play_once(soundUnlock);
    co_await engine::wait(1.5f);
    kits::report_unlocked(lockParent);
    Exit();
}

engine::Routine LHpanelLock::Fail() {
    failure = true;
    play_once(soundFail);
    co_await engine::wait(1.0f);
    kits::report_failed(lockParent);
    Exit();
}

// Gives the player, the lock container and the rig back, then destroys the panel as its last step.
void LHpanelLock::Exit() {
    if (engine::GameObject* stray = world().find("Plug")) {
        stray->set_active(false);
    }
    if (engine::GameObject* plug = currentPlug.get(); plug && !plug_in(currentSlot)) {
        plug->set_parent(&game_object());
    }
    if (engine::GameObject* player = activator.get()) {
        player->set_active(true);
    }
    if (engine::GameObject* parent = lockParent.get()) {
        parent->set_active(true);
    }
    if (lockCursorOnExit) {
        engine::input(world()).set_cursor_locked(true);
    }
    rig.set_on(true);
    if (engine::GameObject* stray = world().find("Plug")) {
        stray->set_active(false);
    }
    world().destroy(game_object());
}

void LHpanelLock::on_gui() {
    engine::GuiSystem& gui = engine::gui(world());
    if (prefs().get_int("NewLeng") == 1) {
        gui.label(movesLeftRURect, fmt::format("{}\n{}", movesLeftRUText, movesLeft));
    } else {
        gui.label(movesLeftRect, fmt::format("{}\n{}", movesLeftText, movesLeft));
    }
    const float w = static_cast<float>(gui.screen_width());
    const float h = static_cast<float>(gui.screen_height());
    gui.label({0.0f, h - 60.0f, w, 60.0f}, descriptionMobile);
}

// Does nothing when the clip is unset or the object has no AudioSource, so sounds are optional.
void LHpanelLock::play_once(const engine::AssetRef<engine::AudioClip>& clip) const {
    auto* s = game_object().get_component<engine::AudioSource>();
    if (clip && s) {
        s->play_one_shot(&*clip);
    }
}

} // namespace game
