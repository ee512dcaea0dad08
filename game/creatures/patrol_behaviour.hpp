// The quiet behaviours of a brain-driven creature. PatroolCreatureBehaviour walks over scene-placed
// patrol points, forwards or backwards, or to random reachable points around where it started,
// with random pauses; it is the usual default behaviour. StayStillCreatureBehaviour stops the
// creature where it stands.
//
// Scene data: {"type": "PatroolCreatureBehaviour", "mode": "Forward" | "Backward" | "Random",
//   "patroolPoints": ["Points/A", "Points/B"], "stoppingChance": 0.3, "minStoppingTime": 1,
//   "maxStoppingTime": 3, "randomPatroolRadius": 10, "onStart": [...]}
// Negative stopping times and radius are raised to 0 as they are read. The patrol points are
// moved onto the navigation mesh once, at the brain's first enabling. Every leg resumes the
// agent, so a patrol taken up after a stop (a stay-still, a blow, its own end) walks again.
// A switched-off agent counts as arrived, except while it stands on an off-mesh link: a link
// mover has it then, and the patrol waits for the far side rather than choose point after point.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/navigation_system.hpp"
#include "game/creatures/behaviour_interfaces.hpp"

namespace game {

class PatroolCreatureBehaviour final : public CreatureBehaviour,
                                       public IPreparableBehaviour,
                                       public ICoroutineUpdatableBehaviour,
                                       public IDeinitializableBehaviour {
public:
    enum class PatroolMode { Forward = 0, Backward = 1, Random = 2 };

    float stoppingChance = 0.3f;
    float minStoppingTime = 1.0f;
    float maxStoppingTime = 3.0f;
    float randomPatroolRadius = 10.0f;
    PatroolMode mode = PatroolMode::Forward;
    engine::EventList onStart; // each time Forward mode picks its next point
    glm::vec3 initialPosition{0.0f};
    std::vector<engine::Ref<engine::GameObject>> patroolPoints;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<CreatureBrain> brain;
    engine::NavMeshPath path;

    void PrepareBehaviour() override;
    void Deinitialize() override;
    CreatureBrain* Owner() const override { return brain.get(); }
    engine::Routine UpdateCoroutine() override;

    // The point after (Forward) or before (Backward) currentPoint, wrapping; the first point
    // without a current one; null with no points left or a current point not in the list.
    engine::GameObject* GetNextPoint(engine::GameObject* currentPoint);
    // Random mode: a reachable point near the start, computed into `path`.
    bool SelectPoint();
};

class StayStillCreatureBehaviour final : public CreatureBehaviour,
                                         public IInitializableBehaviour,
                                         public IPreparableBehaviour {
public:
    engine::Ref<engine::NavMeshAgent> agent;

    void PrepareBehaviour() override;
    void Initialize() override;
};

} // namespace game
