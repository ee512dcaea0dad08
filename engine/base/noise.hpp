// Two-dimensional Perlin noise for camera shakes and flickers. Part of the foundation layer,
// which exists so that these pieces build and test without the world.
#pragma once

namespace engine {

// Smooth noise in 0..1 (mostly well inside it), exactly 0.5 at integer lattice points, the same
// for the same (x, y) in every run.
float perlin_noise(float x, float y);

} // namespace engine
