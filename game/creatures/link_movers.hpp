// How creatures jump gaps and climb ledges. OffMeshLinkController, next to a creature's navigation
// agent, takes over when the agent reaches an off-mesh link: it switches the agent off, pauses,
// turns the creature towards the far end, carries it along a curve over the link and hands it
// back to the agent at the far side. OffMeshLinkPath, on the link's object, gives the curve: a
// height profile over the straight line between the link's two ends.
//
// Scene data: {"type": "OffMeshLinkController", "offMeshLinkTraverceSpeed": 1,
//   "beforeLinkUsageDelay": 0.5, "alignRatio": 5, "lerpToLinkDuration": 0.25,
//   "traverceSpeedOverRatio": [[0, 1], [1, 1]], "onBeforeLinkUsage": [...],
//   "onLinkUsage": [...], "onEndOfLinkUsage": [...]}
//   {"type": "OffMeshLinkPath", "heightOverTraverce": [[0, 0], [0.5, 2.5], [1, 0]]}
// The creature's agent should have "autoTraverseOffMeshLink": false, or the agent starts across
// by itself before the controller takes over. offMeshLinkTraverceSpeed and alignRatio must be
// above 0: a crossing that cannot progress would hold the creature on the link for good.
//
// What they promise:
// - One crossing at a time per controller. A crossing cut short (the creature switched off
//   meanwhile, the controller removed) gives the agent back, and a creature still on its link
//   starts the crossing again.
// - A link whose object is gone is crossed like one without a path: the creature pauses, turns
//   and is put at the far side. A vertical link has no hump (it is climbed straight); a turn
//   towards a far end straight above or below keeps the creature's heading.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/base/curve.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/nav_mesh_surface.hpp"

namespace game {

class OffMeshLinkPath final : public engine::Component {
public:
    engine::Curve heightOverTraverce = default_height();
    // Looked up on its own object at the first need, and again if it went away.
    engine::Ref<engine::OffMeshLink> link;

    static engine::Curve default_height();

    engine::OffMeshLink* Link();
    // The curve's point at `amount` of the way from the link's start to its end; none when the
    // link or one of its ends is missing.
    std::optional<glm::vec3> Evaluate(float amount);
};

class OffMeshLinkController final : public engine::Component {
public:
    float offMeshLinkTraverceSpeed = 1.0f; // crossing fractions per second
    float beforeLinkUsageDelay = 0.5f;
    float alignRatio = 5.0f; // per second
    engine::EventList onBeforeLinkUsage;
    engine::EventList onLinkUsage;
    engine::EventList onEndOfLinkUsage;
    engine::Curve traverceSpeedOverRatio = engine::Curve::linear(0.0f, 1.0f, 1.0f, 1.0f);
    float lerpToLinkDuration = 0.25f; // crossing fraction
    engine::Ref<engine::NavMeshAgent> agent;
    engine::RoutineHandle linkTraverseCoroutine;

    void start() override;
    void update() override;
    void on_destroy() override;

    engine::Routine TraverceLink();

    // A crossing is under way.
    bool is_crossing() const;

private:
    void give_agent_back();

    // The agent was switched off by a crossing and not yet switched on again.
    bool agent_taken_ = false;
};

} // namespace game
