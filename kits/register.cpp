// The kits' registration, kit by kit, in a fixed order.
#include "kits/register.hpp"

#include "engine/core/registry.hpp"

namespace kits {
void register_kits(engine::Registry& registry) {
    register_filters(registry);
    register_widgets(registry);
    register_fpc(registry);
    register_lockkit(registry);
}
} // namespace kits
