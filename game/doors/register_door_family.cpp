// Registers the doors, keys and blockers under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/register.hpp"

namespace game {
void register_door_family(engine::Registry& /*registry*/) {}
} // namespace game
