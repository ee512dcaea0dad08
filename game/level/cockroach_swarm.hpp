// The cockroach swarm: a scare of insects crawling over a rectangle of floor. The swarm spawns
// its cockroaches from a template when it starts (its trigger may enable it when the player
// walks in) and keeps their number and size in step with its fields as scene scripts change
// them; each cockroach wanders from random point to random point, pausing while its animator
// plays an idle state, or runs back and forth between two points.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

class Insects final : public engine::Component {
public:
    int TheNumberCockroach = 0;
    float Size = 1.0f;
    bool SpawnEqualsSize = false;
    float SpeedMove = 0.0f;
    int Mode = 0; // 0 wander, 1 shuttle, 2 wander with replacement
    float MinX = 0.0f;
    float MaxX = 0.0f;
    float MinZ = 0.0f;
    float MaxZ = 0.0f;
    // One slot per cockroach; scene data sizes it, at least TheNumberCockroach.
    std::vector<engine::ObjectRef> Cockroach;
    engine::AssetRef<engine::Template> CockroachPrefab;
    int ZapTheNumberCockroach = 0;
    int rsz = 0;
    float ZapSize = 0.0f;
    bool RandomSize = false;
    float MinSize = 0.0f;
    float MaxSize = 0.0f;
    float TimeDestroy = 0.0f;
    float tm = 0.0f;

    void start() override;
    void update() override;

    // A random point of the rectangle at the given height.
    glm::vec3 random_point(float height) const;

private:
    engine::GameObject& spawn(int slot);
    void update_count();
    void update_size();
    void replace();
    void scale_all(float size);
};

class InsetChild final : public engine::Component {
public:
    engine::Ref<Insects> _Insects;
    glm::vec3 PosTarg{0.0f};
    glm::vec3 ZapStartPos{0.0f};
    glm::vec3 ZapEndPos{0.0f};
    int Mode = 0;
    int mode2 = 0;
    float SpeedRotate = 0.0f;
    float DistanceStop = 0.0f;
    std::string NameParametrIdle;
    std::string TagAnimationIdle;
    int idleAnim = 0;
    engine::Ref<engine::Animator> _Animator;
    engine::AnimatorStateInfo ASI;

    void update() override;
    void fixed_update() override;

private:
    // Turns towards the point and moves along its facing; true on arrival.
    bool steer(const glm::vec3& point, const Insects& swarm);
};

// Enables the swarm when the player walks into its trigger.
class InsetCollider final : public engine::Component {
public:
    engine::Ref<Insects> _Insects;
    bool OnInsectsTrigger = false;
    std::string NameTagPlayer;

    void on_trigger_enter(engine::Collider& other) override;
};

} // namespace game
