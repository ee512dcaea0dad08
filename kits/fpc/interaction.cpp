// Tapping and looking at interactables.
#include "kits/fpc/interaction.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "kits/fpc/camera.hpp"
#include "kits/fpc/input.hpp"
#include "kits/fpc/player_event_handler.hpp"

namespace kits {

// Turns a tap on an object, or a look at it, into a TryInteract call on that item. A tap goes to
// the world's FPInteractionManager if there is one, while interact_in_view finds its item with a
// ray from the player camera; either way a new use passes through interact, which checks
// permission first. The item in use is kept on FPPlayerEventHandler, so both routes see the same
// one.
void FPInteractable::start() {
    m_Transform = &transform();
}

void FPInteractable::on_tap() {
    // A hidden player (a lock puzzle takes it out of play) has a manager that refuses.
    if (FPInteractionManager* manager = world().find_object_of_type<FPInteractionManager>(true)) {
        // The result is dropped on purpose of the flow: a refusal must not fall through to the
        // direct call below.
        manager->interact(*this);
        return;
    }
    // A scene without the player rig (a menu, a test) has nobody to refuse the tap.
    TryInteract(nullptr);
}

bool FPInteractable::TryInteract(FPPlayerEventHandler* /*player*/) {
    if (targetMessage.empty()) {
        return false;
    }
    // A target that was set but no longer resolves gives null here; it does not fall back to the
    // own object.
    engine::GameObject* receiver = target.is_set() ? target.get() : &game_object();
    if (receiver == nullptr) {
        log().warnf("{}: the interactable's target is gone", game_object().path());
        return false;
    }
    world().send_message(*receiver, targetMessage, {}, true);
    return true;
}

bool FPInteractionManager::crosshair_hidden() const {
    // The end is exclusive: with a timeout of 5.0 the crosshair is hidden at 4.9 and back at 5.0.
    return time().time() < crosshairTimeout;
}

FPPlayerEventHandler* FPInteractionManager::player() const {
    return game_object().get_component_in_parent<FPPlayerEventHandler>();
}

bool FPInteractionManager::interaction_allowed() const {
    if (!is_active_and_enabled()) {
        return false;
    }
    const FPPlayerEventHandler* p = player();
    // Without a player the input is looked for below the manager itself, and a rig with no input
    // at all counts as allowed.
    const FPInput* in = p ? p->input() : game_object().get_component_in_children<FPInput>();
    return in == nullptr || in->interaction_on();
}

bool FPInteractionManager::interact(FPInteractable& item) {
    if (!interaction_allowed() || !item.is_active_and_enabled()) {
        return false;
    }
    FPPlayerEventHandler* p = player();
    if (p != nullptr) {
        if (FPInteractable* in_use = p->Interactable(); in_use && in_use != &item) {
            // The slot is emptied before FinishInteraction, so an override already sees nothing in
            // use.
            p->SetInteractable(nullptr);
            in_use->FinishInteraction();
        }
    }
    return item.TryInteract(p);
}

FPInteractable* FPInteractionManager::looked_at() const {
    const FPPlayerEventHandler* p = player();
    const FPCamera* camera = p ? p->camera() : nullptr;
    if (camera == nullptr) {
        return nullptr;
    }
    const auto hit =
        engine::physics(world()).raycast(camera->transform().position(), camera->look_direction(),
                                         interactDistance, engine::k_default_raycast_layers, false);
    if (!hit) {
        return nullptr;
    }
    engine::GameObject* o = hit->game_object();
    // Only the object that was hit is asked; an interactable on its parent is not found.
    FPInteractable* item = o ? o->get_component<FPInteractable>() : nullptr;
    return item && item->is_active_and_enabled() ? item : nullptr;
}

bool FPInteractionManager::interact_in_view(FPPlayerEventHandler& player) {
    // Ending an interaction uses up the whole call, so starting on another item takes a second
    // one.
    if (FPInteractable* in_use = player.Interactable()) {
        player.SetInteractable(nullptr);
        in_use->FinishInteraction();
        return true;
    }
    FPInteractable* item = looked_at();
    return item != nullptr && interact(*item);
}

} // namespace kits
