// engine/nav: navigation mesh surfaces, agents and off-mesh links as components, on the Detour
// layer (nav/detour). It may use engine/core and nav/detour.
//
// Registers the navigation components under the names and fields scene data uses. Radii,
// heights, cell sizes and box sizes must be above 0.
#include "engine/core/registry.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/nav_mesh_surface.hpp"
#include "engine/register.hpp"

namespace engine {

// The strings are the keys scene files use, so renaming one breaks existing scenes, while a C++
// member can be renamed freely. Being a friend of the surface and link classes lets this function
// name their private members.
void register_nav(Registry& registry) {
    // Only single values are constrained here. Whether the vertices, polygons and areas fit
    // together comes out when the mesh is built, through the error in NavMeshSurface::Polygons.
    // `climb` and `agentClimb` are separate members, so setting one leaves the other alone.
    registry.add<NavMeshSurface>("NavMeshSurface")
        .field("vertices", &NavMeshSurface::vertices_)
        .field("polygons", &NavMeshSurface::polygons_)
        .field("areas", &NavMeshSurface::areas_)
        .field("climb", &NavMeshSurface::climb_)
        .field("buildFromGeometry", &NavMeshSurface::build_from_geometry_)
        .positive_field("agentRadius", &NavMeshSurface::agent_radius_)
        .positive_field("agentHeight", &NavMeshSurface::agent_height_)
        .field("agentClimb", &NavMeshSurface::agent_climb_)
        .field("maxSlope", &NavMeshSurface::max_slope_)
        .positive_field("cellSize", &NavMeshSurface::cell_size_)
        .positive_field("cellHeight", &NavMeshSurface::cell_height_)
        .field("area", &NavMeshSurface::area_);

    // The center may lie anywhere in the object's space, but a solid box needs a size above 0.
    registry.add<NavMeshBox>("NavMeshBox")
        .field("center", &NavMeshBox::center)
        .positive_field("size", &NavMeshBox::size);

    // The id is left out on purpose of scene data: add_link() hands it out at run time.
    // `costOverride` is a plain field because its default, -1, is negative.
    registry.add<OffMeshLink>("OffMeshLink")
        .field("startTransform", &OffMeshLink::start_transform_)
        .field("endTransform", &OffMeshLink::end_transform_)
        .field("biDirectional", &OffMeshLink::bi_directional_)
        .field("area", &OffMeshLink::area_)
        .field("costOverride", &OffMeshLink::cost_override_)
        .field("activated", &OffMeshLink::activated_);

    // Only radius and height use the positive check; the speeds and distances are plain fields.
    registry.add<NavMeshAgent>("NavMeshAgent")
        .field("speed", &NavMeshAgent::speed_)
        .field("angularSpeed", &NavMeshAgent::angular_speed_)
        .field("acceleration", &NavMeshAgent::acceleration_)
        .field("stoppingDistance", &NavMeshAgent::stopping_distance_)
        .field("autoBraking", &NavMeshAgent::auto_braking_)
        .field("autoTraverseOffMeshLink", &NavMeshAgent::auto_traverse_off_mesh_link_)
        .positive_field("radius", &NavMeshAgent::radius_)
        .positive_field("height", &NavMeshAgent::height_)
        .field("areaMask", &NavMeshAgent::area_mask_)
        .field("updatePosition", &NavMeshAgent::update_position_)
        .field("updateRotation", &NavMeshAgent::update_rotation_);
}

} // namespace engine
