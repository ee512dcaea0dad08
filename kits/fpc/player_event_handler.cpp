// The player's activities, registered handlers and values.
#include "kits/fpc/player_event_handler.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "kits/fpc/camera.hpp"
#include "kits/fpc/controller.hpp"
#include "kits/fpc/hud.hpp"
#include "kits/fpc/input.hpp"
#include "kits/fpc/interaction.hpp"
#include "kits/fpc/weapon_handler.hpp"

namespace kits {

// Wires the player's activities to named handlers on other components and answers questions about
// the rig. Each activity's started and stopped signals lead to call, which runs the handlers that
// Register collected for that activity. The can_start and on_start functions set here decide when
// an activity may begin and what it does. The value getters ask the rig's parts and fall back to a
// neutral answer when a part is absent.
FPPlayerEventHandler::FPPlayerEventHandler() {
    for (Activity* a : {&Interact, &SetWeapon, &Dead, &Attack}) {
        bindings_.push_back({a, {}, {}});
    }
    // A second loop is needed because the lambdas keep references to elements of bindings_.
    // Growing the vector may move its elements, so it must be complete before the first connect
    // and must not grow later.
    for (Bindings& b : bindings_) {
        b.activity->started.connect([this, &b] { call(b.on_start); });
        b.activity->stopped.connect([this, &b] { call(b.on_stop); });
    }

    // Refused while Dead is active, and without a manager, which on_start below uses with no null
    // test.
    Interact.can_start = [this](const engine::Value&) {
        const FPInteractionManager* manager = interaction_manager();
        return !Dead.active() && manager != nullptr && manager->interaction_allowed();
    };
    Interact.on_start = [this](const engine::Value&) {
        interaction_manager()->interact_in_view(*this);
        // Interact is momentary: it ends in its own start, whether or not an item was used.
        Interact.stop();
    };
    SetWeapon.can_start = [this](const engine::Value& arg) {
        const FPWeaponHandler* weapons = weapon_handler();
        // An argument that is not an int becomes -1, which can_select rejects, so the std::get in
        // on_start relies on this check. With two weapons and index 1 in hand, 0 and 2 are
        // accepted, while 1 (already held) and 3 (past the end) are refused.
        const int index = std::holds_alternative<int>(arg) ? std::get<int>(arg) : -1;
        return !Dead.active() && weapons != nullptr && weapons->can_select(index) &&
               index != weapons->current();
    };
    SetWeapon.on_start = [this](const engine::Value& arg) {
        FPWeaponHandler* weapons = weapon_handler();
        // The objects change at once; SetWeapon then stays active until the routine stops it after
        // switchTime.
        weapons->select(std::get<int>(arg));
        start_routine(finish_weapon_switch(weapons->switchTime));
    };
    Attack.can_start = [this](const engine::Value&) { return !Dead.active(); };
}

engine::Routine FPPlayerEventHandler::finish_weapon_switch(const float seconds) {
    // At least one frame, so that the caller has finished before the stop handlers run.
    co_await engine::wait(seconds);
    SetWeapon.stop();
}

void FPPlayerEventHandler::on_disable() {
    // Its routines end here; a switch under way is finished at once.
    SetWeapon.stop();
}

// Handlers are matched by name, so SetWeapon looks for OnStart_SetWeapon and OnStop_SetWeapon. A
// component may have either, both or neither; only those found are bound.
void FPPlayerEventHandler::Register(engine::Component& component) {
    if (is_registered(component)) {
        return;
    }
    // Recorded before the class info is looked at, so a component without any handlers still
    // counts as registered.
    registered_.emplace_back(&component);
    const engine::ClassInfo* info = component.class_info();
    if (info == nullptr) {
        return;
    }
    for (Bindings& b : bindings_) {
        const std::string start = "OnStart_" + b.activity->name();
        const std::string stop = "OnStop_" + b.activity->name();
        if (info->find_handler(start) != nullptr) {
            b.on_start.push_back({engine::Ref<engine::Component>(&component), start});
        }
        if (info->find_handler(stop) != nullptr) {
            b.on_stop.push_back({engine::Ref<engine::Component>(&component), stop});
        }
    }
}

bool FPPlayerEventHandler::is_registered(const engine::Component& component) const {
    return std::any_of(registered_.begin(), registered_.end(),
                       [&](const engine::Ref<engine::Component>& r) { return r == &component; });
}

// Drops the entries of components that are gone, then runs the remaining handlers in the order
// they were registered.
void FPPlayerEventHandler::call(std::vector<Binding>& bindings) {
    std::erase_if(bindings, [](const Binding& b) { return !b.component; });
    std::erase_if(registered_, [](const engine::Ref<engine::Component>& r) { return !r; });
    // A handler may register another component and so change the list being walked; the copy keeps
    // the loop valid, and newcomers are first called next time.
    const std::vector<Binding> snapshot = bindings;
    for (const Binding& b : snapshot) {
        // Looked up again for each entry, since an earlier handler in this same round may have
        // destroyed the component.
        if (engine::Component* c = b.component.get()) {
            world().call_handler(*c, b.handler);
        }
    }
}

bool FPPlayerEventHandler::GetButtonDown(const std::string_view button) const {
    const FPInput* in = input();
    return in != nullptr && in->button_down(button);
}

int FPPlayerEventHandler::CurrentWeaponIndex() const {
    const FPWeaponHandler* weapons = weapon_handler();
    // Without a weapon handler the answer is 0, the index of empty hands.
    return weapons ? weapons->current() : 0;
}

glm::vec3 FPPlayerEventHandler::Velocity() const {
    const FPController* c = controller();
    return c ? c->velocity() : glm::vec3(0.0f);
}

glm::vec3 FPPlayerEventHandler::CameraLookDirection() const {
    const FPCamera* c = camera();
    // Without a camera the player root's own forward direction stands in.
    return c ? c->look_direction() : transform().forward();
}

void FPPlayerEventHandler::SetInteractable(FPInteractable* item) {
    interactable_ = engine::Ref<FPInteractable>(item);
}

void FPPlayerEventHandler::SetCrosshair(const engine::Texture* texture) {
    if (FPSimpleCrosshair* c = crosshair()) {
        c->set_texture(texture);
    }
}

void FPPlayerEventHandler::HUDText(std::string text) {
    if (FPSimpleHUD* h = hud()) {
        h->show_text(std::move(text));
    }
}

// This getter and those below search again at each call and cache nothing, so a changed rig shows
// at the next call. Callers must test for nullptr.
FPController* FPPlayerEventHandler::controller() const {
    return game_object().get_component_in_children<FPController>(true);
}
FPCamera* FPPlayerEventHandler::camera() const {
    return game_object().get_component_in_children<FPCamera>(true);
}
FPInput* FPPlayerEventHandler::input() const {
    return game_object().get_component_in_children<FPInput>(true);
}
FPWeaponHandler* FPPlayerEventHandler::weapon_handler() const {
    return game_object().get_component_in_children<FPWeaponHandler>(true);
}
FPInteractionManager* FPPlayerEventHandler::interaction_manager() const {
    return game_object().get_component_in_children<FPInteractionManager>(true);
}
FPSimpleHUD* FPPlayerEventHandler::hud() const {
    return game_object().get_component_in_children<FPSimpleHUD>(true);
}
FPSimpleCrosshair* FPPlayerEventHandler::crosshair() const {
    return game_object().get_component_in_children<FPSimpleCrosshair>(true);
}

} // namespace kits
