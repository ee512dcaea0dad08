// The cockroach swarm.
#include "game/level/cockroach_swarm.hpp"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/base/math.hpp"
#include "engine/base/random.hpp"
#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/level/level_steps.hpp"
#include "game/shell/sequence_steps.hpp"

namespace game {

// Only x and z are drawn; the caller's height passes through unchanged, which keeps a cockroach's
// targets level with it.
glm::vec3 Insects::random_point(const float height) const {
    const float x = random().range(MinX, MaxX);
    const float z = random().range(MinZ, MaxZ);
    return {x, height, z};
}

// Fills one slot with a fresh copy at a random point, level with the swarm object. The slot is
// checked before anything is instantiated, so a bad index leaves no stray copy in the scene. Scale
// is left to the caller.
engine::GameObject& Insects::spawn(const int slot) {
    if (slot < 0 || slot >= static_cast<int>(Cockroach.size())) {
        throw engine::EngineError(
            steps::where(*this, "Cockroach") + " has " + std::to_string(Cockroach.size()) +
            " slots, too few for TheNumberCockroach " + std::to_string(TheNumberCockroach));
    }
    const engine::Template& prefab = level::need(*this, CockroachPrefab, "CockroachPrefab");
    engine::Placement at;
    at.position = random_point(transform().position().y);
    engine::GameObject* copy = scenes().instantiate(prefab, at);
    if (!copy) {
        throw engine::EngineError(steps::where(*this, "CockroachPrefab") +
                                  ": the template could not be copied");
    }
    Cockroach[static_cast<std::size_t>(slot)] = engine::ObjectRef(copy);
    InsetChild* child = copy->get_component<InsetChild>();
    if (!child) {
        throw engine::EngineError(steps::where(*this, "CockroachPrefab") +
                                  ": the template has no InsetChild");
    }
    // The child reads its speed, mode and rectangle through this link; without it
    // InsetChild::update() returns before moving.
    child->_Insects = engine::Ref<Insects>(this);
    return *copy;
}

void Insects::start() {
    // Recording the starting values here keeps the first update() from taking them for a change
    // and going over the swarm again.
    ZapTheNumberCockroach = TheNumberCockroach;
    ZapSize = Size;
    for (int i = 0; i < TheNumberCockroach; ++i) {
        spawn(i).transform().set_local_scale(glm::vec3(Size));
    }
}

void Insects::update() {
    update_count();
    update_size();
    if (Mode == 2) {
        replace();
    }
}

void Insects::update_count() {
    if (TheNumberCockroach == ZapTheNumberCockroach) {
        return;
    }
    // Recorded first: a slot error is then reported once, not every frame.
    ZapTheNumberCockroach = TheNumberCockroach;
    if (TheNumberCockroach < static_cast<int>(Cockroach.size())) {
        // Removes from the top slot down to the new count: with 10 slots and a count of 6, slots
        // 9, 8, 7 and 6 are emptied. The max() keeps a negative count from producing a negative
        // index.
        for (int i = static_cast<int>(Cockroach.size()) - 1; i >= std::max(TheNumberCockroach, 0);
             --i) {
            log().infof("{}", i);
            if (engine::GameObject* c = Cockroach[static_cast<std::size_t>(i)].get()) {
                world().destroy(*c);
            }
        }
    }
    // Living cockroaches are skipped, so only gaps below the count are filled. If the count
    // exceeds the slots, say 10 against 8, slots 0 to 7 are filled first and spawn(8) then throws.
    for (int i = 0; i < TheNumberCockroach; ++i) {
        if (i < static_cast<int>(Cockroach.size()) && Cockroach[static_cast<std::size_t>(i)]) {
            continue;
        }
        engine::GameObject& c = spawn(i);
        // RandomSize takes precedence over SpawnEqualsSize; with neither set, the copy keeps the
        // scale it was instantiated with.
        if (RandomSize) {
            c.transform().set_local_scale(glm::vec3(random().range(MinSize, MaxSize)));
        } else if (SpawnEqualsSize) {
            c.transform().set_local_scale(glm::vec3(Size));
        }
    }
}

void Insects::scale_all(const float size) {
    for (const engine::ObjectRef& ref : Cockroach) {
        if (engine::GameObject* c = ref.get()) {
            c->transform().set_local_scale(glm::vec3(size));
        }
    }
}

void Insects::update_size() {
    if (RandomSize) {
        // rsz remembers that random sizes have been handed out, so they are drawn once when
        // RandomSize turns on and not again every frame. Turning it off brings the whole swarm
        // back to Size and rearms the draw.
        if (rsz == 0) {
            for (const engine::ObjectRef& ref : Cockroach) {
                if (engine::GameObject* c = ref.get()) {
                    c->transform().set_local_scale(glm::vec3(random().range(MinSize, MaxSize)));
                }
            }
            rsz = 1;
        }
        return;
    }
    if (rsz == 1) {
        scale_all(Size);
        rsz = 0;
    }
    if (ZapSize != Size) {
        scale_all(Size);
    }
    ZapSize = Size;
}

void Insects::replace() {
    tm += time().delta_time();
    // With TimeDestroy at 0 this never holds back, so a cockroach is replaced every frame. The
    // timer restarts from 0, dropping any overshoot.
    if (tm < TimeDestroy) {
        return;
    }
    tm = 0.0f;
    // An empty swarm has nothing to replace.
    if (TheNumberCockroach <= 0) {
        return;
    }
    const int slot = random().range(0, TheNumberCockroach);
    if (slot < static_cast<int>(Cockroach.size())) {
        if (engine::GameObject* c = Cockroach[static_cast<std::size_t>(slot)].get()) {
            world().destroy(*c);
        }
    }
    spawn(slot);
}

// Motion follows the facing, not the straight line to the point, so the cockroach curves round as
// it turns. SpeedRotate * dt is the share of the remaining turn taken this frame: 5 at 0.02 s
// gives a tenth. Arrival is tested after the move, so DistanceStop needs to be generous enough for
// the step length and turning circle, or it can keep circling.
bool InsetChild::steer(const glm::vec3& point, const Insects& swarm) {
    const float dt = time().delta_time();
    engine::Transform& t = transform();
    // Standing on the point gives no direction to turn to: the cockroach keeps its facing.
    const glm::vec3 to = point - t.position();
    if (engine::safe_normalize(to) != glm::vec3(0.0f)) {
        t.set_rotation(
            engine::slerp_clamped(t.rotation(), engine::look_rotation(to), SpeedRotate * dt));
    }
    t.set_position(t.position() + t.forward() * swarm.SpeedMove * dt);
    return glm::distance(t.position(), point) <= DistanceStop;
}

void InsetChild::update() {
    // Raised to 1 only in an update where a wander target is reached; fixed_update() hands the
    // current value to the animator.
    idleAnim = 0;
    const engine::Animator* animator = _Animator.get();
    ASI = animator ? animator->current_state_info() : engine::AnimatorStateInfo{};
    const Insects* swarm = _Insects.get();
    if (!swarm) {
        return;
    }
    const float height = transform().position().y;
    if ((swarm->Mode == 0 || swarm->Mode == 2) && !ASI.is_tag(TagAnimationIdle)) {
        // Forgets the shuttle's progress, so a later switch to swarm mode 1 draws two new end
        // points.
        mode2 = 0;
        if (Mode == 0) {
            PosTarg = swarm->random_point(height);
            Mode = 1;
        }
        // Also runs in the frame that picked the target, so there is no idle frame between
        // choosing and moving. On arrival Mode returns to 0 and the next pass outside the idle
        // state picks a new point.
        if (Mode == 1 && steer(PosTarg, *swarm)) {
            idleAnim = 1;
            Mode = 0;
        }
    }
    // Shuttling ignores the idle state. mode2 is 0 before the end points are drawn, 1 while
    // heading for ZapStartPos and 2 while heading for ZapEndPos. The two points are kept until
    // wandering resets mode2.
    if (swarm->Mode == 1) {
        if (mode2 == 0) {
            ZapStartPos = swarm->random_point(height);
            ZapEndPos = swarm->random_point(height);
            mode2 = 1;
        }
        if (mode2 == 1 && steer(ZapStartPos, *swarm)) {
            mode2 = 2;
        }
        // Reaching the start point sets mode2 to 2 just above, so the first step towards the end
        // point is taken in the same frame.
        if (mode2 == 2 && steer(ZapEndPos, *swarm)) {
            mode2 = 1;
        }
    }
}

void InsetChild::fixed_update() {
    if (engine::Animator* animator = _Animator.get()) {
        animator->set_int(NameParametrIdle, idleAnim);
    }
}

void InsetCollider::on_trigger_enter(engine::Collider& other) {
    if (other.game_object().tag() == NameTagPlayer && OnInsectsTrigger) {
        steps::need(*this, _Insects, "_Insects").set_enabled(true);
    }
}

} // namespace game
