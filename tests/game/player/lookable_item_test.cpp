// Grab-and-examine items: the glide into the view with the player frozen, turning by touch,
// the release by a second use or by the fire button, and the glide back.
#include <gmock/gmock.h>

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/player/lookable_item.hpp"
#include "kits/fpc/camera.hpp"
#include "kits/fpc/input.hpp"
#include "kits/fpc/interaction.hpp"
#include "kits/fpc/player_event_handler.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

// Height 1 for the player plus 0.8 for the camera puts the eye at 1.8, level with the shelf. The
// cup is thus straight ahead at 1.5, within the interact distance of 3.
constexpr const char* k_player = R"({"name": "Player", "tag": "Player", "position": [0, 1, 0],
  "components": [
    {"type": "CharacterController"}, {"type": "FPController", "gravity": 0}, {"type": "FPInput"},
    {"type": "FPPlayerEventHandler"}, {"type": "FPInteractionManager", "interactDistance": 3},
    {"type": "FPTouchLook"}, {"type": "FPSimpleHUD"}, {"type": "FPSimpleCrosshair"},
    {"type": "AudioSource", "playOnAwake": false}],
  "children": [
    {"name": "Camera", "position": [0, 0.8, 0], "components": [
      {"type": "Camera"}, {"type": "FPCamera", "pitchLimit": [-60, 70]}]},
    {"name": "Weapons", "components": [{"type": "FPWeaponHandler"}]}]})";

constexpr const char* k_floor = R"({"name": "Floor", "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})";

// The item lies on a shelf in front of the player, with a child and a grandchild.
std::string shelf(const std::string& item_components) {
    // The argument is the cup's complete component list, without the brackets. Cup, Handle and Dot
    // have the different layers 4, 5 and 6, so a layer that is changed or restored wrongly shows
    // up on the object concerned.
    return R"({"name": "Shelf", "position": [0, 1.8, 1.5], "children": [
      {"name": "Cup", "layer": 4, "components": [)" +
           item_components + R"(],
       "children": [{"name": "Handle", "layer": 5, "children": [{"name": "Dot", "layer": 6}]}]}]})";
}

// Each of the four events switches on its own child of Marks. Nothing switches them off again, so
// a mark means that its event has fired at some time since the load.
constexpr const char* k_item = R"({"type": "BoxCollider", "size": [0.2, 0.2, 0.2]},
    {"type": "Rigidbody", "useGravity": false, "drag": 0.5},
    {"type": "LookableItem", "fetchSpeed": 20, "lookPosition": [0, 0, 0.5],
     "lookRotation": [0, 90, 0], "GrabSounds": ["pick"], "DropSounds": ["drop"],
     "onStartGrab": [{"target": "Marks/StartGrab", "handler": "SetActive", "arg": true}],
     "onGrabbed": [{"target": "Marks/Grabbed", "handler": "SetActive", "arg": true}],
     "onStartPutAway": [{"target": "Marks/StartPutAway", "handler": "SetActive", "arg": true}],
     "onPutAway": [{"target": "Marks/PutAway", "handler": "SetActive", "arg": true}]})";

constexpr const char* k_marks = R"({"name": "Marks", "children": [
    {"name": "StartGrab", "active": false}, {"name": "Grabbed", "active": false},
    {"name": "StartPutAway", "active": false}, {"name": "PutAway", "active": false}]})";

// Tests drive the cup with tap() or the fire button and read its progress from the marks, the
// sounds and the player's input switches. The accessors look their objects up anew on each call,
// so they also work after a test has replaced the world.
class LookableTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The clips carry the names that k_item lists under GrabSounds and DropSounds, and go into
        // the world's assets after the base set-up and before any scene is loaded.
        world().assets().add<engine::AudioClip>("pick").length = 0.2f;
        world().assets().add<engine::AudioClip>("drop").length = 0.2f;
    }
    void load(const std::string& item_components) {
        engine::SceneLoader loader(world(), engine::LayerTable());
        // Player, shelf and marks go into one build because the cup's events name targets under
        // Marks.
        nlohmann::json objects = nlohmann::json::array();
        for (const std::string& o :
             {std::string(k_player), shelf(item_components), std::string(k_marks)}) {
            objects.push_back(nlohmann::json::parse(o));
        }
        const engine::BuildResult built =
            loader.build_scene({{"objects", objects}}, "grab.json", world().current_scene_name());
        ASSERT_TRUE(built.ok()) << built.errors.front();
        loader.spawn(built);
        run(0.5); // the player settles on the floor
    }
    engine::GameObject& cup() { return *world().find("Shelf/Cup"); }
    game::LookableItem& item() { return *cup().get_component<game::LookableItem>(); }
    kits::FPPlayerEventHandler& player() {
        return *world().find("Player")->get_component<kits::FPPlayerEventHandler>();
    }
    kits::FPInput& input() { return *player().input(); }
    kits::FPCamera& camera() { return *player().camera(); }
    // The step is part of the tap: the input is only acted on when a frame runs. The first tap
    // grabs the cup and the next one releases it.
    void tap() {
        engine::input(world()).tap_object(cup());
        step();
    }
    // Goes through the parent because the marks start inactive, and asks for the mark's own
    // switch.
    bool marked(const char* name) { return world().find("Marks")->find_child(name)->active_self(); }
    // The list covers all plays so far, in order, so a release with its sound gives "pick", "drop"
    // and not "drop" alone.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const engine::AudioPlay& p : engine::audio(*world_).plays()) {
            out.push_back(p.clip);
        }
        return out;
    }
    // Ends when the cup is held still or, after a release, when it has been put away. The cap of
    // 200 frames turns a glide that never ends into a failed check in the caller instead of a
    // hang.
    void run_until_settled() {
        for (int i = 0; i < 200 && (item().fetching() || !marked("PutAway")); ++i) {
            step();
            if (item().grabbed() && !item().fetching()) {
                return;
            }
        }
    }
};

TEST_F(LookableTest, AnItemWithoutBodyOrColliderIsSwitchedOffAndCannotBeGrabbed) {
    // Each case leaves out one of the two required components: first the Rigidbody, then the
    // collider.
    for (const char* components :
         {R"({"type": "BoxCollider"}, {"type": "LookableItem"})",
          R"({"type": "Rigidbody", "useGravity": false}, {"type": "LookableItem"})"}) {
        if (!world().roots().empty()) { // a fresh world for the second case
            TearDown();
            SetUp();
        }
        load(components);
        // The component stays on the cup and is merely disabled, which is why item() can still be
        // dereferenced here and after the tap.
        EXPECT_FALSE(item().enabled()) << components;
        tap();
        EXPECT_FALSE(item().grabbed()) << components;
    }
}

TEST_F(LookableTest, GrabTurnAndPutBack) {
    load(k_item);
    // Noted before the first tap, since this is the pose the cup has to return to.
    const glm::vec3 rest = cup().transform().position();
    const int weapon_layer = engine::physics(world()).name_to_layer("Weapon");
    tap();
    EXPECT_TRUE(item().grabbed());
    EXPECT_TRUE(item().fetching());
    EXPECT_TRUE(marked("StartGrab"));
    EXPECT_FALSE(input().gameplay_input_on());
    EXPECT_FALSE(input().interaction_on());
    EXPECT_FALSE(camera().inputEnabled);
    EXPECT_EQ(cup().layer(), weapon_layer);
    EXPECT_EQ(cup().find_child("Handle")->layer(), weapon_layer);
    EXPECT_EQ(cup().find_child("Handle/Dot")->layer(), 6); // only direct children
    EXPECT_THAT(sounds(), ::testing::ElementsAre("pick"));

    run_until_settled();
    ASSERT_FALSE(item().fetching());
    const engine::Transform& eye = camera().transform();
    // An exact comparison: the glide has to end on the look position itself, 0.5 in front of the
    // eye, and not merely close to it.
    EXPECT_EQ(cup().transform().position(), eye.transform_point({0.0f, 0.0f, 0.5f}));
    EXPECT_TRUE(marked("Grabbed"));
    // Control comes back in two stages: interaction as soon as the cup is held, gameplay input
    // only once it has been put away.
    EXPECT_TRUE(input().interaction_on());
    EXPECT_FALSE(input().gameplay_input_on());

    const glm::quat held = cup().transform().rotation();
    engine::InputSystem& in = engine::input(world());
    // A frame runs between the touch events so that the drag is seen as movement, here 40 to the
    // right.
    in.touch_began(1, {1000.0f, 300.0f});
    step();
    in.touch_moved(1, {1040.0f, 300.0f});
    step();
    in.touch_ended(1, {1040.0f, 300.0f});
    step();
    // The dot product of two unit quaternions is 1 for equal rotations and the cosine of half the
    // angle otherwise, so a difference of 1e-4 asks for a turn of roughly 1.6 degrees or more.
    EXPECT_GT(std::abs(glm::dot(held, cup().transform().rotation()) - 1.0f), 1e-4f);
    EXPECT_EQ(cup().transform().position(), eye.transform_point({0.0f, 0.0f, 0.5f}));

    camera().pitchLimit.y = 10.0f; // the limit noted at the grab comes back 0.1 s after release
    tap();
    EXPECT_FALSE(item().grabbed());
    EXPECT_TRUE(marked("StartPutAway"));
    EXPECT_THAT(sounds(), ::testing::ElementsAre("pick", "drop"));
    // Compared with the current time, so no frame may be added between the tap and this check.
    EXPECT_FLOAT_EQ(player().interaction_manager()->crosshairTimeout,
                    static_cast<float>(now()) + 0.5f);
    EXPECT_EQ(cup().layer(), 4);
    EXPECT_EQ(cup().find_child("Handle")->layer(), 5);
    // 0.05 s is still short of the 0.1 s delay, so the hand-set 10 remains; the next run brings
    // the total to 0.15 s and the noted 70 is back.
    run(0.05);
    EXPECT_FLOAT_EQ(camera().pitchLimit.y, 10.0f);
    run(0.1);
    EXPECT_FLOAT_EQ(camera().pitchLimit.y, 70.0f);
    auto* body = cup().get_component<engine::Rigidbody>();
    EXPECT_GT(body->velocity().z, 0.5f); // the impulse of the release: the look direction
    for (int i = 0; i < 200 && !marked("PutAway"); ++i) {
        step();
    }
    ASSERT_TRUE(marked("PutAway"));
    // A tolerance is used here because this release pushed the body; the release by the fire
    // button, which gives no push, is checked for an exact return.
    EXPECT_NEAR(glm::distance(cup().transform().position(), rest), 0.0f, 0.05f);
    EXPECT_TRUE(input().gameplay_input_on());
    EXPECT_TRUE(camera().inputEnabled);
    EXPECT_TRUE(input().interaction_on());
    // Gravity and drag must be back at the values given in k_item, whatever the grab did to them.
    EXPECT_FALSE(body->useGravity);
    EXPECT_FLOAT_EQ(body->drag, 0.5f);
}

// Differs from a release by a second use in two ways: no drop sound and no impulse, so the
// velocity is exactly zero. The put-away events fire just the same.
TEST_F(LookableTest, TheFireButtonReleasesWithoutADropSound) {
    load(k_item);
    const glm::vec3 rest = cup().transform().position();
    tap();
    run_until_settled();
    ASSERT_TRUE(item().grabbed());
    engine::input(world()).press_once("Fire1");
    step();
    EXPECT_FALSE(item().grabbed());
    EXPECT_THAT(sounds(), ::testing::ElementsAre("pick"));
    EXPECT_EQ(cup().get_component<engine::Rigidbody>()->velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(marked("StartPutAway"));
    run(1.0);
    EXPECT_TRUE(marked("PutAway"));
    EXPECT_EQ(cup().transform().position(), rest); // the glide back snaps onto the resting pose
}

} // namespace
} // namespace lowlight::testing
