// Cameras and lights: what a scene's components set on them, without any pixels. The main
// camera is the first enabled camera tagged "MainCamera" (active objects, scene order).
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {

class World;
class ImageEffect;
class RenderSystem;

// A ray through the scene from a screen point; direction is unit length.
struct ScreenRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
public:
    float field_of_view = 60.0f; // vertical, degrees
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 background_color{0.19f, 0.30f, 0.47f, 0.0f};

    // The ray from the near plane through a point in screen pixels (origin top-left, y down),
    // for a screen of the given size; a perspective camera looking along its forward (+Z).
    ScreenRay screen_point_to_ray(glm::vec2 point, glm::vec2 screen_size) const;
    // The same on the world's current screen resolution.
    ScreenRay screen_point_to_ray(glm::vec2 point) const;

    // Enabled cameras are known to the render system for their image passes.
    void on_enable() override;
    void on_disable() override;

private:
    friend class RenderSystem;
    // This object's image effects in component order, as of the world's component change count
    // `effects_seen_`; the render system looks them up again when that count moves.
    std::uint64_t effects_seen_ = std::numeric_limits<std::uint64_t>::max();
    std::vector<Ref<ImageEffect>> effects_;
};

// nullptr when no enabled camera on an active object is tagged "MainCamera".
Camera* main_camera(const World& world);

enum class LightType { spot, directional, point };

class Light : public Component {
public:
    LightType type = LightType::point;
    float intensity = 1.0f;
    glm::vec4 color{1.0f};
    float range = 10.0f;
    float spot_angle = 30.0f;
};

} // namespace engine
