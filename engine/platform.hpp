// The platform areas of a run: input, render, GUI, audio and animation. Every World that runs
// the game (and the shared test fixture) installs them once, before its first frame.
#pragma once

namespace engine {

class World;

// Adds the five systems in this order: input first, so that the others see this frame's input
// in their own input phase (a tap cancelling a movie), then render, GUI, audio and animation.
// A second call on the same world does nothing.
void install_platform(World& world);

} // namespace engine
