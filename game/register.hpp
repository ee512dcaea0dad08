// Registration of the game's component classes, and of everything a run needs.
#pragma once

namespace engine {
class Registry;
}

namespace game {
void register_game(engine::Registry& registry);
// Engine, kits and game: the registry of a real run.
void register_everything(engine::Registry& registry);
} // namespace game
