// A wire noticing other wires' colliders entering and leaving its own.
#include "kits/lockkit/panel_wire.hpp"

#include <algorithm>

#include "engine/physics/collider.hpp"

namespace kits {

// Keeps the set of other wires' colliders touching this wire and derives its crossing flag and
// glow colour from it. Each collider is held once, so repeated enters need only one exit.
void PanelWire::on_trigger_enter(engine::Collider& other) {
    if (!other.game_object().get_component<PanelWire>()) {
        return;
    }
    if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end()) {
        inside_.emplace_back(&other);
    }
    crossing = true;
    emission = warningColor;
}

void PanelWire::on_trigger_exit(engine::Collider& other) {
    if (!other.game_object().get_component<PanelWire>()) {
        return;
    }
    std::erase_if(inside_, [&](const engine::Ref<engine::Collider>& c) {
        // Gone or disabled colliders are dropped too, so they cannot keep the wire marked as
        // crossing once another exit arrives.
        return c == &other || !c || !c->is_active_and_enabled();
    });
    crossing = !inside_.empty();
    emission = crossing ? warningColor : emissionColor;
}

} // namespace kits
