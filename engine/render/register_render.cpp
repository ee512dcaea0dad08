// engine/render: cameras, lights, materials, render and quality settings, the screen, line
// renderers, text meshes, occlusion portals and image hooks, as state (no pixels). It may use
// engine/core and engine/input.
//
// Registers this folder's component classes.
#include "engine/register.hpp"

#include "engine/core/registry.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/occlusion_portal.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/text_mesh.hpp"

namespace engine {
void register_render(Registry& registry) {
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::field_of_view)
        .field("nearClipPlane", &Camera::near_clip_plane)
        .field("farClipPlane", &Camera::far_clip_plane)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::background_color);
    registry.add<Light>("Light")
        .enum_field("lightType", &Light::type, {"Spot", "Directional", "Point"})
        .field("intensity", &Light::intensity)
        .field("color", &Light::color)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spot_angle);
    registry.add<MeshRenderer>("MeshRenderer").field("materials", &MeshRenderer::materials);
    registry.add<OcclusionPortal>("OcclusionPortal").field("open", &OcclusionPortal::open);
    registry.add<LineRenderer>("LineRenderer").field("positions", &LineRenderer::positions);
    registry.add<TextMesh>("TextMesh").field("text", &TextMesh::text);
    registry.add<ParticleSystem>("ParticleSystem")
        .field("startColor", &ParticleSystem::startColor)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("emissionEnabled", &ParticleSystem::emissionEnabled);
}
} // namespace engine
