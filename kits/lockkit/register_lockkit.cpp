// kits/lockkit: the lock-and-puzzle kit: the lock-pick and bomb locks, what a lock reports to
// its container, and the plug-panel wire. It may use engine/core and engine/physics.
//
// Registers this kit's component classes.
#include "engine/core/registry.hpp"
#include "kits/lockkit/lock_kinds.hpp"
#include "kits/lockkit/panel_wire.hpp"
#include "kits/register.hpp"

namespace kits {
namespace {

template <class T>
void add_lock(engine::Registry& registry, const std::string& name) {
    registry.add<T>(name)
        .field("lockParent", &T::lockParent)
        .field("activator", &T::activator)
        .field("requiredTool", &T::requiredTool)
        .field("requiredToolIndex", &T::requiredToolIndex)
        .handler("Unlock", static_cast<void (T::*)()>(&T::Unlock))
        .handler("Fail", static_cast<void (T::*)()>(&T::Fail))
        .handler("Exit", static_cast<void (T::*)()>(&T::Exit));
}

} // namespace

void register_lockkit(engine::Registry& registry) {
    add_lock<LockPickLock>(registry, "LHpickLock");
    add_lock<BombLock>(registry, "LHbombLock");
    registry.add<PanelWire>("PanelWire")
        .field("emissionColor", &PanelWire::emissionColor)
        .field("warningColor", &PanelWire::warningColor);
}
} // namespace kits
