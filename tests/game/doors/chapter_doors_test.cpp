// A chapter's key, key-locked door and exit door as scene data lays them out, played by taps:
// the locked door first, then the key, the door again and the exit.
#include <gmock/gmock.h>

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
        scene_set({{"Chapter", nlohmann::json::parse(k_chapter_objects)}});
        ASSERT_TRUE(scenes().start());
        step();
    }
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

} // namespace
} // namespace lowlight::testing
