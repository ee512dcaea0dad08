// Registers this folder's component classes.
#include "engine/register.hpp"

#include "engine/core/registry.hpp"

namespace engine {
void register_input(Registry& /*registry*/) {}
} // namespace engine
