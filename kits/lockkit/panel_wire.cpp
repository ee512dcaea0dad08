// A wire noticing another wire's collider entering and leaving its own.
#include "kits/lockkit/panel_wire.hpp"

#include "engine/physics/collider.hpp"

namespace kits {

void PanelWire::on_trigger_enter(engine::Collider& other) {
    if (other.game_object().get_component<PanelWire>()) {
        crossing = true;
        emission = warningColor;
    }
}

void PanelWire::on_trigger_exit(engine::Collider& other) {
    if (other.game_object().get_component<PanelWire>()) {
        crossing = false;
        emission = emissionColor;
    }
}

} // namespace kits
