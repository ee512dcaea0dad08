// The engine's registration, folder by folder, in a fixed order.
#include "engine/register.hpp"

#include "engine/core/registry.hpp"

namespace engine {
void register_engine(Registry& registry) {
    register_scene(registry);
    register_gui(registry);
    register_audio(registry);
    register_anim(registry);
    register_animator(registry);
    register_nav(registry);
    register_render(registry);
    register_input(registry);
    register_physics(registry);
}
} // namespace engine
