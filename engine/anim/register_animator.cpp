// Registers the state-machine animator under the name and fields scene data uses.
#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "engine/register.hpp"

namespace engine {

void register_animator(Registry& registry) {
    registry.add<Animator>("Animator")
        .field("controller", &Animator::controller_)
        .field("speed", &Animator::speed_);
}

} // namespace engine
