// The lock container: using it locked spawns its lock at the player and takes the rig away; a
// solved lock unlocks it and its activate list runs; a failed lock runs its fail list.
#include <gmock/gmock.h>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "kits/lockkit/lock_kinds.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::LHcontainer;
using game::MessageEntry;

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
        world().assets().add<engine::Template>("PickLock").data = {
            {"name", "PickLock"}, {"components", {{{"type", "LHpickLock"}}}}};
        world().assets().add<engine::AudioClip>("locked").length = 0.5f;
        world().assets().add<engine::AudioClip>("creak").length = 0.5f;
        world().assets().add<engine::AnimationClip>("Take 001").length = 2.0f;

        player->set_tag("Player");
        player->transform().set_position({4, 1, 2});
        camera = &make("PlayerCamera").add_component<engine::Camera>();
        for (engine::GameObject* b : {pause, run_button, forward, touch, hud_camera}) {
            b->add_component<engine::BoxCollider>();
        }
        box->transform().set_position({9, 0, 9});
        box->add_component<engine::AudioSource>().play_on_awake = false;
        auto& animation = box->add_component<engine::Animation>();
        animation.play_automatically = false;
        animation.add_clip(world().assets().find<engine::AnimationClip>("Take 001"));
        c = &box->add_component<LHcontainer>();
        c->lockobj = engine::AssetRef<engine::Template>(lock_template("PickLock"));
        c->rig.views[0] = engine::Ref<engine::Camera>(camera);
        c->rig.pause = pause->ref();
        c->rig.run = run_button->ref();
        c->rig.forward = forward->ref();
        c->rig.touch = touch->ref();
        c->rig.hud_camera = hud_camera->ref();
        c->soundLocked = clip("locked");
        c->soundActivate = clip("creak");
        c->activateFunctions.push_back({box->ref(), "AnimateContainer"});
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
        int on = camera->enabled() ? 1 : 0;
        for (const engine::GameObject* b : {pause, run_button, forward, touch, hud_camera}) {
            on += b->get_component<engine::Collider>()->enabled() ? 1 : 0;
        }
        return on == 6 ? 1 : (on == 0 ? 0 : -1);
    }
    int sounds(const std::string& name) const {
        int n = 0;
        for (const engine::AudioPlay& p : engine::audio(*world_).plays()) {
            n += p.clip == name ? 1 : 0;
        }
        return n;
    }
    kits::LockKind* spawned() const {
        for (engine::GameObject* o : world_->roots()) {
            if (o->name() == "PickLock" && !o->destroyed()) {
                return o->get_component<kits::LockKind>();
            }
        }
        return nullptr;
    }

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

    lock->Unlock();
    EXPECT_FALSE(c->locked);
    EXPECT_EQ(rig(), 1);
    EXPECT_TRUE(player->active_self());
    EXPECT_TRUE(box->get_component<engine::Animation>()->is_playing("Take 001"));
    EXPECT_EQ(sounds("creak"), 1);
    step();
    EXPECT_EQ(spawned(), nullptr);
}

TEST_F(Container, FailedLockSendsTheFailList) {
    engine::GameObject& other = make("Other");
    auto& probe = other.add_component<LHcontainer>();
    c->failFunctions.push_back({other.ref(), "ManualActivate"});
    c->Activate();
    kits::LockKind* lock = spawned();
    ASSERT_NE(lock, nullptr);
    lock->Fail();
    EXPECT_TRUE(probe.activatorDetected);
    EXPECT_TRUE(c->locked);
    EXPECT_TRUE(player->active_self());
    EXPECT_EQ(rig(), 0) << "the fail list gives the controls back, not the container";
}

TEST_F(Container, LockedWithoutLockObjectPlaysTheLockedSoundAndKeepsTheRig) {
    c->lockobj = {};
    c->Activate();
    EXPECT_EQ(rig(), 1);
    EXPECT_EQ(sounds("locked"), 1);
    EXPECT_TRUE(player->active_self());
}

TEST_F(Container, HiddenPlayerOnlyLosesTheRig) {
    player->set_active(false);
    c->Activate();
    EXPECT_EQ(rig(), 0);
    EXPECT_EQ(spawned(), nullptr);
}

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
    run(1.0);
    c->rig.set_on(false);
    c->AnimateContainer();
    EXPECT_EQ(rig(), 1);
    EXPECT_EQ(sounds("creak"), 1);
    EXPECT_EQ(engine::animation(world()).plays().size(), 1u);
}

TEST_F(Container, RequiredToolComesFromTheFirstLockKindOnTheTemplate) {
    struct Case {
        const char* name;
        nlohmann::json components;
        const char* tool;
    };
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
        other.lockobj = engine::AssetRef<engine::Template>(lock_template(k.name));
        step();
        EXPECT_EQ(other.requiredTool, k.tool);
        EXPECT_TRUE(other.CheckRequiredTool());
    }
}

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
