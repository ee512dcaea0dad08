// The time bomb: the countdown display, the roles the wires are dealt, and the cuts that
// defuse it, set it off or speed it up, handing the outcome to the lock container.
#include <gmock/gmock.h>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/player/puzzles/bomb_wires.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::LHbombLockTest;

TEST(BombDisplay, ShowsMinutesSecondsAndTenths) {
    EXPECT_EQ(LHbombLockTest::countdown_text(99.0f), "01:39:0");
    EXPECT_EQ(LHbombLockTest::countdown_text(61.25f), "01:01:2");
    EXPECT_EQ(LHbombLockTest::countdown_text(9.5f), "00:09:5");
}

class Bomb : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world().assets().add<engine::AnimationClip>("SnipSnip").length = 0.25f;
        player = &make("Player");
        safe = &make("Safe");
        container = &safe->add_component<game::LHcontainer>();
        container->activatorTag = "none";
        bomb_object = &make("Bomb");
        bomb_object_ref = bomb_object->ref();
        bomb_object->transform().set_position({0, 0, 5});
        bomb_object->add_component<engine::AudioSource>().play_on_awake = false;
        bomb_object->set_active(false);
        bomb = &bomb_object->add_component<LHbombLockTest>();
        bomb->activator = player->ref();
        bomb->lockParent = safe->ref();
        engine::GameObject& camera = make("BombCamera");
        camera.add_component<engine::Camera>();
        bomb->cameraObject = camera.ref();
        engine::GameObject& timer = make("Timer");
        timer.add_component<engine::TextMesh>();
        bomb->timerObject = timer.ref();
        engine::GameObject& cutter = make("Cutter", bomb_object);
        auto& snip = cutter.add_component<engine::Animation>();
        snip.play_automatically = false;
        snip.add_clip(world().assets().find<engine::AnimationClip>("SnipSnip"));
        bomb->cutterObject = cutter.ref();
        bomb->wireColors = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}};
    }
    // Wires side by side in front of the camera; the middle one sits at the screen's centre.
    void add_wires(const int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& wire = make("Wire" + std::to_string(i), bomb_object);
            wire.set_tag("LHwire");
            wire.transform().set_position({static_cast<float>(i - count / 2) * 2.0f, 0, 5});
            wire.add_component<engine::SphereCollider>();
            make("WireCut", &wire);
            make("IconCut", &wire);
            bomb->wires.push_back(wire.ref());
        }
    }
    void begin() {
        bomb_object->set_active(true);
        step();
    }
    engine::GameObject* wire_named(const std::string& name) const {
        for (const engine::ObjectRef& w : bomb->wires) {
            if (w && w->name() == name) {
                return w.get();
            }
        }
        return nullptr;
    }
    // Points at the centre wire after placing the wire called `name` there.
    void cut(const std::string& name, const double hold = 1.1) {
        engine::GameObject* target = wire_named(name);
        ASSERT_NE(target, nullptr) << name;
        for (const engine::ObjectRef& w : bomb->wires) {
            if (w && w.get() != target && w->transform().position().x == 0.0f) {
                w->transform().set_position(target->transform().position());
            }
        }
        target->transform().set_position({0, 0, 5});
        step(2); // colliders move with the physics step
        const glm::vec2 centre{static_cast<float>(engine::gui(world()).screen_width()) / 2.0f,
                               static_cast<float>(engine::gui(world()).screen_height()) / 2.0f};
        engine::input(world()).touch_began(0, centre);
        step(2);
        ASSERT_EQ(bomb->currentWire.get(), target);
        engine::input(world()).press("Fire1");
        run(hold);
        engine::input(world()).release("Fire1");
        engine::input(world()).touch_ended(0, centre);
        step(2);
    }
    std::string display() const {
        return bomb->timerObject->get_component<engine::TextMesh>()->text;
    }

    engine::GameObject* player = nullptr;
    engine::GameObject* safe = nullptr;
    engine::GameObject* bomb_object = nullptr;
    engine::ObjectRef bomb_object_ref;
    game::LHcontainer* container = nullptr;
    LHbombLockTest* bomb = nullptr;
};

TEST_F(Bomb, DealsOneWireOfEachRoleAndLeavesTheRestDummies) {
    add_wires(4);
    begin();
    EXPECT_FALSE(player->active_self());
    for (const char* role : {"winWire", "failWire", "timerWire"}) {
        ASSERT_NE(wire_named(role), nullptr) << role;
        EXPECT_FALSE(wire_named(role)->find_child("WireCut")->active_self());
    }
    int dummies = 0;
    for (const engine::ObjectRef& w : bomb->wires) {
        dummies += w->name().rfind("Wire", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(dummies, 1);
}

TEST_F(Bomb, BadSetUpsOnlyWarn) {
    add_wires(2);
    bomb->wireColors.resize(2);
    begin();
    EXPECT_TRUE(log().contains("larger than the total number of wires", engine::LogLevel::warning));
    EXPECT_TRUE(log().contains("Must have at least 3 wire colors", engine::LogLevel::warning));
    EXPECT_EQ(wire_named("winWire"), nullptr);
}

TEST_F(Bomb, WinningCutOpensTheContainer) {
    add_wires(3);
    begin();
    cut("winWire");
    EXPECT_TRUE(bomb->success);
    EXPECT_EQ(wire_named("winWire"), nullptr);
    EXPECT_TRUE(container->locked);
    run(2.1);
    EXPECT_FALSE(container->locked);
    EXPECT_TRUE(player->active_self());
    EXPECT_EQ(bomb_object_ref.get(), nullptr) << "destroyed";
}

TEST_F(Bomb, FatalCutSetsItOff) {
    add_wires(3);
    begin();
    cut("failWire");
    EXPECT_TRUE(bomb->failure);
    EXPECT_EQ(display(), "BYE BYE");
    run(1.1);
    EXPECT_TRUE(container->locked);
    EXPECT_TRUE(player->active_self());
    EXPECT_EQ(bomb_object_ref.get(), nullptr) << "destroyed";
}

TEST_F(Bomb, ShortHoldCutsNothing) {
    add_wires(3);
    begin();
    cut("failWire", 0.5);
    EXPECT_FALSE(bomb->failure);
    EXPECT_NE(wire_named("failWire"), nullptr);
}

TEST_F(Bomb, TimerWireSpeedsTheCountdownUp) {
    add_wires(3);
    begin();
    cut("timerWire");
    EXPECT_FLOAT_EQ(bomb->timerSpeed, 1.1f);
    const float before = bomb->timeLeft;
    run(1.0);
    EXPECT_NEAR(before - bomb->timeLeft, 1.1f, 0.02f);
}

TEST_F(Bomb, RunningOutOfTimeFailsOnce) {
    add_wires(3);
    bomb->timeLeft = 1.0f;
    begin();
    run(1.05);
    EXPECT_TRUE(bomb->failure);
    EXPECT_EQ(display(), "BYE BYE");
    run(1.1);
    EXPECT_EQ(bomb_object_ref.get(), nullptr) << "destroyed";
}

TEST_F(Bomb, OrbitingTooFastSetsItOff) {
    add_wires(3);
    begin();
    engine::input(world()).press("Fire3");
    engine::input(world()).set_axis("Mouse X", 1.0f); // 300 degrees a second: ~4.7 a frame
    run(0.9);
    EXPECT_FALSE(bomb->failure);
    run(0.2);
    EXPECT_TRUE(bomb->failure);
}

} // namespace
} // namespace lowlight::testing
