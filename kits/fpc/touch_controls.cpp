// Following fingers for the touch-look control and the hold buttons.
#include "kits/fpc/touch_controls.hpp"

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/render.hpp"

namespace kits {

// Follows fingers from the frame they go down in an area until they lift, and turns them into a
// look vector or a held state. Both controls call follow from their update, so a touch's first
// frame is seen even when nobody else asks.
glm::vec2 FingerTracker::follow(engine::World& world, const glm::vec4 area, const bool accept_new) {
    // Later calls in the same frame get the stored drag; their area and accept_new are ignored.
    if (frame_ == world.time().frame) {
        return drag_;
    }
    frame_ = world.time().frame;
    drag_ = glm::vec2(0.0f);
    const engine::RenderSystem& render = engine::render(world);
    const glm::vec2 screen(static_cast<float>(render.screen_width()),
                           static_cast<float>(render.screen_height()));
    for (const engine::Touch& t : engine::input(world).touches()) {
        const glm::vec2 p = t.position / screen;
        // The right and bottom edges are exclusive: for the area 0.5, 0, 0.5, 1, a finger at x 0.5
        // is inside and one at 1.0 is not.
        const bool inside =
            p.x >= area.x && p.x < area.x + area.z && p.y >= area.y && p.y < area.y + area.w;
        if (t.phase == engine::TouchPhase::began) {
            if (accept_new && inside) {
                fingers_.insert(t.id);
            }
            continue;
        }
        if (!fingers_.contains(t.id)) {
            continue;
        }
        // The area is not tested again, so a finger that slides out still counts, and its last
        // movement is added before it is forgotten.
        drag_ += t.delta;
        if (t.phase == engine::TouchPhase::ended) {
            fingers_.erase(t.id);
        }
    }
    return drag_;
}

bool hud_control_live(const engine::GameObject& object) {
    if (!object.active_in_hierarchy()) {
        return false;
    }
    const engine::Collider* collider = object.get_component<engine::Collider>();
    return collider == nullptr || collider->enabled();
}

glm::vec2 FPTouchLook::look_vector() {
    const engine::GameObject* gate = touchArea.get();
    const bool accept = enabled() && (gate == nullptr || hud_control_live(*gate));
    // Called even when accept is false, so fingers already down keep working.
    const glm::vec2 drag = fingers_.follow(world(), area, accept);
    // Screen y grows downwards, hence the minus: a drag of (10, 20) gives (4.3, -6.6) at the
    // default sensitivities.
    return {drag.x * horizontalSensitivity, -drag.y * verticalSensitivity};
}

bool FPTouchButton::held() {
    fingers_.follow(world(), area, enabled() && hud_control_live(game_object()));
    return fingers_.any();
}

} // namespace kits
