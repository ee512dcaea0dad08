// Rigid body: makes its object, with the colliders on it and on its children (down to the next
// object that has a rigid body of its own), one simulated body. The physics system writes the
// body's pose back into the object's transform after every fixed step; writing the transform
// teleports the body (a kinematic body moves there during the next step and pushes what is in
// its way).
//
// The body is in the world while the component is enabled on an active object; out of it, its
// colliders leave with it. The settings are plain members picked up before each fixed step (and
// before each force or velocity call). Forces and
// torques added once act during the next fixed step only; impulses and velocity changes act at
// once. Every force, torque or velocity write wakes a sleeping body. Calls on a body that is out
// of the world do nothing, and its reads give zero.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/physics/bullet/physics_types.hpp"

namespace engine {

using ForceMode = phys::ForceMode;
class PhysicsSystem;

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    float maxAngularVelocity = phys::k_default_max_angular_velocity; // radians per second

    void on_enable() override;
    void on_disable() override;

    glm::vec3 velocity() const;
    void set_velocity(glm::vec3 velocity);
    glm::vec3 angular_velocity() const; // radians per second
    void set_angular_velocity(glm::vec3 angular_velocity);

    void add_force(glm::vec3 force, ForceMode mode = ForceMode::force);
    void add_torque(glm::vec3 torque, ForceMode mode = ForceMode::force);
    // The torque in the body's own axes.
    void add_relative_torque(glm::vec3 torque, ForceMode mode = ForceMode::force);

    bool is_sleeping() const;
    void wake_up();

private:
    friend class PhysicsSystem;
    std::int32_t physics_slot_ = -1;
};

} // namespace engine
