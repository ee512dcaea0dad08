// Static colliders between steps: whatever moves one (its own transform or any ancestor's, a
// reparent) reaches the next physics step, while steps in which none of them moved read no
// static pose at all.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Rigidbody;
using engine::SphereCollider;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Heard : public engine::Component {
public:
    void on_trigger_enter(Collider& other) override { log("enter", other); }
    void on_trigger_exit(Collider& other) override { log("exit", other); }
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;

private:
    void log(const char* what, const Collider& other) {
        events.push_back(std::string(what) + " " + other.game_object().name());
    }
};

// One fixed step a frame.
class StaticColliders : public WorldTest {
protected:
    void SetUp() override {
        frame_step = 0.02;
        WorldTest::SetUp();
    }
    engine::PhysicsSystem& physics() { return engine::physics(world()); }

    GameObject& kinematic_ball(const std::string& name, const glm::vec3 at) {
        GameObject& o = make(name);
        o.transform().set_position(at);
        o.add_component<SphereCollider>();
        o.add_component<Rigidbody>().isKinematic = true;
        return o;
    }
};

TEST_F(StaticColliders, AMoveByAnyRouteReachesTheNextStep) {
    // Grand (5,0,0) > Parent (+5) > Volume (+0): the volume starts at x = 10, the ball at 0.
    struct Scene {
        GameObject* grand;
        GameObject* parent;
        GameObject* volume;
        GameObject* other; // a root at x = -5, under which a case may hang the parent
    };
    struct Case {
        const char* how;
        std::function<void(Scene&)> onto;
        std::function<void(Scene&)> away;
    };
    const glm::quat half_turn = engine::quat_from_euler_degrees({0, 180, 0});
    const Case cases[] = {
        {"its own position", [](Scene& s) { s.volume->transform().set_position({0, 0, 0}); },
         [](Scene& s) { s.volume->transform().set_position({10, 0, 0}); }},
        {"its parent's local position",
         [](Scene& s) { s.parent->transform().set_local_position({-5, 0, 0}); },
         [](Scene& s) { s.parent->transform().set_local_position({5, 0, 0}); }},
        {"its grandparent's rotation",
         [&](Scene& s) { s.grand->transform().set_local_rotation(half_turn); },
         [](Scene& s) { s.grand->transform().set_local_rotation({1, 0, 0, 0}); }},
        {"its grandparent's position",
         [](Scene& s) { s.grand->transform().set_position({-5, 0, 0}); },
         [](Scene& s) { s.grand->transform().set_position({5, 0, 0}); }},
        {"a reparent that drops the world pose",
         [](Scene& s) { s.volume->transform().set_parent(nullptr, false); },
         [](Scene& s) { s.volume->transform().set_local_position({10, 0, 0}); }},
        // The new ancestor was never watched before the reparent; moving it must count too.
        {"a new ancestor", [](Scene& s) { s.parent->set_parent(s.other, false); },
         [](Scene& s) { s.other->transform().set_position({20, 0, 0}); }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Scene s{};
        s.grand = &make("Grand");
        s.grand->transform().set_position({5, 0, 0});
        s.parent = &make("Parent", s.grand);
        s.parent->transform().set_local_position({5, 0, 0});
        s.volume = &make("Volume", s.parent);
        auto& box = s.volume->add_component<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        Heard& heard = s.volume->add_component<Heard>();
        s.other = &make("Other");
        s.other->transform().set_position({-5, 0, 0});
        kinematic_ball("Ball", {0, 0, 0});
        step(2);
        EXPECT_THAT(heard.take(), IsEmpty()) << c.how;
        c.onto(s);
        step();
        EXPECT_THAT(heard.take(), ElementsAre("enter Ball")) << c.how;
        c.away(s);
        step();
        EXPECT_THAT(heard.take(), ElementsAre("exit Ball")) << c.how;
    }
}

TEST_F(StaticColliders, StepsInWhichNoStaticMovedReadNoStaticPose) {
    for (int i = 0; i < 50; ++i) {
        GameObject& tile = make("Tile");
        tile.transform().set_position({static_cast<float>(i) * 3.0f, -0.5f, 0});
        tile.add_component<BoxCollider>().size = {2.9f, 1, 2.9f};
    }
    GameObject& volume = make("Volume");
    volume.transform().set_position({30, 0.5f, 0});
    volume.add_component<BoxCollider>();
    Heard& heard = volume.add_component<Heard>();
    // A ball that was static until its body came: its own moves must stop counting.
    GameObject& falling = make("Falling");
    falling.transform().set_position({3, 4, 0});
    falling.add_component<SphereCollider>();
    falling.add_component<Rigidbody>();
    GameObject& ball = kinematic_ball("Ball", {30, 3, 0});
    step(2);

    const std::uint64_t settled = physics().static_pose_reads();
    for (int i = 0; i < 10; ++i) {
        ball.transform().set_position({30, 3.0f - 0.25f * static_cast<float>(i), 0});
        step();
        physics().raycast({0, 10, 0}, {0, -1, 0});
    }
    EXPECT_EQ(physics().static_pose_reads(), settled);
    EXPECT_LT(falling.transform().position().y, 4.0f); // the body did move

    // A field written on an unmoved static still reaches the next step, without a pose read.
    ball.transform().set_position({30, 0.5f, 0});
    volume.get_component<BoxCollider>()->isTrigger = true;
    step();
    EXPECT_THAT(heard.take(), ElementsAre("enter Ball"));
    EXPECT_EQ(physics().static_pose_reads(), settled);

    volume.transform().set_position({30, 0.75f, 0});
    step();
    EXPECT_GT(physics().static_pose_reads(), settled);
    const std::uint64_t after_move = physics().static_pose_reads();
    step(3);
    EXPECT_EQ(physics().static_pose_reads(), after_move);
    EXPECT_THAT(heard.take(), IsEmpty()); // still inside: no exit, no second enter
}

} // namespace
} // namespace lowlight::testing
