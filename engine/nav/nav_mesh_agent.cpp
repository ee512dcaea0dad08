// The navigation agent component: keeps the mesh agent and its object in step.
#include "engine/nav/nav_mesh_agent.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.hpp"
#include "engine/nav/nav_mesh_surface.hpp"

namespace engine {

namespace {

// Ties a scene object to a nav::Agent and carries position and heading both ways between them.
// Path, motion and link calls go through ensure(), which pushes an outside move of the object into
// the agent; moves the agent makes return through write_position(). The synced values record the
// last agreed state, so a difference means something else wrote to the object. Settings live in
// the component and are replayed into every new agent, because attach_mesh() discards the old one.
// Until awake() has found the navigation system, ensure() yields null and calls fall back to their
// no-mesh answers.
std::string where(const Component& component) {
    return component.game_object().path() + "/NavMeshAgent";
}

// Clamps to zero from below: -2 gives 0 and 3.5 stays 3.5. NaN also gives 0, because the
// comparison fails and std::max then returns its first argument, so the order of the arguments
// matters.
float non_negative(const float value) {
    return std::max(0.0f, value);
}

} // namespace

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::awake() {
    synced_position_ = transform().position();
    asked_destination_ = synced_position_;
    system_ = world().system<NavigationSystem>();
    if (!system_) {
        log().warnf("{}: the world has no navigation; the agent will not move", where(*this));
        return;
    }
    system_->add_agent(*this);
}

// ---------------------------------------------------------------- the mesh agent

nav::Agent* NavMeshAgent::ensure() {
    if (!system_) {
        return nullptr;
    }
    const nav::NavMesh* mesh = system_->mesh(); // a rebuild attaches this agent anew
    if (!mesh) {
        warn_off_mesh();
        return nullptr;
    }
    if (!agent_) {
        create_agent(*mesh);
    }
    const glm::vec3 here = transform().position();
    // An exact comparison is enough because write_position() stores what the transform reads back,
    // so the agent's own moves never look like outside ones. With update_position_ off the object
    // stays put, the values stay equal and the simulation is not pulled back to the object.
    if (here != synced_position_) {
        agent_->set_position(here);
        synced_position_ = here;
    }
    if (!agent_->is_on_mesh()) {
        warn_off_mesh();
    }
    return agent_.get();
}

// A new agent knows nothing of the component's state, so settings, heading and the stopped flag
// are all replayed here. Clearing rotation_synced_ makes the next step() that updates rotation
// read the object's rotation afresh.
void NavMeshAgent::create_agent(const nav::NavMesh& mesh) {
    synced_position_ = transform().position();
    agent_ = std::make_unique<nav::Agent>(mesh, synced_position_);
    apply_settings();
    agent_->set_heading(object_heading());
    rotation_synced_ = false;
    if (stopped_) {
        agent_->stop();
    }
}

// The old agent points into its old mesh, so it is dropped even when a new mesh follows at once.
void NavMeshAgent::attach_mesh(const nav::NavMesh* mesh) {
    // Only a live agent may update the flag. When a mesh goes away and another comes later, the
    // first call records true, the second finds no agent and leaves it, and the destination is
    // then asked again. A destination requested without a mesh survives the same way.
    if (agent_) {
        path_wanted_ = agent_->has_path();
    }
    agent_.reset();
    if (!mesh || !system_) {
        return;
    }
    create_agent(*mesh);
    if (path_wanted_) {
        agent_->set_destination(asked_destination_);
    }
}

void NavMeshAgent::detach() {
    agent_.reset();
    system_ = nullptr;
}

// Needs a live agent_. A setting added to the component has to be passed on here as well as in its
// setter, or it is lost at the next mesh change.
void NavMeshAgent::apply_settings() {
    agent_->set_speed(speed_);
    agent_->set_angular_speed(angular_speed_);
    agent_->set_acceleration(acceleration_);
    agent_->set_stopping_distance(stopping_distance_);
    agent_->set_auto_braking(auto_braking_);
    agent_->set_auto_traverse_off_mesh_links(auto_traverse_off_mesh_link_);
    agent_->set_radius(radius_);
    agent_->set_height(height_);
    agent_->set_area_mask(area_mask());
}

void NavMeshAgent::write_position() {
    const glm::vec3 feet = agent_->position();
    // Skipping an equal position avoids a needless transform write.
    if (transform().position() != feet) {
        transform().set_position(feet);
    }
    // Read back: under a parent the stored local position may round.
    synced_position_ = transform().position();
}

// The flag is never cleared, so each component logs this once in its life, however often it leaves
// the mesh.
void NavMeshAgent::warn_off_mesh() {
    if (!warned_) {
        warned_ = true;
        log().warnf("{}: not on a navigation mesh", where(*this));
    }
}

float NavMeshAgent::object_heading() const {
    return heading_of(transform().rotation());
}

// Heading is in degrees around Y, measured from +Z towards +X: a forward of (0, 0, 1) gives 0 and
// (1, 0, 0) gives 90.
float NavMeshAgent::heading_of(const glm::quat& rotation) const {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // Looking straight up or down leaves no horizontal direction to measure, so the agent's
    // present heading is kept, or 0 when there is no agent.
    if (std::fabs(forward.x) < 1e-6f && std::fabs(forward.z) < 1e-6f) {
        return agent_ ? agent_->heading() : 0.0f;
    }
    return glm::degrees(std::atan2(forward.x, forward.z));
}

void NavMeshAgent::step(const float dt) {
    nav::Agent* agent = ensure();
    if (!agent) {
        return;
    }
    if (update_rotation_) {
        // Read back only when something else turned the object since the agent last did.
        const glm::quat rotation = transform().rotation();
        // Converting the rotation on every step would feed rounding back into the heading. The
        // flag covers a new agent, for which synced_rotation_ may still hold a value from the
        // previous one.
        if (!rotation_synced_ || rotation != synced_rotation_) {
            agent->set_heading(heading_of(rotation));
            synced_rotation_ = rotation;
            rotation_synced_ = true;
        }
    }
    // Taken after the outside rotation is picked up, so only a turn made by update() counts below.
    // Until then the object keeps any tilt it has; the write replaces the whole rotation with a
    // pure turn around Y.
    const float heading = agent->heading();
    agent->update(dt);
    if (update_position_) {
        write_position();
    }
    if (update_rotation_ && agent->heading() != heading) {
        transform().set_rotation(
            glm::angleAxis(glm::radians(agent->heading()), glm::vec3(0.0f, 1.0f, 0.0f)));
        // Read back for the same reason as the position: a rounded rotation under a parent would
        // otherwise look like an outside turn on the next step.
        synced_rotation_ = transform().rotation();
    }
}

// ---------------------------------------------------------------- settings

void NavMeshAgent::set_speed(const float value) {
    speed_ = non_negative(value);
    if (agent_) {
        agent_->set_speed(speed_);
    }
}

void NavMeshAgent::set_angular_speed(const float value) {
    angular_speed_ = non_negative(value);
    if (agent_) {
        agent_->set_angular_speed(angular_speed_);
    }
}

void NavMeshAgent::set_acceleration(const float value) {
    acceleration_ = non_negative(value);
    if (agent_) {
        agent_->set_acceleration(acceleration_);
    }
}

void NavMeshAgent::set_stopping_distance(const float value) {
    stopping_distance_ = non_negative(value);
    if (agent_) {
        agent_->set_stopping_distance(stopping_distance_);
    }
}

void NavMeshAgent::set_auto_braking(const bool on) {
    auto_braking_ = on;
    if (agent_) {
        agent_->set_auto_braking(on);
    }
}

void NavMeshAgent::set_auto_traverse_off_mesh_link(const bool on) {
    auto_traverse_off_mesh_link_ = on;
    if (agent_) {
        agent_->set_auto_traverse_off_mesh_links(on);
    }
}

void NavMeshAgent::set_radius(const float value) {
    radius_ = non_negative(value);
    if (agent_) {
        agent_->set_radius(radius_);
    }
}

void NavMeshAgent::set_height(const float value) {
    height_ = non_negative(value);
    if (agent_) {
        agent_->set_height(height_);
    }
}

void NavMeshAgent::set_area_mask(const nav::AreaMask mask) {
    // Stored as a signed int, where -1 has all bits set and so equals k_all_areas; area_mask()
    // casts it back unchanged.
    area_mask_ = static_cast<int>(mask);
    if (agent_) {
        agent_->set_area_mask(mask);
    }
}

void NavMeshAgent::set_is_stopped(const bool stopped) {
    stopped_ = stopped;
    if (agent_) {
        if (stopped) {
            agent_->stop();
        } else {
            agent_->resume();
        }
    }
}

// ---------------------------------------------------------------- paths

bool NavMeshAgent::set_destination(const glm::vec3 target) {
    nav::Agent* agent = ensure();
    asked_destination_ = target;
    if (!agent) {
        path_wanted_ = true; // taken up when a mesh appears
        return false;
    }
    return agent->set_destination(target);
}

glm::vec3 NavMeshAgent::destination() {
    // Called only to pick up an outside move; the answer is the point asked for, not the agent's
    // own destination.
    ensure();
    return asked_destination_;
}

NavMeshPath NavMeshAgent::calculate_path(const glm::vec3 target) {
    nav::Agent* agent = ensure();
    return agent ? NavMeshPath(agent->calculate_path(target)) : NavMeshPath{};
}

bool NavMeshAgent::calculate_path(const glm::vec3 target, NavMeshPath& path) {
    // The caller's path is replaced even when the search fails, so an earlier result does not
    // survive.
    path = calculate_path(target);
    return path.status() != NavMeshPathStatus::invalid;
}

bool NavMeshAgent::set_path(const NavMeshPath& path) {
    nav::Agent* agent = ensure();
    if (!agent) {
        return false;
    }
    const bool taken = agent->set_path(path.detour_path());
    // Follows the agent's destination whether or not the path was taken, so that destination() and
    // a later mesh change agree with the agent.
    asked_destination_ = agent->destination();
    return taken;
}

void NavMeshAgent::reset_path() {
    // Cleared before ensure(), so that without a mesh the waiting destination is still forgotten.
    path_wanted_ = false;
    if (nav::Agent* agent = ensure()) {
        agent->reset_path();
    }
}

bool NavMeshAgent::has_path() {
    const nav::Agent* agent = ensure();
    return agent && agent->has_path();
}

NavMeshPathStatus NavMeshAgent::path_status() {
    const nav::Agent* agent = ensure();
    return agent ? agent->path_status() : NavMeshPathStatus::invalid;
}

float NavMeshAgent::remaining_distance() {
    const nav::Agent* agent = ensure();
    return agent ? agent->remaining_distance() : k_infinity;
}

// ---------------------------------------------------------------- motion

glm::vec3 NavMeshAgent::velocity() {
    const nav::Agent* agent = ensure();
    // A disabled agent keeps its path and is not stepped, so its last velocity would be stale;
    // zero is reported instead.
    return agent && is_active_and_enabled() ? agent->velocity() : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::desired_velocity() {
    const nav::Agent* agent = ensure();
    return agent && is_active_and_enabled() ? agent->desired_velocity() : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::next_position() {
    const nav::Agent* agent = ensure();
    return agent ? agent->next_position() : transform().position();
}

void NavMeshAgent::move(const glm::vec3 offset) {
    nav::Agent* agent = ensure();
    if (!agent) {
        return;
    }
    agent->move(offset);
    if (update_position_) {
        write_position();
    }
}

bool NavMeshAgent::warp(const glm::vec3 position) {
    nav::Agent* agent = ensure();
    // On failure the remembered destination and the object's position are left as they were.
    if (!agent || !agent->warp(position)) {
        return false;
    }
    asked_destination_ = agent->destination();
    if (update_position_) {
        write_position();
    }
    return true;
}

bool NavMeshAgent::is_on_nav_mesh() {
    const nav::Agent* agent = ensure();
    return agent && agent->is_on_mesh();
}

// ---------------------------------------------------------------- off-mesh links

bool NavMeshAgent::is_on_off_mesh_link() {
    const nav::Agent* agent = ensure();
    return agent && agent->is_on_off_mesh_link();
}

OffMeshLinkData NavMeshAgent::current_off_mesh_link_data() {
    OffMeshLinkData data;
    const nav::Agent* agent = ensure();
    if (!agent) {
        return data;
    }
    const std::optional<nav::OffMeshLinkInfo> info = agent->current_link();
    if (!info) {
        return data;
    }
    data.valid = true;
    data.start_pos = info->start;
    data.end_pos = info->end;
    // The lookup can fail while the agent is still on the link. The ends then remain valid, link
    // stays unset and activated stays false.
    if (OffMeshLink* link = system_->find_link(info->user_id)) {
        data.link = link;
        data.activated = link->activated();
    }
    return data;
}

void NavMeshAgent::complete_off_mesh_link() {
    nav::Agent* agent = ensure();
    if (!agent || !agent->is_on_off_mesh_link()) {
        return;
    }
    agent->complete_off_mesh_link();
    if (update_position_) {
        write_position();
    }
}

} // namespace engine
