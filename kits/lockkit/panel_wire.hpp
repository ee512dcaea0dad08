// The kit's plug-panel wire: tells whether this wire crosses another. Its trigger collider
// covers the middle of the wire; while another wire's collider is inside, `crossing` holds and
// the wire glows in the warning colour, otherwise it shows its own emission colour. The glow is
// state here (`emission`): renderers carry shared materials only.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace kits {

class PanelWire final : public engine::Component {
public:
    engine::Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color warningColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool crossing = false;
    engine::Color emission{0.0f, 0.0f, 0.0f, 1.0f};

    void awake() override { emission = emissionColor; }
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
};

} // namespace kits
