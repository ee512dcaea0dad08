// A chapter's key, key-locked door and exit door as scene data lays them out, played by taps:
// the locked door first, then the key, the door again and the exit; and the key's relays
// reaching the doors they name.
#include <gmock/gmock.h>

#include "game/doors/keys.hpp"
#include "game/doors/toggle_door.hpp"
#include "tests/game/doors/door_fixture.hpp"

namespace lowlight::testing {
namespace {

// The objects every chapter on the road carries; "WinLevel" stands for the chapter's level-end
// object (inactive until the exit door switches it on).
constexpr const char* k_chapter_objects = R"([
  { "name": "KeyIcons", "children": [
      { "name": "KeyMissing", "active": false, "components": [ { "type": "UISprite" } ] },
      { "name": "KeyHeld", "active": false, "components": [ { "type": "UISprite" } ] } ] },
  { "name": "KeyDoor", "components": [
      { "type": "Animation" },
      { "type": "AudioSource", "playOnAwake": false },
      { "type": "BoxCollider", "size": [1.2, 2.2, 0.2] },
      { "type": "FPInteractable", "targetMessage": "opendoor" },
      { "type": "KeyDoorOpen", "ObjectRootAnimation": "KeyDoor", "AnimationPlay": "KeyDoorOpen",
        "SaundObjectPlay": { "component": "KeyDoor/AudioSource" },
        "SaundPlay": "KeyDoorCreak", "SaundPlayClose": "KeyDoorLocked", "volume": 1.0,
        "DoorClose": "KeyDoor/Blocker",
        "KeyGUIOFF": "KeyIcons/KeyMissing", "KeyGUION": "KeyIcons/KeyHeld" } ],
    "children": [
      { "name": "Blocker", "components": [ { "type": "BoxCollider", "size": [1.2, 2.2, 0.4] } ] } ] },
  { "name": "Key", "position": [2, 1, 3], "components": [
      { "type": "BoxCollider", "size": [0.3, 0.3, 0.3] },
      { "type": "FPInteractable", "target": "KeyScript", "targetMessage": "Picap" } ] },
  { "name": "KeyScript", "components": [
      { "type": "KeyPicap", "Key": "Key",
        "TargetM1": "KeyScript/Taken", "TargetM2": "KeyScript/Settled",
        "KeyGUIOFF": "KeyIcons/KeyMissing", "KeyGUION": "KeyIcons/KeyHeld",
        "DoorON1": "KeyScript/Unlocked", "DoorON2": "KeyScript/Unlocked",
        "DoorOFF1": "KeyScript/Locked", "DoorOFF2": "KeyScript/Locked" } ],
    "children": [
      { "name": "Taken", "active": false },
      { "name": "Settled", "active": false },
      { "name": "Unlocked", "active": false },
      { "name": "Locked" } ] },
  { "name": "ExitDoor", "position": [0, 0, 12], "components": [
      { "type": "BoxCollider", "size": [1.2, 2.2, 0.2] },
      { "type": "FPInteractable", "targetMessage": "Picap" },
      { "type": "DoorWinLevel01", "DoorOpen": "ExitDoor/Closed", "WinLevel": "WinLevel",
        "SoundOpenDoor": "ExitDoor/OpenSound" } ],
    "children": [
      { "name": "Closed" },
      { "name": "OpenSound", "active": false,
        "components": [ { "type": "AudioSource", "clip": "ExitDoorOpen" } ] } ] },
  { "name": "WinLevel", "active": false }
])";

class ChapterDoors : public DoorWorld {
protected:
    void SetUp() override {
        DoorWorld::SetUp();
        clip("KeyDoorOpen", 1.5f);
        sound("KeyDoorCreak", 1.0f);
        sound("KeyDoorLocked", 0.5f);
        sound("ExitDoorOpen", 1.0f);
        scene_set({{"Chapter", chapter()}});
        ASSERT_TRUE(scenes().start());
        step();
    }
    virtual nlohmann::json chapter() const { return nlohmann::json::parse(k_chapter_objects); }
    void tap(const std::string& path) {
        engine::input(world()).tap_object(find(path));
        step();
    }
};

TEST_F(ChapterDoors, TheLockedDoorThenTheKeyThenTheDoorAndTheExit) {
    tap("KeyDoor");
    EXPECT_EQ(plays("KeyDoorLocked"), 1);
    EXPECT_TRUE(shown("KeyIcons/KeyMissing"));
    EXPECT_TRUE(shown("KeyDoor/Blocker"));
    run(1.0);

    tap("Key");
    EXPECT_FALSE(shown("Key"));
    EXPECT_FALSE(shown("KeyIcons/KeyMissing"));
    EXPECT_TRUE(shown("KeyIcons/KeyHeld"));
    EXPECT_TRUE(shown("KeyScript/Taken"));
    run(1.0);
    EXPECT_TRUE(shown("KeyScript/Settled"));

    tap("KeyDoor");
    EXPECT_EQ(plays("KeyDoorCreak"), 1);
    EXPECT_EQ(plays("KeyDoorLocked"), 1);
    EXPECT_TRUE(component<engine::Animation>("KeyDoor").is_playing("KeyDoorOpen"));
    EXPECT_FALSE(shown("KeyDoor/Blocker"));
    run(2.0);

    tap("ExitDoor");
    EXPECT_FALSE(shown("ExitDoor/Closed"));
    EXPECT_TRUE(shown("WinLevel"));
    EXPECT_TRUE(shown("ExitDoor/OpenSound"));
    EXPECT_EQ(plays("ExitDoorOpen"), 1);
    EXPECT_EQ(world().log().count(engine::LogLevel::warning), 0u);
}

// The same chapter with the key's two relays wired as a chapter chains its events: the first
// opens a gate at once, the second, a second later, opens the key-locked door.
class RelayedChapter : public ChapterDoors {
protected:
    nlohmann::json chapter() const override {
        nlohmann::json objects = ChapterDoors::chapter();
        const auto relay = [](const std::string& target) {
            return nlohmann::json::array(
                {{{"type", "TargetM"}, {"Target", target}, {"TargetMessage", "opendoor"}}});
        };
        for (nlohmann::json& o : objects) {
            if (o["name"] != "KeyScript") {
                continue;
            }
            for (nlohmann::json& child : o["children"]) {
                if (child["name"] == "Taken") {
                    child["components"] = relay("Gate");
                } else if (child["name"] == "Settled") {
                    child["components"] = relay("KeyDoor");
                }
            }
        }
        objects.push_back(animated("Gate", {{{"type", "DoorOpen"},
                                             {"DoorAnimationRoot", "Gate"},
                                             {"DoorOFFpicap", "Gate/Pick"},
                                             {"DoorOpen", "open"},
                                             {"DoorClose", "close"},
                                             {"openSound", "creak"},
                                             {"closeSound", "bang"},
                                             {"openvolum", 1.0},
                                             {"closevolum", 1.0}}}));
        objects.back()["children"] = {pick("Pick")};
        return objects;
    }
};

TEST_F(RelayedChapter, TakingTheKeySetsOffItsRelaysAndTheyReachTheirDoors) {
    tap("Key");
    EXPECT_FALSE(shown("Key"));
    EXPECT_EQ(game::KeyDoorOpen::mainCount, 0);
    // The first relay's object came on with the tap and called the gate in that frame.
    EXPECT_EQ(plays("creak"), 1);
    EXPECT_TRUE(component<engine::Animation>("Gate").is_playing("open"));
    EXPECT_EQ(plays("KeyDoorCreak"), 0);

    run(0.5);
    EXPECT_EQ(plays("KeyDoorCreak"), 0);
    EXPECT_TRUE(shown("KeyDoor/Blocker"));
    // A second after the tap the second relay's object comes on; it starts in the next frame.
    run(0.5);
    step();
    // The second relay opened the key-locked door: its key is no longer missing.
    EXPECT_EQ(plays("KeyDoorCreak"), 1);
    EXPECT_EQ(plays("KeyDoorLocked"), 0);
    EXPECT_TRUE(component<engine::Animation>("KeyDoor").is_playing("KeyDoorOpen"));
    EXPECT_FALSE(shown("KeyDoor/Blocker"));
    run(2.0);
    EXPECT_FALSE(component<game::ToggleDoor>("Gate").dclosed);

    // A relay calls its target once in its life: switched off and on, it stays silent.
    for (const char* relay : {"KeyScript/Taken", "KeyScript/Settled"}) {
        find(relay).set_active(false);
        step();
        find(relay).set_active(true);
        step();
    }
    EXPECT_EQ(plays("creak"), 1);
    EXPECT_EQ(plays("bang"), 0);
    EXPECT_EQ(plays("KeyDoorCreak"), 1);
    EXPECT_EQ(world().log().count(engine::LogLevel::warning), 0u);
    EXPECT_EQ(world().log().count(engine::LogLevel::error), 0u);
}

} // namespace
} // namespace lowlight::testing
