// Each engine folder adds its classes here as it grows.
#include "engine/register.hpp"

#include "engine/core/registry.hpp"

namespace engine {
void register_engine(Registry& /*registry*/) {}
} // namespace engine
