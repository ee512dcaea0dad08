// Surfaces, boxes and links: turning scene data into what the navigation mesh is built from.
#include "engine/nav/nav_mesh_surface.hpp"

#include <array>
#include <string>

#include "engine/core/world.hpp"
#include "engine/nav/navigation_system.hpp"

namespace engine {

namespace {

// Turns surface, box and link components into world-space input for the navigation mesh build.
// Enabling or disabling a surface or link registers or removes it with the world's
// NavigationSystem, and setters mark that system dirty while the component is active. The build
// data is made on request: polygons() and describe() check authored values and report a problem as
// text, while geometry() turns the boxes under a surface into triangles. Results are plain values
// that hold no pointers back to the components.
NavigationSystem* navigation(const Component& component) {
    return component.world().system<NavigationSystem>();
}

// The six faces of a box as corner quads in the box's own space, each wound so that
// (b - a) x (c - a) faces out of the box once placed in the world.
std::array<std::array<glm::vec3, 4>, 6> box_faces(const glm::mat4& to_world, const glm::vec3 center,
                                                  const glm::vec3 half) {
    std::array<std::array<glm::vec3, 4>, 6> faces{};
    const glm::vec3 box_center = glm::vec3(to_world * glm::vec4(center, 1.0f));
    int face = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // The two axes that span the face, in cyclic order: axis 0 gives u = 1 and v = 2, axis 2
        // gives u = 0 and v = 1.
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const float side : {-1.0f, 1.0f}) {
            std::array<glm::vec3, 4> quad{};
            const float us[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
            const float vs[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
            for (int i = 0; i < 4; ++i) {
                glm::vec3 local(0.0f);
                local[axis] = side;
                local[u] = us[i];
                local[v] = vs[i];
                // Corners are scaled by the half size in box space and only then placed, so
                // rotation and scale of the object apply to the finished box.
                quad[i] = glm::vec3(to_world * glm::vec4(center + local * half, 1.0f));
            }
            const glm::vec3 normal = glm::cross(quad[1] - quad[0], quad[2] - quad[0]);
            // Corners 0 and 2 are diagonal, so their midpoint is the face's centre, and the vector
            // from the box centre to it points outwards.
            const glm::vec3 outward = (quad[0] + quad[2]) * 0.5f - box_center;
            // Both sides of an axis start with the same winding, so one of them faces inwards. For
            // axis 0 on a box with half size 1 the normal is (4, 0, 0) on both sides; at side -1
            // outward is (-1, 0, 0), the dot product is -4 and the quad is reversed. Testing in
            // world space also corrects a mirroring scale, which flips every face.
            if (glm::dot(normal, outward) < 0.0f) {
                // Exchanging corners 1 and 3 reverses the winding while corner 0 and the diagonal
                // from 0 to 2 stay, so the quad can still be split along it.
                std::swap(quad[1], quad[3]);
            }
            faces[face++] = quad;
        }
    }
    return faces;
}

} // namespace

// ---------------------------------------------------------------- NavMeshSurface

void NavMeshSurface::on_enable() {
    if (NavigationSystem* system = navigation(*this)) {
        system->add_surface(*this);
    }
}

void NavMeshSurface::on_disable() {
    if (NavigationSystem* system = navigation(*this)) {
        system->remove_surface(*this);
    }
}

// Marks the system dirty only while the component is active. Every setter that affects the build
// must end with this call, or the mesh keeps its old data.
void NavMeshSurface::changed() const {
    if (NavigationSystem* system = navigation(*this); system && is_active_and_enabled()) {
        system->mark_dirty();
    }
}

void NavMeshSurface::set_polygons(std::vector<glm::vec3> vertices,
                                  std::vector<std::vector<int>> polygons, std::vector<int> areas) {
    vertices_ = std::move(vertices);
    polygons_ = std::move(polygons);
    areas_ = std::move(areas);
    changed();
}

void NavMeshSurface::set_climb(const float climb) {
    climb_ = climb;
    changed();
}

void NavMeshSurface::set_build_from_geometry(const bool on) {
    build_from_geometry_ = on;
    changed();
}

void NavMeshSurface::set_recast_settings(const nav::RecastSettings& settings) {
    agent_radius_ = settings.agent_radius;
    agent_height_ = settings.agent_height;
    agent_climb_ = settings.agent_climb;
    max_slope_ = settings.max_slope;
    cell_size_ = settings.cell_size;
    cell_height_ = settings.cell_height;
    area_ = settings.area;
    changed();
}

// Stops at the first problem. The mesh may then be partly filled, so a caller has to look at error
// before using it.
NavMeshSurface::Polygons NavMeshSurface::polygons() const {
    Polygons out;
    // Areas are optional: an empty list means area 0 throughout, otherwise there must be one entry
    // per polygon. Three polygons with two areas is an error.
    if (!areas_.empty() && areas_.size() != polygons_.size()) {
        out.error = "'areas' has " + std::to_string(areas_.size()) + " entries for " +
                    std::to_string(polygons_.size()) + " polygons";
        return out;
    }
    const Transform& t = game_object().transform();
    for (const glm::vec3& v : vertices_) {
        // Vertices go to world space in their authored order, which keeps the polygon indices
        // valid without remapping.
        out.mesh.vertices.push_back(t.transform_point(v));
    }
    for (std::size_t p = 0; p < polygons_.size(); ++p) {
        nav::NavPolygon polygon;
        for (const int index : polygons_[p]) {
            // The negative test comes first because -1 cast to size_t becomes a huge number;
            // checking it separately also lets the message show the authored value.
            if (index < 0 || static_cast<std::size_t>(index) >= vertices_.size()) {
                out.error = "polygon " + std::to_string(p) + " uses vertex " +
                            std::to_string(index) + ", which does not exist";
                return out;
            }
            polygon.indices.push_back(static_cast<std::uint32_t>(index));
        }
        const int area = areas_.empty() ? 0 : areas_[p];
        // Checked while still an int: narrowed to eight bits first, 256 would turn into 0 and pass
        // as a valid area.
        if (area < 0 || area >= nav::k_max_areas) {
            out.error = "polygon " + std::to_string(p) + " has area " + std::to_string(area) +
                        " (areas run from 0 to 15)";
            return out;
        }
        polygon.area = static_cast<std::uint8_t>(area);
        out.mesh.polygons.push_back(std::move(polygon));
    }
    out.mesh.climb = climb_;
    return out;
}

// Each box adds 24 vertices and 36 indices, as faces do not share corners. With no boxes below the
// object both lists stay empty.
NavMeshSurface::Geometry NavMeshSurface::geometry() const {
    Geometry out;
    for (const NavMeshBox* box : game_object().get_components_in_children<NavMeshBox>()) {
        const glm::mat4 to_world = box->game_object().transform().local_to_world();
        for (const auto& quad : box_faces(to_world, box->center, box->size * 0.5f)) {
            // Index of this quad's first corner, taken before the insert. The second quad starts
            // at 4 and yields triangles 4, 5, 6 and 4, 6, 7, both with the outward winding of the
            // quad.
            const auto first = static_cast<std::uint32_t>(out.vertices.size());
            out.vertices.insert(out.vertices.end(), quad.begin(), quad.end());
            out.indices.insert(out.indices.end(),
                               {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    return out;
}

nav::RecastSettings NavMeshSurface::recast_settings() const {
    nav::RecastSettings s;
    s.agent_radius = agent_radius_;
    s.agent_height = agent_height_;
    s.agent_climb = agent_climb_;
    s.max_slope = max_slope_;
    s.cell_size = cell_size_;
    s.cell_height = cell_height_;
    // Out of range reaches the mesh build as 16, which it rejects with a message.
    s.area = static_cast<std::uint8_t>(area_ >= 0 && area_ < nav::k_max_areas ? area_
                                                                              : nav::k_max_areas);
    return s;
}

// ---------------------------------------------------------------- OffMeshLink

void OffMeshLink::on_enable() {
    if (NavigationSystem* system = navigation(*this)) {
        system->add_link(*this);
    }
}

void OffMeshLink::on_disable() {
    if (NavigationSystem* system = navigation(*this)) {
        system->remove_link(*this);
    }
}

void OffMeshLink::changed() const {
    if (NavigationSystem* system = navigation(*this); system && is_active_and_enabled()) {
        system->mark_dirty();
    }
}

void OffMeshLink::set_ends(GameObject* start, GameObject* end) {
    start_transform_ = start;
    end_transform_ = end;
    changed();
}

void OffMeshLink::set_bi_directional(const bool on) {
    bi_directional_ = on;
    changed();
}

void OffMeshLink::set_area(const int area) {
    area_ = area;
    changed();
}

void OffMeshLink::set_activated(const bool on) {
    activated_ = on;
    changed();
}

// Either link or problem is filled in, never both. The ends are read from the transforms at the
// moment of the call, in world space.
OffMeshLink::Description OffMeshLink::describe() const {
    Description d;
    const GameObject* start = start_transform_.get();
    const GameObject* end = end_transform_.get();
    // With both ends missing, the start is the one reported.
    if (!start || !end) {
        d.problem = !start ? "its start transform is not set" : "its end transform is not set";
        return d;
    }
    if (area_ < 0 || area_ >= nav::k_max_areas) {
        d.problem = "area " + std::to_string(area_) + " is out of range (areas run from 0 to 15)";
        return d;
    }
    nav::OffMeshLink link;
    link.start = start->transform().position();
    link.end = end->transform().position();
    link.radius = k_end_radius;
    link.bidirectional = bi_directional_;
    link.area = static_cast<std::uint8_t>(area_);
    // This id travels through the mesh and comes back from the agent, where
    // NavMeshAgent::current_off_mesh_link_data() uses it to find this component again.
    link.user_id = id_;
    d.link = link;
    return d;
}

} // namespace engine
