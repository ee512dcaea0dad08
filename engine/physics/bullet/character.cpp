// Character controller: a kinematic capsule moved by collide-and-slide. A move rises (when
// asked to), slides horizontally, then falls by the downward part of the motion; each leg is a
// few convex sweeps against non-trigger colliders, stopping a skin's width short of what it
// meets. A grounded character also tries the move lifted by its step offset and coming back
// down by as much, and keeps that try when it landed on walkable ground further on and either
// ended higher (it climbed a step) or clearly further (it stepped over something low): the
// capsule's round bottom alone would otherwise win a few millimetres against any wall.
#include "engine/physics/bullet/physics_scene.hpp"

#include "engine/physics/bullet/scene_state.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine::phys {

namespace {

constexpr float k_skin = 0.01f;
constexpr int k_slide_iterations = 4;
// A hit whose normal leans up (or down) more than this (about 17 degrees) touched ground (or a
// ceiling); walls, and the rounded top edges of knee-high boxes, count as sides.
constexpr float k_flag_lean = 0.3f;
// Slopes steeper than this are walls to walk into and slides to fall down.
constexpr float k_walkable_cos = 0.70710678f; // 45 degrees
constexpr float k_tiny = 1e-6f;

class CharacterSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    CharacterSweep(const SceneState& state, const Collider& self, const btVector3& from,
                   const btVector3& to)
        : ClosestConvexResultCallback(from, to), state(state), self(self),
          direction((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self.object.get() || !object->hasContactResponse()) {
            return false;
        }
        const auto group = static_cast<std::uint32_t>(proxy->m_collisionFilterGroup);
        const auto mask = static_cast<std::uint32_t>(proxy->m_collisionFilterMask);
        if ((group & state.collider_mask(self)) == 0 || (state.collider_group(self) & mask) == 0) {
            return false;
        }
        return !state.pair_ignored(self.object.get(), object);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             const bool normal_in_world) override {
        const btVector3 normal = normal_in_world
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // Surfaces we move away from (or along) do not stop us: a character leaves the floor
        // or wall it rests against.
        if (normal.dot(direction) > -1e-4f) {
            return m_closestHitFraction;
        }
        result.m_hitNormalLocal = normal;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }

private:
    const SceneState& state;
    const Collider& self;
    btVector3 direction;
};

struct SweepHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

std::optional<SweepHit> sweep(const SceneState& state, const Collider& self, const glm::vec3 from,
                              const glm::vec3 direction, const float length) {
    const glm::vec3 to = from + direction * length;
    CharacterSweep query(state, self, to_bt(from), to_bt(to));
    state.world.convexSweepTest(static_cast<const btConvexShape*>(self.shape.get()),
                                btTransform(btQuaternion::getIdentity(), to_bt(from)),
                                btTransform(btQuaternion::getIdentity(), to_bt(to)), query);
    if (!query.hasHit()) {
        return std::nullopt;
    }
    return SweepHit{query.m_closestHitFraction * length, to_glm(query.m_hitNormalWorld)};
}

MoveResult flags_of(const glm::vec3 normal) {
    MoveResult flags;
    if (normal.y > k_flag_lean) {
        flags.below = true;
    } else if (normal.y < -k_flag_lean) {
        flags.above = true;
    } else {
        flags.sides = true;
    }
    return flags;
}

MoveResult merged(MoveResult a, const MoveResult& b) {
    a.below = a.below || b.below;
    a.sides = a.sides || b.sides;
    a.above = a.above || b.above;
    return a;
}

struct Slide {
    glm::vec3 centre{0.0f};
    MoveResult flags;
    bool landed = false; // going down, it stopped on walkable ground
};

enum class SlideMode {
    across,    // climbs walkable slopes, treats steeper ones as walls
    fall,      // stops on walkable ground, slides down steeper slopes
    step_down, // stops on whatever it meets: a step must end on walkable ground
};

// Moves the capsule's centre along `motion`, sliding along what it meets.
Slide slide(const SceneState& state, const Collider& self, const glm::vec3 centre,
            const glm::vec3 motion, const SlideMode mode) {
    Slide out{centre, {}};
    glm::vec3 remaining = motion;
    for (int i = 0; i < k_slide_iterations; ++i) {
        const float length = glm::length(remaining);
        if (length < k_tiny) {
            break;
        }
        const glm::vec3 direction = remaining / length;
        const std::optional<SweepHit> hit =
            sweep(state, self, out.centre, direction, length + k_skin);
        if (!hit) {
            out.centre += remaining;
            break;
        }
        const float travel = std::max(hit->distance - k_skin, 0.0f);
        out.centre += direction * travel;
        out.flags = merged(out.flags, flags_of(hit->normal));
        glm::vec3 normal = hit->normal;
        const bool walkable = normal.y >= k_walkable_cos;
        if (mode != SlideMode::across && (walkable || mode == SlideMode::step_down)) {
            out.landed = walkable;
            break;
        }
        if (mode == SlideMode::across && !walkable && normal.y > 0.0f) {
            normal.y = 0.0f;
            const float flat = glm::length(normal);
            if (flat < k_tiny) {
                break;
            }
            normal /= flat;
        }
        remaining = direction * (length - travel);
        remaining -= normal * glm::dot(remaining, normal);
    }
    return out;
}

struct Leg {
    glm::vec3 centre{0.0f};
    MoveResult flags;
    bool landed = false; // the fall ended on walkable ground
};

Leg move_capsule(const SceneState& state, const Collider& self, const glm::vec3 start,
                 const glm::vec3 motion, const float lift) {
    Leg leg{start, {}, false};
    const float up_wanted = std::max(motion.y, 0.0f);
    float lifted = 0.0f;
    if (up_wanted + lift > 0.0f) {
        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        const float wanted = up_wanted + lift;
        const std::optional<SweepHit> hit = sweep(state, self, leg.centre, up, wanted + k_skin);
        const float risen = hit ? std::max(hit->distance - k_skin, 0.0f) : wanted;
        if (hit && risen < up_wanted) {
            leg.flags.above = true;
        }
        lifted = std::max(risen - up_wanted, 0.0f);
        leg.centre += up * risen;
    }

    const Slide across =
        slide(state, self, leg.centre, glm::vec3(motion.x, 0.0f, motion.z), SlideMode::across);
    leg.flags = merged(leg.flags, across.flags);
    leg.centre = across.centre;

    const float down = lifted + std::max(-motion.y, 0.0f);
    if (down > 0.0f) {
        const Slide fall = slide(state, self, leg.centre, glm::vec3(0.0f, -down, 0.0f),
                                 lift > 0.0f ? SlideMode::step_down : SlideMode::fall);
        leg.flags = merged(leg.flags, fall.flags);
        leg.centre = fall.centre;
        leg.landed = fall.landed;
    }
    return leg;
}

void place_capsule(SceneState& state, Collider& c) {
    if (c.object_in_world) {
        c.object->setWorldTransform(state.collider_transform(c));
        state.world.updateSingleAabb(c.object.get());
    }
}

} // namespace

CharacterId PhysicsScene::add_character(const CharacterDesc& desc) {
    const auto id = static_cast<CharacterId>(state->characters.size() + 1);
    auto ch = std::make_unique<Character>();
    ch->id = id;
    ch->desc = desc;
    Character& record = *ch;
    state->characters.push_back(std::move(ch));
    ColliderDesc capsule;
    capsule.shape = CapsuleShape{desc.radius, desc.height, Axis::y};
    capsule.layer = desc.layer;
    capsule.user = desc.user;
    record.collider = state->create_collider(capsule, id);
    return id;
}

void PhysicsScene::remove_character(const CharacterId id) {
    Character* ch = state->character(id);
    if (ch == nullptr) {
        return;
    }
    const ColliderId cid = ch->collider;
    Collider* c = state->collider(cid);
    state->drop_pairs(cid);
    state->withdraw(*c);
    std::erase_if(state->ignored, [cid](const PairKey& k) { return k.a == cid || k.b == cid; });
    state->colliders[static_cast<std::size_t>(cid) - 1].reset();
    state->characters[static_cast<std::size_t>(id) - 1].reset();
}

ColliderId PhysicsScene::character_collider(const CharacterId id) const {
    const Character* ch = state->character(id);
    return ch != nullptr ? ch->collider : ColliderId::none;
}

MoveResult PhysicsScene::move_character(const CharacterId id, const glm::vec3 motion) {
    Character* ch = state->character(id);
    if (ch == nullptr) {
        return {};
    }
    Collider& self = *state->collider(ch->collider);
    if (!self.desc.enabled || glm::length(motion) < k_tiny) {
        MoveResult unmoved;
        unmoved.position = ch->desc.position;
        return unmoved;
    }

    const glm::vec3 start = ch->desc.position + ch->desc.centre;
    Leg leg = move_capsule(*state, self, start, motion, 0.0f);
    const glm::vec3 across(motion.x, 0.0f, motion.z);
    const float across_length = glm::length(across);
    if (ch->grounded && motion.y <= 0.0f && across_length > k_tiny && ch->desc.step_offset > 0.0f) {
        const Leg stepped = move_capsule(*state, self, start, motion, ch->desc.step_offset);
        const glm::vec3 direction = across / across_length;
        const float gain = glm::dot(stepped.centre - leg.centre, direction);
        const bool climbed = stepped.centre.y > leg.centre.y + 0.5f * k_skin;
        if (stepped.landed && gain > 1e-4f && (climbed || gain > 2.0f * k_skin)) {
            leg = stepped;
        }
    }
    MoveResult result = leg.flags;
    ch->desc.position = leg.centre - ch->desc.centre;
    ch->grounded = result.below;
    place_capsule(*state, self);
    result.position = ch->desc.position;
    return result;
}

void PhysicsScene::set_character_position(const CharacterId id, const glm::vec3 position) {
    Character* ch = state->character(id);
    if (ch == nullptr) {
        return;
    }
    ch->desc.position = position;
    ch->grounded = false;
    place_capsule(*state, *state->collider(ch->collider));
}

glm::vec3 PhysicsScene::character_position(const CharacterId id) const {
    const Character* ch = state->character(id);
    return ch != nullptr ? ch->desc.position : glm::vec3(0.0f);
}

void PhysicsScene::set_character_capsule(const CharacterId id, const float height,
                                         const float radius, const glm::vec3 centre) {
    Character* ch = state->character(id);
    if (ch == nullptr) {
        return;
    }
    Collider& c = *state->collider(ch->collider);
    state->withdraw(c);
    ch->desc.height = height;
    ch->desc.radius = radius;
    ch->desc.centre = centre;
    c.desc.shape = CapsuleShape{radius, height, Axis::y};
    BuiltShape built = build_shape(c.desc.shape, c.desc.scale);
    c.shape = std::move(built.shape);
    state->restore(c);
}

bool PhysicsScene::character_grounded(const CharacterId id) const {
    const Character* ch = state->character(id);
    return ch != nullptr && ch->grounded;
}

} // namespace engine::phys
