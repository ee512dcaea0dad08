// The dissolve family: what starts each member, the material it burns away on, the timing with
// the defaults, the end actions (once), and members set up without what they need.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/level/dissolve.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::GameObject;
using game::Dissolve;

// Frames of 1/64 s: 5.1 s of dissolving is passed in the 327th dissolving frame (5.109375 s),
// and the power (0.65 falling by 0.1 x 0.7833269 a second) reads below 0.2 in the 368th
// (5.75 s).
constexpr int k_frames_to_end = 327;
// Each frame takes about 0.001224 off the power. After 367 frames it is about 0.2008, still above
// 0.2; after 368 it is about 0.1996, and dissolving stops. That is 41 frames after the end action.
constexpr int k_frames_to_stop = 368;

// Builds a small world around one object, "Ghost", that carries a single member of the family, and
// steps it frame by frame. Tests that go through several members call TearDown and SetUp
// themselves between turns, so references into the world must not be kept from one turn to the
// next.
class DissolveTest : public WorldTest {
protected:
    // The shared material starts with the "Standard" shader, so the change to the dissolve shader
    // can be seen. The three pointers are set again on each call, as tests with several turns call
    // this more than once.
    void SetUp() override {
        WorldTest::SetUp();
        shader = &assets.add<engine::Shader>("Custom/Dissolve");
        pattern = &assets.add<engine::Texture>("Noise");
        engine::Material& m = assets.add<engine::Material>("Ghost");
        m.shader = &assets.add<engine::Shader>("Standard");
        material = &m;
    }

    // An object with a renderer on the shared material and the member `name` on it.
    Dissolve& member(const std::string& name, const std::string& object = "Ghost") {
        GameObject& o = make(object);
        o.transform().set_position({0, 0, 5});
        o.add_component<engine::MeshRenderer>().materials = {material};
        return attach(o, name);
    }
    // `name` must be a registered member of the family, because the lookup is used without a check
    // and the cast takes the type on trust. The fields are set before the first step, so a test
    // can still blank or replace one before the member starts.
    Dissolve& attach(GameObject& o, const std::string& name) {
        const engine::ClassInfo* info = registry().find(name);
        auto& d = static_cast<Dissolve&>(o.attach(info->make(), info->hooks, info));
        d.dissolveShader = shader;
        d.dissolvePattern = pattern;
        d.dissolveEmissionColor = {1.0f, 0.4f, 0.0f, 1.0f};
        return d;
    }
    // The object must have a MeshRenderer, as the pointer is not checked. The material returned
    // belongs to this renderer alone: changes to it do not show on another renderer that was given
    // the same shared material.
    engine::MaterialInstance& burning(GameObject& o) {
        return o.get_component<engine::MeshRenderer>()->material();
    }
    // Reads the value on the material, which is what the shader draws with, and not the member's
    // own sliceAmount.
    float power(GameObject& o) { return burning(o).get_float("_DissolvePower"); }

    // Steps until the member dissolves (at most `limit` frames); false when it never did.
    bool until_dissolving(const Dissolve& d, const int limit = 64) {
        // The flag is looked at before each step, so nothing is stepped if the member already
        // dissolves. When a step raises the flag, that frame has already counted as the first of
        // dissolving, which is why the tests go on with two frames fewer than their target and
        // then take the last one alone.
        for (int i = 0; i < limit; ++i) {
            if (d.dissolve) {
                return true;
            }
            step();
        }
        return d.dissolve;
    }
    // A player body tagged "Player" that walks into a trigger on the member's object.
    void trigger_on(GameObject& o) {
        // The box is 2 units wide around the object at z = 5, so it reaches from z = 4 to z = 6. A
        // player at z = 5 is inside it and one at z = 50 is well outside.
        auto& box = o.add_component<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 2, 2};
    }
    // The body gets its tag, collider and rigidbody before the next step, so the first frame that
    // sees it sees a complete player. It is kinematic, and the tests move it through its
    // transform.
    GameObject& player_at(const glm::vec3 at) {
        GameObject& p = make("Player");
        p.set_tag("Player");
        p.transform().set_position(at);
        p.add_component<engine::SphereCollider>();
        p.add_component<engine::Rigidbody>().isKinematic = true;
        return p;
    }
    // Gives the clip names in the order in which they were played. A clip stays in the list after
    // its source has stopped, so the list shows replays but not what is sounding now; is_playing
    // tells that.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& p : engine::audio(*world_).plays()) {
            out.push_back(p.clip);
        }
        return out;
    }

    engine::AssetTable assets;
    const engine::Shader* shader = nullptr;
    const engine::Texture* pattern = nullptr;
    const engine::Material* material = nullptr;
};

TEST_F(DissolveTest, TheStartPutsTheDissolveShaderOnTheRenderersOwnMaterial) {
    Dissolve& d = member("DS");
    GameObject& ghost = d.game_object();
    // The twin gets the same shared material, so a start that wrote to the shared material and not
    // to the renderer's own would show up on it at the end of the test.
    GameObject& twin = make("Twin");
    twin.add_component<engine::MeshRenderer>().materials = {material};
    step();
    // SS only asks for the start; the dissolve flag is up after the step that follows. The step
    // before it lets the member's own start run first.
    d.SS();
    step();
    ASSERT_TRUE(d.dissolve);
    engine::MaterialInstance& m = burning(ghost);
    EXPECT_EQ(m.shader(), shader);
    EXPECT_EQ(m.color("_DissolveEmissionColor"), glm::vec4(1.0f, 0.4f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(m.get_float("_DissolveEmissionThickness"), -0.05f);
    EXPECT_EQ(m.texture("_DissolveTex"), pattern);
    // The offset is drawn at random, so only its range can be checked: both parts must lie from 1
    // to 10.
    const glm::vec2 offset = m.texture_offset("_DissolveTex");
    for (const float v : {offset.x, offset.y}) {
        EXPECT_GE(v, 1.0f);
        EXPECT_LE(v, 10.0f);
    }
    // One frame of dissolving: 0.65 less a sixty-fourth of 0.1 x 0.7833269.
    EXPECT_NEAR(power(ghost), 0.65f - 0.1f * 0.7833269f / 64.0f, 1e-6f);
    // The other renderer of the same material is untouched.
    engine::MaterialInstance& other = burning(twin);
    EXPECT_EQ(other.shader(), material->shader);
    EXPECT_EQ(other.texture("_DissolveTex"), nullptr);
}

TEST_F(DissolveTest, SelfDestroyingMembersGoAtTheFirstFrameAfterTheirLifetimeNearPowerQuarter) {
    // Each member with what starts it, as its scene would.
    struct Case {
        // The two functions may be null and are tested before they are called: DSAvto and DSAvto1
        // need neither, since they start by themselves. Those that are set capture `this` and not
        // the world, so each acts on the world that the latest SetUp has built.
        const char* name;
        std::function<void(Dissolve&)> set_up; // before the first frame
        std::function<void(Dissolve&)> start;  // after it
        bool sound_object;                     // zvuk goes off at the end
    };
    const Case cases[] = {
        {"DS", nullptr, [](Dissolve& d) { d.SS(); }, false},
        {"DS1",
         [this](Dissolve& d) {
             // DS1 also takes a button through zvuk1, and its collider must be disabled when the
             // dissolve ends.
             GameObject& button = make("Button");
             button.add_component<engine::BoxCollider>();
             d.zvuk1 = button.ref();
         },
         [](Dissolve& d) { d.SS(); }, true},
        {"DSAvto", nullptr, nullptr, false},
        {"DSAvto1", nullptr, nullptr, false},
        {"DSTrigger",
         [this](Dissolve& d) {
             // This member plays through two sources: one on the dissolving object and one on a
             // separate object, for the sound that plays while it waits. Each has its own clip.
             trigger_on(d.game_object());
             d.source = &d.game_object().add_component<engine::AudioSource>();
             d.sourcee = &make("Hum").add_component<engine::AudioSource>();
             d.flashLightClip = &assets.add<engine::AudioClip>("flash");
             d.flashLightClipp = &assets.add<engine::AudioClip>("hum");
         },
         [this](Dissolve&) {
             player_at({0, 0, 5});
         },
         true},
        {"DVTest",
         [this](Dissolve& d) {
             // The pointer can only be over the object if there is a collider to hit and a camera
             // tagged "MainCamera" to look through.
             d.game_object().add_component<engine::BoxCollider>();
             GameObject& eye = make("Eye");
             eye.set_tag("MainCamera");
             eye.add_component<engine::Camera>();
         },
         [this](Dissolve&) {
             // The pointer is put over the object and the button pressed before the next step, so
             // a single request covers both.
             auto& in = engine::input(world());
             in.move_pointer({640, 360});
             in.press_once("Mouse0");
         },
         true},
        {"DVTriggerProsto",
         [this](Dissolve& d) {
             trigger_on(d.game_object());
             d.source = &d.game_object().add_component<engine::AudioSource>();
             d.flashLightClip = &assets.add<engine::AudioClip>("flash");
         },
         [this](Dissolve&) {
             player_at({0, 0, 5});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dissolve& d = member(c.name);
        GameObject& zvuk = make("Sound");
        // Every member gets a sound object, including those that do not use one. The check at the
        // end can then show both that it goes off where it should and that it is left alone
        // elsewhere.
        d.zvuk = zvuk.ref();
        if (std::string(c.name) == "DSAvto1") {
            zvuk.set_active(false); // switched on when the start is taken
        }
        if (c.set_up) {
            c.set_up(d);
        }
        // The reference is taken now because the object is destroyed later. After that, `d` must
        // not be touched, while the reference can still be asked whether the object is alive.
        const engine::ObjectRef ghost = d.game_object().ref();
        step();
        if (c.start) {
            c.start(d);
        }
        ASSERT_TRUE(until_dissolving(d));
        EXPECT_TRUE(zvuk.active_self());
        // The frame that took the start was the first of dissolving.
        step(k_frames_to_end - 2);
        ASSERT_TRUE(ghost.alive());
        const float last = power(*ghost);
        EXPECT_NEAR(last, 0.25f, 0.01f);
        step();
        EXPECT_FALSE(ghost.alive());
        EXPECT_EQ(zvuk.active_self(), !c.sound_object);
        if (std::string(c.name) == "DS1") {
            // The button was made inside the case's own function, so it has to be found again by
            // name here.
            EXPECT_FALSE(world().find("Button")->get_component<engine::BoxCollider>()->enabled());
        }
        // The text after << is evaluated only when the check fails, and then the log has at least
        // one line, so front() is not called on an empty log.
        EXPECT_EQ(log().count(engine::LogLevel::error), 0u) << log().lines().front().text;
        // The world is rebuilt for the next member; otherwise its "Ghost" and "Sound" would share
        // a world with leftovers of this turn. `d` and `zvuk` are no longer valid after this.
        TearDown();
        SetUp();
    }
}

TEST_F(DissolveTest, ASoundObjectOnTheDissolvingObjectGoesOffWithItAndAnUnsetOneIsReported) {
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "the sound is a child of the dissolving object" : "no sound object");
        Dissolve& d = member("DS1");
        GameObject& button = make("Button");
        button.add_component<engine::BoxCollider>();
        d.zvuk1 = button.ref();
        GameObject* hum = nullptr;
        if (own) {
            hum = &make("Hum");
            // As a child, the sound object is destroyed along with the dissolving object, yet
            // switching it off at the end must not report a missing object.
            hum->transform().set_parent(&d.game_object().transform(), false);
            d.zvuk = hum->ref();
        }
        const engine::ObjectRef ghost = d.game_object().ref();
        step();
        d.SS();
        ASSERT_TRUE(until_dissolving(d));
        // This goes one frame past the end: one dissolving frame before it and 327 here make 328.
        // The extra frame gives a late or repeated error a chance to appear.
        step(k_frames_to_end);
        EXPECT_FALSE(ghost.alive());
        if (own) {
            EXPECT_EQ(log().count(engine::LogLevel::error), 0u) << log().lines().back().text;
        } else {
            // Exactly one error is expected, naming the object, the member and the field. The
            // object is destroyed all the same, so the unset field does not hold up the rest of
            // the end.
            EXPECT_EQ(log().count(engine::LogLevel::error), 1u);
            EXPECT_TRUE(log().contains("Ghost/DS1.zvuk", engine::LogLevel::error))
                << log().lines().back().text;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(DissolveTest, WithoutALifetimeTheObjectStaysAtItsLastPowerJustBelowTheThreshold) {
    Dissolve& d = member("DVTriggerNOT");
    trigger_on(d.game_object());
    d.source = &d.game_object().add_component<engine::AudioSource>();
    d.flashLightClip = &assets.add<engine::AudioClip>("flash");
    step();
    player_at({0, 0, 5});
    ASSERT_TRUE(until_dissolving(d));
    // With the frame already taken, these 366 make 367, at which the power is about 0.2008 and the
    // member still dissolves. The next step takes it to about 0.1996 and clears the flag.
    step(k_frames_to_stop - 2);
    EXPECT_TRUE(d.dissolve);
    step();
    EXPECT_FALSE(d.dissolve);
    GameObject& ghost = d.game_object();
    const float last = power(ghost);
    EXPECT_LT(last, 0.2f);
    EXPECT_GT(last, 0.199f);
    // About three more seconds pass, in which the power must not move: once the flag is down, the
    // material keeps its last value.
    step(200);
    EXPECT_FLOAT_EQ(power(ghost), last);
    EXPECT_TRUE(world().find("Ghost"));
    EXPECT_EQ(d.RespawnTime, 0.0f); // it keeps no lifetime
}

TEST_F(DissolveTest, TheEndActionOnOtherObjectsRunsOnceWhileTheDissolveGoesOn) {
    Dissolve& d = member("DS02");
    GameObject& monster = make("Monster");
    GameObject& effect = make("Effect");
    effect.set_active(false);
    d.ObjectMonstr = monster.ref();
    d.Effect02 = effect.ref();
    const engine::ObjectRef monster_ref = monster.ref();
    ASSERT_TRUE(until_dissolving(d)); // its own start requested it
    // This stops at the 326th dissolving frame, one before the end action, so both objects must
    // still be as they were set up. The single step after it brings both changes in the same
    // frame.
    step(k_frames_to_end - 2);
    EXPECT_FALSE(effect.active_self());
    EXPECT_TRUE(monster_ref.alive());
    step();
    EXPECT_TRUE(effect.active_self());
    EXPECT_FALSE(monster_ref.alive());
    effect.set_active(false); // the effect's own scene switches it off again
    step(10);
    EXPECT_FALSE(effect.active_self()) << "the end action ran again";
    EXPECT_TRUE(d.dissolve);
    // The frames add up to the stop: 1 + 325 + 1 + 10 so far, and 31 here, make 368.
    step(k_frames_to_stop - k_frames_to_end - 10);
    EXPECT_FALSE(d.dissolve);
    EXPECT_TRUE(d.game_object().active_self()); // it stays, dissolved
}

TEST_F(DissolveTest, DislovStartsTenSecondsLaterOrAtOnceAndTheEndTakesDorika) {
    for (const bool later : {true, false}) {
        SCOPED_TRACE(later ? "DSMassage" : "DSMassageV2");
        Dissolve& d = member(later ? "DSMassage" : "DSMassageV2");
        GameObject& dorika = make("Dorika");
        GameObject& zvuk = make("Sound");
        zvuk.set_active(false);
        d.Dorika = dorika.ref();
        d.zvuk = zvuk.ref();
        const engine::ObjectRef dorika_ref = dorika.ref();
        step();
        world().send_message(d.game_object(), "Dislov", {}, true);
        const double asked = now();
        // The default limit of 64 frames is one second, too short for the delayed member. Eleven
        // seconds, 704 frames, leave room for its wait of ten.
        ASSERT_TRUE(until_dissolving(d, 11 * 64));
        EXPECT_NEAR(now() - asked, later ? 10.0 : 1.0 / 64.0, 1.0 / 64.0 + 1e-9);
        // The sound object starts inactive. DSMassageV2 has switched it on by the time it
        // dissolves, while DSMassage leaves it off.
        EXPECT_EQ(zvuk.active_self(), !later);
        step(k_frames_to_end - 2);
        // Dorika is taken in the 327th frame and not before, while the burning object itself
        // stays. Here the end action destroys another object, unlike the members that destroy
        // themselves.
        EXPECT_TRUE(dorika_ref.alive());
        step();
        EXPECT_FALSE(dorika_ref.alive());
        EXPECT_TRUE(d.dissolve); // it goes on burning itself
        TearDown();
        SetUp();
    }
}

TEST_F(DissolveTest, ASecondEntryNeitherReplaysTheSoundNorRestartsAndTheWaitingSoundStops) {
    Dissolve& d = member("DSTrigger");
    trigger_on(d.game_object());
    auto& flash = d.game_object().add_component<engine::AudioSource>();
    auto& hum = make("Hum").add_component<engine::AudioSource>();
    d.source = &flash;
    d.sourcee = &hum;
    d.flashLightClip = &assets.add<engine::AudioClip>("flash");
    engine::AudioClip& humming = assets.add<engine::AudioClip>("hum");
    // The clip is made 30 seconds long so that it cannot run out during the test. When hum is no
    // longer playing below, the member must have stopped it.
    humming.length = 30.0f;
    d.flashLightClipp = &humming;
    step();
    EXPECT_THAT(sounds(), ::testing::ElementsAre("hum"));
    EXPECT_TRUE(hum.is_playing());
    GameObject& player = player_at({0, 0, 5});
    ASSERT_TRUE(until_dissolving(d));
    EXPECT_FALSE(hum.is_playing());
    EXPECT_THAT(sounds(), ::testing::ElementsAre("hum", "flash"));
    step(20);
    const float before = d.sliceAmount;
    // The player leaves the box and comes back, with five frames after each move so that both the
    // exit and the second entry are noticed.
    player.transform().set_position({0, 0, 50});
    step(5);
    player.transform().set_position({0, 0, 5});
    step(5);
    EXPECT_THAT(sounds(), ::testing::ElementsAre("hum", "flash"));
    // sliceAmount falls while the object dissolves. A restart would have set it back to its higher
    // starting value, and five frames would not bring it below `before` again, since that was read
    // after more than twenty.
    EXPECT_LT(d.sliceAmount, before); // still the one dissolve, going on
    EXPECT_TRUE(d.triggerEnter);
}

TEST_F(DissolveTest, SSSInTheSameFrameAfterSSCancelsTheStart) {
    Dissolve& d = member("DS");
    step();
    // The request is taken up in the next frame, so an SSS before that frame withdraws it, and ten
    // frames later nothing has begun. The withdrawal does not last: a new SS starts the dissolve
    // as usual.
    d.SS();
    d.SSS();
    step(10);
    EXPECT_FALSE(d.dissolve);
    d.SS();
    step();
    EXPECT_TRUE(d.dissolve);
    d.SSS(); // too late once dissolving
    step();
    EXPECT_TRUE(d.dissolve);
}

TEST_F(DissolveTest, EachReleaseOverTheTestObjectDrawsANewPatternAndTheDissolveGoesOn) {
    Dissolve& d = member("DVTest");
    d.game_object().add_component<engine::BoxCollider>();
    GameObject& eye = make("Eye");
    eye.set_tag("MainCamera");
    eye.add_component<engine::Camera>();
    auto& in = engine::input(world());
    in.press_once("Mouse0"); // a release with no pointer over it does nothing
    step(3);
    EXPECT_FALSE(d.dissolve);
    // Moving the pointer over the object raises mouseOver after one step, and only then does a
    // release count.
    in.move_pointer({640, 360});
    step();
    EXPECT_TRUE(d.mouseOver);
    in.press_once("Mouse0");
    ASSERT_TRUE(until_dissolving(d));
    step(10);
    // The three values are kept to tell a new pattern from a new start: the offset must change,
    // while sliceAmount goes on falling and RespawnTime goes on rising.
    const glm::vec2 first = burning(d.game_object()).texture_offset("_DissolveTex");
    const float slice = d.sliceAmount;
    const float respawn = d.RespawnTime;
    in.press_once("Mouse0");
    step(2);
    EXPECT_NE(burning(d.game_object()).texture_offset("_DissolveTex"), first);
    EXPECT_LT(d.sliceAmount, slice); // not reset
    EXPECT_GT(d.RespawnTime, respawn);
    in.move_pointer({640, 0});
    step();
    EXPECT_FALSE(d.mouseOver);
}

TEST_F(DissolveTest, AMemberWithoutRendererOrPatternSaysWhatIsMissingOnceAndStaysAsItIs) {
    struct Case {
        const char* what;
        const char* expected;
    };
    for (const Case c :
         {Case{"renderer", "Ghost/DS.renderer"}, Case{"pattern", "Ghost/DS.dissolvePattern"},
          Case{"shader", "Ghost/DS.dissolveShader"}}) {
        SCOPED_TRACE(c.what);
        // The object is made by hand and not through member(), because one case needs it without a
        // renderer. attach fills in every field, and the one under test is then blanked before the
        // first step.
        GameObject& o = make("Ghost");
        if (std::string(c.what) != "renderer") {
            o.add_component<engine::MeshRenderer>().materials = {material};
        }
        Dissolve& d = attach(o, "DS");
        if (std::string(c.what) == "pattern") {
            d.dissolvePattern = {};
        }
        if (std::string(c.what) == "shader") {
            d.dissolveShader = {};
        }
        step();
        d.SS();
        // SS is called and more than a full dissolve's time passes, 337 frames. One error in all
        // that time shows that the member reports once and not in every frame, and that the
        // request does not start it.
        step(k_frames_to_end + 10);
        EXPECT_EQ(log().count(engine::LogLevel::error), 1u);
        EXPECT_TRUE(log().contains(c.expected, engine::LogLevel::error))
            << log().lines().back().text;
        EXPECT_FALSE(d.dissolve);
        EXPECT_TRUE(world().find("Ghost")); // the game runs on, the object stays
        TearDown();
        SetUp();
    }
}

TEST_F(DissolveTest, EveryMemberIsRegisteredUnderItsOwnName) {
    for (const char* name : {"DS", "DS1", "DS02", "DSAvto", "DSAvto1", "DSMassage", "DSMassageV2",
                             "DSTrigger", "DVTest", "DVTriggerNOT", "DVTriggerProsto"}) {
        // Scenes refer to scripts, fields and handlers by text, so a changed name would break them
        // without a compile error. This loop pins the names down.
        SCOPED_TRACE(name);
        const engine::ClassInfo* info = registry().find(name);
        ASSERT_NE(info, nullptr);
        // DVTriggerNOT does not register the two lifetime fields. The C++ object still has
        // RespawnTime, since the type is shared, but a scene cannot set it on this member.
        const bool lifetime = std::string(name) != "DVTriggerNOT";
        EXPECT_EQ(info->find_field("LifeTime") != nullptr, lifetime);
        EXPECT_EQ(info->find_field("RespawnTime") != nullptr, lifetime);
        // The request flag goes by different names: none for DVTest, "start" for the names
        // beginning with DSAvto or DSMassage, and "starts" for the rest, for example DS02 and
        // DVTriggerNOT.
        const std::string flag = std::string(name) == "DVTest" ? ""
                                 : (std::string(name).starts_with("DSAvto") ||
                                    std::string(name).starts_with("DSMassage"))
                                     ? "start"
                                     : "starts";
        if (!flag.empty()) {
            EXPECT_NE(info->find_field(flag), nullptr) << flag;
        }
        EXPECT_NE(info->find_field("sliceAmount"), nullptr);
    }
    // Handlers are found by name as well: a message such as "Dislov" reaches DSMassage through
    // this registration.
    EXPECT_NE(registry().find("DS")->find_handler("SSS"), nullptr);
    EXPECT_NE(registry().find("DSMassage")->find_handler("Dislov"), nullptr);
    EXPECT_NE(registry().find("DVTest")->find_field("mouseOver"), nullptr);
}

} // namespace
} // namespace lowlight::testing
