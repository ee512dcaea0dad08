// The player rig template: it loads with the strict loader, its objects answer the lookups the
// game makes by tag, and the player can take a battery and film with it. And the rig's record:
// what the lock puzzles find of it by tags, how it switches, and the scene fields each class
// fills it from.
#include <gmock/gmock.h>

#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_set.hpp"
#include "game/player/cine_camera.hpp"
#include "game/player/player_rig.hpp"
#include "kits/filters/screen_filter.hpp"
#include "kits/fpc/camera.hpp"
#include "kits/fpc/controller.hpp"
#include "kits/fpc/damage_handler.hpp"
#include "kits/fpc/player_event_handler.hpp"
#include "kits/fpc/touch_controls.hpp"
#include "tests/game/player/shipped_rig.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

// Each test gets its own copy of the shipped rig, already one frame old. When the rig does not
// load, the fatal assertion in SetUp makes googletest skip the test body, so the tests use the rig
// without checking it again.
class Rig : public WorldTest {
protected:
    void SetUp() override {
        // The base class goes first because the rig is instantiated into the world that world()
        // returns.
        WorldTest::SetUp();
        std::string error;
        rig = instantiate_shipped_rig(world(), error);
        ASSERT_NE(rig, nullptr) << error;
        step();
    }
    // Stays valid only while the rig lives. The lock puzzle test destroys the rig, and must not
    // touch this pointer or any object under the rig afterwards.
    engine::GameObject* rig = nullptr;
};

// Compares whole paths, so a tag that moved to another object of the rig fails here even though a
// lookup would still find something.
TEST_F(Rig, EveryLookupByTagFindsItsObject) {
    const std::pair<const char*, const char*> lookups[] = {
        {"Player", "PlayerRig/Main Player"},
        {"Hudo", "PlayerRig/Hudo"},
        {"MainCamera", "PlayerRig/Main Player/PlayerCamera/MainView"},
        {"Suka", "PlayerRig/Main Player/PlayerCamera"},
        {"Suka1", "PlayerRig/Hudo/Pause"},
        {"Suka2", "PlayerRig/Hudo/Run"},
        {"Suka3", "PlayerRig/Hudo/Forward"},
        {"Suka4", "PlayerRig/Hudo/TouchArea"},
        {"VR", "PlayerRig/Hudo/HudCamera"},
    };
    for (const auto& [tag, path] : lookups) {
        engine::GameObject* found = world().find_with_tag(tag);
        // This has to be a fatal assertion, because the next line dereferences the result.
        ASSERT_NE(found, nullptr) << tag;
        EXPECT_EQ(found->path(), path) << tag;
    }
    EXPECT_EQ(world().find_object_of_type<game::CineCamera>(), game::CineCamera::Instance());
    // The main camera is MainView, a child of the object tagged Suka. That parent has a Camera of
    // its own, so the two lookups must not be swapped.
    EXPECT_EQ(engine::main_camera(world())->game_object().path(),
              "PlayerRig/Main Player/PlayerCamera/MainView");
    engine::GameObject& camera = *world().find_with_tag("Suka");
    ASSERT_NE(camera.get_component<engine::Camera>(), nullptr);
    ASSERT_NE(camera.get_component<kits::FPCamera>(), nullptr);
    // Walks the filter table itself, so a row added there without a component on the rig's camera
    // fails here. The filters have to start disabled.
    for (const kits::FilterRow& row : kits::k_filter_rows) {
        ASSERT_NE(kits::find_filter(camera, row.kind), nullptr) << row.name;
        EXPECT_FALSE(kits::find_filter(camera, row.kind)->enabled()) << row.name;
    }
    // PlayerRig::set_on switches these five objects through their colliders, so a tagged object
    // without one could not be switched.
    for (const char* tag : {"Suka1", "Suka2", "Suka3", "Suka4", "VR"}) {
        EXPECT_NE(world().find_with_tag(tag)->get_component<engine::Collider>(), nullptr) << tag;
    }
    EXPECT_NE(world().find("PlayerRig/Main Player")->get_component<kits::FPTouchLook>(), nullptr);
}

TEST_F(Rig, TheRecordButtonFilmsWithAPickedUpBattery) {
    game::CineCamera& camcorder = *game::CineCamera::Instance();
    camcorder.AddBattery({});
    engine::GameObject& record = *world().find("PlayerRig/Hudo/Camcorder/Record");
    engine::input(world()).tap_object(record);
    // About 1 s of these 3 s counts as filming, as the camcorder's time at the end of the test
    // shows: 2 s in all, of which 1 s is zoom.
    run(3.0);
    EXPECT_TRUE(camcorder.isActive);
    EXPECT_TRUE(world().find("PlayerRig/Hudo/Camcorder/Timer")->active_self());
    EXPECT_TRUE(world().find("PlayerRig/Hudo/Camcorder/ZoomIn")->active_self());
    EXPECT_TRUE(
        kits::find_filter(*world().find_with_tag("Suka"), kits::FilterKind::viewfinder)->enabled());
    // The zoom button can be tapped only now, after recording has switched it on.
    engine::input(world()).tap_object(*world().find("PlayerRig/Hudo/Camcorder/ZoomIn"));
    run(1.0);
    EXPECT_EQ(engine::main_camera(world())->field_of_view, 20.0f);
    // The same button stops the recording. Stopping also takes the view from the zoomed 20 back to
    // 60, with no zoom-out tap in between.
    engine::input(world()).tap_object(record);
    step();
    EXPECT_FALSE(camcorder.isActive);
    EXPECT_EQ(engine::main_camera(world())->field_of_view, 60.0f);
    EXPECT_NEAR(camcorder.time, 2.0f, 0.05f); // 1 s before the zoom and 1 s of zoom
}

TEST_F(Rig, FreezingAndDyingUseTheRigsPresetsAndDeathObject) {
    engine::GameObject& player = *world().find_with_tag("Player");
    auto* controller = player.get_component<kits::FPController>();
    EXPECT_TRUE(controller->set_state("Freeze", true));
    EXPECT_FLOAT_EQ(controller->walk_speed(), 0.0f);
    EXPECT_TRUE(
        world().find_with_tag("Suka")->get_component<kits::FPCamera>()->set_state("Freeze", true));
    // No frame runs between the message and the checks below, so the death and the switch to the
    // Death object must happen while the message is handled.
    world().send_message(player, "Damage", 150.0f);
    EXPECT_TRUE(player.get_component<kits::FPDamageHandler>()->dead());
    EXPECT_TRUE(world().find("PlayerRig/Death")->active_self());
}

TEST_F(Rig, TheLockPuzzlesFindTheRigByItsTagsAndSwitchWhatTheyFound) {
    // The row named by the class decides what find_by_tags looks for. The panel's row asks for the
    // camera and all the buttons, the LHsafeLock1 row for the camera alone.
    game::PlayerRig panel(game::rig_row("LHpanelLock"));
    panel.find_by_tags(world());
    engine::Camera* camera =
        world().find("PlayerRig/Main Player/PlayerCamera")->get_component<engine::Camera>();
    EXPECT_EQ(panel.views[0].get(), camera);
    // Holds pointers to the panel's own references, so the table serves twice: first to compare
    // paths, then to check the colliders after the switch.
    const std::pair<const engine::ObjectRef*, const char*> found[] = {
        {&panel.pause, "PlayerRig/Hudo/Pause"},          {&panel.run, "PlayerRig/Hudo/Run"},
        {&panel.forward, "PlayerRig/Hudo/Forward"},      {&panel.touch, "PlayerRig/Hudo/TouchArea"},
        {&panel.hud_camera, "PlayerRig/Hudo/HudCamera"},
    };
    for (const auto& [ref, path] : found) {
        ASSERT_NE(ref->get(), nullptr) << path;
        EXPECT_EQ(ref->get()->path(), path);
    }
    // Switching off disables the camera component and the colliders. The references stay set,
    // which is why the loop below can still read them.
    panel.set_on(false);
    EXPECT_FALSE(camera->enabled());
    for (const auto& [ref, path] : found) {
        EXPECT_FALSE(ref->get()->get_component<engine::Collider>()->enabled()) << path;
    }

    // The safe that comes in front of the main camera looks up the camera alone, and switching
    // it back leaves the buttons as they are.
    game::PlayerRig safe(game::rig_row("LHsafeLock1"));
    safe.find_by_tags(world());
    EXPECT_EQ(safe.views[0].get(), camera);
    EXPECT_FALSE(safe.pause.is_set());
    EXPECT_FALSE(safe.hud_camera.is_set());
    safe.set_on(true);
    EXPECT_TRUE(camera->enabled());
    // The collider is still off from the panel's set_on(false). A rig record switches just what it
    // found itself, so the safe cannot bring the buttons back.
    EXPECT_FALSE(panel.pause->get_component<engine::Collider>()->enabled());

    // Without the tagged objects (the rig is gone), the camera found before stays and the
    // buttons read unset.
    world().destroy(*rig);
    // Lets a frame pass after the destroy, so that the lookups below no longer meet the tagged
    // objects.
    step();
    game::PlayerRig later(game::rig_row("LHpanelLock"));
    // This camera carries no tag, so find_by_tags cannot find it. It can still be in views[0]
    // afterwards only if a failed lookup leaves the view alone.
    later.views[0] = engine::Ref<engine::Camera>(&make("Other").add_component<engine::Camera>());
    later.find_by_tags(world());
    EXPECT_EQ(later.views[0]->game_object().name(), "Other");
    EXPECT_FALSE(later.pause.is_set());
    later.set_on(false); // skips what is unset
    EXPECT_FALSE(later.views[0]->enabled());
}

// Covers both halves of the camera lookup: an inactive camera is accepted when there is no other,
// and an active one with the same tag wins over it.
TEST_F(Rig, TheCameraUnderAHiddenPlayerRootIsFoundUnlessAnActiveOneCarriesTheTag) {
    engine::Camera* camera =
        world().find("PlayerRig/Main Player/PlayerCamera")->get_component<engine::Camera>();
    world().find("PlayerRig/Main Player")->set_active(false); // as a lock container does
    game::PlayerRig hidden(game::rig_row("LHsafeLock"));
    hidden.find_by_tags(world());
    EXPECT_EQ(hidden.views[0].get(), camera);
    // Hudo is not a child of Main Player, so hiding the player root leaves the pause button
    // findable as before.
    EXPECT_EQ(hidden.pause->path(), "PlayerRig/Hudo/Pause");

    engine::GameObject& other = make("OtherCamera");
    other.set_tag("Suka");
    engine::Camera& active = other.add_component<engine::Camera>();
    // A new record starts with an unset view, so the result cannot be left over from the first
    // lookup.
    game::PlayerRig found(game::rig_row("LHsafeLock"));
    found.find_by_tags(world());
    EXPECT_EQ(found.views[0].get(), &active);
}

// Needs the class registry alone, so it is a plain TEST and loads no rig.
TEST(RigFields, EachClassFillsTheRigFromItsDesignersFieldNames) {
    // The names are lookup keys and are compared as written. Spellings such as SinemaScrept and
    // HudoForvard have to stay as they are here, or the lookup finds nothing.
    const std::pair<const char*, std::vector<const char*>> classes[] = {
        {"StartLevel6", {"PlayerCamera", "PlayerCameraWeapon", "HudoCamera", "Pause"}},
        {"CameraIntroL04", {"Camera1", "Camera2", "Camera3", "Pause"}},
        {"ZombiCameraAction", {"Camera1", "Camera2", "Camera3", "Pause"}},
        {"SinemaScrept", {"PlayerCamera", "PlayerCamera1", "PlayerCamera2"}},
        {"StartIntroL6", {"PlayerCamera", "PlayerCamera1", "Pause"}},
        {"StartLevelCamera", {"PlayerCamera", "PlayerCamera1", "PlayerCamera2"}},
        {"TelefonOtvet", {"Pause"}},
        {"TelefonRazgovorL11", {"Pause"}},
        {"TextStart", {"Pause"}},
        {"IIL4", {"Pause"}},
        {"IIL6", {"Pause"}},
        {"TelefonPicap", {"Camera1", "Camera2"}},
        {"TelefonUPL11", {"Pause"}},
        {"TelefonUpravlenie", {"PlayerCamera"}},
        {"DoorSobitiya", {"Camera1", "Camera2"}},
        {"CubLevel", {"Camera1", "Camera2", "Pause"}},
        {"LHcontainer",
         {"PlayerCamera", "HudoPause", "HudoRun", "HudoForvard", "HudoTouch", "CameraHudo"}},
        {"LHsafeLock",
         {"PlayerCamera", "HudoPause", "HudoRun", "HudoForvard", "HudoTouch", "CameraHudo"}},
        {"LHsafeLock1", {"PlayerCamera"}},
    };
    for (const auto& [name, fields] : classes) {
        const engine::ClassInfo* info = full_registry().find(name);
        ASSERT_NE(info, nullptr) << name;
        // Checks one direction only: a class may have more fields than are listed here. Fields
        // that must be absent are checked one by one after the loop.
        for (const char* field : fields) {
            EXPECT_NE(info->find_field(field), nullptr) << name << "." << field;
        }
    }
    // The intro call has no panel and so no pause button; the other safe has no buttons; the
    // plug panel finds its rig by tags when it starts, and scene data does not set it.
    EXPECT_EQ(full_registry().find("TelefonRazgovorIntro")->find_field("Pause"), nullptr);
    EXPECT_EQ(full_registry().find("LHsafeLock1")->find_field("HudoPause"), nullptr);
    // LHcontainer and LHsafeLock do expose these three names, which makes the panel the exception
    // among the classes that use the buttons.
    for (const char* field : {"PlayerCamera", "HudoPause", "CameraHudo"}) {
        EXPECT_EQ(full_registry().find("LHpanelLock")->find_field(field), nullptr) << field;
    }
}

} // namespace
} // namespace lowlight::testing
