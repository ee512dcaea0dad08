// The poltergeist zone.
#include "game/level/poltergeist.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/random.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "game/shell/sequence_steps.hpp"

namespace game {

namespace {
// What haunt must remember for each body: the point it floats towards and the drags it had before
// the effect. The body is held as a reference that can become empty during the waits, so each loop
// checks it again.
struct Effect {
    engine::Ref<engine::Rigidbody> body;
    glm::vec3 floating_point{0.0f};
    float drag = 0.0f;
    float angular_drag = 0.0f;
};
} // namespace

void ParanormalZone::start() {
    // A body listed twice in scene data would be moved twice and would get the effect's drags
    // back as its own: each body is kept once, in its first place, as the search adds them.
    std::vector<engine::Ref<engine::Rigidbody>> listed;
    // The swap empties the member list, which add_body then refills in the same order, dropping
    // empty entries on the way.
    listed.swap(bodies);
    for (const auto& b : listed) {
        add_body(b.get());
    }
    if (getBodiesAutomaticaly) {
        collect_bodies();
    }
}

// Accepts null so that callers can pass on whatever they find, such as a collider with no rigid
// body. The search through the list also catches a body that has several colliders in the zone.
void ParanormalZone::add_body(engine::Rigidbody* body) {
    if (!body) {
        return;
    }
    for (const auto& b : bodies) {
        if (b.get() == body) {
            return;
        }
    }
    bodies.emplace_back(body);
}

void ParanormalZone::collect_bodies() {
    const engine::Collider* searched = autoSearchCollider.get();
    if (!searched) {
        searched = game_object().get_component<engine::Collider>();
    }
    const engine::Transform& t = transform();
    std::vector<engine::Collider*> found;
    // A null pointer fails both casts, so a zone with no collider at all ends in the same error as
    // one with an unsupported shape. Bodies listed in the scene are kept and still take part.
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(searched)) {
        const glm::vec3 s = t.local_scale();
        // A sphere has one radius, so it is scaled by the largest axis: radius 0.5 under a scale
        // of (1, 2, 3) searches 1.5.
        found = engine::physics(world()).overlap_sphere(t.transform_point(sphere->center),
                                                        sphere->radius * std::max({s.x, s.y, s.z}),
                                                        autodetectionMask);
    } else if (const auto* box = dynamic_cast<const engine::BoxCollider*>(searched)) {
        found = engine::physics(world()).overlap_box(t.transform_point(box->center),
                                                     box->size * t.local_scale(), t.rotation(),
                                                     autodetectionMask);
    } else {
        log().error("For auto body adding you should use only box or sphere colliders");
        return;
    }
    for (const engine::Collider* c : found) {
        add_body(c->attached_rigidbody());
    }
}

void ParanormalZone::on_trigger_enter(engine::Collider& other) {
    if (wasTriggered || other.game_object().tag() != activatorTag) {
        return;
    }
    // Set before the routine starts, so walking out and in again during the delay doesn't start a
    // second haunting.
    wasTriggered = true;
    start_routine(haunt(engine::Ref<engine::Collider>(&other)));
}

// Runs the whole effect over several frames. With the default values, the float begins 0.5 s after
// entry, the throw follows about 2 s later, and drag and gravity come back 1 s after that. The
// target is held as a reference because the collider may be gone by the time of the throw.
engine::Routine ParanormalZone::haunt(const engine::Ref<engine::Collider> target) {
    onPlayerEnter.invoke(world());
    co_await engine::wait(delay);
    onStartEffect.invoke(world());
    std::vector<Effect> effects;
    for (const auto& ref : bodies) {
        if (engine::Rigidbody* body = ref.get()) {
            body->useGravity = false;
            const float height = random().range(floatingMinHeight, floatingMaxHeight);
            // The drags are saved here before the next two lines overwrite them. A body at height
            // 0.5 that draws 1.5 gets a floating point at height 2.
            effects.push_back({ref, body->transform().position() + glm::vec3(0, height, 0),
                               body->drag, body->angularDrag});
            body->drag = effectDrag;
            body->angularDrag = effectAngularDrag;
        }
    }
    for (const Effect& e : effects) {
        if (engine::Rigidbody* body = e.body.get()) {
            const glm::vec3 angles =
                glm::radians(glm::vec3(random().range(0.0f, 360.0f), random().range(0.0f, 360.0f),
                                       random().range(0.0f, 360.0f)));
            // Turning a unit vector by a random rotation keeps its length at 1, so the range on
            // the next line alone sets the strength of the torque.
            const glm::vec3 axis = glm::quat(angles) * glm::vec3(1, 0, 0);
            body->add_torque(axis * random().range(minRandomRotaion, maxRandomRotation));
        }
    }
    // Time is added after each frame's push, so the loop ends on the first frame that reaches
    // effectDuration. A duration of zero skips the lift altogether.
    for (float elapsed = 0.0f; elapsed < effectDuration; elapsed += time().delta_time()) {
        co_await engine::next_frame();
        for (const Effect& e : effects) {
            if (engine::Rigidbody* body = e.body.get()) {
                // Works like a spring: a body 0.5 below its point gains 0.5 * 3 = 1.5 of upward
                // speed on that frame, and one above it is pushed down. The raised drag is what
                // keeps these repeated gains from building up.
                body->add_force((e.floating_point - body->transform().position()) * floatingSpeed,
                                engine::ForceMode::velocity_change);
            }
        }
    }
    onStartMoveToPlayer.invoke(world());
    // A target gone meanwhile leaves the bodies where they float; they still fall again.
    if (const engine::Collider* aim = target.get()) {
        // The aim is read once, so the bodies fly to where the target stood at this moment and
        // don't follow it.
        const glm::vec3 at = aim->transform().position() + glm::vec3(0, verticalTargetShift, 0);
        for (const Effect& e : effects) {
            if (engine::Rigidbody* body = e.body.get()) {
                const float gain = random().range(minMoveToPlayerSpeed, maxMoveToPlayerSpeed);
                // Speed grows with distance: a body 2 units away with a gain of 5 is given a speed
                // of 10 towards the target. The effect's drag still slows it in flight.
                body->add_force((at - body->transform().position()) * gain,
                                engine::ForceMode::velocity_change);
            }
        }
    }
    co_await engine::wait(moveToPlayerDuration);
    // Outside the target check on purpose of order: the bodies get their drags and weight back
    // whether or not they were thrown.
    for (const Effect& e : effects) {
        if (engine::Rigidbody* body = e.body.get()) {
            body->drag = e.drag;
            body->angularDrag = e.angular_drag;
            body->useGravity = true;
        }
    }
    onFinishMoveToPlayer.invoke(world());
}

} // namespace game
