// A particle effect as state: its start colour (the colour new particles are born with), whether
// it is playing and whether its emission is on. No particle exists; tests and the play log read
// what game code set.
//
// It plays by itself when its object becomes active if playOnAwake is set, and stops when its
// object is switched off. Stopping keeps the start colour and the emission switch.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class ParticleSystem : public Component {
public:
    glm::vec4 startColor{1.0f};
    bool playOnAwake = true;
    bool emissionEnabled = true;

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool is_playing() const { return playing_; }
    // Particles are born only while it plays with its emission on.
    bool is_emitting() const { return playing_ && emissionEnabled; }

    void on_enable() override;
    void on_disable() override { stop(); }

private:
    bool playing_ = false;
};

} // namespace engine
