// The kit's plug-panel wire: tells whether this wire crosses another. Its trigger collider
// covers the middle of the wire; while the collider of at least one other wire is inside,
// `crossing` holds and the wire glows in the warning colour, otherwise it shows its own emission
// colour. The glow is state here (`emission`): a line renderer carries no material.
//
// Like every trigger pair, two wires meet only when one of them moves with a rigid body (a
// kinematic one on the wire or its plug will do).
#pragma once

#include <vector>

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

private:
    // The other wires' colliders inside this one's; one leaving clears the flag only when it was
    // the last (a collider switched off or gone inside gives no exit, and is dropped then).
    std::vector<engine::Ref<engine::Collider>> inside_;
};

} // namespace kits
