// Ray, sphere and overlap queries. Layers filter one way (the candidate's layer bit against
// the query mask); a body's parts are filtered again one by one, since the body's Bullet object
// carries the union of their layers.
#include "engine/physics/bullet/physics_scene.hpp"

#include "engine/physics/bullet/scene_state.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine::phys {

namespace {

// A cast skips the colliders its start overlaps deeper than this; merely touching ones count.
constexpr float k_inside_depth = 1e-3f;

// First, coarse test on a whole Bullet object. It replaces Bullet's default, which would also
// compare the object's own mask with the query's group. A body with parts on layers 1 and 3 passes
// for a mask of layer 3 alone; its part on layer 1 is dropped later, when the hit is resolved to a
// collider.
bool proxy_passes(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
    if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & filter.layer_mask) == 0) {
        return false;
    }
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Objects without contact response are the triggers of the scene, so this is where
    // hit_triggers takes effect.
    return filter.hit_triggers || object->hasContactResponse();
}

// The collider hit, or none when its own layer is not asked for.
ColliderId hit_collider(const SceneState& state, const btCollisionObject* object,
                        const btCollisionWorld::LocalShapeInfo* info, const QueryFilter& filter) {
    // Bullet reports a compound's child as shape part -1, triangle index = child index.
    const int part = info != nullptr && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
    // A mesh hit carries a real shape part, so its triangle index is not mistaken for a compound
    // child; part is then -1.
    const ColliderId id = state.collider_at(object, part);
    const Collider* c = state.collider(id);
    // The collider's own layers decide here, because the object may have passed on the strength of
    // a neighbour in the same compound.
    if (c == nullptr || (state.collider_group(*c) & filter.layer_mask) == 0) {
        return ColliderId::none;
    }
    return id;
}

// A hit as a fraction of the query's reach, from 0 at the start to 1 at the end. Sweeps fill in
// the point; rays leave it at zero, and their point is worked out from the fraction.
struct Hit {
    ColliderId collider = ColliderId::none;
    float fraction = 1.0f;
    btVector3 point{0.0f, 0.0f, 0.0f};
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

// Collects ray hits in the order Bullet finds them, which is not by distance; cast_ray sorts them
// afterwards.
class RayQuery final : public btCollisionWorld::RayResultCallback {
public:
    RayQuery(const SceneState& state, const QueryFilter& filter, const bool keep_all)
        : state(state), filter(filter), keep_all(keep_all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy_passes(proxy, filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             const bool normal_in_world) override {
        const ColliderId id =
            hit_collider(state, result.m_collisionObject, result.m_localShapeInfo, filter);
        if (id == ColliderId::none) {
            // Returning the unchanged limit lets the ray go on past a collider that was filtered
            // out, so it cannot hide one behind it.
            return m_closestHitFraction;
        }
        // Bullet gives some normals in the object's own axes; those are turned into world axes
        // with its rotation.
        const btVector3 normal = normal_in_world
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        hits.push_back(Hit{id, result.m_hitFraction, btVector3(0.0f, 0.0f, 0.0f), normal});
        m_collisionObject = result.m_collisionObject;
        // For the closest hit the ray is cut short here: after a hit at 0.4, one at 0.7 is no
        // longer reported. With keep_all the limit stays at 1, so colliders behind the first are
        // found as well.
        if (!keep_all) {
            m_closestHitFraction = result.m_hitFraction;
        }
        return m_closestHitFraction;
    }

    std::vector<Hit> hits;

private:
    const SceneState& state;
    QueryFilter filter;
    bool keep_all;
};

// Keeps the nearest hit of a moving shape. The skipped list is held by reference, so it must
// outlive the query, and it must be sorted for the binary search.
class SweepQuery final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepQuery(const SceneState& state, const QueryFilter& filter,
               const std::vector<ColliderId>& skipped)
        : state(state), filter(filter), skipped(skipped) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy_passes(proxy, filter);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             const bool normal_in_world) override {
        const ColliderId id =
            hit_collider(state, result.m_hitCollisionObject, result.m_localShapeInfo, filter);
        // The fraction is compared here as well, so that a farther hit arriving later cannot
        // replace best. Of two equal hits the first one stays.
        if (id == ColliderId::none || std::binary_search(skipped.begin(), skipped.end(), id) ||
            result.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        const btVector3 normal = normal_in_world
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        best = Hit{id, result.m_hitFraction, result.m_hitPointLocal, normal};
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    std::optional<Hit> best;

private:
    const SceneState& state;
    QueryFilter filter;
    const std::vector<ColliderId>& skipped;
};

// Gathers the colliders that touch a probe. Bullet calls it for each contact point, so one
// collider may be added several times; overlapping removes the repeats.
class OverlapQuery final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapQuery(const SceneState& state, const QueryFilter& filter, const btCollisionObject& probe,
                 const float max_separation)
        : state(state), filter(filter), probe(probe), max_separation(max_separation) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy_passes(proxy, filter);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0,
                             const int /*part0*/, const int index0,
                             const btCollisionObjectWrapper* wrap1, const int /*part1*/,
                             const int index1) override {
        // Negative distances are overlaps. With a limit of 0 a point at -0.0005 counts, and so
        // does exact touching; with a limit of -0.001 that point is rejected as too shallow.
        if (point.getDistance() > max_separation) {
            return 0.0f;
        }
        // Bullet may pass the pair in either order, so the probe is recognised by its address, and
        // the index of the other side tells which part was touched.
        const bool probe_first = wrap0->getCollisionObject() == &probe;
        const btCollisionObject* other =
            probe_first ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        const int part = probe_first ? index1 : index0;
        const ColliderId id = state.collider_at(other, part);
        const Collider* c = state.collider(id);
        if (c != nullptr && (state.collider_group(*c) & filter.layer_mask) != 0) {
            found.push_back(id);
        }
        return 0.0f;
    }

    std::vector<ColliderId> found;

private:
    const SceneState& state;
    QueryFilter filter;
    const btCollisionObject& probe;
    float max_separation;
};

// Colliders the shape overlaps by more than `max_separation` below zero, by id.
std::vector<ColliderId> overlapping(SceneState& state, const btCollisionShape& shape,
                                    const btTransform& transform, const QueryFilter& filter,
                                    const float max_separation) {
    // The probe is never added to the world; it exists for this one test.
    btCollisionObject probe;
    // Bullet's setter takes a non-const shape, though the test does not modify it.
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(transform);
    OverlapQuery query(state, filter, probe, max_separation);
    state.world.contactTest(&probe, query);
    std::vector<ColliderId> ids = std::move(query.found);
    // Sorting serves three purposes: unique needs equal ids side by side, the overlap queries
    // return their hits by id, and sphere_cast searches the list by bisection.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<OverlapHit> to_overlap_hits(const SceneState& state,
                                        const std::vector<ColliderId>& ids) {
    std::vector<OverlapHit> hits;
    hits.reserve(ids.size());
    for (const ColliderId id : ids) {
        // The ids come straight from overlapping, which kept those with a record, so the lookup is
        // used without a null check.
        hits.push_back(OverlapHit{id, state.collider(id)->desc.user});
    }
    return hits;
}

// The unit direction and the reach of a query, or nothing when there is none.
struct Reach {
    glm::vec3 direction{0.0f};
    float distance = 0.0f;
};

std::optional<Reach> reach_of(const glm::vec3 direction, const float max_distance) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too, along with a zero direction and a
    // reach of zero or less.
    if (!(length > 1e-12f) || !(max_distance > 0.0f)) {
        return std::nullopt;
    }
    // A direction of (0, 0, 2) with a distance of 50 gives (0, 0, 1) and 50: the length of the
    // direction does not stretch the reach. An infinite distance becomes k_max_query_distance.
    return Reach{direction / length, std::min(max_distance, k_max_query_distance)};
}

RaycastHit to_raycast_hit(const SceneState& state, const Hit& hit, const Reach& reach,
                          const glm::vec3 point) {
    RaycastHit out;
    out.collider = hit.collider;
    out.user = state.collider(hit.collider)->desc.user;
    out.point = point;
    const float length = glm::length(to_glm(hit.normal));
    // A normal too short to have a direction is returned as zero, as dividing by its length could
    // give NaN.
    out.normal = length > 1e-6f ? to_glm(hit.normal) / length : glm::vec3(0.0f);
    // A fraction of 0.25 on a reach of 40 is a distance of 10.
    out.distance = hit.fraction * reach.distance;
    return out;
}

// Equal distances are ordered by id. std::sort may swap equal elements, so without this two
// colliders hit at the same distance could come out in either order.
bool nearer(const Hit& x, const Hit& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider < y.collider;
}

// Bullet's rays never report a convex shape they start inside, as our queries promise.
std::vector<Hit> cast_ray(const SceneState& state, const glm::vec3 origin, const Reach& reach,
                          const QueryFilter& filter, const bool keep_all) {
    const glm::vec3 end = origin + reach.direction * reach.distance;
    RayQuery query(state, filter, keep_all);
    state.world.rayTest(to_bt(origin), to_bt(end), query);
    std::vector<Hit> hits = std::move(query.hits);
    std::sort(hits.begin(), hits.end(), nearer);
    return hits;
}

} // namespace

std::optional<RaycastHit> PhysicsScene::raycast_closest(const glm::vec3 origin,
                                                        const glm::vec3 direction,
                                                        const float max_distance,
                                                        const QueryFilter& filter) const {
    const std::optional<Reach> reach = reach_of(direction, max_distance);
    if (!reach) {
        return std::nullopt;
    }
    const std::vector<Hit> hits = cast_ray(*state, origin, *reach, filter, false);
    if (hits.empty()) {
        return std::nullopt;
    }
    // Several hits may have been collected while the ray was being shortened; after the sort the
    // nearest is in front.
    const Hit& hit = hits.front();
    return to_raycast_hit(*state, hit, *reach,
                          origin + reach->direction * (hit.fraction * reach->distance));
}

std::vector<RaycastHit> PhysicsScene::raycast_all(const glm::vec3 origin, const glm::vec3 direction,
                                                  const float max_distance,
                                                  const QueryFilter& filter) const {
    const std::optional<Reach> reach = reach_of(direction, max_distance);
    if (!reach) {
        return {};
    }
    // One hit per collider, its nearest: a mesh may be crossed by several of its triangles.
    const std::vector<Hit> hits = cast_ray(*state, origin, *reach, filter, true);
    std::vector<RaycastHit> out;
    std::vector<ColliderId> seen;
    for (const Hit& hit : hits) {
        // The hits are sorted, so the first one seen of a collider is its nearest and the rest can
        // be skipped. The output keeps the same nearest-first order.
        if (std::find(seen.begin(), seen.end(), hit.collider) != seen.end()) {
            continue;
        }
        seen.push_back(hit.collider);
        const glm::vec3 point = origin + reach->direction * (hit.fraction * reach->distance);
        out.push_back(to_raycast_hit(*state, hit, *reach, point));
    }
    return out;
}

std::optional<RaycastHit> PhysicsScene::sphere_cast(const glm::vec3 origin, const float radius,
                                                    const glm::vec3 direction,
                                                    const float max_distance,
                                                    const QueryFilter& filter) const {
    const std::optional<Reach> reach = reach_of(direction, max_distance);
    if (!reach || !(radius > 0.0f)) {
        return std::nullopt;
    }
    const btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), to_bt(origin));
    const btTransform to(btQuaternion::getIdentity(),
                         to_bt(origin + reach->direction * reach->distance));
    // Bullet's sweeps are inconsistent about shapes they start inside: skip those ourselves.
    const std::vector<ColliderId> inside =
        overlapping(*state, sphere, from, filter, -k_inside_depth);
    // The query keeps a reference to inside, which is why that list is a named local. The depth
    // limit lets a sphere that merely rests on a floor, sunk in by 0.0005, still hit that floor.
    SweepQuery query(*state, filter, inside);
    state->world.convexSweepTest(&sphere, from, to, query);
    if (!query.best) {
        return std::nullopt;
    }
    // The point lies on the surface hit, while the distance is how far the sphere's centre
    // travelled. A sphere of radius 0.5 sent straight at a wall 10 away reports a distance of
    // about 9.5 and a point at 10.
    return to_raycast_hit(*state, *query.best, *reach, to_glm(query.best->point));
}

std::vector<OverlapHit> PhysicsScene::overlap_sphere(const glm::vec3 centre, const float radius,
                                                     const QueryFilter& filter) const {
    if (!(radius > 0.0f)) {
        return {};
    }
    const btSphereShape sphere(radius);
    const btTransform at(btQuaternion::getIdentity(), to_bt(centre));
    // The limit of 0 includes colliders that just touch the sphere.
    return to_overlap_hits(*state, overlapping(*state, sphere, at, filter, 0.0f));
}

std::vector<OverlapHit> PhysicsScene::overlap_box(const glm::vec3 centre,
                                                  const glm::vec3 half_extents,
                                                  const glm::quat rotation,
                                                  const QueryFilter& filter) const {
    // Takes half extents, where BoxShape holds full edge lengths: the volume of a BoxShape of size
    // (2, 2, 2) is asked for here as (1, 1, 1).
    const std::unique_ptr<btBoxShape> box = make_box(half_extents);
    const btTransform at = to_bt(Pose{centre, rotation});
    return to_overlap_hits(*state, overlapping(*state, *box, at, filter, 0.0f));
}

} // namespace engine::phys
