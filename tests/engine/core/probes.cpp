// The probe classes' registry.
#include "tests/engine/core/probes.hpp"

namespace lowlight::testing {

// Builds the registry of both probe classes on first use and returns that same one afterwards;
// messages reach their handlers by the names given here.
const engine::Registry& probe_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.add<Probe>("Probe")
            .handler("Ping", &Probe::Ping)
            .handler("Take", &Probe::Take)
            .handler("Meet", &Probe::Meet);
        r.add<Quiet>("Quiet-1").handler("Ping", &Quiet::Ping);
        return r;
    }();
    return registry;
}

} // namespace lowlight::testing
