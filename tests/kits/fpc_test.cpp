// The first-person controller package as the player's own layer leans on it: taps and looks
// reaching interactables, activities and their handlers, state presets, damage and death,
// teleports, touch look and the package's helpers.
#include <gmock/gmock.h>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "kits/fpc/camera.hpp"
#include "kits/fpc/controller.hpp"
#include "kits/fpc/damage_handler.hpp"
#include "kits/fpc/hud.hpp"
#include "kits/fpc/input.hpp"
#include "kits/fpc/interaction.hpp"
#include "kits/fpc/player_event_handler.hpp"
#include "kits/fpc/touch_controls.hpp"
#include "kits/fpc/utilities.hpp"
#include "kits/fpc/weapon_handler.hpp"
#include "tests/kits/kit_helpers.hpp"

namespace lowlight::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A small rig: the player on a floor, a camera child, a weapon, a death object to switch on.
constexpr const char* k_player = R"({"name": "Player", "tag": "Player", "position": [0, 1, 0],
  "components": [
    {"type": "CharacterController"},
    {"type": "FPController", "walkSpeed": 2, "runSpeed": 4,
     "states": [{"name": "Freeze", "walkSpeed": 0, "runSpeed": 0}]},
    {"type": "FPInput"},
    {"type": "FPPlayerEventHandler"},
    {"type": "FPDamageHandler", "health": 50,
     "onDeath": [{"target": "Player/Death", "handler": "SetActive", "arg": true}]},
    {"type": "FPInteractionManager", "interactDistance": 3},
    {"type": "FPTouchLook", "horizontalSensitivity": 0.5, "verticalSensitivity": 0.25,
     "touchArea": "Player/TouchArea"},
    {"type": "FPSimpleHUD"}, {"type": "FPSimpleCrosshair"}],
  "children": [
    {"name": "Camera", "position": [0, 0.8, 0], "components": [
      {"type": "Camera"},
      {"type": "FPCamera", "pitchLimit": [-60, 70], "states": [{"name": "Freeze", "lookEnabled": false}]}]},
    {"name": "Weapons", "components": [
      {"type": "FPWeaponHandler", "weapons": ["Player/Weapons/Torch"], "switchTime": 0.25}],
     "children": [{"name": "Torch", "active": false}]},
    {"name": "TouchArea", "components": [{"type": "BoxCollider"}]},
    {"name": "Death", "active": false}]})";

// The box is 1 high and centred at -0.5, so its top lies at height 0.
constexpr const char* k_floor = R"({"name": "Floor", "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})";

// Offers a ready player rig, a door to interact with, and short ways to tap and to reach
// components. The tests share the static Probe::calls, a log of entries such as Door.opendoor, and
// use it to check which object got which message and in what order.
class Fpc : public KitTest {
protected:
    // The floor is built before the player so that there is ground from the first frame. The step
    // runs the starts, after which the components have found each other.
    engine::GameObject& rig() {
        build(k_floor);
        engine::GameObject& p = build(k_player);
        step();
        return p;
    }
    // A tappable object with an interactable and a probe.
    engine::GameObject& door(const std::string& extra = "") {
        // At height 1.8 the door is level with the camera, which sits 0.8 above a player at height
        // 1, and it stands 2 ahead, within the reach of 3. Text passed in extra lands behind the
        // last field, so it has to begin with a comma.
        return build(R"({"name": "Door", "position": [0, 1.8, 2], "components": [
            {"type": "BoxCollider"}, {"type": "Probe"},
            {"type": "FPInteractable", "targetMessage": "opendoor")" +
                     extra + "}]}");
    }
    void tap(engine::GameObject& o) {
        engine::input(world()).tap_object(o);
        step();
    }
    // Searches the children as well, so a component on the Camera or Weapons child is reached from
    // the player. A missing one throws, which gives the test a reference it can use unchecked.
    template <class T>
    T& on(engine::GameObject& o) {
        T* t = o.get_component_in_children<T>(true);
        if (t == nullptr) {
            throw std::runtime_error("missing component");
        }
        return *t;
    }
};

TEST_F(Fpc, ATapOnAnInteractableSendsItsTargetMessage) {
    engine::GameObject& player = rig();
    engine::GameObject& d = door();
    // The interactable names a target, so the message goes to the child Key. The door names none
    // and receives its own message.
    engine::GameObject& pick = build(R"({"name": "KeyPick", "components": [
        {"type": "BoxCollider"},
        {"type": "FPInteractable", "target": "KeyPick/Key", "targetMessage": "Picap"}],
      "children": [{"name": "Key", "components": [{"type": "Probe"}]}]})");
    tap(d);
    tap(pick);
    EXPECT_THAT(Probe::calls, ElementsAre("Door.opendoor", "Key.Picap"));

    Probe::calls.clear();
    on<kits::FPInteractable>(d).set_enabled(false); // a disabled interactable offers nothing
    tap(d);
    on<kits::FPInteractable>(d).set_enabled(true);
    on<kits::FPInput>(player).set_interaction(false); // nor does a switched-off interaction
    tap(d);
    on<kits::FPInput>(player).set_interaction(true);
    on<kits::FPInput>(player).set_enabled(false); // nor a disabled input (a frozen player)
    tap(d);
    // One check covers the three taps above: the log was emptied before them and each was made
    // with a different part switched off.
    EXPECT_TRUE(Probe::calls.empty());
    on<kits::FPInput>(player).set_enabled(true);
    player.set_active(false); // a lock puzzle hides the player
    tap(d);
    EXPECT_TRUE(Probe::calls.empty());
    player.set_active(true);
    // The tap works again once the player is back, so the silence before came from the hidden
    // player and not from a broken door.
    tap(d);
    EXPECT_THAT(Probe::calls, ElementsAre("Door.opendoor"));
}

TEST_F(Fpc, WithoutAPlayerRigATapStillReachesTheTarget) {
    // No rig is built here. A player that is switched off blocks a tap, but the absence of one
    // does not.
    engine::GameObject& d = door();
    tap(d);
    EXPECT_THAT(Probe::calls, ElementsAre("Door.opendoor"));
}

TEST_F(Fpc, AMessageNoComponentAnswersIsLoggedAsAnError) {
    rig();
    engine::GameObject& d = door();
    // The floor carries nothing but a collider, so the message reaches an object where no
    // component can answer it.
    on<kits::FPInteractable>(d).target = world().find("Floor")->ref();
    tap(d);
    EXPECT_TRUE(Probe::calls.empty());
    EXPECT_THAT(log_lines(engine::LogLevel::error), ::testing::Contains(HasSubstr("opendoor")));
}

TEST_F(Fpc, TheInteractActivityUsesWhatTheCameraLooksAtWithinReach) {
    engine::GameObject& player = rig();
    auto& events = on<kits::FPPlayerEventHandler>(player);
    engine::GameObject& d = door();
    // The door was built after the rig, so it gets a frame of its own before the camera looks for
    // it.
    step();
    EXPECT_EQ(on<kits::FPInteractionManager>(player).looked_at(), &on<kits::FPInteractable>(d));
    // True means that the interaction was accepted. It starts and ends within this call, which is
    // why active is already false afterwards.
    EXPECT_TRUE(events.Interact.try_start());
    EXPECT_FALSE(events.Interact.active()); // an interaction is over at once
    EXPECT_THAT(Probe::calls, ElementsAre("Door.opendoor"));

    d.transform().set_position({0.0f, 1.8f, 5.0f}); // beyond the reach of 3
    // Asked straight after the move with no frame between, so the answer must reflect where the
    // door is now.
    EXPECT_EQ(on<kits::FPInteractionManager>(player).looked_at(), nullptr);
    on<kits::FPInput>(player).set_interaction(false);
    EXPECT_FALSE(events.Interact.try_start());
}

TEST_F(Fpc, StopHandlersAreBoundOnceByNameAndRunAfterTheSwitchTime) {
    engine::GameObject& player = rig();
    auto& events = on<kits::FPPlayerEventHandler>(player);
    engine::GameObject& item = build(R"({"name": "Item", "components": [{"type": "Probe"}]})");
    events.Register(*item.get_component<Probe>());
    // Registering the same component twice must not bind its handlers twice; the single OnStop
    // entry below proves it.
    events.Register(*item.get_component<Probe>());
    EXPECT_TRUE(events.is_registered(*item.get_component<Probe>()));

    EXPECT_FALSE(events.SetWeapon.try_start(0)); // empty hands already
    EXPECT_FALSE(events.SetWeapon.try_start(2)); // no such weapon
    // Weapon numbers count from 1, with 0 for empty hands, so 1 is Torch, the sole entry of the
    // list, and 2 is out of range.
    ASSERT_TRUE(events.SetWeapon.try_start(1));
    EXPECT_EQ(events.CurrentWeaponIndex(), 1);
    EXPECT_TRUE(player.find_child("Weapons/Torch")->active_self());
    // The new weapon shows at once, but the activity stays active for the switchTime of 0.25 s and
    // refuses another change until then.
    EXPECT_FALSE(events.SetWeapon.try_start(0)); // busy switching
    run(0.125);
    EXPECT_TRUE(Probe::calls.empty());
    // The two runs of 0.125 s add up to the switch time, at which the stop handler is called once.
    run(0.125);
    EXPECT_FALSE(events.SetWeapon.active());
    EXPECT_THAT(Probe::calls, ElementsAre("Item.OnStop_SetWeapon"));

    world().destroy(item); // a registered component that is gone is dropped
    step();
    ASSERT_TRUE(events.SetWeapon.try_start(0));
    run(0.25);
    // Still one call from the first switch: the second switch also ended but found no handler left
    // to run.
    EXPECT_EQ(Probe::calls.size(), 1u);
    EXPECT_FALSE(player.find_child("Weapons/Torch")->active_self());
}

TEST_F(Fpc, StartHandlersRunWhenTheActivityStarts) {
    engine::GameObject& player = rig();
    auto& events = on<kits::FPPlayerEventHandler>(player);
    engine::GameObject& d = door();
    events.Register(*d.get_component<Probe>());
    step();
    ASSERT_TRUE(events.Interact.try_start());
    // The door's probe is both the registered listener and the target, so a single log shows that
    // the start handler runs before the message is sent.
    EXPECT_THAT(Probe::calls, ElementsAre("Door.OnStart_Interact", "Door.opendoor"));
}

TEST_F(Fpc, TheFreezePresetsStopTheWalkAndTheLook) {
    engine::GameObject& player = rig();
    auto& controller = on<kits::FPController>(player);
    auto& camera = on<kits::FPCamera>(player);
    engine::InputSystem& in = engine::input(world());
    // W stays down to the end of the test, so standing still later is due to the preset and not to
    // a released key.
    in.press("W");
    run(0.5);
    const float walked = player.transform().position().z;
    EXPECT_NEAR(walked, 1.0f, 0.1f); // 2 units a second
    EXPECT_NEAR(controller.velocity().z, 2.0f, 0.1f);

    EXPECT_TRUE(controller.set_state("Freeze", true));
    EXPECT_TRUE(camera.set_state("Freeze", true));
    // The preset sets the speeds to 0, and Stop clears the motion already under way, so the
    // position can be compared exactly.
    controller.Stop();
    run(0.5);
    EXPECT_FLOAT_EQ(player.transform().position().z, walked);
    EXPECT_EQ(controller.velocity(), glm::vec3(0.0f));
    in.touch_began(1, {1000.0f, 300.0f});
    step();
    // A drag of 100 at a sensitivity of 0.5 would turn the player by 50 degrees if the camera's
    // preset did not block the look.
    in.touch_moved(1, {1100.0f, 300.0f});
    step();
    EXPECT_NEAR(player.transform().euler_angles().y, 0.0f, 1e-4f);

    controller.set_state("Freeze", false);
    camera.set_state("Freeze", false);
    in.press("LeftShift");
    run(0.5);
    EXPECT_NEAR(player.transform().position().z - walked, 2.0f, 0.1f); // running at 4
    // A state name that is not in the list gives false and a warning containing the name, and
    // changes nothing the test relies on.
    EXPECT_FALSE(controller.set_state("Crouch", true));
    EXPECT_THAT(log_lines(engine::LogLevel::warning), ::testing::Contains(HasSubstr("Crouch")));
}

TEST_F(Fpc, APositionWrittenFromOutsideIsWhereTheWalkGoesOn) {
    engine::GameObject& player = rig();
    run(0.25);
    player.transform().set_position({10.0f, 1.0f, -4.0f});
    // No key is down during this run, so a controller that kept its own copy of the old position
    // would pull the player back here.
    run(0.25);
    EXPECT_NEAR(player.transform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(player.transform().position().z, -4.0f, 1e-3f);
    engine::input(world()).press("D");
    run(0.5);
    // Half a second at 2 units a second adds 1 to the x that was written from outside.
    EXPECT_NEAR(player.transform().position().x, 11.0f, 0.1f);
    EXPECT_NEAR(player.transform().position().z, -4.0f, 1e-3f);
}

TEST_F(Fpc, TheDamageMessageAndRecordsLowerHealthUntilDeathRaisesTheDeathList) {
    engine::GameObject& player = rig();
    auto& damage = on<kits::FPDamageHandler>(player);
    engine::GameObject& monster = make("Monster");
    world().send_message(player, "Damage", 20.0f);
    EXPECT_FLOAT_EQ(damage.health, 30.0f);
    // The message carries just an amount, so no source is recorded, unlike the records passed to
    // TakeDamage below.
    EXPECT_EQ(damage.last_damage().source.get(), nullptr);
    damage.TakeDamage({0.0f, monster.ref(), kits::DamageType::Unspecified});
    // Zero and negative amounts leave the health at 30, so damage cannot heal, yet the monster is
    // still noted as the last source.
    damage.TakeDamage({-5.0f, monster.ref(), kits::DamageType::Unspecified});
    EXPECT_FLOAT_EQ(damage.health, 30.0f);
    EXPECT_EQ(damage.last_damage().source.get(), &monster);
    EXPECT_FALSE(player.find_child("Death")->active_self());

    // Takes exactly what is left, 50 - 20 - 30 = 0, so reaching zero already counts as death.
    damage.TakeDamage({30.0f, monster.ref(), kits::DamageType::Unspecified});
    EXPECT_TRUE(damage.dead());
    EXPECT_TRUE(on<kits::FPPlayerEventHandler>(player).Dead.active());
    EXPECT_TRUE(player.find_child("Death")->active_self());
    // Switched off by hand so that a second raise of the death list would be seen turning it on
    // again.
    player.find_child("Death")->set_active(false);
    world().send_message(player, "Damage", 5.0f);
    EXPECT_FALSE(player.find_child("Death")->active_self()); // dies once
    // A dead player can start no interaction.
    EXPECT_FALSE(on<kits::FPPlayerEventHandler>(player).Interact.try_start());
}

TEST_F(Fpc, TouchLookTurnsByTheDragInItsAreaWhileItsHudColliderIsOn) {
    engine::GameObject& player = rig();
    auto& look = on<kits::FPTouchLook>(player);
    engine::InputSystem& in = engine::input(world());
    in.touch_began(1, {1000.0f, 300.0f});
    step();
    in.touch_moved(1, {1040.0f, 280.0f}); // 40 right, 20 up
    step();
    // The drag times the sensitivities: 40 × 0.5 = 20 across and 20 × 0.25 = 5 up. Screen y grows
    // downwards, so a move from 300 to 280 is upwards, and looking up makes the pitch negative.
    EXPECT_EQ(look.look_vector(), glm::vec2(20.0f, 5.0f));
    EXPECT_NEAR(player.transform().euler_angles().y, 20.0f, 1e-3f);
    EXPECT_NEAR(on<kits::FPCamera>(player).pitch(), -5.0f, 1e-3f);
    in.touch_ended(1, {1040.0f, 280.0f});
    step();
    step();
    // The look vector holds the movement of a frame, not a lasting direction, so it falls back to
    // 0 once the finger is gone.
    EXPECT_EQ(look.look_vector(), glm::vec2(0.0f));

    in.touch_began(2, {100.0f, 300.0f}); // the left half is not the look area
    step();
    in.touch_moved(2, {200.0f, 300.0f});
    step();
    EXPECT_EQ(look.look_vector(), glm::vec2(0.0f));

    // The collider serves as the on switch of the look: with it off, a drag in the right half does
    // nothing.
    player.find_child("TouchArea")->get_component<engine::Collider>()->set_enabled(false);
    in.touch_began(3, {1000.0f, 300.0f});
    step();
    in.touch_moved(3, {1100.0f, 300.0f});
    step();
    EXPECT_EQ(look.look_vector(), glm::vec2(0.0f));

    in.touch_began(4, {1000.0f, 300.0f}); // the pitch stops at its limit
    player.find_child("TouchArea")->get_component<engine::Collider>()->set_enabled(true);
    step();
    // 600 downwards at 0.25 asks for 150 degrees, far beyond the upper pitchLimit of 70.
    in.touch_moved(4, {1000.0f, 900.0f});
    step();
    EXPECT_FLOAT_EQ(on<kits::FPCamera>(player).pitch(), 70.0f);
}

TEST_F(Fpc, TheCameraFollowsTheTouchLookAboveItWhereverItIsMoved) {
    engine::GameObject& player = rig();
    engine::GameObject& eye = *player.find_child("Camera");
    auto& camera = on<kits::FPCamera>(player);
    engine::InputSystem& in = engine::input(world());
    // One whole drag with a frame after each stage, since the look is read from frame to frame. A
    // drag of 20 upwards at 0.25 lowers the pitch by 5 degrees.
    const auto drag = [&](const int finger, const float dy) {
        in.touch_began(finger, {1000.0f, 300.0f});
        step();
        in.touch_moved(finger, {1000.0f, 300.0f - dy});
        step();
        in.touch_ended(finger, {1000.0f, 300.0f - dy});
        step();
    };
    drag(1, 20.0f);
    EXPECT_NEAR(camera.pitch(), -5.0f, 1e-3f);
    engine::GameObject& stand = make("Stand");
    eye.set_parent(&stand); // no touch look above it: the drag turns nothing
    drag(2, 20.0f);
    EXPECT_NEAR(camera.pitch(), -5.0f, 1e-3f);
    // Back under the player the camera must find the touch look again, so the pitch goes from -5
    // to -10.
    eye.set_parent(&player);
    drag(3, 20.0f);
    EXPECT_NEAR(camera.pitch(), -10.0f, 1e-3f);
    world().destroy(*player.get_component<kits::FPTouchLook>());
    // Lets the destruction take effect before the next drag, which must not reach the component
    // that is gone.
    step();
    drag(4, 20.0f);
    EXPECT_NEAR(camera.pitch(), -10.0f, 1e-3f); // the destroyed look turns nothing
}

TEST_F(Fpc, HoldButtonsMoveThePlayerWhileAFingerStaysOnThem) {
    build(k_floor);
    // A smaller rig with no touch look. The input names its forward button by path, and the
    // button's area covers the point touched below.
    engine::GameObject& player = build(R"({"name": "Player", "position": [0, 1, 0], "components": [
        {"type": "CharacterController"}, {"type": "FPController"},
        {"type": "FPInput", "forwardButton": "Player/Forward"}],
      "children": [{"name": "Forward", "components": [
        {"type": "BoxCollider"}, {"type": "FPTouchButton", "area": [0, 0.5, 0.25, 0.5]}]}]})");
    engine::InputSystem& in = engine::input(world());
    in.touch_began(1, {100.0f, 600.0f});
    // The finger does not move during this run, so holding alone has to keep the player walking,
    // about 1 unit in half a second.
    run(0.5);
    EXPECT_NEAR(player.transform().position().z, 1.0f, 0.1f);
    in.touch_ended(1, {100.0f, 600.0f});
    run(0.5);
    // The same position as before the second run: lifting the finger ends the walk.
    EXPECT_NEAR(player.transform().position().z, 1.0f, 0.1f);
}

TEST_F(Fpc, CrosshairTimeoutHidesTheCrosshairAndHudTextShowsForAWhile) {
    engine::GameObject& player = rig();
    auto& manager = on<kits::FPInteractionManager>(player);
    auto& crosshair = on<kits::FPSimpleCrosshair>(player);
    EXPECT_TRUE(crosshair.visible());
    // The timeout is a point in time and not a duration, so the current time is added: hidden at
    // 0.25 s, visible again at 0.5 s.
    manager.set_crosshair_timeout(static_cast<float>(now()) + 0.5f);
    run(0.25);
    EXPECT_FALSE(crosshair.visible());
    run(0.25);
    EXPECT_TRUE(crosshair.visible());
    // A null texture is accepted and leaves the crosshair with nothing to draw.
    on<kits::FPPlayerEventHandler>(player).SetCrosshair(nullptr);
    EXPECT_EQ(crosshair.texture(), nullptr);

    world().send_message(player, "HUDText", std::string("A rusty key"));
    EXPECT_EQ(on<kits::FPSimpleHUD>(player).shown_text(), "A rusty key");
    // Three seconds are enough for the text to have run out, after which an empty string is shown.
    run(3.0);
    EXPECT_EQ(on<kits::FPSimpleHUD>(player).shown_text(), "");
}

TEST_F(Fpc, ATimerCallsOnceAfterItsDelayAndEndsWithItsHost) {
    engine::GameObject& host = make("Host");
    auto& probe = host.add_component<Probe>();
    int calls = 0;
    // The delay is a quarter of a second, so the call must be missing after 0.125 s and present
    // after 0.25 s.
    kits::call_after(probe, 0.25f, [&] { ++calls; });
    run(0.125);
    EXPECT_EQ(calls, 0);
    run(0.125);
    EXPECT_EQ(calls, 1);
    kits::call_after(probe, 0.25f, [&] { ++calls; });
    // Deactivating the host drops the pending call. The run of twice the delay gives it time to
    // fire if it were still alive.
    host.set_active(false);
    run(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(Fpc, ARandomClipPlaysOnceAtAPitchWithinTheRange) {
    world().assets().add<engine::AudioClip>("grab1").length = 0.5f;
    world().assets().add<engine::AudioClip>("grab2").length = 0.5f;
    std::vector<engine::AssetRef<engine::AudioClip>> clips = {
        world().assets().find<engine::AudioClip>("grab1"),
        world().assets().find<engine::AudioClip>("grab2")};
    auto& source = make("Player").add_component<engine::AudioSource>();
    // The clip and the pitch are random, so the checks are repeated to catch a value outside the
    // range.
    for (int i = 0; i < 20; ++i) {
        const engine::AudioClip* played = kits::play_random_clip(source, clips, {1.0f, 1.5f});
        ASSERT_NE(played, nullptr);
        EXPECT_GE(source.pitch(), 1.0f);
        EXPECT_LE(source.pitch(), 1.5f);
        // The returned clip must be the one the audio system recorded, not just some clip from the
        // list.
        EXPECT_EQ(engine::audio(world()).plays().back().clip, played->name);
    }
    const std::size_t plays = engine::audio(world()).plays().size();
    // An empty list gives null and starts no sound, which the unchanged count of plays confirms.
    EXPECT_EQ(kits::play_random_clip(source, {}, {1.0f, 1.5f}), nullptr);
    EXPECT_EQ(engine::audio(world()).plays().size(), plays);
}

} // namespace
} // namespace lowlight::testing
