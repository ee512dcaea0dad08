// The kit tests' registry.
#include "tests/kits/kit_helpers.hpp"

#include "game/register.hpp"

namespace lowlight::testing {

// Builds the game's registry plus the probe and its handlers on the first call and hands the same
// object to every later one; the handler strings are the names scene data binds to.
const engine::Registry& kit_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        game::register_everything(r);
        r.add<Probe>("Probe")
            .handler("Picap", &Probe::Picap)
            .handler("opendoor", &Probe::opendoor)
            .handler("OnStop_SetWeapon", &Probe::OnStop_SetWeapon)
            .handler("OnStart_Interact", &Probe::OnStart_Interact)
            .handler("Say", &Probe::Say);
        return r;
    }();
    return registry;
}

} // namespace lowlight::testing
