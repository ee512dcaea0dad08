// The poltergeist zone: when the player walks into it, the loose objects in it lose their
// weight, float up and spin, are hurled at the player and then fall again. It fires once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace game {

class ParanormalZone final : public engine::Component {
public:
    bool wasTriggered = false;
    bool getBodiesAutomaticaly = true;
    engine::LayerMask autodetectionMask{~(1u << 31)};
    engine::Ref<engine::Collider> autoSearchCollider;   // unset: the zone's own collider
    std::vector<engine::Ref<engine::Rigidbody>> bodies; // scene-set and found, each body once
    std::string activatorTag = "Player";
    engine::EventList onPlayerEnter;
    engine::EventList onStartEffect;
    engine::EventList onStartMoveToPlayer;
    engine::EventList onFinishMoveToPlayer;
    float delay = 0.5f;
    float floatingMinHeight = 1.0f;
    float floatingMaxHeight = 2.0f;
    float effectDrag = 2.0f;
    float effectAngularDrag = 2.0f;
    float floatingSpeed = 3.0f;
    float effectDuration = 2.0f;
    float minRandomRotaion = 0.0f;
    float maxRandomRotation = 10.0f;
    float minMoveToPlayerSpeed = 5.0f;
    float maxMoveToPlayerSpeed = 10.0f;
    float moveToPlayerDuration = 1.0f;
    float verticalTargetShift = 1.4f;

    void start() override;
    void on_trigger_enter(engine::Collider& other) override;

private:
    void collect_bodies();
    void add_body(engine::Rigidbody* body);
    engine::Routine haunt(engine::Ref<engine::Collider> target);
};

} // namespace game
