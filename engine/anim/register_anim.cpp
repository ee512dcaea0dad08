// engine/anim: legacy clips with lengths and state-machine animators with parameters, as state
// (no poses). It may use engine/core.
//
// Registers this folder's component classes.
#include "engine/register.hpp"

#include "engine/anim/animation.hpp"
#include "engine/core/registry.hpp"

namespace engine {
void register_anim(Registry& registry) {
    registry.add<Animation>("Animation")
        .field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::play_automatically);
}
} // namespace engine
