// Particle effects as state.
#include "engine/render/particle_system.hpp"

namespace engine {

void ParticleSystem::on_enable() {
    if (playOnAwake) {
        play();
    }
}

} // namespace engine
