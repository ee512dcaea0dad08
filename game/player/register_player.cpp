// Registers this folder's component classes under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/register.hpp"

namespace game {
void register_player(engine::Registry& /*registry*/) {}
} // namespace game
