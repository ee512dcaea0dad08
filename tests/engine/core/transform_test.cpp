// Transform hierarchy: world and local values, reparenting, directions.
#include <gmock/gmock.h>

#include "tests/engine/core/probes.hpp"

namespace lowlight::testing {
namespace {

// Builds small hierarchies and checks that world and local values agree after moves, turns,
// scaling, reparenting and look_at. Vectors are compared with a tolerance, since rotations leave
// rounding errors. The probe fixture's trace shows which hooks a change of parent sets off.
class Transforms : public EngineTest {};

void expect_near(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Transforms, ChildWorldPoseFollowsParentRotationAndScale) {
    engine::GameObject& parent = make("Parent");
    engine::GameObject& child = make("Child", &parent);
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_euler_angles({0, 90, 0});
    parent.transform().set_local_scale({2, 2, 2});
    child.transform().set_local_position({0, 0, 1});
    expect_near(child.transform().position(), {12, 0, 0}); // +Z of a parent turned 90° is +X
    expect_near(child.transform().forward(), {1, 0, 0});
    expect_near(child.transform().right(), {0, 0, -1});
    child.transform().set_position({10, 0, 4});
    // The child lies 4 along world +Z, which is the turned parent's -X, and the parent's scale of
    // 2 halves the distance: -2.
    expect_near(child.transform().local_position(), {-2, 0, 0});
    expect_near(child.transform().lossy_scale(), {2, 2, 2});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseAndMovesRoots) {
    engine::GameObject& a = make("A");
    engine::GameObject& b = make("B");
    a.transform().set_position({1, 2, 3});
    b.transform().set_position({5, 0, 0});
    b.transform().set_euler_angles({0, 180, 0});
    a.set_parent(&b);
    // The world position survives because the local one is recomputed: the offset (-4, 2, 3) from
    // B, turned by 180°, becomes (4, 2, -3).
    expect_near(a.transform().position(), {1, 2, 3});
    EXPECT_EQ(world().roots().size(), 1u);
    EXPECT_EQ(a.path(), "B/A");
    a.set_parent(nullptr);
    expect_near(a.transform().position(), {1, 2, 3});
    EXPECT_EQ(world().roots().size(), 2u);
    b.set_parent(&b); // never its own parent
    EXPECT_EQ(b.parent(), nullptr);
}

TEST_F(Transforms, MovingUnderAnInactiveParentDeactivates) {
    engine::GameObject& off = make("Off");
    off.set_active(false);
    engine::GameObject& o = make("O");
    probe(o);
    trace.clear();
    o.set_parent(&off);
    // Exactly one hook: the component is switched off through its new parent, not destroyed.
    EXPECT_THAT(trace, ::testing::ElementsAre("O.on_disable"));
    EXPECT_FALSE(o.active_in_hierarchy());
}

TEST_F(Transforms, LookAtAndEulerRoundTrip) {
    engine::GameObject& o = make("O");
    o.transform().look_at({3, 0, 0});
    expect_near(o.transform().forward(), {1, 0, 0});
    // A target at the object's own position gives no direction to turn to.
    o.transform().look_at(o.transform().position()); // degenerate: unchanged
    expect_near(o.transform().forward(), {1, 0, 0});
    o.transform().set_local_euler_angles({30, 45, 10});
    expect_near(o.transform().local_euler_angles(), {30, 45, 10});
}

} // namespace
} // namespace lowlight::testing
