// Patrolling over points or at random, and standing still.
#include "game/creatures/patrol_behaviour.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/world.hpp"
#include "game/creatures/creature_brain.hpp"

namespace game {

void PatroolCreatureBehaviour::PrepareBehaviour() {
    // Centre of the circle that SelectPoint() draws from. It is taken once here, so random patrols
    // stay around this place however far the creature has walked since.
    initialPosition = transform().position();
    path = engine::NavMeshPath{};
    brain = game_object().get_component<CreatureBrain>();
    agent = game_object().get_component<engine::NavMeshAgent>();
    if (!agent) {
        log().errorf("{}/{}: the creature has no NavMeshAgent to patrol with", game_object().path(),
                     type_name());
        return;
    }
    engine::NavigationSystem* nav = world().system<engine::NavigationSystem>();
    if (!nav) {
        return;
    }
    // The search distance is unlimited, so even a point placed far from the mesh is moved, and the
    // agent's area mask keeps it on ground this agent may use. The point's own object moves, so
    // whatever else reads that object sees the new place. A point with no match stays where it is.
    for (const engine::Ref<engine::GameObject>& point : patroolPoints) {
        if (engine::GameObject* p = point.get()) {
            if (const auto on_mesh = nav->sample_position(p->transform().position(),
                                                          std::numeric_limits<float>::infinity(),
                                                          agent->area_mask())) {
                p->transform().set_position(*on_mesh);
            }
        }
    }
}

void PatroolCreatureBehaviour::Deinitialize() {
    if (engine::NavMeshAgent* a = agent.get()) {
        a->stop();
    }
}

engine::GameObject* PatroolCreatureBehaviour::GetNextPoint(engine::GameObject* currentPoint) {
    // Destroyed points go first, so that front() and the index arithmetic below deal with live
    // objects only.
    patroolPoints.erase(std::remove_if(patroolPoints.begin(), patroolPoints.end(),
                                       [](const engine::Ref<engine::GameObject>& p) { return !p; }),
                        patroolPoints.end());
    if (patroolPoints.empty() || mode == PatroolMode::Random) {
        return nullptr;
    }
    // Fires before the current point is looked up, so the very first choice counts too, and so
    // does one that then finds no point.
    if (mode == PatroolMode::Forward) {
        onStart.invoke(world());
    }
    if (!currentPoint) {
        return patroolPoints.front().get();
    }
    const auto it = std::find_if(
        patroolPoints.begin(), patroolPoints.end(),
        [&](const engine::Ref<engine::GameObject>& p) { return p.get() == currentPoint; });
    if (it == patroolPoints.end()) {
        return nullptr;
    }
    const auto count = static_cast<std::ptrdiff_t>(patroolPoints.size());
    const std::ptrdiff_t index = it - patroolPoints.begin();
    // With three points, Forward goes from index 2 to (2 + 1) % 3 = 0, and Backward from 0 to (0 +
    // 3 - 1) % 3 = 2. Adding count matters because % keeps the sign in C++: -1 % 3 is -1, which is
    // no valid index.
    const std::ptrdiff_t next =
        mode == PatroolMode::Forward ? (index + 1) % count : (index + count - 1) % count;
    return patroolPoints[static_cast<std::size_t>(next)].get();
}

bool PatroolCreatureBehaviour::SelectPoint() {
    engine::NavMeshAgent* a = agent.get();
    engine::NavigationSystem* nav = world().system<engine::NavigationSystem>();
    if (!a || !nav) {
        return false;
    }
    // The circle lies flat: its y becomes the world's z, and the height stays that of
    // initialPosition.
    const glm::vec2 offset = random().inside_unit_circle() * randomPatroolRadius;
    const glm::vec3 point = initialPosition + glm::vec3(offset.x, 0.0f, offset.y);
    // The mesh point only proves that the mesh is near; the path goes to the point itself.
    if (!nav->sample_position(point, 15.0f, a->area_mask())) {
        return false;
    }
    // A partial path is refused as well, so a point across a gap the agent cannot cross is not
    // chosen.
    return a->calculate_path(point, path) && path.status() == engine::NavMeshPathStatus::complete;
}

// Runs without end: choose a leg, wait for arrival, perhaps pause, repeat. The handle `point`
// carries the last scene point from leg to leg; if that object is destroyed the handle reads as
// null and GetNextPoint() begins again at the front of the list.
engine::Routine PatroolCreatureBehaviour::UpdateCoroutine() {
    engine::Ref<engine::GameObject> point;
    co_await engine::next_frame();
    for (;;) {
        glm::vec3 target{0.0f};
        for (;;) {
            if (mode == PatroolMode::Random) {
                if (SelectPoint()) {
                    engine::NavMeshAgent& a = *agent;
                    a.set_path(path);
                    a.resume();
                    // Arrival is measured against the path's last corner rather than the drawn
                    // point, since the two may differ.
                    target = path.end();
                    break;
                }
            } else {
                point = GetNextPoint(point.get());
                if (engine::GameObject* p = point.get()) {
                    engine::NavMeshAgent& a = *agent;
                    target = p->transform().position();
                    a.set_destination(target);
                    a.resume();
                    break;
                }
            }
            // Reached only when no point was found. Yielding here keeps a patrol without usable
            // points from looping forever inside one frame.
            co_await engine::next_frame();
            co_await engine::next_frame();
        }

        const engine::NavMeshAgent& a = *agent;
        // The largest of the three wins: a stopping distance of 0.5 and a radius of 0.4 give
        // max(0.2, 0.6, 0.48) = 0.6. The factor 1.2 leaves slack for an agent that halts right at
        // its stopping distance.
        const float arrived = std::max({0.2f, 1.2f * a.stopping_distance(), 1.2f * a.radius()});
        co_await engine::while_true([this, target, arrived] {
            engine::NavMeshAgent* walker = agent.get();
            if (!walker) {
                return false;
            }
            if (!walker->is_active_and_enabled()) {
                // A link mover switches the agent off while it carries the creature over a
                // link: that is still the way to the point, not an arrival.
                return walker->is_on_off_mesh_link();
            }
            // The straight distance first: while it is long the corners need no search.
            return glm::distance(walker->transform().position(), target) > arrived ||
                   walker->remaining_distance() > arrived;
        });

        // The bounds are sorted first, so a minimum set above the maximum still gives a proper
        // range.
        if (stoppingChance > random().value()) {
            co_await engine::wait(random().range(std::min(minStoppingTime, maxStoppingTime),
                                                 std::max(minStoppingTime, maxStoppingTime)));
        }
        // Yields even when no pause was drawn, so a target that is already within reach, such as
        // the only point of a list, cannot keep the loop turning within one frame.
        co_await engine::next_frame();
    }
}

void StayStillCreatureBehaviour::PrepareBehaviour() {
    agent = game_object().get_component<engine::NavMeshAgent>();
}

void StayStillCreatureBehaviour::Initialize() {
    if (engine::NavMeshAgent* a = agent.get()) {
        a->stop();
    }
}

} // namespace game
