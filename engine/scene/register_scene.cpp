// engine/scene: scene data, the strict loader, templates, the scene manager and the scene-set
// checks. It may use engine/core and the engine's registration.
//
// Registers this folder's component classes.
#include "engine/register.hpp"

#include "engine/core/registry.hpp"

namespace engine {
void register_scene(Registry& /*registry*/) {}
} // namespace engine
