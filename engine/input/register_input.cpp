// Registers this folder's component classes. Input has none: components read it through
// input(world).
#include "engine/register.hpp"

#include "engine/core/registry.hpp"

namespace engine {
void register_input(Registry& /*registry*/) {}
} // namespace engine
