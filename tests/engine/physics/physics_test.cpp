// The physics area through its components: trigger and collision timelines per fixed step, who
// hears them, bodies, forces and sleep, character controllers, layers and casts, and taps.
#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::BoxCollider;
using engine::CharacterController;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Rigidbody;
using engine::SphereCollider;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes down every trigger, collision and tap it hears, as "enter Other".
class Probe : public engine::Component {
public:
    void on_trigger_enter(Collider& other) override { heard("enter", other); }
    void on_trigger_stay(Collider& other) override { heard("stay", other); }
    void on_trigger_exit(Collider& other) override { heard("exit", other); }
    // Besides logging the name, this handler copies the whole Collision, so a test can still read
    // the relative velocity and contact points once the step is over.
    void on_collision_enter(const Collision& c) override {
        heard("hit", *c.collider);
        collisions.push_back(c);
    }
    void on_collision_stay(const Collision& c) override { heard("touch", *c.collider); }
    void on_collision_exit(const Collision& c) override { heard("part", *c.collider); }
    void on_tap() override { ++taps; }
    void on_pointer_enter() override { events.push_back("pointer enter"); }
    void on_pointer_exit() override { events.push_back("pointer exit"); }
    void on_pointer_release() override { events.push_back("pointer release"); }

    // Hands over the log and leaves it empty, so each expectation sees only what came since the
    // last take. A test that skips a take gets the events of several steps in one list, in the
    // order they were heard.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    std::vector<Collision> collisions;
    int taps = 0;

private:
    // The name comes from the object that owns the other collider, so expected strings use object
    // names: an object called Ball entering is logged as "enter Ball".
    void heard(const char* what, const Collider& other) {
        events.push_back(std::string(what) + " " + other.game_object().name());
    }
};

// One fixed step a frame: frames of exactly 0.02 s.
class Physics : public WorldTest {
protected:
    void SetUp() override {
        // Written on each SetUp, so a test that wants another frame length has to call
        // WorldTest::SetUp directly; going through this override would put 0.02 back.
        frame_step = 0.02;
        WorldTest::SetUp();
    }

    engine::PhysicsSystem& physics() { return engine::physics(world()); }

    // Adds no Rigidbody, so the result is a static collider until a test gives it a body. The size
    // is in full edge lengths around the position: a floor at y = -0.5 with height 1 has its top
    // face at y = 0.
    GameObject& box(const std::string& name, const glm::vec3 at, const glm::vec3 size,
                    const bool trigger = false) {
        GameObject& o = make(name);
        o.transform().set_position(at);
        auto& c = o.add_component<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    // A ball of radius 0.5 on a kinematic body, moved by writing its transform.
    GameObject& kinematic_ball(const std::string& name, const glm::vec3 at) {
        GameObject& o = make(name);
        o.transform().set_position(at);
        o.add_component<SphereCollider>();
        o.add_component<Rigidbody>().isKinematic = true;
        return o;
    }
};

// ---------------------------------------------------------------- triggers

TEST_F(Physics, TriggerEntersStaysAndExitsOnTheFixedStepsOfContactForBothSides) {
    // The volume's faces are at x = -1 and 1 and the ball's radius is 0.5, so the two overlap
    // while the ball's centre is less than 1.5 from the origin.
    GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& ball = kinematic_ball("Ball", {-3, 0, 0});
    Probe& at_volume = volume.add_component<Probe>();
    Probe& at_ball = ball.add_component<Probe>();
    struct Row {
        float x;
        std::vector<std::string> volume_hears;
    };
    // The rows run in order on one world, and each depends on the contact left by the row before.
    // At -1.6 the ball reaches only -1.1 and misses; at -1.2 it reaches -0.7 and enters. The last
    // row jumps back inside after an exit, which must give a fresh enter and not a stay.
    const Row rows[] = {
        {-3.0f, {}},
        {-1.6f, {}},
        {-1.2f, {"enter Ball"}},
        {0.0f, {"stay Ball"}},
        {1.2f, {"stay Ball"}},
        {1.6f, {"exit Ball"}},
        {3.0f, {}},
        {0.0f, {"enter Ball"}},
    };
    for (const Row& row : rows) {
        ball.transform().set_position({row.x, 0, 0});
        step();
        EXPECT_EQ(at_volume.take(), row.volume_hears) << "x = " << row.x;
        std::vector<std::string> ball_hears;
        // The ball must hear the same kinds of event on the same steps with the names swapped, so
        // its list is built from the volume's: "enter Ball" becomes "enter Volume".
        for (const std::string& e : row.volume_hears) {
            ball_hears.push_back(e.substr(0, e.find(' ')) + " Volume");
        }
        EXPECT_EQ(at_ball.take(), ball_hears) << "x = " << row.x;
    }
}

TEST_F(Physics, EventsWaitForAFixedStepAndComeOncePerStep) {
    frame_step = 1.0 / 64.0; // 0.015625 s frames: some have no fixed step, none has two
    // The world made by the fixture is dropped and built anew with the shorter frame. The base
    // SetUp is called because Physics::SetUp would set the step back to 0.02.
    TearDown();
    WorldTest::SetUp();
    GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Probe& probe = volume.add_component<Probe>();
    kinematic_ball("Ball", {0, 0, 0});
    int heard = 0;
    // 64 frames of 1/64 s add up to one second, and one second holds 1 / 0.02 = 50 fixed steps.
    // The ball is inside from the start, so a frame with a fixed step adds one event and a frame
    // without one adds none.
    for (int frame = 0; frame < 64; ++frame) {
        step();
        heard += static_cast<int>(probe.take().size());
    }
    EXPECT_EQ(heard, 50); // one second: fifty steps, each one enter or stay
}

TEST_F(Physics, SwitchingAColliderOffInsideGivesNoExitAndOnAgainEnters) {
    // The two ways of taking a collider out of play go through the same timeline. The lambdas
    // capture nothing, so plain function pointers can hold them.
    struct Case {
        const char* how;
        void (*off)(GameObject& ball);
        void (*on)(GameObject& ball);
    };
    const Case cases[] = {
        {"disable the collider",
         [](GameObject& b) { b.get_component<SphereCollider>()->set_enabled(false); },
         [](GameObject& b) { b.get_component<SphereCollider>()->set_enabled(true); }},
        {"deactivate the object", [](GameObject& b) { b.set_active(false); },
         [](GameObject& b) { b.set_active(true); }},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps contacts and objects of the case before out of this one.
        TearDown();
        SetUp();
        GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2}, true);
        Probe& probe = volume.add_component<Probe>();
        GameObject& ball = kinematic_ball("Ball", {0, 0, 0});
        step();
        EXPECT_THAT(probe.take(), ElementsAre("enter Ball")) << c.how;
        // Switching off drops the pair silently, unlike moving apart, which gives an exit. Three
        // steps are run so that a late exit would show up too.
        c.off(ball);
        step(3);
        EXPECT_THAT(probe.take(), IsEmpty()) << c.how;
        c.on(ball);
        // The ball never moved, yet the overlap counts as new: the pair was forgotten while it was
        // off, so the probe hears an enter rather than a stay.
        step();
        EXPECT_THAT(probe.take(), ElementsAre("enter Ball")) << c.how;
    }
}

TEST_F(Physics, ADestroyedColliderLeavesWithoutAnExitAndIsNoLongerHit) {
    GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Probe& probe = volume.add_component<Probe>();
    GameObject& ball = kinematic_ball("Ball", {0, 0, 0});
    step();
    probe.take();
    world().destroy(ball);
    // The ray is cast before any step has run, so the destroyed ball has to be gone from queries
    // at once. The volume lies on the same ray; passing false for triggers keeps it from being the
    // hit.
    EXPECT_FALSE(
        physics().raycast({0, 0, -5}, {0, 0, 1}, 10.0f, engine::k_default_raycast_layers, false));
    step(2);
    EXPECT_THAT(probe.take(), IsEmpty());
}

TEST_F(Physics, APairWithoutABodyOrControllerReportsNothing) {
    GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Probe& probe = volume.add_component<Probe>();
    GameObject& loose = box("Loose", {-3, 0, 0}, {1, 1, 1});
    box("Resting", {0, 0, 0}, {1, 1, 1}); // inside from the start
    // The loose box overlaps the volume at -1, 0 and 1, and is clear of it at both ends. Neither
    // side has a body or a controller, so even this full pass through the trigger stays silent.
    for (const float x : {-3.0f, -1.0f, 0.0f, 1.0f, 3.0f}) {
        loose.transform().set_position({x, 0, 0});
        step();
    }
    EXPECT_THAT(probe.take(), IsEmpty());
}

TEST_F(Physics, ColliderOnAChildOfABodyReachesTheChildAndTheBodysObject) {
    GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    volume.add_component<Probe>();
    GameObject& cart = make("Cart");
    cart.transform().set_position({-3, 0, 0});
    cart.add_component<Rigidbody>().isKinematic = true;
    Probe& at_cart = cart.add_component<Probe>();
    GameObject& bumper = make("Bumper", &cart);
    bumper.transform().set_local_position({1, 0, 0});
    // With the cart at x = -3 the bumper's centre is at -2 and its edge reaches -1.75, still short
    // of the volume's face at -1.
    bumper.add_component<SphereCollider>().radius = 0.25f;
    Probe& at_bumper = bumper.add_component<Probe>();
    step();
    EXPECT_THAT(at_bumper.take(), IsEmpty());
    cart.transform().set_position({-1.5f, 0, 0}); // the bumper at -0.5
    step();
    EXPECT_THAT(at_bumper.take(), ElementsAre("enter Volume"));
    // The cart has no collider of its own; it hears the contact because the bumper's collider
    // belongs to its body. Both objects get one event each, not two on the cart.
    EXPECT_THAT(at_cart.take(), ElementsAre("enter Volume"));
    EXPECT_EQ(bumper.get_component<SphereCollider>()->attached_rigidbody(),
              cart.get_component<Rigidbody>());
}

TEST_F(Physics, DisabledComponentsStillHearContactsAndAHandlerThatSwitchesTheOtherOffEndsIt) {
    GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Probe& probe = volume.add_component<Probe>();
    // Switching off the listener is different from switching off a collider: the object and its
    // collider stay in play, so contact events still arrive at the disabled component.
    probe.set_enabled(false);
    GameObject& ball = kinematic_ball("Ball", {0, 0, 0});
    // The ball's own listener switches the volume off in the middle of the batch.
    struct Closer : engine::Component {
        engine::Ref<GameObject> target;
        void on_trigger_enter(Collider&) override { target->set_active(false); }
    };
    ball.add_component<Closer>().target = volume.ref();
    step();
    // The smaller id goes first, so the volume heard its enter before the ball's handler ran.
    EXPECT_THAT(probe.take(), ElementsAre("enter Ball"));
    // The pair ended when the volume was switched off, so the next step starts it again with an
    // enter. Had the contact been kept, a stay would be heard here.
    volume.set_active(true);
    step();
    EXPECT_THAT(probe.take(), ElementsAre("enter Ball"));
}

TEST_F(Physics, AnEnterReachesBothSidesWhenTheFirstSwitchesItselfOffWhateverTheOrder) {
    // A one-shot volume that switches itself off on its first enter: the ball must hear its
    // enter too, whether the volume or the ball was made first.
    struct SelfCloser : engine::Component {
        int enters = 0;
        // Counting before switching off lets the test prove that the handler ran once, while the
        // object is already inactive by the time the other side is told.
        void on_trigger_enter(Collider&) override {
            ++enters;
            game_object().set_active(false);
        }
    };
    for (const bool volume_first : {true, false}) {
        SCOPED_TRACE(volume_first ? "volume made first" : "ball made first");
        TearDown();
        WorldTest::SetUp();
        GameObject* volume = nullptr;
        GameObject* ball = nullptr;
        // Delivery order follows creation order, so both orders are tried. When the volume is
        // first, it is already inactive when the ball's turn comes, and the ball must still hear
        // the enter.
        if (volume_first) {
            volume = &box("Volume", {0, 0, 0}, {2, 2, 2}, true);
            ball = &kinematic_ball("Ball", {0, 0, 0});
        } else {
            ball = &kinematic_ball("Ball", {0, 0, 0});
            volume = &box("Volume", {0, 0, 0}, {2, 2, 2}, true);
        }
        SelfCloser& closer = volume->add_component<SelfCloser>();
        Probe& at_ball = ball->add_component<Probe>();
        step();
        EXPECT_EQ(closer.enters, 1);
        EXPECT_THAT(at_ball.take(), ElementsAre("enter Volume"));
        EXPECT_FALSE(volume->active_self());
        step(); // the switched-off volume gives no exit
        EXPECT_THAT(at_ball.take(), IsEmpty());
    }
}

TEST_F(Physics, ResizingAColliderAtRunTimeIsSeenByTheNextStep) {
    GameObject& volume = box("Volume", {0, 0, 0}, {1, 1, 1}, true);
    Probe& probe = volume.add_component<Probe>();
    kinematic_ball("Ball", {2, 0, 0});
    // The ball spans x = 1.5 to 2.5 and the volume ends at 0.5, so there is a gap of one metre at
    // first.
    step();
    EXPECT_THAT(probe.take(), IsEmpty());
    // A width of 4 moves the face out to x = 2, past the ball's near edge at 1.5. Only a field is
    // written and the transform stays put, so the step has to notice the new shape itself.
    volume.get_component<BoxCollider>()->size = {4, 1, 1};
    step();
    EXPECT_THAT(probe.take(), ElementsAre("enter Ball"));
    // Shifting the centre by -3 makes the box span -5 to -1, clear of the ball. The colliders are
    // both still enabled, so this counts as a real separation and gives an exit.
    volume.get_component<BoxCollider>()->center = {-3, 0, 0};
    step();
    EXPECT_THAT(probe.take(), ElementsAre("exit Ball"));
}

// ---------------------------------------------------------------- static colliders
// Whatever moves a static collider (its own transform or any ancestor's, a reparent) reaches the
// next step, while steps in which none of them moved read no static pose at all.

TEST_F(Physics, AStaticColliderMovedByAnyRouteIsSeenByTheNextStep) {
    // Grand (5,0,0) > Parent (+5) > Volume (+0): the volume starts at x = 10, the ball at 0.
    struct Scene {
        GameObject* grand;
        GameObject* parent;
        GameObject* volume;
        GameObject* other; // a root at x = -5, under which a case may hang the parent
    };
    // Each case brings the volume over the ball at x = 0 with one call and takes it away with
    // another. The calls are std::function because the rotation case captures the half turn, which
    // a plain function pointer could not hold.
    struct Case {
        const char* how;
        std::function<void(Scene&)> onto;
        std::function<void(Scene&)> away;
    };
    const glm::quat half_turn = engine::quat_from_euler_degrees({0, 180, 0});
    const Case cases[] = {
        {"its own position",
         [](Scene& s) {
             s.volume->transform().set_position({0, 0, 0});
         },
         [](Scene& s) {
             s.volume->transform().set_position({10, 0, 0});
         }},
        {"its parent's local position",
         [](Scene& s) {
             // Grand stays at 5, so a local -5 on the parent puts the volume at 5 - 5 = 0.
             s.parent->transform().set_local_position({-5, 0, 0});
         },
         [](Scene& s) {
             s.parent->transform().set_local_position({5, 0, 0});
         }},
        {"its grandparent's rotation",
         [&](Scene& s) { s.grand->transform().set_local_rotation(half_turn); },
         [](Scene& s) {
             s.grand->transform().set_local_rotation({1, 0, 0, 0});
         }},
        {"its grandparent's position",
         [](Scene& s) {
             s.grand->transform().set_position({-5, 0, 0});
         },
         [](Scene& s) {
             s.grand->transform().set_position({5, 0, 0});
         }},
        {"a reparent that drops the world pose",
         [](Scene& s) { s.volume->transform().set_parent(nullptr, false); },
         [](Scene& s) {
             s.volume->transform().set_local_position({10, 0, 0});
         }},
        // The new ancestor was never watched before the reparent; moving it must count too.
        {"a new ancestor", [](Scene& s) { s.parent->set_parent(s.other, false); },
         [](Scene& s) {
             s.other->transform().set_position({20, 0, 0});
         }},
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
        Probe& heard = s.volume->add_component<Probe>();
        s.other = &make("Other");
        s.other->transform().set_position({-5, 0, 0});
        kinematic_ball("Ball", {0, 0, 0});
        // At x = 10 the volume is far from the ball. The steps let the static pose be taken in
        // first, so the later enter can only come from noticing the move.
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

TEST_F(Physics, StepsInWhichNoStaticColliderMovedReadNoStaticPose) {
    // Fifty tiles 3 m apart with their tops at y = 0 make a scene where reading every static pose
    // on each step would show clearly in the counter.
    for (int i = 0; i < 50; ++i) {
        box("Tile", {static_cast<float>(i) * 3.0f, -0.5f, 0}, {2.9f, 1, 2.9f});
    }
    GameObject& volume = box("Volume", {30, 0.5f, 0}, {1, 1, 1});
    Probe& heard = volume.add_component<Probe>();
    // A ball that was static until its body came: its own moves must stop counting.
    GameObject& falling = make("Falling");
    falling.transform().set_position({3, 4, 0});
    falling.add_component<SphereCollider>();
    falling.add_component<Rigidbody>();
    GameObject& ball = kinematic_ball("Ball", {30, 3, 0});
    step(2);

    // The reference is taken after two steps, once the new colliders have been picked up; from
    // here an idle step or a cast must add nothing.
    const std::uint64_t settled = physics().static_pose_reads();
    for (int i = 0; i < 10; ++i) {
        // The ball sinks from y = 3 to 0.75 and runs into the volume, which is still solid. A
        // kinematic body against a static solid reports nothing, so the log stays empty until the
        // volume becomes a trigger.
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
    // Proves that the counter does react to a moved static collider, without which the equal
    // counts above would mean little.
    EXPECT_GT(physics().static_pose_reads(), settled);
    const std::uint64_t after_move = physics().static_pose_reads();
    step(3);
    EXPECT_EQ(physics().static_pose_reads(), after_move);
    // Still inside after the move: it stays, with no exit and no second enter.
    EXPECT_THAT(heard.take(), ElementsAre("stay Ball", "stay Ball", "stay Ball", "stay Ball"));
}

// ---------------------------------------------------------------- bodies

TEST_F(Physics, AFallingBodyLandsWritesItsTransformAndReportsTheImpact) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = make("Crate");
    crate.transform().set_position({0, 2, 0});
    crate.add_component<BoxCollider>();
    crate.add_component<Rigidbody>();
    Probe& probe = crate.add_component<Probe>();
    step(5);
    // A first look after 0.1 s shows the transform following the body during the fall, not only
    // once it has landed.
    EXPECT_LT(crate.transform().position().y, 2.0f);
    run(2.0);
    // The crate's half height is 0.5 and the floor's top is at 0, so it rests with its centre at
    // 0.5.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    ASSERT_FALSE(probe.collisions.empty());
    // The first record is the one from the fall; a small bounce could add later ones with a lower
    // speed.
    const Collision& hit = probe.collisions.front();
    EXPECT_EQ(hit.game_object().name(), "Floor");
    // The floor is a collider without a body, so the collision carries no rigidbody for the other
    // side.
    EXPECT_FALSE(hit.rigidbody);
    // It fell about 1.5 m: some 5.4 m/s downwards against the floor at the moment of impact.
    EXPECT_NEAR(hit.relative_velocity.y, -5.4f, 0.3f);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts.front().normal.y, 1.0f, 1e-3f); // towards the crate
    const std::vector<std::string> heard = probe.take();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], "hit Floor");
    EXPECT_EQ(heard[1], "touch Floor");
}

// Contacts of two things the solver does not move are not worked out; a body that starts to be
// moved by it is touched from its first step, and a kinematic one still meets triggers.
TEST_F(Physics, AKinematicBodyInTheFloorHitsItFromTheStepItTurnsDynamic) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    box("Volume", {0, 0.5f, 0}, {4, 4, 4}, true);
    GameObject& crate = make("Crate");
    crate.transform().set_position({0, 0.45f, 0}); // sunk 5 cm into the floor
    crate.add_component<BoxCollider>();
    auto& body = crate.add_component<Rigidbody>();
    body.isKinematic = true;
    Probe& probe = crate.add_component<Probe>();
    step(3);
    // The crate overlaps the floor all along, but only the trigger is reported while the body is
    // kinematic.
    EXPECT_THAT(probe.take(), ElementsAre("enter Volume", "stay Volume", "stay Volume"));

    body.isKinematic = false;
    step(2);
    // Two steps give two pairs of events, and within each step the trigger event comes before the
    // collision event. The floor contact starts as a hit although the overlap is old, because it
    // was never a reported contact before.
    EXPECT_THAT(probe.take(),
                ElementsAre("stay Volume", "hit Floor", "stay Volume", "touch Floor"));
    run(1.0);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f) << "pushed out and resting";
    probe.take();

    body.isKinematic = true;
    step();
    // Turning kinematic ends the floor contact with an ordinary exit although the crate has not
    // moved, while the trigger contact goes on without a break.
    EXPECT_THAT(probe.take(), ElementsAre("stay Volume", "part Floor"));
}

TEST_F(Physics, AForceAddedOnceActsForOneStepAndAnImpulseAtOnce) {
    GameObject& puck = make("Puck");
    puck.add_component<SphereCollider>();
    Rigidbody& body = puck.add_component<Rigidbody>();
    body.useGravity = false;
    body.mass = 2.0f;
    body.add_force({10, 0, 0});
    step(4);
    // 10 / 2 kg over one step of 0.02 s gives 0.1 m/s. Four steps are run, so a force that was
    // kept after the first would give 0.4.
    EXPECT_NEAR(body.velocity().x, 10.0f / 2.0f * 0.02f, 1e-5f);
    body.add_force({10, 0, 0}, engine::ForceMode::impulse);
    // An impulse is divided by the mass, 10 / 2 = 5, and shows in the velocity before any step
    // runs.
    EXPECT_NEAR(body.velocity().x, 0.1f + 5.0f, 1e-5f);
    body.add_force({0, 3, 0}, engine::ForceMode::velocity_change);
    // A velocity change leaves the mass out: 3 stays 3 on a body of 2 kg.
    EXPECT_NEAR(body.velocity().y, 3.0f, 1e-5f);
}

TEST_F(Physics, ASleepingBodyWakesOnAVelocityWrite) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = make("Crate");
    crate.transform().set_position({0, 0.5f, 0});
    crate.add_component<BoxCollider>();
    Rigidbody& body = crate.add_component<Rigidbody>();
    run(4.0);
    // An assertion rather than an expectation, since waking a body that never slept would prove
    // nothing.
    ASSERT_TRUE(body.is_sleeping());
    body.set_velocity({0, 3, 0});
    EXPECT_FALSE(body.is_sleeping());
    step(5);
    // Five steps at about 3 m/s lift the crate some 0.3 m, less about 0.05 m for gravity, which
    // takes it from 0.5 to just above 0.7.
    EXPECT_GT(crate.transform().position().y, 0.7f);
}

TEST_F(Physics, WritingATransformTeleportsABodyAndItsSettingsApplyFromTheNextStep) {
    GameObject& puck = make("Puck");
    puck.add_component<SphereCollider>();
    Rigidbody& body = puck.add_component<Rigidbody>();
    body.useGravity = false;
    body.set_velocity({1, 0, 0});
    step();
    puck.transform().set_position({10, 5, 0});
    step();
    // The body goes on from the written place with the velocity it had: 10 + 1 m/s x 0.02 s =
    // 10.02.
    EXPECT_NEAR(puck.transform().position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(puck.transform().position().y, 5.0f, 1e-5f);
    body.useGravity = true;
    step();
    EXPECT_LT(body.velocity().y, 0.0f);
    body.isKinematic = true;
    const glm::vec3 held = puck.transform().position();
    step(3);
    // The body was moving and falling when it turned kinematic, so equality without a tolerance
    // shows that neither its speed nor gravity moves it any more.
    EXPECT_EQ(puck.transform().position(), held);
}

TEST_F(Physics, SeveralCollidersOfAnObjectAndItsChildrenMakeOneBody) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& dumbbell = make("Dumbbell");
    dumbbell.transform().set_position({0, 3, 0});
    dumbbell.add_component<Rigidbody>();
    for (const float x : {-1.0f, 1.0f}) {
        GameObject& end = make(x < 0 ? "Left" : "Right", &dumbbell);
        end.transform().set_local_position({x, 0, 0});
        // The parent has the body and no collider, and the balls have colliders and no body, so
        // both shapes attach to the one body above them.
        end.add_component<SphereCollider>().radius = 0.5f;
    }
    run(3.0);
    // It rests on both balls, level, with its middle half a metre up and nothing under it.
    EXPECT_NEAR(dumbbell.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(dumbbell.find_child("Left")->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(dumbbell.find_child("Right")->transform().position().y, 0.5f, 0.03f);
}

TEST_F(Physics, AngularSpeedIsCappedByMaxAngularVelocity) {
    GameObject& top = make("Top");
    top.add_component<SphereCollider>();
    Rigidbody& body = top.add_component<Rigidbody>();
    body.useGravity = false;
    // Without drag, a result of 3 can only come from the cap and not from spin lost along the way.
    body.angularDrag = 0.0f;
    body.maxAngularVelocity = 3.0f;
    body.add_torque({0, 50, 0}, engine::ForceMode::velocity_change);
    step(2);
    EXPECT_NEAR(glm::length(body.angular_velocity()), 3.0f, 1e-4f);
    // Pushes further about the axis it already turns on, to show that the limit holds for later
    // torques too and not just for the first.
    body.add_relative_torque({0, 1, 0}, engine::ForceMode::impulse);
    step();
    EXPECT_NEAR(glm::length(body.angular_velocity()), 3.0f, 1e-4f);
}

// ---------------------------------------------------------------- characters

TEST_F(Physics, ACharacterWalksStopsAtWallsStaysGroundedAndATeleportSticks) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Wall", {0, 1, 5}, {10, 2, 1});
    GameObject& player = make("Player");
    player.transform().set_position({0, 1.05f, 0});
    CharacterController& controller = player.add_component<CharacterController>();
    // A move acts at once, without a step: the capsule is pushed down onto the floor and the
    // grounded answer is ready right after the call.
    controller.move({0, -0.1f, 0});
    EXPECT_TRUE(controller.is_grounded());
    for (int i = 0; i < 100; ++i) {
        // A hundred moves ask for 10 m forward, well past the wall. The small downward part keeps
        // the capsule pressed to the floor as it goes.
        controller.move({0, -0.01f, 0.1f});
    }
    // The wall's face is at z = 4.5; the capsule's radius and skin keep it short of it.
    EXPECT_NEAR(player.transform().position().z, 4.0f, 0.02f);
    EXPECT_TRUE(controller.collision_flags() & engine::collision_flags_sides);
    // The new place is beyond the wall's end at x = 5, so the way ahead is free. If the controller
    // went on from its own remembered position, the next move would pull the player back to x = 0.
    player.transform().set_position({10, 1.05f, 0});
    step();
    controller.move({0, -0.1f, 0.5f});
    EXPECT_NEAR(player.transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(player.transform().position().z, 0.5f, 1e-4f);
    // The velocity is the distance really moved over the frame time: 0.5 m in 0.02 s is 25 m/s.
    EXPECT_NEAR(controller.velocity().z, 0.5f / 0.02f, 1e-2f);
}

TEST_F(Physics, ACharacterCountsAsABodyForTriggers) {
    GameObject& volume = box("Volume", {0, 1, 3}, {2, 2, 2}, true);
    Probe& probe = volume.add_component<Probe>();
    GameObject& player = make("Player");
    player.transform().set_position({0, 1, 0});
    CharacterController& controller = player.add_component<CharacterController>();
    step();
    EXPECT_THAT(probe.take(), IsEmpty());
    // Puts the player at the volume's centre between two steps; the enter is still delivered by
    // the next step and not by the move itself.
    controller.move({0, 0, 3});
    step();
    EXPECT_THAT(probe.take(), ElementsAre("enter Player"));
}

// ---------------------------------------------------------------- layers and casts

TEST_F(Physics, CastsFollowTheLayerMaskAndTheTriggerSwitch) {
    GameObject& hidden = box("Hidden", {0, 0, 2}, {1, 1, 1});
    hidden.set_layer(engine::k_ignore_raycast_layer);
    GameObject& mist = box("Mist", {0, 0, 4}, {1, 1, 1}, true);
    GameObject& blade = box("Blade", {0, 0, 6}, {1, 1, 1});
    blade.set_layer(engine::k_weapon_layer);
    box("Wall", {0, 0, 8}, {1, 1, 1});
    const glm::vec3 from(0, 0, -1);
    const glm::vec3 ahead(0, 0, 1);
    // Casts the same ray with a varying mask and trigger switch and returns the name of the
    // nearest hit, so each expectation below reads as one line.
    const auto first = [&](const engine::LayerMask mask, const bool triggers) -> std::string {
        const auto hit =
            physics().raycast(from, ahead, engine::k_infinite_distance, mask, triggers);
        return hit ? hit->game_object()->name() : "nothing";
    };
    // The default mask leaves out the hidden box at z = 2, so the trigger at 4 is first. With
    // triggers off the blade at 6 is next, which shows that the weapon layer is part of the
    // default mask.
    EXPECT_EQ(first(engine::k_default_raycast_layers, true), "Mist");
    EXPECT_EQ(first(engine::k_default_raycast_layers, false), "Blade");
    EXPECT_EQ(first(engine::k_all_layers_mask, true), "Hidden");
    EXPECT_EQ(first(engine::LayerMask{1u << engine::k_weapon_layer}, true), "Blade");
    EXPECT_EQ(first(engine::LayerMask{0}, true), "nothing");

    // The mist's near face is at z = 3.5 and the ray starts at -1, a distance of 4.5: a reach of 5
    // finds it and a reach of 4 below does not. The hit is a trigger, so triggers count unless
    // they are switched off.
    const auto hit = physics().raycast(from, ahead, 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(physics().raycast(from, ahead, 4.0f));

    std::vector<std::string> all;
    for (const engine::RaycastHit& h : physics().raycast_all(from, ahead)) {
        all.push_back(h.game_object()->name());
    }
    EXPECT_THAT(all, ElementsAre("Mist", "Blade", "Wall"));

    // The sphere's centre travels at y = 1.5, above the boxes' tops at 0.5, so a plain ray on that
    // path would miss. Its radius of 1.5 reaches down to y = 0 and touches the blade.
    const auto swept =
        physics().sphere_cast({0, 1.5f, -1}, 1.5f, ahead, engine::k_infinite_distance,
                              engine::LayerMask{1u << engine::k_weapon_layer});
    ASSERT_TRUE(swept);
    EXPECT_EQ(swept->game_object()->name(), "Blade");

    std::vector<std::string> near;
    // The near faces of mist and blade are both 0.5 from the centre, within the radius of 1.2,
    // while the wall's is 2.5 away.
    for (Collider* c : physics().overlap_sphere({0, 0, 5}, 1.2f)) {
        near.push_back(c->game_object().name());
    }
    EXPECT_THAT(near, ElementsAre("Mist", "Blade"));
    near.clear();
    // The extents are halves, so the box covers z = 2 to 8 and reaches the wall's face at 7.5. It
    // also overlaps the hidden box and the mist, which the mask and the trigger switch leave out.
    for (Collider* c : physics().overlap_box({0, 0, 5}, {0.5f, 0.5f, 3.0f}, {1, 0, 0, 0},
                                             engine::k_default_raycast_layers, false)) {
        near.push_back(c->game_object().name());
    }
    EXPECT_THAT(near, ElementsAre("Blade", "Wall"));
    (void)mist;
}

TEST_F(Physics, LayersResolveByNameAndTheMatrixAndIgnoredPairsSilenceContacts) {
    EXPECT_EQ(physics().name_to_layer("Ignore Raycast"), 2);
    EXPECT_EQ(physics().name_to_layer("Weapon"), 8);
    EXPECT_EQ(physics().name_to_layer("Nowhere"), -1);

    GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Probe& probe = volume.add_component<Probe>();
    GameObject& ball = kinematic_ball("Ball", {0, 0, 0});
    ball.set_layer(engine::k_weapon_layer);
    physics().ignore_layer_collision(0, engine::k_weapon_layer);
    // Asked with the layers the other way round, because the setting belongs to the pair and not
    // to an order.
    EXPECT_TRUE(physics().layer_collision_ignored(engine::k_weapon_layer, 0));
    step(2);
    EXPECT_THAT(probe.take(), IsEmpty());
    // The ball was inside all the time, so lifting the rule starts the contact with an enter.
    physics().ignore_layer_collision(0, engine::k_weapon_layer, false);
    step();
    EXPECT_THAT(probe.take(), ElementsAre("enter Ball"));
    // Ignoring a touching pair parts it, like any other separation.
    physics().ignore_collision(*volume.get_component<Collider>(), *ball.get_component<Collider>());
    step();
    EXPECT_THAT(probe.take(), ElementsAre("exit Ball"));
    step();
    EXPECT_THAT(probe.take(), IsEmpty());
}

// ---------------------------------------------------------------- taps

class Taps : public Physics {
protected:
    void SetUp() override {
        Physics::SetUp();
        // The eye keeps its default pose, and targets placed along positive z lie on the ray
        // through the screen's centre at (640, 360).
        GameObject& eye = make("Eye");
        eye.set_tag("MainCamera");
        eye.add_component<engine::Camera>();
    }
    Probe& target(const std::string& name, const float z, const bool trigger = false) {
        return box(name, {0, 0, z}, {1, 1, 1}, trigger).add_component<Probe>();
    }
    // The tap is only queued by the input call; the step is what turns it into a ray and calls the
    // handler.
    void tap_centre() {
        engine::input(world()).tap({640, 360});
        step();
    }
};

TEST_F(Taps, ATapHitsTheNearestEnabledSolidColliderThroughTheCamera) {
    Probe& mist = target("Mist", 5, true);
    Probe& off = target("Off", 10);
    off.game_object().get_component<BoxCollider>()->set_enabled(false);
    Probe& far = target("Far", 15);
    Probe& farther = target("Farther", 20);
    tap_centre();
    EXPECT_EQ(mist.taps, 0);
    EXPECT_EQ(off.taps, 0);
    EXPECT_EQ(far.taps, 1);
    EXPECT_EQ(farther.taps, 0);
    // Once enabled again, the box at 10 m takes the tap from the one at 15 m, whose count stays at
    // 1.
    off.game_object().get_component<BoxCollider>()->set_enabled(true);
    tap_centre();
    EXPECT_EQ(off.taps, 1);
    EXPECT_EQ(far.taps, 1);
}

TEST_F(Taps, TheTapPointAndTheFieldOfViewAimTheRay) {
    // Two metres right at ten metres ahead, seen through a 60 degree view on 1280 x 720.
    Probe& right = box("Right", {2, 0, 10}, {0.5f, 0.5f, 0.5f}).add_component<Probe>();
    // At 10 m, half of the 60 degree vertical view spans 10 x tan 30 = 5.77 m and, at 1280 / 720,
    // 10.26 m sideways. Two metres are 0.195 of that, so the tap lands at about x = 765.
    const float x = 640.0f + 640.0f * 2.0f / (10.0f * std::tan(glm::radians(30.0f)) * 1280 / 720);
    engine::input(world()).tap({x, 360});
    step();
    EXPECT_EQ(right.taps, 1);
    // The centre ray passes the box, whose near side is at x = 1.75, so the count must not rise.
    engine::input(world()).tap({640, 360});
    step();
    EXPECT_EQ(right.taps, 1);
}

TEST_F(Taps, ADirectTapNeedsAnEnabledSolidCollider) {
    Probe& solid = target("Solid", 5);
    Probe& mist = target("Mist", 8, true);
    GameObject& bare = make("Bare");
    Probe& nothing = bare.add_component<Probe>();
    for (Probe* p : {&solid, &mist, &nothing}) {
        // Names the object directly, with no ray through the camera, so distance and cover play no
        // part. The trigger and the object without a collider are still refused.
        engine::input(world()).tap_object(p->game_object());
    }
    step();
    EXPECT_EQ(solid.taps, 1);
    EXPECT_EQ(mist.taps, 0);
    EXPECT_EQ(nothing.taps, 0);
}

TEST_F(Taps, TheMousePointerEntersReleasesAndLeavesTheSolidColliderUnderIt) {
    Probe& mist = target("Mist", 5, true); // a trigger in front does not hold the pointer
    Probe& ghost = target("Ghost", 10);
    box("Left", {-3, 0, 10}, {1, 1, 1}).add_component<Probe>();
    Probe& left = *world().find("Left")->get_component<Probe>();
    auto& in = engine::input(world());
    step();
    EXPECT_THAT(ghost.take(), IsEmpty()); // no pointer until the mouse is placed
    in.move_pointer({640, 360});
    step();
    EXPECT_THAT(ghost.take(), ElementsAre("pointer enter"));
    // The input's own answer has to agree with the events, and it names the ghost although the
    // mist lies in front of it.
    EXPECT_EQ(in.pointer_over(), &ghost.game_object());
    step();
    EXPECT_THAT(ghost.take(), IsEmpty()); // staying over it says nothing more
    // A press alone is not reported to the object; the release afterwards is what it hears.
    in.press("Mouse0");
    step();
    EXPECT_THAT(ghost.take(), IsEmpty());
    in.release("Mouse0");
    step();
    EXPECT_THAT(ghost.take(), ElementsAre("pointer release"));
    // Straight from one object to the next: the exit and the enter come in one frame.
    const float x = 640.0f - 640.0f * 3.0f / (10.0f * std::tan(glm::radians(30.0f)) * 1280 / 720);
    in.move_pointer({x, 360});
    step();
    EXPECT_THAT(ghost.take(), ElementsAre("pointer exit"));
    EXPECT_THAT(left.take(), ElementsAre("pointer enter"));
    // The middle of the screen's edge looks 5.77 m off the axis at 10 m, past all the boxes, so
    // the pointer leaves without entering anything.
    in.move_pointer({640, 0});
    step();
    EXPECT_THAT(left.take(), ElementsAre("pointer exit"));
    EXPECT_EQ(in.pointer_over(), nullptr);
    EXPECT_THAT(mist.take(), IsEmpty());
}

TEST_F(Taps, ATouchIsThePointerItsEndIsAReleaseAndTheExitFollows) {
    Probe& ghost = target("Ghost", 10);
    auto& in = engine::input(world());
    in.move_pointer({640, 0}); // the mouse elsewhere: a touch comes first
    in.touch_began(1, {640, 360});
    // The touch begins and ends before a single step runs. Its two halves are spread over frames
    // so that neither is lost: the enter comes in the first, the release in the second and the
    // exit in the third.
    in.touch_ended(1, {640, 360});
    step();
    EXPECT_THAT(ghost.take(), ElementsAre("pointer enter"));
    // The end of the touch has already been sent in, but it is not shown as a release in the frame
    // that shows the beginning.
    EXPECT_FALSE(in.primary_released());
    step();
    EXPECT_TRUE(in.primary_released());
    EXPECT_THAT(ghost.take(), ElementsAre("pointer release"));
    step();
    EXPECT_THAT(ghost.take(), ElementsAre("pointer exit"));
}

} // namespace
} // namespace lowlight::testing
