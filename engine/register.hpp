// engine/: the host engine (library lowlight_engine): its registration and systems here, one
// folder per service below. It may use its foundation and pure layers (base, physics/bullet,
// nav/detour) and its libraries; never the kits or the game.
//
// Registration of the engine's own component classes (colliders, audio sources, cameras, ...),
// one function per engine folder.
#pragma once

namespace engine {
class Registry;
void register_scene(Registry& registry);
void register_gui(Registry& registry);
void register_audio(Registry& registry);
void register_anim(Registry& registry);
void register_animator(Registry& registry);
void register_nav(Registry& registry);
void register_render(Registry& registry);
void register_input(Registry& registry);
void register_physics(Registry& registry);
void register_engine(Registry& registry);
} // namespace engine
