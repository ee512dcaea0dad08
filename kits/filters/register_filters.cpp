// Registers this kit's component classes.
#include "engine/core/registry.hpp"
#include "kits/register.hpp"

namespace kits {
void register_filters(engine::Registry& /*registry*/) {}
} // namespace kits
