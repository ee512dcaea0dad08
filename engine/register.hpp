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
