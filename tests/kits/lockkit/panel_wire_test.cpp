// The plug-panel wire: crossing while another wire's collider lies inside its own, glowing in the
// warning colour meanwhile.
#include <gmock/gmock.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "kits/lockkit/panel_wire.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

// Places wires as kinematic trigger boxes, moves them along x by hand and runs 0.1 s after each
// move so that physics can notice who overlaps whom. Two results are read off a wire: its crossing
// flag, and its emission, which is the warning colour while it is crossed and its own
// emissionColor otherwise. Boxes placed 0.5 apart overlap, boxes placed 5 apart do not.
class Wires : public WorldTest {
protected:
    kits::PanelWire& wire(const std::string& name, const glm::vec3& at) {
        engine::GameObject& o = make(name);
        o.transform().set_position(at);
        o.add_component<engine::BoxCollider>().isTrigger = true;
        o.add_component<engine::Rigidbody>().isKinematic = true;
        auto& w = o.add_component<kits::PanelWire>();
        w.emissionColor = {0, 0.5f, 0, 1};
        // Starts the glow at the wire's own colour, so a wire that nothing has crossed yet already
        // compares equal to it.
        w.emission = w.emissionColor;
        return w;
    }
};

TEST_F(Wires, CrossingFollowsTheOtherWiresCollider) {
    kits::PanelWire& a = wire("A", {0, 0, 0});
    kits::PanelWire& b = wire("B", {5, 0, 0});
    // Has the same collider and body as a wire but no PanelWire component, so only the missing
    // component can keep it from counting.
    engine::GameObject& stray = make("NotAWire");
    stray.add_component<engine::BoxCollider>().isTrigger = true;
    stray.add_component<engine::Rigidbody>().isKinematic = true;
    run(0.1);
    EXPECT_FALSE(a.crossing);
    EXPECT_EQ(a.emission, a.emissionColor);

    stray.transform().set_position({0.2f, 0, 0});
    run(0.1);
    EXPECT_FALSE(a.crossing) << "only wires count";

    b.transform().set_position({0.5f, 0, 0});
    run(0.1);
    EXPECT_TRUE(a.crossing);
    EXPECT_TRUE(b.crossing);
    EXPECT_EQ(a.emission, a.warningColor);

    b.transform().set_position({5, 0, 0});
    run(0.1);
    EXPECT_FALSE(a.crossing);
    EXPECT_EQ(a.emission, a.emissionColor);
}

TEST_F(Wires, CrossingHoldsUntilTheLastCrossingWireHasLeft) {
    kits::PanelWire& a = wire("A", {0, 0, 0});
    kits::PanelWire& b = wire("B", {0.5f, 0, 0});
    // B and C lie on opposite sides of A, so either can be moved away while the other stays
    // inside.
    kits::PanelWire& c = wire("C", {-0.5f, 0, 0});
    run(0.1);
    ASSERT_TRUE(a.crossing);

    b.transform().set_position({5, 0, 0});
    run(0.1);
    EXPECT_TRUE(a.crossing) << "C still crosses A";
    EXPECT_EQ(a.emission, a.warningColor);
    // B now overlaps nothing, so its own flag clears although A's stays set.
    EXPECT_FALSE(b.crossing);

    c.transform().set_position({-5, 0, 0});
    run(0.1);
    EXPECT_FALSE(a.crossing);
    EXPECT_EQ(a.emission, a.emissionColor);

    // A crossing wire switched off inside gives no exit; it no longer counts once another leaves.
    b.transform().set_position({0.5f, 0, 0});
    c.transform().set_position({-0.5f, 0, 0});
    run(0.1);
    c.game_object().set_active(false);
    b.transform().set_position({5, 0, 0});
    run(0.1);
    EXPECT_FALSE(a.crossing);
}

} // namespace
} // namespace lowlight::testing
