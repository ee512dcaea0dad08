// Installs the platform systems.
#include "engine/platform.hpp"

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render.hpp"

namespace engine {

// Takes an InputSystem already in the world as the sign that the whole set is installed, and
// otherwise adds all five, handing GuiSystem the RenderSystem added just before it.
void install_platform(World& world) {
    if (world.system<InputSystem>()) {
        return;
    }
    world.add_system<InputSystem>(world);
    const RenderSystem& render = world.add_system<RenderSystem>(world);
    world.add_system<GuiSystem>(world, render);
    world.add_system<AudioSystem>(world);
    world.add_system<AnimationSystem>(world);
}

} // namespace engine
