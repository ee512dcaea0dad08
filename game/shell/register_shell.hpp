// Registration of the game shell's component classes.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void register_shell(engine::Registry& registry);
} // namespace game
