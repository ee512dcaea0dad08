// kits/: stand-ins for the packages the game's code sits on (library lowlight_kits), one folder
// per package. They may use the engine, never the game.
//
// Registration of the kits' component classes, one function per kit.
#pragma once

namespace engine {
class Registry;
}

namespace kits {
void register_fpc(engine::Registry& registry);
void register_widgets(engine::Registry& registry);
void register_filters(engine::Registry& registry);
void register_lockkit(engine::Registry& registry);
void register_kits(engine::Registry& registry);
} // namespace kits
