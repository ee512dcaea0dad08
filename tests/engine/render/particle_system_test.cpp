// Particle systems as state: playing on awake, stopping with their object, the emission switch.
#include <gtest/gtest.h>

#include "engine/render/particle_system.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::ParticleSystem;

// Follows a particle system through two separate states, playing and emitting, as its object is
// switched on and off and as play() and stop() are called. No test steps the world, so the changes
// must take effect at once.
class Particles : public WorldTest {};

TEST_F(Particles, APlayOnAwakeSystemPlaysWithItsObjectAndStopsWhenItIsSwitchedOff) {
    engine::GameObject& sparks = make("Sparks");
    // The object is already active, so adding the component is enough to start it.
    ParticleSystem& ps = sparks.add_component<ParticleSystem>();
    EXPECT_TRUE(ps.is_playing());
    EXPECT_TRUE(ps.is_emitting());
    ps.startColor = {1.0f, 0.5f, 0.0f, 0.25f};
    sparks.set_active(false);
    EXPECT_FALSE(ps.is_playing());
    EXPECT_EQ(ps.startColor, glm::vec4(1.0f, 0.5f, 0.0f, 0.25f)); // kept across the stop
    sparks.set_active(true);
    EXPECT_TRUE(ps.is_playing());
}

TEST_F(Particles, WithoutPlayOnAwakeItWaitsForPlayAndEmitsOnlyWithEmissionOn) {
    engine::GameObject& dust = make("Dust");
    // Switched off first, so that playOnAwake can be cleared before the object's activation would
    // start the system.
    dust.set_active(false);
    ParticleSystem& ps = dust.add_component<ParticleSystem>();
    ps.playOnAwake = false;
    dust.set_active(true);
    EXPECT_FALSE(ps.is_playing());
    ps.emissionEnabled = false;
    ps.play();
    EXPECT_TRUE(ps.is_playing());
    // The emission switch gates emitting and leaves playing alone.
    EXPECT_FALSE(ps.is_emitting());
    ps.emissionEnabled = true;
    EXPECT_TRUE(ps.is_emitting());
    ps.stop();
    EXPECT_FALSE(ps.is_emitting());
}

} // namespace
} // namespace lowlight::testing
