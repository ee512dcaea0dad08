// The lock container: using it locked spawns its lock at the player and takes the rig away; a
// solved lock unlocks it and its activate list runs; a failed lock runs its fail list.
#include <gmock/gmock.h>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/player/puzzles/bomb_wires.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "game/player/puzzles/plug_panel.hpp"
#include "kits/lockkit/lock_kinds.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::LHcontainer;
using game::MessageEntry;

// Wires one container by hand to a tagged player, a camera and five HUD objects with colliders.
// Tests edit c's fields after SetUp and then call Activate, so a changed default here reaches
// every test on this fixture.
class Container : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        player = &make("Player");
        pause = &make("Pause");
        run_button = &make("Run");
        forward = &make("Forward");
        touch = &make("Touch");
        hud_camera = &make("HudCamera");
        box = &make("Safe");
        world().add_system<engine::SceneManager>(world(), engine::SceneSet{});
        // The name has to stay "PickLock", because spawned() finds the lock among the root objects
        // by that exact name.
        world().assets().add<engine::Template>("PickLock").data = {
            {"name", "PickLock"}, {"components", {{{"type", "LHpickLock"}}}}};
        world().assets().add<engine::AudioClip>("locked").length = 0.5f;
        world().assets().add<engine::AudioClip>("creak").length = 0.5f;
        world().assets().add<engine::AnimationClip>("Take 001").length = 2.0f;

        player->set_tag("Player");
        // The player stands at (4, 1, 2) and the box at (9, 0, 9), so a lock that turns up at (4,
        // 1, 2) took its place from the player and not from its container.
        player->transform().set_position({4, 1, 2});
        camera = &make("PlayerCamera").add_component<engine::Camera>();
        for (engine::GameObject* b : {pause, run_button, forward, touch, hud_camera}) {
            b->add_component<engine::BoxCollider>();
        }
        box->transform().set_position({9, 0, 9});
        box->add_component<engine::AudioSource>().play_on_awake = false;
        auto& animation = box->add_component<engine::Animation>();
        // The clip must not start by itself: one test expects nothing to be playing after a lock
        // is given up, and another counts exactly one animation play.
        animation.play_automatically = false;
        animation.add_clip(world().assets().find<engine::AnimationClip>("Take 001"));
        c = &box->add_component<LHcontainer>();
        c->lockobj.asset = engine::AssetRef<engine::Template>(lock_template("PickLock"));
        c->rig.views[0] = engine::Ref<engine::Camera>(camera);
        c->rig.pause = pause->ref();
        c->rig.run = run_button->ref();
        c->rig.forward = forward->ref();
        c->rig.touch = touch->ref();
        c->rig.hud_camera = hud_camera->ref();
        c->soundLocked = clip("locked");
        c->soundActivate = clip("creak");
        // The box is its own receiver. This one entry makes it play its clip and the creak and
        // switch the rig back on, which is how an unlocked container returns the controls.
        c->activateFunctions.push_back({box->ref(), "AnimateContainer"});
        // No line above assigns c->activator, yet the first test finds the player there before any
        // Activate. The player's tag therefore has to be set before the container is added and
        // stepped.
        step();
    }

    const engine::Template* lock_template(const std::string& name) {
        return world().assets().find<engine::Template>(name);
    }
    engine::AssetRef<engine::AudioClip> clip(const std::string& name) {
        return engine::AssetRef<engine::AudioClip>(world().assets().find<engine::AudioClip>(name));
    }
    // Camera and the five HUD colliders, all on (1), all off (0) or mixed (-1).
    int rig() const {
        // One camera and five colliders add up to 6. With the camera on and every collider off the
        // sum is 1, which gives -1, so a half-switched rig fails a check for 0 as well as a check
        // for 1.
        int on = camera->enabled() ? 1 : 0;
        for (const engine::GameObject* b : {pause, run_button, forward, touch, hud_camera}) {
            on += b->get_component<engine::Collider>()->enabled() ? 1 : 0;
        }
        return on == 6 ? 1 : (on == 0 ? 0 : -1);
    }
    // Counts plays by clip name over the whole test, whether or not they have ended: the 0.5 s
    // creak still has to count as 1 after a full second has run.
    int sounds(const std::string& name) const {
        int n = 0;
        for (const engine::AudioPlay& p : engine::audio(*world_).plays()) {
            n += p.clip == name ? 1 : 0;
        }
        return n;
    }
    // Looks at root objects only and passes over one already marked destroyed, so null means that
    // no live lock is left. A lock copied from a scene object is named with "(Clone)" and is not
    // found here; tests look that one up in the world instead.
    kits::LockKind* spawned() const {
        for (engine::GameObject* o : world_->roots()) {
            if (o->name() == "PickLock" && !o->destroyed()) {
                return o->get_component<kits::LockKind>();
            }
        }
        return nullptr;
    }

    // Plain pointers to objects that live in the test world; the fixture deletes none of them.
    // They are filled in by SetUp and are null before it.
    engine::GameObject* player = nullptr;
    engine::GameObject* pause = nullptr;
    engine::GameObject* run_button = nullptr;
    engine::GameObject* forward = nullptr;
    engine::GameObject* touch = nullptr;
    engine::GameObject* hud_camera = nullptr;
    engine::GameObject* box = nullptr;
    engine::Camera* camera = nullptr;
    LHcontainer* c = nullptr;
};

// Follows the whole round trip: Activate switches all six rig parts off, hides the player and
// spawns a lock that points back to the box and the player, and Unlock undoes this through those
// links.
TEST_F(Container, SolvedLockOpensTheContainerAndGivesTheRigBack) {
    EXPECT_EQ(c->activator.get(), player);
    c->Activate();
    EXPECT_EQ(rig(), 0);
    EXPECT_FALSE(player->active_self());
    kits::LockKind* lock = spawned();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->transform().position(), glm::vec3(4, 1, 2));
    EXPECT_EQ(lock->lockParent.get(), box);
    EXPECT_EQ(lock->activator.get(), player);
    step();

    // Calling Unlock directly skips the puzzle itself. Its effects on the container, rig, player,
    // clip and sound are checked before the next step, so they have to happen inside the call.
    lock->Unlock();
    EXPECT_FALSE(c->locked);
    EXPECT_EQ(rig(), 1);
    EXPECT_TRUE(player->active_self());
    EXPECT_TRUE(box->get_component<engine::Animation>()->is_playing("Take 001"));
    EXPECT_EQ(sounds("creak"), 1);
    // Only the lock's own removal is given a step to take effect; everything above had to be
    // immediate.
    step();
    EXPECT_EQ(spawned(), nullptr);
}

// The second container serves as a probe: it handles ManualActivate and keeps the result in
// activatorDetected, so a true flag shows that the fail list reached it.
TEST_F(Container, FailedLockSendsTheFailList) {
    engine::GameObject& other = make("Other");
    auto& probe = other.add_component<LHcontainer>();
    c->failFunctions.push_back({other.ref(), "ManualActivate"});
    c->Activate();
    kits::LockKind* lock = spawned();
    ASSERT_NE(lock, nullptr);
    lock->Fail();
    EXPECT_TRUE(probe.activatorDetected);
    // Failing gives the player and the controls back but does not open anything, so locked has to
    // stay true.
    EXPECT_TRUE(c->locked);
    EXPECT_TRUE(player->active_self());
    EXPECT_EQ(rig(), 1) << "the broken lock gives the controls back as it leaves";
}

// Exit is the third way out, besides Unlock and Fail. It returns the rig and the player as Unlock
// does, but the activate list must not run: no creak, and no clip of any name playing.
TEST_F(Container, AKitLockGivenUpGivesTheRigBackAndLeavesTheContainerLocked) {
    c->Activate();
    EXPECT_EQ(rig(), 0);
    kits::LockKind* lock = spawned();
    ASSERT_NE(lock, nullptr);
    lock->Exit();
    EXPECT_EQ(rig(), 1);
    EXPECT_TRUE(c->locked);
    EXPECT_TRUE(player->active_self());
    EXPECT_EQ(sounds("creak"), 0);
    EXPECT_FALSE(box->get_component<engine::Animation>()->is_playing());
}

// Clearing lockobj empties both its asset and its object. With nothing to spawn, Activate must
// leave the rig at 1, since no lock would exist to switch it on again.
TEST_F(Container, LockedWithoutLockObjectPlaysTheLockedSoundAndKeepsTheRig) {
    c->lockobj = {};
    c->Activate();
    EXPECT_EQ(rig(), 1);
    EXPECT_EQ(sounds("locked"), 1);
    EXPECT_TRUE(player->active_self());
}

// With the player inactive, Activate still switches the rig off but spawns no lock. The two steps
// are separate, so a rig at 0 does not prove that a lock exists.
TEST_F(Container, HiddenPlayerOnlyLosesTheRig) {
    player->set_active(false);
    c->Activate();
    EXPECT_EQ(rig(), 0);
    EXPECT_EQ(spawned(), nullptr);
}

// Activate switches the rig off for an unlocked container too and does not switch it on again
// itself. That is left to a receiver in the list, such as AnimateContainer, so an empty list
// leaves the value at 0.
TEST_F(Container, UnlockedWithAnEmptyListLeavesTheRigOff) {
    c->locked = false;
    c->activateFunctions.clear();
    c->Activate();
    EXPECT_EQ(rig(), 0);
    EXPECT_EQ(spawned(), nullptr);
}

TEST_F(Container, ListSkipsEmptyEntriesAndGoesOnPastMissingHandlers) {
    engine::GameObject& a = make("A");
    engine::GameObject& b = make("B");
    auto& probe_a = a.add_component<LHcontainer>();
    auto& probe_b = b.add_component<LHcontainer>();
    c->locked = false;
    // Three entries that cannot be delivered stand before the good one: no message, no receiver,
    // and a message that nothing on A handles. Only the third is expected in the log, and B is
    // reached only if none of them ends the loop.
    c->activateFunctions = {{a.ref(), ""},
                            {{}, "ManualActivate"},
                            {a.ref(), "NoSuchHandler"},
                            {b.ref(), "ManualActivate"}};
    c->Activate();
    EXPECT_FALSE(probe_a.activatorDetected);
    EXPECT_TRUE(probe_b.activatorDetected);
    EXPECT_TRUE(log().contains("NoSuchHandler", engine::LogLevel::error));
}

TEST_F(Container, AnimatingTwiceNeitherRestartsTheClipNorReplaysTheSound) {
    c->Activate(); // spawns a lock; the rig is off
    c->AnimateContainer();
    // After one second the 0.5 s creak is over while the 2 s clip is halfway through. A second
    // creak would therefore be free to play, and its absence is due to the container.
    run(1.0);
    // The first AnimateContainer already switched the rig on. Switching it off by hand makes the
    // check for 1 below prove that the repeated call does so too, even though it starts no clip
    // and no sound.
    c->rig.set_on(false);
    c->AnimateContainer();
    EXPECT_EQ(rig(), 1);
    EXPECT_EQ(sounds("creak"), 1);
    EXPECT_EQ(engine::animation(world()).plays().size(), 1u);
}

// The search goes by kind and not by the order in the template. In PickBeforeBomb the bomb is
// listed first, yet the pick lock's "hairpin" wins; in SafeBeforeBomb the safe lock wins in the
// same way.
TEST_F(Container, RequiredToolComesFromTheFirstLockKindOnTheTemplate) {
    struct Case {
        const char* name;
        nlohmann::json components;
        const char* tool;
    };
    // A template without requiredTool yields the default of its lock kind. A panel lock replaces
    // the old value with an empty string, while a template with no lock at all leaves "kept"
    // untouched.
    const Case cases[] = {
        {"KindDefault", {{{"type", "LHbombLock"}}}, "bomb defusal set"},
        {"PickBeforeBomb",
         {{{"type", "LHbombLock"}}, {{"type", "LHpickLock"}, {"requiredTool", "hairpin"}}},
         "hairpin"},
        {"SafeBeforeBomb",
         {{{"type", "LHbombLock"}}, {{"type", "LHsafeLock"}}},
         "safecracking tools"},
        {"PanelHasNone", {{{"type", "LHpanelLock"}}}, ""},
        {"NoLock", {{{"type", "AudioSource"}}}, "kept"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        world().assets().add<engine::Template>(k.name).data = {{"name", k.name},
                                                               {"components", k.components}};
        engine::GameObject& o = make(k.name);
        auto& other = o.add_component<LHcontainer>();
        other.requiredTool = "kept";
        other.lockobj.asset = engine::AssetRef<engine::Template>(lock_template(k.name));
        // The tool is read from the template during this step, after lockobj has been set; the
        // component was added before that.
        step();
        EXPECT_EQ(other.requiredTool, k.tool);
        EXPECT_TRUE(other.CheckRequiredTool());
    }
}

TEST_F(Container, TheLockObjectMayBeASceneObjectWhoseCopyKeepsItsSceneReferences) {
    // A bomb kept switched off in the scene, its container and player set by scene data.
    engine::GameObject& bomb = make("BombLock");
    bomb.set_active(false);
    bomb.add_component<engine::AudioSource>().play_on_awake = false;
    auto& source = bomb.add_component<game::LHbombLockTest>();
    // These two references point outside the bomb and the wire below points inside it. The copy
    // must keep the first two as they are but point to its own Wire, or solving the copy would act
    // on the original's wires.
    source.lockParent = box->ref();
    source.activator = player->ref();
    engine::GameObject& wire = make("Wire", &bomb);
    source.wires = {wire.ref()};
    // A plug panel likewise, its plugs inside it.
    engine::GameObject& panel = make("PanelLock");
    panel.set_active(false);
    auto& plugs = panel.add_component<game::LHpanelLock>();
    engine::GameObject& plug = make("Plug", &make("Slot", &panel));
    // The plug is nested two levels down and its end is the panel itself, so the copy has to
    // redirect references to deep children and to its own root.
    plugs.plugs = {{plug.ref(), panel.ref()}};

    c->lockobj = {{}, bomb.ref()};
    c->Activate();
    engine::GameObject* copy = world().find("BombLock(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->active_self());
    EXPECT_EQ(copy->transform().position(), glm::vec3(4, 1, 2));
    const auto& copied = *copy->get_component<game::LHbombLockTest>();
    EXPECT_EQ(copied.lockParent.get(), box);
    EXPECT_EQ(copied.activator.get(), player);
    EXPECT_EQ(copied.wires.front().get(), copy->find_child("Wire"));
    EXPECT_FALSE(bomb.active_self()) << "the scene's own stays as it was, for the next use";
    EXPECT_FALSE(player->active_self());

    engine::GameObject& other = make("OtherBox");
    auto& second = other.add_component<LHcontainer>();
    second.lockobj = {{}, panel.ref()};
    // The tag matches no object here, so the activator is given by hand.
    second.activatorTag = "none";
    second.activator = player->ref();
    // The first Activate hid the player, and a hidden player gets no lock, so it has to be shown
    // again before the second container is used.
    player->set_active(true);
    second.Activate();
    engine::GameObject* panel_copy = world().find("PanelLock(Clone)");
    ASSERT_NE(panel_copy, nullptr);
    const auto& copied_plugs = panel_copy->get_component<game::LHpanelLock>()->plugs;
    EXPECT_EQ(copied_plugs.front().plug.get(), panel_copy->find_child("Slot/Plug"));
    EXPECT_EQ(copied_plugs.front().end.get(), panel_copy);
    // The source panel never had a lockParent. The value in the copy comes from the container that
    // spawned it.
    EXPECT_EQ(panel_copy->get_component<game::LHpanelLock>()->lockParent.get(), &other);
    EXPECT_FALSE(log().contains("cannot be copied", engine::LogLevel::warning));
}

TEST_F(Container, SceneDataNamesTheLockObjectAsATemplateOrASceneObject) {
    world().assets().add<engine::Template>("Pick").data = {
        {"name", "Pick"}, {"components", {{{"type", "LHpickLock"}, {"requiredTool", "hairpin"}}}}};
    // The two locks name different tools, crowbar and hairpin, so requiredTool shows which source
    // each container read. An object is named by its path from the root, a template by a plain
    // string.
    const nlohmann::json level = nlohmann::json::parse(R"({"name": "Level", "children": [
        {"name": "Lock", "active": false,
         "components": [{"type": "LHpickLock", "requiredTool": "crowbar"}]},
        {"name": "ByObject", "components": [
          {"type": "LHcontainer", "activatorTag": "none", "lockobj": {"object": "Level/Lock"}}]},
        {"name": "ByTemplate", "components": [
          {"type": "LHcontainer", "activatorTag": "none", "lockobj": "Pick"}]}]})");
    engine::SceneLoader loader(world(), engine::LayerTable());
    const engine::BuildResult built = loader.build_tree(level, "level.json");
    // The message after the stream operator is evaluated only when the check fails, so
    // errors.front() is not touched while the list is empty.
    ASSERT_TRUE(built.ok()) << built.errors.front();
    loader.spawn(built);
    step();
    engine::GameObject& root = *built.roots.front().object;
    const auto& by_object = *root.find_child("ByObject")->get_component<LHcontainer>();
    EXPECT_EQ(by_object.lockobj.object.get(), root.find_child("Lock"));
    EXPECT_EQ(by_object.requiredTool, "crowbar");
    const auto& by_template = *root.find_child("ByTemplate")->get_component<LHcontainer>();
    EXPECT_EQ(by_template.lockobj.asset.get(), lock_template("Pick"));
    EXPECT_EQ(by_template.requiredTool, "hairpin");

    // A path that leads to no object has to fail the build, rather than produce a container whose
    // lock reference is silently empty.
    const nlohmann::json bad = nlohmann::json::parse(R"({"name": "Bad", "components": [
        {"type": "LHcontainer", "lockobj": {"object": "Bad/Missing"}}]})");
    EXPECT_FALSE(loader.build_tree(bad, "bad.json").ok());
}

// The key "metod" is misspelt on purpose. The loader must refuse the whole object and return null,
// and the log must name both the field and the wrong key so that the entry can be found in the
// data.
TEST_F(Container, SceneDataNamesABadMessageEntry) {
    engine::Template& t = world().assets().add<engine::Template>("BadBox");
    t.data = {{"name", "BadBox"},
              {"components",
               {{{"type", "LHcontainer"},
                 {"activateFunctions", {{{"receiver", "BadBox"}, {"metod", "opendoor"}}}}}}}};
    engine::SceneLoader loader(world(), engine::LayerTable());
    EXPECT_EQ(loader.instantiate(t), nullptr);
    EXPECT_TRUE(log().contains("activateFunctions", engine::LogLevel::error));
    EXPECT_TRUE(log().contains("metod", engine::LogLevel::error));
}

} // namespace
} // namespace lowlight::testing
