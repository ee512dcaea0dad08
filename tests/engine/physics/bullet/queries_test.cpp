// Queries: closest and all ray hits, triggers on request, layer masks, starting inside,
// sphere casts, overlaps, disabled colliders, compound parts, meshes and resizing.
#include "tests/engine/physics/bullet/scene_helpers.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace physics_test {
namespace {

const glm::vec3 k_origin(0, 0, 0);
const glm::vec3 k_right(1, 0, 0);

// Along +x: a trigger spanning 2.5..3.5, a box 4.5..5.5 (layer 5), a box 7.5..8.5.
class QueryRow : public ::testing::Test {
protected:
    // The order of creation matters: OverlapSphereFindsWhatItTouchesById compares whole lists and
    // expects trigger, near box, far box. The user values 1 to 3 let a test tell which collider's
    // value came back.
    void SetUp() override {
        trigger = scene.add_collider(with_user(as_trigger(box_at({3, 0, 0})), 1));
        near_box = scene.add_collider(with_user(on_layer(box_at({5, 0, 0}), 5), 2));
        far_box = scene.add_collider(with_user(box_at({8, 0, 0}), 3));
    }

    // The mask lets through all layers, and the false leaves triggers out. A default filter
    // includes them, which is why the plain rays below stop at the trigger first.
    static QueryFilter solid_only() { return QueryFilter{k_all_layers, false}; }

    PhysicsScene scene;
    ColliderId trigger;
    ColliderId near_box;
    ColliderId far_box;
};

TEST_F(QueryRow, ClosestRayReportsColliderUserPointNormalAndDistance) {
    const auto hit = scene.raycast_closest(k_origin, k_right, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, trigger);
    EXPECT_EQ(hit->user, 1u);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-4f);
    // The normal points back towards the ray's origin, out of the face that was hit.
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
}

TEST_F(QueryRow, ClosestRaySkipsTriggersWhenAsked) {
    const auto hit = scene.raycast_closest(k_origin, k_right, 100.0f, solid_only());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_box);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

// A ray crosses two faces of each box, but a collider appears once, with the distance to the face
// where the ray enters: 7.5 for the far box, not 8.5.
TEST_F(QueryRow, AllHitsComeNearestFirstOncePerCollider) {
    const auto all = scene.raycast_all(k_origin, k_right, 100.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, trigger);
    EXPECT_EQ(all[1].collider, near_box);
    EXPECT_EQ(all[2].collider, far_box);
    EXPECT_NEAR(all[2].distance, 7.5f, 1e-4f);
    const auto solid = scene.raycast_all(k_origin, k_right, 100.0f, solid_only());
    ASSERT_EQ(solid.size(), 2u);
    EXPECT_EQ(solid[0].collider, near_box);
}

TEST_F(QueryRow, MaxDistanceAndDirectionLimitTheRay) {
    // Five metres reach the trigger at 2.5 and the near box at 4.5 but not the far box at 7.5. Two
    // metres, on the next line, reach nothing.
    EXPECT_EQ(scene.raycast_all(k_origin, k_right, 5.0f).size(), 2u);
    EXPECT_FALSE(scene.raycast_closest(k_origin, k_right, 2.0f));
    EXPECT_FALSE(scene.raycast_closest(k_origin, -k_right, 100.0f));
    // A zero direction has no length to normalise by, and must come back as a miss.
    EXPECT_FALSE(scene.raycast_closest(k_origin, glm::vec3(0), 100.0f));
    // An unnormalised direction means the same ray.
    const auto hit = scene.raycast_closest(k_origin, 3.0f * k_right, 100.0f, solid_only());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    // An infinite range has to work too. Multiplied straight into k_right it would give NaN for y
    // and z, since 0 times infinity is not a number.
    const auto far = scene.raycast_closest(k_origin, k_right, INFINITY, solid_only());
    ASSERT_TRUE(far);
    EXPECT_EQ(far->collider, near_box);
}

TEST_F(QueryRow, LayerMaskFiltersOneWay) {
    // Clearing bit 5 hides the near box, and the false hides the trigger, so the ray gets as far
    // as the far box.
    const std::uint32_t without_5 = k_all_layers & ~(1u << 5);
    const auto hit = scene.raycast_closest(k_origin, k_right, 100.0f, {without_5, false});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far_box);
    const auto only_5 = scene.raycast_all(k_origin, k_right, 100.0f, {1u << 5, true});
    ASSERT_EQ(only_5.size(), 1u);
    EXPECT_EQ(only_5[0].collider, near_box);
    // Layers that do not collide with each other still answer queries.
    scene.set_layers_collide(5, 0, false);
    // The layer matrix governs contacts between colliders, while a query goes by its own mask
    // alone. Switching 5 against 0 off therefore changes nothing here.
    EXPECT_EQ(scene.raycast_closest(k_origin, k_right, 100.0f, solid_only())->collider, near_box);
}

TEST_F(QueryRow, TheTopLayerIsTheSignBitAndWorks) {
    scene.set_collider_layer(far_box, 31);
    // Bit 31 makes a signed 32-bit mask negative, so a filter that tested the masked bits with
    // "greater than zero" would lose this layer.
    const auto hit = scene.raycast_closest(k_origin, k_right, 100.0f, {1u << 31, true});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far_box);
}

TEST_F(QueryRow, ARayDoesNotReportTheColliderItStartsIn) {
    // The ray starts at the centre of the near box. It does not report the face it leaves by at
    // 5.5, and goes on to the far box at 7.5, which is 2.5 away.
    const auto hit = scene.raycast_closest({5, 0, 0}, k_right, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far_box);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    const auto all = scene.raycast_all({3, 0, 0}, k_right, 100.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near_box);
}

TEST_F(QueryRow, SphereCastHitsWhereTheSphereFirstTouches) {
    // The distance is how far the sphere's centre travels, the point is where the surfaces meet.
    // With radius 0.5 the centre stops at 4.0 as the sphere touches the face at 4.5, so the cast
    // of 3.9 m at the end falls just short.
    const auto hit = scene.sphere_cast(k_origin, 0.5f, k_right, 100.0f, solid_only());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_box);
    EXPECT_EQ(hit->user, 2u);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    const auto with_triggers = scene.sphere_cast(k_origin, 0.5f, k_right, 100.0f);
    ASSERT_TRUE(with_triggers);
    EXPECT_EQ(with_triggers->collider, trigger);
    EXPECT_FALSE(scene.sphere_cast(k_origin, 0.5f, k_right, 3.9f, solid_only()));
}

TEST_F(QueryRow, SphereCastSkipsWhatItStartsInside) {
    // At 5.0 the sphere is centred in the near box; at 5.4 it reaches to 5.9 and sticks out of the
    // face at 5.5. Both count as starting inside. It meets the far box with its centre at 7.0,
    // giving 2.0 and 1.6.
    for (const float start : {5.0f, 5.4f}) {
        const auto hit = scene.sphere_cast({start, 0, 0}, 0.5f, k_right, 100.0f);
        ASSERT_TRUE(hit) << start;
        EXPECT_EQ(hit->collider, far_box) << start;
        EXPECT_NEAR(hit->distance, 7.0f - start, 1e-3f) << start;
    }
}

TEST(SphereCastInside, SkipsABigBoxItStartsInWhereBulletWouldStopAtOnce) {
    PhysicsScene scene;
    const ColliderId around = scene.add_collider(box_at({0, 0, 0}, {2, 2, 2}));
    const ColliderId ahead = scene.add_collider(box_at({5, 0, 0}));
    // The surrounding box spans -1 to 1 and holds the sphere entirely from either start. The
    // second start is off centre, but still faces the flat side of the box ahead, so both travel
    // 4.5 - 0.3 = 4.2.
    for (const glm::vec3 start : {glm::vec3(0, 0, 0), glm::vec3(0, 0.2f, 0)}) {
        const auto hit = scene.sphere_cast(start, 0.3f, k_right, 100.0f);
        ASSERT_TRUE(hit);
        EXPECT_NE(hit->collider, around);
        EXPECT_EQ(hit->collider, ahead);
        EXPECT_NEAR(hit->distance, 4.2f, 1e-3f);
    }
}

TEST_F(QueryRow, OverlapSphereFindsWhatItTouchesById) {
    struct Row {
        float radius;
        QueryFilter filter;
        std::vector<ColliderId> expected;
    };
    // Seen from x = 5, the trigger's nearest face is 1.5 away and the far box's 2.5, so radius 1.6
    // adds the first and 3.0 adds both. The vectors are compared with their order, which must be
    // by id and not by distance.
    const Row rows[] = {
        {0.2f, {}, {near_box}},
        {1.6f, {}, {trigger, near_box}},
        {3.0f, {}, {trigger, near_box, far_box}},
        {3.0f, solid_only(), {near_box, far_box}},
        {3.0f, {k_all_layers & ~(1u << 5), true}, {trigger, far_box}},
    };
    for (const Row& row : rows) {
        std::vector<ColliderId> found;
        for (const OverlapHit& hit : scene.overlap_sphere({5, 0, 0}, row.radius, row.filter)) {
            found.push_back(hit.collider);
        }
        EXPECT_EQ(found, row.expected) << "radius " << row.radius;
    }
    const auto hits = scene.overlap_sphere({5, 0, 0}, 0.2f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].user, 2u);
}

TEST_F(QueryRow, OverlapBoxHonoursItsRotation) {
    // A rod 4 m long beside the near box: lying along x it misses, turned along z it reaches.
    const glm::vec3 centre(5, 0, 2.3f);
    // These are half extents, unlike the full sizes that box_at takes. The rod's nearest side is
    // at z = 2.2 as it lies, but turned it spans z = 0.3 to 4.3 and enters the near box, which
    // ends at 0.5.
    const glm::vec3 half(2, 0.1f, 0.1f);
    EXPECT_TRUE(scene.overlap_box(centre, half, glm::quat(1, 0, 0, 0)).empty());
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const auto hits = scene.overlap_box(centre, half, turned);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, near_box);
}

TEST_F(QueryRow, ADisabledColliderIsInvisibleUntilEnabledAgain) {
    // Disabling must hide the collider from rays, overlaps and sphere casts alike, and enabling
    // must bring it back with no step in between.
    scene.set_collider_enabled(near_box, false);
    EXPECT_FALSE(scene.collider_enabled(near_box));
    EXPECT_EQ(scene.raycast_closest(k_origin, k_right, 100.0f, solid_only())->collider, far_box);
    EXPECT_TRUE(scene.overlap_sphere({5, 0, 0}, 0.2f).empty());
    EXPECT_EQ(scene.sphere_cast(k_origin, 0.5f, k_right, 100.0f, solid_only())->collider, far_box);
    scene.set_collider_enabled(near_box, true);
    EXPECT_EQ(scene.raycast_closest(k_origin, k_right, 100.0f, solid_only())->collider, near_box);
}

TEST_F(QueryRow, ResizingAndRecentringMoveTheSurface) {
    struct Row {
        glm::vec3 size;
        glm::vec3 centre;
        float distance;
    };
    // The expected distance is 5 + centre.x - size.x / 2. The last row gives 5 + 1 - 1 = 5.0. Size
    // and centre replace the earlier values, so rows do not add up.
    const Row rows[] = {
        {{3, 3, 3}, {0, 0, 0}, 3.5f},
        {{1, 1, 1}, {0, 0, 0}, 4.5f},
        {{1, 1, 1}, {-1, 0, 0}, 3.5f},
        {{2, 1, 1}, {1, 0, 0}, 5.0f},
    };
    for (const Row& row : rows) {
        scene.set_box_size(near_box, row.size);
        scene.set_centre(near_box, row.centre);
        const auto hit = scene.raycast_closest(k_origin, k_right, 100.0f, solid_only());
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, near_box);
        EXPECT_NEAR(hit->distance, row.distance, 1e-4f);
    }
}

TEST_F(QueryRow, ScaleAndPoseShapeTheStatic) {
    // Doubling x makes the box span 4 to 6, so the ray meets it at 4.0 instead of 4.5.
    scene.set_collider_scale(near_box, {2, 1, 1});
    EXPECT_NEAR(scene.raycast_closest(k_origin, k_right, 100.0f, solid_only())->distance, 4.0f,
                1e-4f);
    // Moved to z = 6 it leaves the x axis, so the old ray must find the far box and a ray along z
    // must find this one. A stale bounding box would fail one or the other.
    scene.set_collider_pose(near_box, Pose{{0, 0, 6}, {1, 0, 0, 0}});
    EXPECT_EQ(scene.raycast_closest(k_origin, k_right, 100.0f, solid_only())->collider, far_box);
    EXPECT_EQ(scene.raycast_closest(k_origin, {0, 0, 1}, 100.0f)->collider, near_box);
}

// A body carrying a box on its left and a ball on its right (on layer 6).
class CompoundBody : public ::testing::Test {
protected:
    // Both parts are attached at offsets from the body while it is at its starting pose, and the
    // body is moved afterwards. The parts must be carried along to (-1, 0, 10) and (1, 0, 10)
    // before any step has run.
    void SetUp() override {
        body = scene.add_body(weightless());
        left = scene.add_collider(with_user(box_at({}), 10));
        right = scene.add_collider(with_user(on_layer(sphere_at({}), 6), 11));
        scene.attach(left, body, Pose{{-1, 0, 0}, {1, 0, 0, 0}});
        scene.attach(right, body, Pose{{1, 0, 0}, {1, 0, 0, 0}});
        scene.set_body_pose(body, Pose{{0, 0, 10}, {1, 0, 0, 0}});
    }

    // Starts at y = 5 in the plane z = 10, so the top of either part, at y = 0.5, is 4.5 away.
    // Once the body has moved off that plane, this ray finds nothing.
    std::optional<RaycastHit> ray_down_at(const float x, const QueryFilter& filter = {}) const {
        return scene.raycast_closest({x, 5, 10}, {0, -1, 0}, 20.0f, filter);
    }

    PhysicsScene scene;
    BodyId body;
    ColliderId left;
    ColliderId right;
};

TEST_F(CompoundBody, EachPartAnswersForItself) {
    const auto on_left = ray_down_at(-1.0f);
    ASSERT_TRUE(on_left);
    EXPECT_EQ(on_left->collider, left);
    EXPECT_EQ(on_left->user, 10u);
    EXPECT_NEAR(on_left->distance, 4.5f, 1e-4f);
    const auto on_right = ray_down_at(1.0f);
    ASSERT_TRUE(on_right);
    EXPECT_EQ(on_right->collider, right);
    EXPECT_EQ(on_right->user, 11u);
    // The box ends at x = -0.5 and the ball starts at 0.5. A hit here would mean the query
    // answered for the body's overall bounds and not for its parts.
    EXPECT_FALSE(ray_down_at(0.0f)); // the gap between them

    const auto touched = scene.overlap_sphere({1, 0, 10}, 0.1f);
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0].collider, right);
    const auto swept = scene.sphere_cast({-1, 5, 10}, 0.2f, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(swept);
    EXPECT_EQ(swept->collider, left);
}

TEST_F(CompoundBody, PartsAreFilteredByTheirOwnLayer) {
    // Clears the ball's layer only. The box belongs to the same body and must still be found, so
    // the mask is applied to the part and not to the body.
    const QueryFilter not_6{k_all_layers & ~(1u << 6), true};
    EXPECT_FALSE(ray_down_at(1.0f, not_6));
    EXPECT_EQ(ray_down_at(-1.0f, not_6)->collider, left);
    EXPECT_TRUE(scene.overlap_sphere({1, 0, 10}, 0.1f, not_6).empty());
}

TEST_F(CompoundBody, PartsFollowTheBodyAndCanBeDisabledOrResized) {
    scene.set_body_pose(body, Pose{{0, 0, 20}, {1, 0, 0, 0}});
    EXPECT_FALSE(ray_down_at(-1.0f));
    EXPECT_EQ(scene.raycast_closest({-1, 5, 20}, {0, -1, 0}, 20.0f)->collider, left);
    // collider_pose gives the pose in the world: the part's offset of 1 along x together with the
    // body's 20 along z.
    EXPECT_NEAR(scene.collider_pose(right).position.x, 1.0f, 1e-6f);
    EXPECT_NEAR(scene.collider_pose(right).position.z, 20.0f, 1e-6f);

    scene.set_collider_enabled(left, false);
    EXPECT_FALSE(scene.raycast_closest({-1, 5, 20}, {0, -1, 0}, 20.0f));
    EXPECT_EQ(scene.raycast_closest({1, 5, 20}, {0, -1, 0}, 20.0f)->collider, right);
    scene.set_collider_enabled(left, true);
    // A height of 3 puts the top of the box at 1.5, so the ray from y = 5 travels 3.5. The part
    // keeps its place on the body.
    scene.set_box_size(left, {1, 3, 1});
    EXPECT_NEAR(scene.raycast_closest({-1, 5, 20}, {0, -1, 0}, 20.0f)->distance, 3.5f, 1e-4f);
}

TEST(QueriesAfterAStep, SeeBodiesWhereTheStepLeftThem) {
    PhysicsScene scene;
    const BodyPart box = add_body_with(scene, box_at({0, 5, 0}), weightless());
    // A force acts in the solver, after Bullet boxed the body where it expected it to go.
    scene.add_force(box.body, {0, -10.0f / k_dt, 0}, ForceMode::force);
    scene.step(k_dt); // now spanning y = 4.3 .. 5.3
    ASSERT_NEAR(scene.body_pose(box.body).position.y, 4.8f, 1e-5f);
    // At y = 4.35 the ray passes through the box where it is now but below 4.5, where its
    // underside was before the step. Bounds left over from before the move would miss it.
    const auto hit = scene.raycast_closest({-5, 4.35f, 0}, {1, 0, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box.collider);
    EXPECT_EQ(scene.overlap_sphere({0, 4.35f, 0}, 0.01f).size(), 1u);
}

TEST(CompoundBodyEvents, ATriggerMeetsThePartThatReachesIt) {
    PhysicsScene scene;
    const BodyId body = scene.add_body(kinematic());
    const ColliderId left = scene.add_collider(box_at({}));
    const ColliderId right = scene.add_collider(sphere_at({}));
    scene.attach(left, body, Pose{{-1, 0, 0}, {1, 0, 0, 0}});
    scene.attach(right, body, Pose{{1, 0, 0}, {1, 0, 0, 0}});
    // The trigger spans x = 1.4 to 2.4 and the ball reaches 1.5, while the box ends at -0.5. The
    // event has to name the ball, and the other part of the same body must get none.
    const ColliderId trigger = scene.add_collider(as_trigger(box_at({1.9f, 0, 0})));
    const StepEvents events = scene.step(k_dt);
    EXPECT_EQ(trigger_phase(events, trigger, right), Phase::enter);
    EXPECT_EQ(trigger_phase(events, trigger, left), std::nullopt);
}

TEST(MeshCollider, RaysAndCastsHitItsTriangles) {
    PhysicsScene scene;
    ColliderDesc desc;
    // A 4 x 4 m square at y = 1, two triangles facing up.
    desc.shape = MeshShape{{{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 2, 1, 0, 3, 2}};
    desc.pose.position = {0, 1, 0};
    desc.user = 42;
    const ColliderId mesh = scene.add_collider(desc);
    // The two triangles share the diagonal x = z. This point is off it, so the ray crosses the
    // inside of one triangle and not the shared edge.
    const auto hit = scene.raycast_closest({0.5f, 5, 0.3f}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_EQ(hit->user, 42u);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(scene.raycast_all({0.5f, 5, 0.3f}, {0, -1, 0}, 10.0f).size(), 1u);
    // The sphere comes down on the shared diagonal itself and must stop there as on a flat
    // surface: 5 - 1 - 0.5 = 3.5.
    const auto swept = scene.sphere_cast({0, 5, 0}, 0.5f, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(swept);
    EXPECT_NEAR(swept->distance, 3.5f, 1e-3f);
    EXPECT_FALSE(scene.raycast_closest({3, 5, 0}, {0, -1, 0}, 10.0f)); // off its edge
}

TEST(MeshCollider, BadIndicesAreSkippedAndAnEmptyMeshIsHarmless) {
    PhysicsScene scene;
    ColliderDesc desc;
    // Two vertices with an index of 7 leave no usable triangle. The collider is still created, and
    // has to get through a ray, a step and its removal.
    desc.shape = MeshShape{{{0, 0, 0}, {1, 0, 0}}, {0, 1, 7}};
    const ColliderId empty = scene.add_collider(desc);
    EXPECT_FALSE(scene.raycast_closest({0.2f, 1, 0.1f}, {0, -1, 0}, 10.0f));
    scene.step(k_dt);
    scene.remove_collider(empty);
}

} // namespace
} // namespace physics_test
