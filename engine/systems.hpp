// Every platform system a run of the game needs, installed once on a World before its first
// frame: input, render, GUI, audio, animation, physics and navigation.
#pragma once

namespace engine {
class World;
void install_systems(World& world);
} // namespace engine
