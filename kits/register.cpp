// Each kit adds its classes here as it grows.
#include "kits/register.hpp"

#include "engine/core/registry.hpp"

namespace kits {
void register_kits(engine::Registry& /*registry*/) {}
} // namespace kits
