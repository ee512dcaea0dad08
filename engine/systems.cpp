// The run's systems in a fixed order; each install does nothing when already present.
#include "engine/systems.hpp"

#include "engine/nav/navigation_system.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform.hpp"

namespace engine {
void install_systems(World& world) {
    install_platform(world);
    install_physics(world);
    install_navigation(world);
}
} // namespace engine
