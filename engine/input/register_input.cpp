// engine/input: touches, taps on colliders, keys, the accelerometer and the named buttons and
// axes, fed by scripts and tests. It may use engine/core.
//
// Registers this folder's component classes. Input has none: components read it through
// input(world).
#include "engine/register.hpp"

#include "engine/core/registry.hpp"

namespace engine {
void register_input(Registry& /*registry*/) {}
} // namespace engine
