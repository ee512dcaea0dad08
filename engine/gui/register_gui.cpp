// Registers this folder's component classes. The immediate-mode GUI has none: components draw
// through gui(world) from their on_gui.
#include "engine/register.hpp"

#include "engine/core/registry.hpp"

namespace engine {
void register_gui(Registry& /*registry*/) {}
} // namespace engine
