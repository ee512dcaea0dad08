// The navigation agent: steering along a dtPathCorridor, arrival, stops, moves and off-mesh links.
#include "engine/nav/detour/nav_agent.h"

#include "engine/nav/detour/detour_support.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::nav {

using detail::from_detour;
using detail::make_filter;
using detail::to_detour;

namespace {

constexpr int k_max_path_polygons = 256;
constexpr int k_corner_capacity = 64;
// A corner walk crosses at most this many corners in one update.
constexpr int k_max_corners_per_step = 8;
// The last step of an arrival goes this much further than the stopping distance asks, so that
// float rounding never leaves the remaining distance a hair above the stopping distance: game
// code waits for "remaining <= stopping distance" and must see it.
constexpr float k_arrival_overshoot = 5e-5f;
// How near (horizontally) the start of a link counts as standing on it.
constexpr float k_link_reach = 0.05f;
// Moves are split into steps no longer than this, so that Detour's walk along the surface (which
// records few polygons per call) keeps the corridor whole.
constexpr float k_max_move_step = 0.5f;
// set_position follows moves up to this long along the mesh; longer ones are teleports.
constexpr float k_max_followed_move = 1.0f;
constexpr float k_position_tolerance = 0.01f;

bool is_finite(const glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float horizontal_distance(const glm::vec3 a, const glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

float wrap_degrees(const float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

float non_negative(const float value) {
    return std::max(0.0f, value);
}

} // namespace

struct Agent::CornerView {
    std::array<float, k_corner_capacity * 3> points{};
    std::array<unsigned char, k_corner_capacity> flags{};
    std::array<dtPolyRef, k_corner_capacity> polygons{};
    int count = 0;

    glm::vec3 point(const int i) const {
        return from_detour(&points[static_cast<std::size_t>(i) * 3]);
    }
};

struct Agent::Scratch {
    CornerView corners;
    bool corners_valid = false;
    float remaining = 0.0f; // along the corners; kept with them while off a link
    bool remaining_valid = false;
    dtQueryFilter filter = make_filter(k_all_areas);
};

Agent::Agent(const NavMesh& nav, const glm::vec3 position)
    : mesh(&nav), corridor(std::make_unique<dtPathCorridor>()),
      scratch(std::make_unique<Scratch>()), feet(position), target_point(position) {
    if (corridor->init(k_max_path_polygons)) {
        warp(position);
    }
}

Agent::~Agent() = default;
Agent::Agent(Agent&&) noexcept = default;
Agent& Agent::operator=(Agent&&) noexcept = default;

void Agent::set_speed(const float value) {
    max_speed = non_negative(value);
}
void Agent::set_angular_speed(const float value) {
    turn_speed = non_negative(value);
}
void Agent::set_acceleration(const float value) {
    max_acceleration = non_negative(value);
}
void Agent::set_stopping_distance(const float value) {
    stop_distance = non_negative(value);
}
void Agent::set_radius(const float value) {
    agent_radius = non_negative(value);
}
void Agent::set_height(const float value) {
    agent_height = non_negative(value);
}

void Agent::set_heading(const float degrees) {
    if (std::isfinite(degrees)) {
        face(wrap_degrees(degrees));
    }
}

void Agent::face(const float degrees) {
    if (degrees != yaw) {
        yaw = degrees;
        facing = glm::vec2(std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw)));
    }
}

const Agent::CornerView& Agent::find_corners() const {
    CornerView& view = scratch->corners;
    if (scratch->corners_valid) {
        return view;
    }
    scratch->corners_valid = true;
    view.count = 0;
    if (!on_mesh || corridor->getPathCount() == 0) {
        return view;
    }
    view.count = corridor->findCorners(view.points.data(), view.flags.data(), view.polygons.data(),
                                       k_corner_capacity, mesh->query(), &scratch->filter);
    return view;
}

void Agent::corridor_changed() {
    scratch->corners_valid = false;
    scratch->remaining_valid = false;
}

void Agent::set_area_mask(const AreaMask mask) {
    areas = mask;
    scratch->filter = make_filter(mask);
    corridor_changed();
}

float Agent::remaining_from(const CornerView& corners) const {
    if (!path_held) {
        return k_infinity;
    }
    float total = 0.0f;
    if (link) {
        total += glm::distance(feet, link->info.end);
    }
    // The corridor stands at the link's far end while the agent is on a link.
    glm::vec3 from = from_detour(corridor->getPos());
    if (corners.count == 0) {
        return total + glm::distance(from, from_detour(corridor->getTarget()));
    }
    if ((corners.flags[corners.count - 1] & DT_STRAIGHTPATH_END) == 0) {
        return k_infinity;
    }
    for (int i = 0; i < corners.count; ++i) {
        const glm::vec3 corner = corners.point(i);
        total += glm::distance(from, corner);
        from = corner;
    }
    return total;
}

float Agent::remaining_distance() const {
    if (link) {
        return remaining_from(find_corners()); // runs from the feet, which cross the link
    }
    if (!scratch->remaining_valid || !scratch->corners_valid) {
        scratch->remaining = remaining_from(find_corners());
        scratch->remaining_valid = true;
    }
    return scratch->remaining;
}

Path Agent::calculate_path(const glm::vec3 target) const {
    if (!on_mesh) {
        return Path{};
    }
    return mesh->calculate_path_from(corridor->getFirstPoly(), from_detour(corridor->getPos()),
                                     target, scratch->filter);
}

bool Agent::set_destination(const glm::vec3 target) {
    target_point = target;
    const Path path = calculate_path(target);
    if (path.status == PathStatus::invalid || !take_path(path)) {
        clear_path();
        return false;
    }
    return true;
}

bool Agent::set_path(const Path& path) {
    if (!on_mesh || path.status == PathStatus::invalid || path.polygons.empty()) {
        clear_path();
        return false;
    }
    target_point = path.end;
    if (take_path(path)) {
        return true;
    }
    const Path fresh = calculate_path(path.end);
    if (fresh.status == PathStatus::invalid || !take_path(fresh)) {
        clear_path();
        return false;
    }
    return true;
}

bool Agent::take_path(const Path& path) {
    if (path.polygons.empty()) {
        return false;
    }
    const dtNavMesh& detour = *mesh->detour();
    for (const std::uint32_t polygon : path.polygons) {
        if (!detour.isValidPolyRef(polygon)) {
            return false;
        }
    }
    const auto here =
        std::find(path.polygons.begin(), path.polygons.end(), corridor->getFirstPoly());
    if (here == path.polygons.end()) {
        return false;
    }
    const auto end = to_detour(path.end);
    corridor->setCorridor(end.v, &*here, static_cast<int>(path.polygons.end() - here));
    corridor_changed();
    path_held = true;
    status = path.status;
    return true;
}

void Agent::clear_path() {
    path_held = false;
    corridor_changed();
    status = PathStatus::invalid;
    current_speed = 0.0f;
    current_velocity = glm::vec3(0.0f);
    wanted_velocity = glm::vec3(0.0f);
    if (on_mesh) {
        const auto here = to_detour(from_detour(corridor->getPos()));
        corridor->reset(corridor->getFirstPoly(), here.v);
    }
}

void Agent::reset_path() {
    clear_path();
}

void Agent::stop() {
    stopped = true;
    current_speed = 0.0f;
    current_velocity = glm::vec3(0.0f);
    wanted_velocity = glm::vec3(0.0f);
}

void Agent::update(const float dt) {
    if (!(dt > 0.0f)) {
        return;
    }
    wanted_velocity = glm::vec3(0.0f);
    if (!on_mesh) {
        current_velocity = glm::vec3(0.0f);
        return;
    }
    if (link) {
        cross_link(dt);
        turn_towards_motion(dt);
        return;
    }
    if (!path_held || stopped) {
        current_speed = 0.0f;
        current_velocity = glm::vec3(0.0f);
        return;
    }

    const CornerView& corners = find_corners();
    const float remaining = remaining_distance();
    if (remaining <= stop_distance) {
        current_speed = 0.0f;
        current_velocity = glm::vec3(0.0f);
        return;
    }
    float target_speed = max_speed;
    if (braking && std::isfinite(remaining)) {
        // The speed from which the acceleration, used as deceleration, stops it at the end
        // (no root to take while that is above full speed).
        const float braking_squared = 2.0f * max_acceleration * (remaining - stop_distance);
        if (braking_squared < max_speed * max_speed) {
            target_speed = std::sqrt(braking_squared);
        }
    }
    current_speed = std::min(target_speed, current_speed + max_acceleration * dt);

    const glm::vec3 next =
        corners.count > 0 ? corners.point(0) : from_detour(corridor->getTarget());
    const float to_next = glm::distance(feet, next);
    if (to_next > 0.0f) {
        wanted_velocity = (next - feet) / to_next * target_speed;
    }

    float budget = current_speed * dt;
    if (std::isfinite(remaining)) {
        budget = std::min(budget, remaining - stop_distance + k_arrival_overshoot);
    }
    const glm::vec3 before = feet;
    walk(budget);
    current_velocity = (feet - before) / dt;
    turn_towards_motion(dt);
}

// Spends a distance budget along the corners, turning them as they are reached.
void Agent::walk(float budget) {
    for (int step = 0; step < k_max_corners_per_step; ++step) {
        const CornerView& corners = find_corners();
        glm::vec3 corner = from_detour(corridor->getTarget());
        unsigned char flags = DT_STRAIGHTPATH_END;
        dtPolyRef polygon = 0;
        if (corners.count > 0) {
            corner = corners.point(0);
            flags = corners.flags[0];
            polygon = corners.polygons[0];
        }
        const float distance = glm::distance(feet, corner);
        if (budget < distance) {
            // Heading straight for the end, an unobstructed step leaves the end the only corner.
            const bool straight_to_end = corners.count == 1 && (flags & DT_STRAIGHTPATH_END) != 0 &&
                                         (flags & DT_STRAIGHTPATH_OFFMESH_CONNECTION) == 0;
            move_along_mesh(feet + (corner - feet) * (budget / distance), straight_to_end);
            return;
        }
        move_along_mesh(corner);
        budget -= distance;
        if ((flags & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0) {
            if (horizontal_distance(feet, corner) <= k_link_reach && !enter_link(polygon)) {
                // The corridor lost track of the link: look for the way again.
                set_destination(target_point);
            }
            return;
        }
        if ((flags & DT_STRAIGHTPATH_END) != 0 || budget <= 0.0f) {
            return;
        }
    }
}

void Agent::move_along_mesh(const glm::vec3 target, const bool keeps_corners) {
    const auto goal = to_detour(target);
    if (corridor->movePosition(goal.v, mesh->query(), &scratch->filter)) {
        feet = from_detour(corridor->getPos());
    }
    // A step along the straight line to the end that nothing deflected stays on that line: the
    // shortest way on is the rest of it, so the corners (the end alone) need no new search.
    if (keeps_corners && scratch->corners_valid &&
        horizontal_distance(feet, target) <= k_position_tolerance * 0.01f) {
        scratch->remaining_valid = false;
        return;
    }
    corridor_changed();
}

bool Agent::enter_link(const std::uint32_t connection) {
    dtPolyRef ends[2] = {0, 0};
    float start[3];
    float end[3];
    // Detour moves the corridor to the link's far end and past the link in one go; the agent
    // itself stays at the start until it has crossed.
    const bool moved =
        corridor->moveOverOffmeshConnection(connection, ends, start, end, mesh->query());
    corridor_changed();
    if (!moved) {
        return false;
    }
    LinkCrossing crossing;
    crossing.info.start = from_detour(start);
    crossing.info.end = from_detour(end);
    crossing.info.user_id = mesh->link_user_id(connection);
    link = crossing;
    feet = crossing.info.start;
    return true;
}

void Agent::cross_link(const float dt) {
    if (!auto_traverse || stopped) {
        current_speed = 0.0f;
        current_velocity = glm::vec3(0.0f);
        return;
    }
    const glm::vec3 before = feet;
    const glm::vec3 start = link->info.start;
    const glm::vec3 end = link->info.end;
    const float length = glm::distance(start, end);
    link->travelled += max_speed * dt;
    if (length > 0.0f) {
        wanted_velocity = (end - start) / length * max_speed;
    }
    if (link->travelled >= length) {
        complete_off_mesh_link();
    } else {
        feet = glm::mix(start, end, link->travelled / length);
    }
    current_velocity = (feet - before) / dt;
}

void Agent::complete_off_mesh_link() {
    if (!link) {
        return;
    }
    feet = from_detour(corridor->getPos());
    link.reset();
}

std::optional<OffMeshLinkInfo> Agent::current_link() const {
    if (!link) {
        return std::nullopt;
    }
    return link->info;
}

void Agent::turn_towards_motion(const float dt) {
    const glm::vec2 flat(current_velocity.x, current_velocity.z);
    if (glm::length(flat) < 1e-4f) {
        return;
    }
    // Already facing the motion within a hundredth of a degree (a straight run, give or take the
    // rounding of its steps): nothing to turn, no arc tangent to take.
    const float speed = glm::length(flat);
    if (glm::dot(facing, flat) > 0.0f &&
        std::fabs(facing.x * flat.y - facing.y * flat.x) <= 1e-4f * speed) {
        return;
    }
    // The signed turn from the heading to the motion, in (-180, 180].
    const float difference =
        glm::degrees(std::atan2(facing.y * flat.x - facing.x * flat.y, glm::dot(facing, flat)));
    const float most = turn_speed * dt;
    face(wrap_degrees(yaw + std::clamp(difference, -most, most)));
}

void Agent::move(const glm::vec3 offset) {
    if (!on_mesh || link || !is_finite(offset)) {
        return;
    }
    const float length = glm::length(glm::vec2(offset.x, offset.z));
    const int steps = std::max(1, static_cast<int>(std::ceil(length / k_max_move_step)));
    const glm::vec3 step = offset / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        move_along_mesh(feet + step);
    }
}

bool Agent::warp(const glm::vec3 position) {
    if (!is_finite(position)) {
        return false;
    }
    const std::optional<NavMesh::NearestPolygon> nearest =
        mesh->find_nearest(position, NavMesh::k_search_extents, scratch->filter);
    if (!nearest) {
        return false;
    }
    const auto point = to_detour(nearest->point);
    corridor->reset(nearest->polygon, point.v);
    corridor_changed();
    feet = nearest->point;
    target_point = feet;
    on_mesh = true;
    link.reset();
    clear_path();
    return true;
}

void Agent::set_position(const glm::vec3 position) {
    if (!is_finite(position)) {
        return;
    }
    if (link) {
        feet = position;
        return;
    }
    if (on_mesh && horizontal_distance(feet, position) <= k_max_followed_move) {
        move(position - feet);
        if (horizontal_distance(feet, position) <= k_position_tolerance) {
            return;
        }
    }
    const bool had_path = path_held;
    const glm::vec3 destination_asked = target_point;
    const std::optional<NavMesh::NearestPolygon> nearest =
        mesh->find_nearest(position, NavMesh::k_search_extents, scratch->filter);
    if (!nearest) {
        clear_path();
        on_mesh = false;
        feet = position;
        return;
    }
    const auto point = to_detour(nearest->point);
    corridor->reset(nearest->polygon, point.v);
    corridor_changed();
    feet = nearest->point;
    on_mesh = true;
    if (had_path) {
        set_destination(destination_asked);
    } else {
        target_point = destination_asked;
    }
}

} // namespace engine::nav
