// Camera rays and the main-camera rule.
#include "engine/render/camera.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/render/render.hpp"

namespace engine {

// Turns screen points into world rays, reports cameras to the render system as they are switched
// on and off, and looks the main camera up afresh on each call, so a change of tag or enabled
// state shows at once.
ScreenRay Camera::screen_point_to_ray(const glm::vec2 point, const glm::vec2 screen_size) const {
    // Sizes below one pixel count as 1, which keeps the divisions below finite.
    const glm::vec2 size = glm::max(screen_size, glm::vec2(1.0f));
    const float ndc_x = 2.0f * point.x / size.x - 1.0f;
    const float ndc_y = 1.0f - 2.0f * point.y / size.y;
    const float tan_half = std::tan(glm::radians(field_of_view) * 0.5f);
    // At 60 degrees on 1920x1080, the point (1920, 540) gives ndc (1, 0) and local about (1.026,
    // 0, 1).
    const glm::vec3 local(ndc_x * tan_half * (size.x / size.y), ndc_y * tan_half, 1.0f);
    const Transform& t = transform();
    const glm::quat rotation = t.rotation();
    // Local z is 1, so scaling by the near distance before normalizing puts the origin exactly on
    // the near plane.
    return ScreenRay{t.position() + rotation * (local * near_clip_plane),
                     glm::normalize(rotation * local)};
}

ScreenRay Camera::screen_point_to_ray(const glm::vec2 point) const {
    const RenderSystem& r = render(world());
    return screen_point_to_ray(point, glm::vec2(static_cast<float>(r.screen_width()),
                                                static_cast<float>(r.screen_height())));
}

void Camera::on_enable() {
    if (RenderSystem* r = world().system<RenderSystem>()) {
        r->camera_enabled(*this);
    }
}

void Camera::on_disable() {
    if (RenderSystem* r = world().system<RenderSystem>()) {
        r->camera_disabled(*this);
    }
}

Camera* main_camera(const World& world) {
    for (GameObject* o : world.find_all_with_tag("MainCamera")) {
        for (Camera* c : o->get_components<Camera>()) {
            if (c->is_active_and_enabled()) {
                return c;
            }
        }
    }
    return nullptr;
}

} // namespace engine
