// The navigation system: builds the scene's mesh from its surfaces and links, answers queries and
// moves the agents in the navigation phase.
#include "engine/nav/navigation_system.hpp"

#include <algorithm>
#include <string>

#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/nav_mesh_surface.hpp"

namespace engine {

namespace {

// Labels a component in log messages by its object's path and its type: an object path of
// "Level/Floor" with a NavMeshSurface reads "Level/Floor/NavMeshSurface".
std::string where(const Component& component) {
    return component.game_object().path() + "/" + std::string(component.type_name());
}

// Keeps the order of the remaining items, which matters here: the first surface decides the kind
// of mesh and agents step in list order. An item that is not in the list leaves it unchanged.
template <class T>
void erase_one(std::vector<T*>& items, const T* item) {
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

} // namespace

// ---------------------------------------------------------------- queries

std::optional<glm::vec3> NavigationSystem::sample_position(const glm::vec3 position,
                                                           const float max_distance,
                                                           const nav::AreaMask area_mask) {
    // Fetched anew for each query, because mesh() may rebuild and free the mesh an earlier call
    // returned.
    const nav::NavMesh* nav = mesh();
    if (!nav) {
        return std::nullopt;
    }
    return nav->nearest_point(position, max_distance, area_mask);
}

NavMeshPath NavigationSystem::calculate_path(const glm::vec3 from, const glm::vec3 to,
                                             const nav::AreaMask area_mask) {
    const nav::NavMesh* nav = mesh();
    if (!nav) {
        return NavMeshPath{};
    }
    return NavMeshPath(nav->calculate_path(from, to, area_mask));
}

bool NavigationSystem::calculate_path(const glm::vec3 from, const glm::vec3 to,
                                      const nav::AreaMask area_mask, NavMeshPath& path) {
    // The caller's path is overwritten even when the search fails, so an old route never survives
    // a failed call.
    path = calculate_path(from, to, area_mask);
    return path.status() != NavMeshPathStatus::invalid;
}

NavMeshHit NavigationSystem::raycast(const glm::vec3 from, const glm::vec3 to,
                                     const nav::AreaMask area_mask) {
    const nav::NavMesh* nav = mesh();
    if (!nav) {
        // Without a mesh the start counts as off the mesh, so the ray is blocked where it begins;
        // the other fields keep their defaults.
        NavMeshHit off;
        off.hit = true;
        off.position = from;
        return off;
    }
    return nav->raycast(from, to, area_mask);
}

// ---------------------------------------------------------------- the mesh

const nav::NavMesh* NavigationSystem::mesh() {
    if (dirty_) {
        rebuild();
    }
    return mesh_.get();
}

void NavigationSystem::rebuild() {
    // Cleared before the build, so a change marked while it runs still causes another rebuild. It
    // also means a failed build is not tried again, nor its error logged again, until something
    // marks the mesh dirty.
    dirty_ = false;
    nav::NavMeshBuild build = build_mesh();
    ++build_count_;
    // Agents point at the mesh: move them onto the new one before the old one goes.
    std::unique_ptr<nav::NavMesh> old = std::move(mesh_);
    // This may be null, when no surface is left or the build failed; the agents are then handed
    // null as well and so let go of the old mesh.
    mesh_ = std::move(build.mesh);
    for (NavMeshAgent* agent : agents_) {
        agent->attach_mesh(mesh_.get());
    }
    old.reset();
}

// Picks the surfaces that agree in kind, gathers the usable links, merges the surfaces into one
// vertex and index space and passes everything to the matching builder. The result has a null mesh
// when there is no surface or the data fails; problems are logged here, so rebuild() only swaps
// meshes.
nav::NavMeshBuild NavigationSystem::build_mesh() {
    std::vector<NavMeshSurface*> used;
    for (NavMeshSurface* surface : surfaces_) {
        // Compared with the first surface kept, not the previous one: with geometry, polygons,
        // geometry in the list, the second is skipped and the third still joins.
        if (!used.empty() &&
            surface->build_from_geometry() != used.front()->build_from_geometry()) {
            world_.log().warnf("{}: left out of the navigation mesh: the scene's first surface "
                               "is {} and the surfaces of a scene are all of one kind",
                               where(*surface),
                               used.front()->build_from_geometry() ? "built from geometry"
                                                                   : "authored polygons");
            continue;
        }
        used.push_back(surface);
    }
    // A scene without surfaces is a normal case, so it ends here without a log message and before
    // any link is described.
    if (used.empty()) {
        return {};
    }

    std::vector<nav::OffMeshLink> links;
    // Holds the components behind the entries of `links`, skipped ones excluded, so builder
    // warnings can be traced back to them below.
    std::vector<const OffMeshLink*> link_components;
    for (OffMeshLink* link : links_) {
        if (!link->activated()) {
            continue;
        }
        const OffMeshLink::Description d = link->describe();
        if (!d.link) {
            world_.log().warnf("{}: left out of the navigation mesh: {}", where(*link), d.problem);
            continue;
        }
        links.push_back(*d.link);
        link_components.push_back(link);
    }

    nav::NavMeshBuild build;
    if (used.front()->build_from_geometry()) {
        NavMeshSurface::Geometry all;
        for (const NavMeshSurface* surface : used) {
            const NavMeshSurface::Geometry g = surface->geometry();
            // Each surface numbers its vertices from 0, so its indices are shifted by the count
            // already merged: after a surface with 8 vertices, index 3 of the next becomes 11.
            const auto first = static_cast<std::uint32_t>(all.vertices.size());
            all.vertices.insert(all.vertices.end(), g.vertices.begin(), g.vertices.end());
            for (const std::uint32_t index : g.indices) {
                all.indices.push_back(first + index);
            }
        }
        // One mesh takes one set of Recast settings, the first surface's; those of the other
        // surfaces have no effect.
        build = nav::NavMesh::build_from_geometry(all.vertices, all.indices,
                                                  used.front()->recast_settings(), links);
    } else {
        nav::PolygonMesh all;
        // Starts at 0 so that only the surfaces decide the result: climbs of 0.4 and 0.6 give 0.6
        // for the whole mesh.
        all.climb = 0.0f;
        for (const NavMeshSurface* surface : used) {
            NavMeshSurface::Polygons p = surface->polygons();
            // One surface with bad data gives up the whole mesh rather than leaving a hole where
            // that surface should be.
            if (!p.error.empty()) {
                world_.log().errorf("{}: no navigation mesh: {}", where(*surface), p.error);
                return {};
            }
            const auto first = static_cast<std::uint32_t>(all.vertices.size());
            all.vertices.insert(all.vertices.end(), p.mesh.vertices.begin(), p.mesh.vertices.end());
            for (nav::NavPolygon& polygon : p.mesh.polygons) {
                for (std::uint32_t& index : polygon.indices) {
                    index += first;
                }
                all.polygons.push_back(std::move(polygon));
            }
            all.climb = std::max(all.climb, p.mesh.climb);
        }
        all.links = links;
        build = nav::NavMesh::build_from_polygons(all);
    }

    // The input is merged by now, so the error cannot be pinned to one surface and is logged under
    // the first.
    if (!build.mesh) {
        world_.log().errorf("{}: no navigation mesh: {}", where(*used.front()), build.error);
        return build;
    }
    // The mesh names a link by its index and id; say which component it is.
    for (const std::string& warning : build.warnings) {
        std::string subject = "navigation mesh";
        for (const OffMeshLink* link : link_components) {
            // The closing bracket is part of the search text, so link 1 does not match a warning
            // about "(id 12)". A warning that matches no link keeps the general subject.
            if (warning.find("(id " + std::to_string(link->id()) + ")") != std::string::npos) {
                subject = where(*link);
                break;
            }
        }
        world_.log().warnf("{}: {}", subject, warning);
    }
    return build;
}

// ---------------------------------------------------------------- components

void NavigationSystem::add_agent(NavMeshAgent& agent) {
    // A second entry would step the agent twice a frame. Agents do not shape the mesh, so adding
    // one does not mark it dirty.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
        agents_.push_back(&agent);
    }
}

void NavigationSystem::add_surface(NavMeshSurface& surface) {
    if (std::find(surfaces_.begin(), surfaces_.end(), &surface) == surfaces_.end()) {
        surfaces_.push_back(&surface);
        dirty_ = true;
    }
}

void NavigationSystem::remove_surface(NavMeshSurface& surface) {
    // Only a surface that was really listed marks the mesh dirty; removing it a second time costs
    // no rebuild.
    if (std::find(surfaces_.begin(), surfaces_.end(), &surface) != surfaces_.end()) {
        erase_one(surfaces_, &surface);
        dirty_ = true;
    }
}

void NavigationSystem::add_link(OffMeshLink& link) {
    // A link that already has an id keeps it when it is switched off and on again. Counting starts
    // at 1, which leaves 0 to mean "no id yet".
    if (link.id() == 0) {
        link.set_id(next_link_id_++);
    }
    if (std::find(links_.begin(), links_.end(), &link) == links_.end()) {
        links_.push_back(&link);
        dirty_ = true;
    }
}

void NavigationSystem::remove_link(OffMeshLink& link) {
    if (std::find(links_.begin(), links_.end(), &link) != links_.end()) {
        erase_one(links_, &link);
        dirty_ = true;
    }
}

OffMeshLink* NavigationSystem::find_link(const std::uint32_t id) const {
    for (OffMeshLink* link : links_) {
        if (link->id() == id) {
            return link;
        }
    }
    return nullptr;
}

// Drops the raw pointer to a component that is being destroyed, which would otherwise dangle in
// these lists. Surfaces and links go through their remove methods so that the mesh is rebuilt
// without them; other component types are ignored.
void NavigationSystem::forget(Component& component) {
    if (auto* agent = dynamic_cast<NavMeshAgent*>(&component)) {
        agent->detach();
        erase_one(agents_, agent);
    } else if (auto* surface = dynamic_cast<NavMeshSurface*>(&component)) {
        remove_surface(*surface);
    } else if (auto* link = dynamic_cast<OffMeshLink*>(&component)) {
        remove_link(*link);
    }
}

// ---------------------------------------------------------------- System

void NavigationSystem::navigation_phase(World& world) {
    // With no agents a dirty mesh stays unbuilt until a query asks for it.
    if (agents_.empty()) {
        return;
    }
    // Called for its effect: a pending rebuild happens here and attaches the agents to the new
    // mesh before the first one steps.
    mesh();
    const float dt = world.time().delta_time();
    // Moving an agent runs no game code, but index anyway: a rebuild could be asked meanwhile.
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* agent = agents_[i];
        if (agent->is_active_and_enabled()) {
            agent->step(dt);
        }
    }
}

void NavigationSystem::object_destroyed(GameObject& object) {
    for (const auto& component : object.components()) {
        forget(*component);
    }
}

void NavigationSystem::component_destroyed(Component& component) {
    forget(component);
}

void NavigationSystem::shutdown(World& /*world*/) {
    // Agents point at the mesh, so they let go before it is freed.
    for (NavMeshAgent* agent : agents_) {
        agent->detach();
    }
    agents_.clear();
    surfaces_.clear();
    links_.clear();
    mesh_.reset();
    // With the lists empty there is nothing to build, so a later mesh() call just returns null.
    dirty_ = false;
}

void install_navigation(World& world) {
    // A second call keeps the existing system, along with its mesh and registered components.
    if (!world.system<NavigationSystem>()) {
        world.add_system<NavigationSystem>(world);
    }
}

} // namespace engine
