// The lock puzzles on the shipped player rig, behind a lock container: the container hides the
// player root (and with it the player camera) before the puzzle starts, and every way a puzzle
// ends gives the player, the camera and the HUD buttons' colliders back.
#include <gmock/gmock.h>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/player/puzzles/bomb_wires.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "game/player/puzzles/plug_panel.hpp"
#include "game/player/puzzles/safe_dial.hpp"
#include "tests/game/player/shipped_rig.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

constexpr const char* k_camera = "PlayerRig/Main Player/PlayerCamera";
constexpr const char* k_buttons[] = {"PlayerRig/Hudo/Pause", "PlayerRig/Hudo/Run",
                                     "PlayerRig/Hudo/Forward", "PlayerRig/Hudo/TouchArea",
                                     "PlayerRig/Hudo/HudCamera"};

// The lock puzzles as a chapter would carry them: each spawned by the container.
const nlohmann::json k_safe = R"({"name": "SafeLock", "components": [
    {"type": "BoxCollider", "size": [1, 1, 0.1]},
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "LHsafeLock", "sequence": [40], "randomHotspot": false,
     "cameraObject": "SafeLock/SafeCamera", "soundFail": "fail"}],
  "children": [{"name": "SafeCamera", "position": [0, 0, -2], "components": [{"type": "Camera"}]}]})"_json;
// The spawned safe with a button of its own that scene data binds to the safe's way out.
const nlohmann::json k_safe_with_leave = R"({"name": "SafeLeave", "components": [
    {"type": "BoxCollider", "size": [1, 1, 0.1]},
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "LHsafeLock", "sequence": [40], "randomHotspot": false,
     "cameraObject": "SafeLeave/SafeCamera"}],
  "children": [{"name": "SafeCamera", "position": [0, 0, -2], "components": [{"type": "Camera"}]},
    {"name": "Leave", "components": [{"type": "BoxCollider"}, {"type": "UIButton",
     "onClick": [{"target": "SafeLeave", "component": "LHsafeLock", "handler": "Exit"}]}]}]})"_json;
const nlohmann::json k_safe_in_front = R"({"name": "SafeLock1", "components": [
    {"type": "BoxCollider", "size": [1, 1, 0.1]},
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "LHsafeLock1", "sequence": [40], "randomHotspot": false}]})"_json;
// One plug whose wire runs to an anchor; in a correct slot it starts solved.
nlohmann::json panel(const bool correct, const int moves) {
    nlohmann::json slot = R"({"name": "SlotA", "tag": "LHslot", "position": [0, 0, 5],
      "components": [{"type": "BoxCollider"}],
      "children": [{"name": "Plug", "children": [{"name": "Wire", "components": [
        {"type": "LineRenderer"}, {"type": "BoxCollider", "isTrigger": true},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "PanelWire"}]}]}]})"_json;
    if (correct) {
        slot["children"].push_back({{"name", "CorrectSlot"}});
    }
    nlohmann::json p = R"({"name": "Panel", "components": [
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "LHpanelLock", "cameraObject": "Panel/PanelCamera",
         "plugs": [{"plug": "Panel/SlotA/Plug", "end": "Panel/Anchor"}]}],
      "children": [{"name": "PanelCamera", "components": [{"type": "Camera"}]},
        {"name": "Anchor", "position": [0, -3, 5], "children": [{"name": "Wire"}]}]})"_json;
    p["components"][1]["movesLeft"] = moves;
    p["children"].push_back(slot);
    return p;
}
const nlohmann::json k_bomb = R"({"name": "Bomb", "components": [
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "LHbombLockTest", "timeLeft": 0.5, "wireColors": [[1, 0, 0], [0, 1, 0], [0, 0, 1]],
     "cameraObject": "Bomb/BombCamera"}],
  "children": [{"name": "BombCamera", "components": [{"type": "Camera"}]}]})"_json;

class ShippedRig : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world().add_system<engine::SceneManager>(world(), engine::SceneSet{});
        std::string error;
        ASSERT_NE(instantiate_shipped_rig(world(), error), nullptr) << error;
        world().assets().add<engine::AudioClip>("fail").length = 0.5f;

        // The container as scene data sets it: the rig's camera and buttons, and an activate
        // list that leaves giving the controls back to the puzzle.
        engine::GameObject& box = make("Box");
        box.add_component<engine::AudioSource>().play_on_awake = false;
        container = &box.add_component<game::LHcontainer>();
        container->rig.views[0] =
            engine::Ref<engine::Camera>(world().find(k_camera)->get_component<engine::Camera>());
        engine::ObjectRef* buttons[] = {&container->rig.pause, &container->rig.run,
                                        &container->rig.forward, &container->rig.touch,
                                        &container->rig.hud_camera};
        for (std::size_t i = 0; i < std::size(k_buttons); ++i) {
            *buttons[i] = world().find(k_buttons[i])->ref();
        }
        player = world().find("PlayerRig/Main Player");
        camera = world().find(k_camera)->get_component<engine::Camera>();
        step();
        ASSERT_EQ(container->activator.get(), player);
    }

    // Uses the container with this lock puzzle; returns the spawned copy. The kinds the
    // container knows come from templates, and it fills in their container and player; the
    // game's own bomb and front safe are objects kept switched off in the scene, whose scene
    // data names their container and player.
    engine::GameObject* use(const nlohmann::json& lock) {
        const std::string name = lock["name"].get<std::string>();
        const bool known = lock["components"].back()["type"] == "LHsafeLock" ||
                           lock["components"].back()["type"] == "LHpanelLock";
        if (known) {
            engine::Template& t = world().assets().add<engine::Template>(name);
            t.data = lock;
            container->lockobj.asset = engine::AssetRef<engine::Template>(&t);
        } else {
            nlohmann::json off = lock;
            off["active"] = false;
            engine::SceneLoader loader(world(), engine::LayerTable());
            const engine::BuildResult built = loader.build_tree(off, "chapter.json");
            EXPECT_TRUE(built.ok()) << (built.ok() ? "" : built.errors.front());
            loader.spawn(built);
            engine::GameObject& source = *built.roots.front().object;
            if (auto* safe = source.get_component<game::SafeDial>()) {
                safe->lockParent = container->game_object().ref();
                safe->activator = player->ref();
            }
            if (auto* bomb = source.get_component<game::LHbombLockTest>()) {
                bomb->lockParent = container->game_object().ref();
                bomb->activator = player->ref();
            }
            container->lockobj.object = source.ref();
        }
        container->Activate();
        EXPECT_FALSE(player->active_in_hierarchy());
        EXPECT_EQ(rig(), 0);
        return world().find(known ? name : name + "(Clone)");
    }
    // The player camera and the five HUD colliders: all on (1), all off (0) or mixed (-1).
    int rig() const {
        int on = camera->enabled() ? 1 : 0;
        for (const char* path : k_buttons) {
            on += world_->find(path)->get_component<engine::Collider>()->enabled() ? 1 : 0;
        }
        return on == 6 ? 1 : (on == 0 ? 0 : -1);
    }
    void expect_given_back(const engine::ObjectRef& lock) {
        EXPECT_EQ(lock.get(), nullptr) << "the puzzle is gone";
        EXPECT_TRUE(player->active_in_hierarchy());
        EXPECT_EQ(rig(), 1);
    }
    // Turns the dial left until the combination's one number (40) is entered.
    void enter_forty(const game::SafeDial& safe) {
        engine::input(world()).set_axis("Horizontal", 1.0f);
        for (int frame = 0; frame < 400 && safe.sequenceIndex == 0; ++frame) {
            step();
        }
        ASSERT_EQ(safe.sequenceIndex, 1);
        engine::input(world()).set_axis("Horizontal", 0.0f);
    }

    game::LHcontainer* container = nullptr;
    engine::GameObject* player = nullptr;
    engine::Camera* camera = nullptr;
};

// How each case ends the puzzle: its dial turned to the combination, its fail routine (which
// scene data may start), its "Abort" button, a button of its own bound to its way out, or
// nothing (it ends by itself).
enum class Ending { dial, fail, abort, leave, itself };

TEST_F(ShippedRig, EveryWayAPuzzleEndsGivesThePlayerCameraAndHudBack) {
    struct Case {
        const char* name;
        nlohmann::json lock;
        Ending ending;
        bool solved;
    };
    const Case cases[] = {
        {"spawned safe solved", k_safe, Ending::dial, true},
        {"spawned safe failed", k_safe, Ending::fail, false},
        {"spawned safe left", k_safe_with_leave, Ending::leave, false},
        {"front safe solved", k_safe_in_front, Ending::dial, true},
        {"front safe aborted", k_safe_in_front, Ending::abort, false},
        // One plug in a correct slot opens at once; in a wrong one with no move left it fails.
        {"plug panel solved", panel(true, 10), Ending::itself, true},
        {"plug panel failed", panel(false, 0), Ending::itself, false},
        {"bomb gone off", k_bomb, Ending::itself, false},
    };
    bool first = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        engine::GameObject* lock = use(k.lock);
        ASSERT_NE(lock, nullptr);
        const engine::ObjectRef ref = lock->ref();
        step();
        auto* safe = lock->get_component<game::SafeDial>();
        if (safe) {
            EXPECT_EQ(safe->rig.views[0].get(), camera) << "found under the hidden player";
        }
        if (auto* plugs = lock->get_component<game::LHpanelLock>()) {
            EXPECT_EQ(plugs->rig.views[0].get(), camera) << "found under the hidden player";
        }
        switch (k.ending) {
        case Ending::dial:
            enter_forty(*safe);
            break;
        case Ending::fail:
            safe->start_routine(safe->Fail());
            break;
        case Ending::abort:
            engine::input(world()).tap({50.0f, 25.0f});
            break;
        case Ending::leave:
            engine::input(world()).tap_object(*lock->find_child("Leave"));
            break;
        case Ending::itself:
            break;
        }
        run(2.0);
        EXPECT_FALSE(log().contains("cannot be copied", engine::LogLevel::warning));
        EXPECT_EQ(container->locked, !k.solved);
        expect_given_back(ref);
    }
}

} // namespace
} // namespace lowlight::testing
