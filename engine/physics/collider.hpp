// Collider components: the shapes scene data gives objects so that they can be tapped, touched
// and (with a body) simulated. The physics system mirrors them into its Bullet world.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1; // 0 X, 1 Y, 2 Z
};

} // namespace engine
