// The fixed step and its events. Trigger and collision pairs are read from Bullet's contact
// manifolds after each step (plus the trigger pairs noted deep in each other, which add no
// point) and diffed against the previous step's; impact velocities come
// from Bullet's contact-started hook, which runs before the solver has changed anything.
#include "engine/physics/bullet/physics_scene.hpp"

#include "engine/physics/bullet/scene_state.hpp"

#include <cmath>

namespace engine::phys {

namespace {

// gContactStartedCallback is process-wide. It is set only while one of our worlds steps, and
// the hook finds its scene through the objects' user pointers, so scenes never see each
// other's contacts and nothing else in the process is affected.
class ContactHookScope {
public:
    ContactHookScope() : previous(gContactStartedCallback) {
        gContactStartedCallback = &SceneState::on_contact_started;
    }
    ~ContactHookScope() { gContactStartedCallback = previous; }
    ContactHookScope(const ContactHookScope&) = delete;
    ContactHookScope& operator=(const ContactHookScope&) = delete;

private:
    ContactStartedCallback previous;
};

struct Sides {
    ColliderId first = ColliderId::none;  // collider on the manifold's body 0
    ColliderId second = ColliderId::none; // collider on the manifold's body 1
};

Sides sides_of(const SceneState& state, const btPersistentManifold& manifold,
               const btManifoldPoint& point) {
    return Sides{state.collider_at(manifold.getBody0(), point.m_index0),
                 state.collider_at(manifold.getBody1(), point.m_index1)};
}

} // namespace

void SceneState::on_contact_started(btPersistentManifold* const& manifold) {
    auto* state = static_cast<SceneState*>(manifold->getBody0()->getUserPointer());
    if (state != nullptr && manifold->getBody1()->getUserPointer() == state) {
        state->record_impact(*manifold);
    }
}

void SceneState::on_tick(btDynamicsWorld* world, const btScalar /*dt*/) {
    // Bullet has no cap of its own on angular speed.
    const auto* state = static_cast<const SceneState*>(world->getWorldUserInfo());
    for (const auto& b : state->bodies) {
        if (!b || !b->in_world || b->desc.kinematic) {
            continue;
        }
        const btVector3 spin = b->rigid->getAngularVelocity();
        const float speed = spin.length();
        const float limit = b->desc.max_angular_velocity;
        if (speed > limit && speed > 0.0f) {
            b->rigid->setAngularVelocity(spin * (limit / speed));
        }
    }
}

void SceneState::record_impact(const btPersistentManifold& manifold) {
    if (manifold.getNumContacts() == 0) {
        return;
    }
    const Sides sides = sides_of(*this, manifold, manifold.getContactPoint(0));
    const Collider* first = collider(sides.first);
    const Collider* second = collider(sides.second);
    if (first == nullptr || second == nullptr || first->desc.trigger || second->desc.trigger) {
        return;
    }
    const PairKey key = make_pair_key(sides.first, sides.second);
    const Collider& a = key.a == sides.first ? *first : *second;
    const Collider& b = key.a == sides.first ? *second : *first;
    impacts.emplace(key, collider_velocity(a) - collider_velocity(b));
}

StepEvents SceneState::collect_events() {
    std::set<PairKey> triggers_now;
    for (const PairKey& key : deep_triggers) {
        const Collider* a = collider(key.a);
        const Collider* b = collider(key.b);
        if (a != nullptr && b != nullptr && key.a != key.b && (has_body(*a) || has_body(*b))) {
            triggers_now.insert(key);
        }
    }
    std::map<PairKey, std::vector<ContactPoint>> collisions_now;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            const Sides sides = sides_of(*this, manifold, point);
            const Collider* first = collider(sides.first);
            const Collider* second = collider(sides.second);
            if (first == nullptr || second == nullptr || first == second) {
                continue;
            }
            const PairKey key = make_pair_key(sides.first, sides.second);
            if (first->desc.trigger || second->desc.trigger) {
                // Bullet keeps points up to a couple of centimetres apart: a trigger needs a
                // true overlap.
                if (point.getDistance() <= 0.0f && (has_body(*first) || has_body(*second))) {
                    triggers_now.insert(key);
                }
                continue;
            }
            if (!is_dynamic(*first) && !is_dynamic(*second)) {
                continue;
            }
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 normal =
                key.a == sides.first ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            const btVector3 middle =
                0.5f * (point.getPositionWorldOnA() + point.getPositionWorldOnB());
            collisions_now[key].push_back(
                ContactPoint{to_glm(middle), to_glm(normal), point.getDistance()});
        }
    }

    StepEvents events;
    const auto trigger_event = [this](const Phase phase, const PairKey& key) {
        return TriggerEvent{phase, key.a, key.b, collider(key.a)->desc.user,
                            collider(key.b)->desc.user};
    };
    const auto collision_event = [this](const Phase phase, const PairKey& key) {
        const Collider& a = *collider(key.a);
        const Collider& b = *collider(key.b);
        CollisionEvent event{phase, key.a, key.b, a.desc.user, b.desc.user, {}, {}};
        event.relative_velocity = collider_velocity(a) - collider_velocity(b);
        return event;
    };

    // Both sides are sorted sets: walk them together so events come out in pair order.
    auto was = touching_triggers.begin();
    auto now = triggers_now.begin();
    while (was != touching_triggers.end() || now != triggers_now.end()) {
        if (now == triggers_now.end() || (was != touching_triggers.end() && *was < *now)) {
            events.triggers.push_back(trigger_event(Phase::exit, *was));
            ++was;
        } else if (was == touching_triggers.end() || *now < *was) {
            events.triggers.push_back(trigger_event(Phase::enter, *now++));
        } else {
            events.triggers.push_back(trigger_event(Phase::stay, *now++));
            ++was;
        }
    }

    auto was_c = touching_collisions.begin();
    auto now_c = collisions_now.begin();
    std::set<PairKey> collisions_after;
    while (was_c != touching_collisions.end() || now_c != collisions_now.end()) {
        if (now_c == collisions_now.end() ||
            (was_c != touching_collisions.end() && *was_c < now_c->first)) {
            events.collisions.push_back(collision_event(Phase::exit, *was_c));
            ++was_c;
            continue;
        }
        const bool entering = was_c == touching_collisions.end() || now_c->first < *was_c;
        CollisionEvent event = collision_event(entering ? Phase::enter : Phase::stay, now_c->first);
        if (entering) {
            const auto impact = impacts.find(now_c->first);
            if (impact != impacts.end()) {
                event.relative_velocity = impact->second;
            }
        } else {
            ++was_c;
        }
        event.contacts = std::move(now_c->second);
        collisions_after.insert(now_c->first);
        events.collisions.push_back(std::move(event));
        ++now_c;
    }

    touching_triggers = std::move(triggers_now);
    touching_collisions = std::move(collisions_after);
    return events;
}

StepEvents PhysicsScene::step(const float dt) {
    if (!(dt > 0.0f)) {
        return {};
    }
    state->impacts.clear();
    {
        const ContactHookScope hook;
        state->deep_triggers.clear();
        state->stepping = true;
        // No sub-steps: with them Bullet clears forces only after the last, so a force added
        // once would act several times.
        state->world.stepSimulation(dt, 0);
        state->stepping = false;
    }
    for (const auto& b : state->bodies) {
        if (b && b->in_world && !b->desc.kinematic && b->rigid->isActive()) {
            state->follow(*b);
        }
    }
    // Bullet refreshes bounding boxes before it moves bodies; queries made after the step
    // must see where they ended up.
    state->world.updateAabbs();
    return state->collect_events();
}

} // namespace engine::phys
