// The time bomb: the countdown display, the roles the wires are dealt, and the cuts that
// defuse it, set it off or speed it up, handing the outcome to the lock container.
#include <gmock/gmock.h>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/player/puzzles/bomb_wires.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::LHbombLockTest;

// Runs the time bomb in a hand-built scene and follows each way it can end. The Bomb fixture wires
// up an inactive bomb, its lock container and the player; a test adds wires and changes settings,
// then begin() activates the bomb, which deals the roles by renaming wires. Cuts are played
// through the input system: a wire is moved under the finger at the screen's centre and Fire1 is
// held. Results are read from the bomb's flags, the container's lock, the cameras, the shaders and
// the play log.
TEST(BombDisplay, ShowsMinutesSecondsAndTenths) {
    EXPECT_EQ(LHbombLockTest::countdown_text(99.0f), "01:39:0");
    // The tenths are cut off, not rounded up: 61.25 s is 1 min, 1 s and a tenths digit of 2.
    EXPECT_EQ(LHbombLockTest::countdown_text(61.25f), "01:01:2");
    EXPECT_EQ(LHbombLockTest::countdown_text(9.5f), "00:09:5");
}

// Shared scene for the bomb tests. The order is SetUp(), add_wires(), changes to the bomb's
// fields, then begin(), because the roles are dealt from the wires and colours present when the
// bomb starts.
class Bomb : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The snip lasts as long as a cut, so a cut let go of still has its clip to undo.
        world().assets().add<engine::AnimationClip>("SnipSnip").length = 1.0f;
        for (const char* clip : {"beep", "fail", "cut"}) {
            world().assets().add<engine::AudioClip>(clip).length = 0.1f;
        }
        body_shader = &world().assets().add<engine::Shader>("BombBody");
        // Wires and the beeper start with a shader of their own; a highlight ends with the
        // bomb body's.
        const engine::Shader* wire_shader = &world().assets().add<engine::Shader>("WireShader");
        highlight = &world().assets().add<engine::Shader>("Self-Illumin/Diffuse");
        engine::Material& body = world().assets().add<engine::Material>("BombMat");
        body.shader = body_shader;
        engine::Material& wire = world().assets().add<engine::Material>("WireMat");
        wire.shader = wire_shader;

        player = &make("Player");
        safe = &make("Safe");
        container = &safe->add_component<game::LHcontainer>();
        container->activatorTag = "none";
        player_camera = &make("PlayerCamera").add_component<engine::Camera>();
        // The container's rig holds the player camera. Tests check this camera to see that the
        // view is handed back.
        container->rig.views[0] = engine::Ref<engine::Camera>(player_camera);
        bomb_object = &make("Bomb");
        // A bomb that has ended destroys its object, which leaves the raw pointers dangling. This
        // reference turns null instead, so tests use it to see that the bomb is gone.
        bomb_object_ref = bomb_object->ref();
        bomb_object->transform().set_position({0, 0, 5});
        bomb_object->add_component<engine::AudioSource>().play_on_awake = false;
        renderer(*bomb_object, "BombMat");
        // Switched off before the lock component is added, so the bomb doesn't start until begin()
        // and tests can still set its time, wires and colours.
        bomb_object->set_active(false);
        bomb = &bomb_object->add_component<LHbombLockTest>();
        bomb->soundBeep = clip("beep");
        bomb->soundFail = clip("fail");
        bomb->soundCut = clip("cut");
        engine::GameObject& beeper = make("Beeper", bomb_object);
        renderer(beeper, "WireMat");
        bomb->beeperObject = beeper.ref();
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
        // The position in the list decides the role: entry 0 colours the winning wire, 1 the fatal
        // one and 2 the timer wire.
        bomb->wireColors = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}};
    }
    // Wires side by side in front of the camera; the middle one sits at the screen's centre.
    void add_wires(const int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& wire = make("Wire" + std::to_string(i), bomb_object);
            wire.set_tag("LHwire");
            // Integer division puts one wire at exactly x = 0 for any count above zero. Three
            // wires stand at -2, 0 and 2, four at -4, -2, 0 and 2.
            wire.transform().set_position({static_cast<float>(i - count / 2) * 2.0f, 0, 5});
            wire.add_component<engine::SphereCollider>();
            renderer(wire, "WireMat");
            // The bomb finds the cut ends by this child name, hides them at the start and colours
            // them like their wire.
            renderer(make("WireCut", &wire), "WireMat");
            make("IconCut", &wire);
            bomb->wires.push_back(wire.ref());
        }
    }
    void renderer(engine::GameObject& o, const std::string& material) {
        o.add_component<engine::MeshRenderer>().materials = {
            engine::AssetRef<engine::Material>(world().assets().find<engine::Material>(material))};
    }
    engine::AssetRef<engine::AudioClip> clip(const std::string& name) {
        return engine::AssetRef<engine::AudioClip>(world().assets().find<engine::AudioClip>(name));
    }
    // The container took the player camera when it was used; the bomb starts.
    void begin() {
        // Turning the rig off first means an enabled player camera at the end of a test was
        // switched back on by the bomb's ending.
        container->rig.set_on(false);
        bomb_object->set_active(true);
        step();
    }
    static engine::MaterialInstance& material(const engine::GameObject& o) {
        // The renderer's own instance, not the shared asset. All wires use WireMat, yet each can
        // have its own colour and shader.
        return o.get_component<engine::MeshRenderer>()->material();
    }
    int plays(const std::string& name) const {
        int n = 0;
        for (const engine::AudioPlay& p : engine::audio(*world_).plays()) {
            n += p.clip == name ? 1 : 0;
        }
        return n;
    }
    glm::vec2 centre() {
        return {static_cast<float>(engine::gui(world()).screen_width()) / 2.0f,
                static_cast<float>(engine::gui(world()).screen_height()) / 2.0f};
    }
    // Puts the wire called `name` at the screen's centre (where the finger rests), moving the
    // wire that was there to its place.
    engine::GameObject* centre_on(const std::string& name) {
        engine::GameObject* target = wire_named(name);
        if (!target) {
            ADD_FAILURE() << name;
            return nullptr;
        }
        for (const engine::ObjectRef& w : bomb->wires) {
            // The exact comparison works because positions here are whole multiples of 2. The wire
            // at the centre takes the target's old place before the target moves in, so no two
            // wires overlap under the finger. If the target is already at the centre, nothing else
            // moves.
            if (w && w.get() != target && w->transform().position().x == 0.0f) {
                w->transform().set_position(target->transform().position());
            }
        }
        target->transform().set_position({0, 0, 5});
        step(2); // colliders move with the physics step
        return target;
    }
    engine::GameObject* wire_named(const std::string& name) const {
        for (const engine::ObjectRef& w : bomb->wires) {
            // Dealing renames wires, so winWire finds a wire after begin() and Wire0 might not.
            // Cut wires are no longer found, and the tests take a null result as proof of the cut.
            if (w && w->name() == name) {
                return w.get();
            }
        }
        return nullptr;
    }
    // Points at the centre wire after placing the wire called `name` there.
    void cut(const std::string& name, const double hold = 1.1) {
        engine::GameObject* target = centre_on(name);
        ASSERT_NE(target, nullptr);
        engine::input(world()).touch_began(0, centre());
        step(2);
        // Checked before Fire1 goes down, so a failed pick shows up here and not as a cut that
        // never happened.
        ASSERT_EQ(bomb->currentWire.get(), target);
        engine::input(world()).press("Fire1");
        run(hold);
        engine::input(world()).release("Fire1");
        engine::input(world()).touch_ended(0, centre());
        step(2);
    }
    std::string display() const {
        return bomb->timerObject->get_component<engine::TextMesh>()->text;
    }

    const engine::Shader* body_shader = nullptr;
    const engine::Shader* highlight = nullptr;
    engine::Camera* player_camera = nullptr;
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
    // The player is switched off while the bomb is in use, and both endings switch it on again.
    EXPECT_FALSE(player->active_self());
    for (const char* role : {"winWire", "failWire", "timerWire"}) {
        ASSERT_NE(wire_named(role), nullptr) << role;
        EXPECT_FALSE(wire_named(role)->find_child("WireCut")->active_self());
    }
    int dummies = 0;
    for (const engine::ObjectRef& w : bomb->wires) {
        // rfind with position 0 tests for a prefix. The match is case-sensitive and winWire begins
        // with a small w, so this counts just the wires that kept their first name.
        dummies += w->name().rfind("Wire", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(dummies, 1);
}

TEST_F(Bomb, BadSetUpsOnlyWarn) {
    add_wires(2);
    // Two wires can't hold the three roles and two colours can't cover them, so both warnings
    // appear and no wire is renamed.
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
    // Success is set by the cut itself, but the container opens later, within the next 2.1 s.
    EXPECT_TRUE(container->locked);
    run(2.1);
    EXPECT_FALSE(container->locked);
    EXPECT_TRUE(player->active_self());
    EXPECT_TRUE(player_camera->enabled());
    EXPECT_EQ(bomb_object_ref.get(), nullptr) << "destroyed";
}

TEST_F(Bomb, OneWinningWireCannotWinWhenTwoWinningCutsAreNeeded) {
    add_wires(3);
    // Each winning cut lowers this number. One winning wire is dealt, so it goes from 2 to 1 and
    // can't reach zero.
    bomb->cutsToWin = 2;
    bomb->timeLeft = 5.0f;
    begin();
    cut("winWire");
    EXPECT_EQ(wire_named("winWire"), nullptr) << "cut";
    EXPECT_EQ(bomb->cutsToWin, 1);
    EXPECT_FALSE(bomb->success);
    run(5.0);
    EXPECT_TRUE(bomb->failure) << "only the countdown ends it";
    EXPECT_TRUE(container->locked);
}

TEST_F(Bomb, FatalCutSetsItOff) {
    add_wires(3);
    begin();
    cut("failWire");
    EXPECT_TRUE(bomb->failure);
    EXPECT_EQ(display(), "BYE BYE");
    // After a failure the bomb is gone within 1.1 s. The player and camera return as after a win,
    // but the container stays locked.
    run(1.1);
    EXPECT_TRUE(container->locked);
    EXPECT_TRUE(player->active_self());
    EXPECT_TRUE(player_camera->enabled()) << "the camera comes back as after a win";
    EXPECT_EQ(bomb_object_ref.get(), nullptr) << "destroyed";
}

TEST_F(Bomb, ShortHoldCutsNothing) {
    add_wires(3);
    begin();
    // Half the time a cut takes, so the fatal wire is still there.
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
    // One second of play takes 1.1 s off the countdown. The tolerance is just over one frame at
    // that speed, about 0.017 s.
    EXPECT_NEAR(before - bomb->timeLeft, 1.1f, 0.02f);
}

TEST_F(Bomb, RunningOutOfTimeFailsOnce) {
    add_wires(3);
    bomb->timeLeft = 1.0f;
    begin();
    // A fatal cut that ends after the countdown has set the bomb off does not set it off again.
    centre_on("failWire");
    engine::input(world()).touch_began(0, centre());
    step(2);
    engine::input(world()).press("Fire1");
    // Five frames have passed since the bomb started, so the 1 s countdown runs out during this
    // hold, at about 1.03 s in total. The hold itself is still under 1 s, so the wire isn't cut
    // yet. The next 0.1 s completes the cut on a bomb that has already gone off.
    run(0.95);
    EXPECT_TRUE(bomb->failure);
    EXPECT_EQ(display(), "BYE BYE");
    EXPECT_EQ(plays("fail"), 1);
    run(0.1);
    EXPECT_EQ(wire_named("failWire"), nullptr) << "cut";
    run(1.0);
    EXPECT_EQ(plays("fail"), 1);
    EXPECT_EQ(bomb_object_ref.get(), nullptr) << "destroyed";
}

TEST_F(Bomb, DealtColoursShowOnTheWiresAndTheirCutEnds) {
    add_wires(4);
    // A fourth colour is there for the one dummy wire to take, and the last loop checks that it
    // stays white.
    bomb->wireColors.push_back({1, 1, 0, 1});
    begin();
    const std::pair<const char*, std::size_t> roles[] = {
        {"winWire", 0}, {"failWire", 1}, {"timerWire", 2}};
    for (const auto& [role, entry] : roles) {
        const engine::GameObject* w = wire_named(role);
        ASSERT_NE(w, nullptr) << role;
        EXPECT_EQ(material(*w).color("_Color"), bomb->wireColors[entry]) << role;
        EXPECT_EQ(material(*w->find_child("WireCut")).color("_Color"), bomb->wireColors[entry])
            << role;
    }
    // If these two colours were equal, mixing up the winning and fatal wires would go unnoticed
    // above.
    EXPECT_NE(bomb->wireColors[0], bomb->wireColors[1]);
    for (const engine::ObjectRef& w : bomb->wires) {
        if (w->name().rfind("Wire", 0) == 0) {
            EXPECT_EQ(material(*w).color("_Color"), glm::vec4(1.0f)) << "a dummy keeps its own";
        }
    }
}

TEST_F(Bomb, ThePointedWireIsHighlightedAndTheOthersGetThePuzzlesShaderBack) {
    add_wires(3);
    begin();
    for (const engine::ObjectRef& w : bomb->wires) {
        // The wires were created with WireShader, so the bomb has replaced it by the end of its
        // first frame.
        EXPECT_EQ(material(*w).shader(), body_shader) << "nothing pointed at: the puzzle's own";
    }
    engine::GameObject* first = centre_on("winWire");
    engine::input(world()).touch_began(0, centre());
    step(2);
    EXPECT_EQ(material(*first).shader(), highlight);
    for (const engine::ObjectRef& w : bomb->wires) {
        if (w.get() != first) {
            EXPECT_EQ(material(*w).shader(), body_shader) << w->name();
        }
    }
    // The touch from before is still down. Moving another wire under the finger is enough to
    // change the pointed one, and the first wire must lose its highlight.
    engine::GameObject* second = centre_on("timerWire");
    step();
    EXPECT_EQ(material(*second).shader(), highlight);
    EXPECT_EQ(material(*first).shader(), body_shader);
}

TEST_F(Bomb, TheBeeperLightsAndBeepsFasterAsTheCountdownEnds) {
    // A quarter of a second above 10 s, so some silent frames come before the first beep.
    bomb->timeLeft = 10.25f;
    begin();
    const engine::GameObject& beeper = *bomb->beeperObject;
    std::vector<float> at; // the countdown at each beep
    // The limit of 11 s is longer than the countdown, so the loop ends even if the bomb never goes
    // off.
    for (int frame = 0; frame < 11 * 64 && !bomb->failure; ++frame) {
        const int before = plays("beep");
        step();
        if (plays("beep") > before) {
            at.push_back(bomb->timeLeft);
            if (at.size() == 1) {
                EXPECT_EQ(material(beeper).shader(), highlight);
                // The two runs add up to 0.225 s, past the end of the 0.2 s light. That is well
                // below the roughly 0.91 s to the second beep, so no beep is missed while
                // checking.
                run(0.1);
                EXPECT_EQ(material(beeper).shader(), highlight) << "lit for 0.2 s";
                run(0.125);
                EXPECT_EQ(material(beeper).shader(), body_shader);
            }
        }
    }
    // An ASSERT, because front() on an empty list below would be undefined.
    ASSERT_GE(at.size(), 10u);
    EXPECT_GT(at.front(), 10.0f - 1.0f / 64.0f) << "the first frame at 10 s or less";
    EXPECT_LE(at.front(), 10.0f);
    const float frame = 1.0f / 64.0f;
    for (std::size_t i = 1; i < at.size(); ++i) {
        const float gap = at[i - 1] - at[i];
        // A gap is checked when both of its beeps lie in the same range. One from 5.3 s to 4.4 s
        // crosses a limit, matches no branch and is skipped, as neither interval has to fit it.
        if (at[i - 1] <= 2.0f) {
            EXPECT_NEAR(gap, frame, 0.001f) << "every frame below 2 s, at " << at[i];
        } else if (at[i - 1] <= 5.0f && at[i] > 2.0f) {
            // Beeps fall on whole frames, so a gap can differ from the exact interval of about
            // 0.45 s by a frame or so.
            EXPECT_NEAR(gap, 0.5f / 1.1f, 1.5f * frame) << "below 5 s, at " << at[i];
        } else if (at[i] > 5.0f) {
            EXPECT_NEAR(gap, 1.0f / 1.1f, 1.5f * frame) << "below 10 s, at " << at[i];
        }
    }
}

TEST_F(Bomb, ACutLetGoOfFadesWhileTheCutterOpensAndIsGoneOnceItIsOpen) {
    for (const double pause : {0.1, 0.8}) {
        SCOPED_TRACE(pause);
        if (pause > 0.5) {
            // The first pass sets the bomb off, so the second needs a new world. The framework's
            // own TearDown() then clears up after the second pass.
            TearDown();
            SetUp();
        }
        add_wires(3);
        begin();
        centre_on("failWire");
        engine::input(world()).touch_began(0, centre());
        step(2);
        engine::input(world()).press("Fire1");
        // Leaves the cut at 0.6 of its 1 s. Letting go makes it fade at the same rate: a pause of
        // 0.1 s keeps 0.5, and another 0.55 s completes it. After 0.8 s nothing is left, and 0.55
        // s is too short to cut from the start.
        run(0.6);
        engine::input(world()).release("Fire1");
        run(pause);
        engine::input(world()).press("Fire1");
        run(0.55); // 0.5 s left after the first hold and a 0.1 s pause
        engine::input(world()).release("Fire1");
        step(2);
        EXPECT_EQ(bomb->failure, pause < 0.5) << "cut only when the progress was left over";
    }
}

TEST_F(Bomb, OrbitingTooFastSetsItOff) {
    add_wires(3);
    begin();
    engine::input(world()).press("Fire3");
    engine::input(world()).set_axis("Mouse X", 1.0f); // 300 degrees a second: ~4.7 a frame
    // The fast turn has to last: after 0.9 s nothing has happened, and by 1.1 s the bomb has gone
    // off.
    run(0.9);
    EXPECT_FALSE(bomb->failure);
    run(0.2);
    EXPECT_TRUE(bomb->failure);
}

} // namespace
} // namespace lowlight::testing
