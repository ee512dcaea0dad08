// Registers this part of the game's classes under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/register.hpp"

namespace game {
void register_props(engine::Registry& /*registry*/) {}
} // namespace game
