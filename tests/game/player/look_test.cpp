// Look-to-activate: a scanner on the player activates the items it looks at from close by, and
// the items switch, copy and restore objects as their flags say.
#include <gmock/gmock.h>

#include <string>

#include "engine/render/camera.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/level/lights_and_sky.hpp"
#include "game/player/look.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::InteractiveItem;
using ::testing::Contains;
using ::testing::HasSubstr;
using State = InteractiveItem::STATE;

// A test adds its objects as JSON, load() turns them into a live scene, and the test then turns
// the eye with face(), lets time pass and reads the outcome through on() and the item's State().
class LookTest : public WorldTest {
protected:
    // Objects are gathered and built as one scene, so that their references meet.
    void add(const std::string& json) { objects_.push_back(nlohmann::json::parse(json)); }
    // Call it once, after the last add(): references such as "enable": ["Shown"] are resolved
    // within the one scene built here.
    void load() {
        engine::SceneLoader loader(world(), engine::LayerTable());
        const engine::BuildResult built =
            loader.build_scene({{"objects", objects_}}, "look.json", world().current_scene_name());
        // Emptied before the result is checked, so a later load() starts from an empty array
        // whether or not this build worked.
        objects_.clear();
        if (!built.ok()) {
            ADD_FAILURE() << built.errors.front();
            // The recorded failure alone would let the test body go on; the exception ends it
            // before it dereferences objects that were not spawned.
            throw std::runtime_error("bad test scene data");
        }
        loader.spawn(built);
    }
    // An item 0.2 wide at (x, 0, z); the player stands at the origin looking along +z.
    void item(const std::string& fields, const std::string& name = "Item", const float x = 0.0f,
              const float z = 0.8f) {
        // The fields are pasted in last, so they must be at least one JSON member and must not end
        // in a comma; anything else makes the parse in add() throw.
        add(R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " +
            std::to_string(z) +
            R"(], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]},
            {"type": "InteractiveItem", )" +
            fields + "}]}");
    }
    // The name must belong to an active object with an InteractiveItem, because both lookups are
    // dereferenced unchecked. The reference stays good only while the item lives, so tests that
    // keep it set "selfDestroy" to false.
    InteractiveItem& get(const char* name) {
        return *world().find(name)->get_component<InteractiveItem>();
    }
    // Objects for the items to switch.
    void props() {
        // The starting states are the reverse of what k_lists brings about, so an undone
        // activation looks just like the start: Shown off, Hidden on.
        add(R"({"name": "Shown", "active": false})");
        add(R"({"name": "Hidden"})");
        add(R"({"name": "Other", "active": false})");
    }
    void player() {
        add(R"({"name": "Player", "components": [{"type": "Look", "m_camera": "Player/Eye"}],
                  "children": [{"name": "Eye"}]})");
    }
    // The player itself is not turned, so the local yaw is also the world yaw: 0 looks along +z at
    // the default item, 90 along +x, and 180 away from both.
    void face(const float yaw) {
        world().find("Player/Eye")->transform().set_local_euler_angles({0.0f, yaw, 0.0f});
    }
    // False for a switched-off object as well as for one that is gone, since the lookup passes
    // over inactive objects.
    bool on(const char* name) const { return world_->find(name) != nullptr; }
    // Gives whole lines of one level, so that Contains matches the full wording and not just a
    // part of it.
    std::vector<std::string> lines(const engine::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& line : log().lines()) {
            if (line.level == level) {
                out.push_back(line.text);
            }
        }
        return out;
    }
    // It has no trailing comma and therefore goes last among an item's fields; whatever a test
    // puts before it ends in a comma.
    static constexpr const char* k_lists = R"("enable": ["Shown"], "disable": ["Hidden"])";

private:
    // Starts as an array because a default json value is null, and a scene without objects would
    // then carry null instead of an empty list.
    nlohmann::json objects_ = nlohmann::json::array();
};

// "selfDestroy" is left out, so its default is what makes the item vanish. The look-away
// afterwards must change nothing, as no item is left to undo its work.
TEST_F(LookTest, ASelfDestroyingItemActsOnceAndVanishes) {
    props();
    item(std::string(R"("actionType": 4, )") + k_lists);
    player();
    load();
    step();
    EXPECT_TRUE(on("Shown"));
    EXPECT_FALSE(on("Hidden"));
    EXPECT_FALSE(on("Item"));
    face(180.0f);
    run(1.0);
    EXPECT_TRUE(on("Shown"));
    EXPECT_FALSE(on("Hidden"));
}

TEST_F(LookTest, AnEveryTimeItemUndoesAtOnceAndActsAgain) {
    props();
    item(std::string(R"("actionType": 5, "selfDestroy": false, )") + k_lists);
    player();
    load();
    InteractiveItem& it = get("Item");
    // The second round proves that an undo leaves the item ready for another look; the round
    // number in the message tells which pass failed.
    for (int round = 0; round < 2; ++round) {
        face(0.0f);
        run(0.5);
        EXPECT_TRUE(on("Shown")) << round;
        EXPECT_FALSE(on("Hidden")) << round;
        EXPECT_EQ(it.State(), State::Activated);
        face(180.0f);
        run(0.5);
        EXPECT_FALSE(on("Shown")) << round;
        EXPECT_TRUE(on("Hidden")) << round;
        EXPECT_EQ(it.State(), State::Deactivated);
    }
}

TEST_F(LookTest, AnItemWithoutEveryTimeUndoesAfterItsDelayAndThenIgnoresLooks) {
    props();
    item(std::string(R"("actionType": 4, "selfDestroy": false,
        "deactivateTime": 2, )") +
         k_lists);
    player();
    load();
    InteractiveItem& it = get("Item");
    step();
    EXPECT_TRUE(on("Shown"));
    face(180.0f);
    run(0.5); // the look-away, at 0.5 s
    EXPECT_EQ(it.State(), State::Transition);
    // The look-away at 0.5 s plus the delay of 2 puts the undo at about 2.5 s. The clock is near
    // 2.25 s after this run, so nothing has changed yet, and near 2.75 s after the next one.
    run(1.75);
    EXPECT_TRUE(on("Shown"));
    run(0.5);
    EXPECT_FALSE(on("Shown"));
    EXPECT_TRUE(on("Hidden"));
    face(0.0f);
    run(1.0);
    EXPECT_FALSE(on("Shown"));
    // The state stays at Transition even though the undo is done, so it does not tell a waiting
    // undo from a finished one; the objects do.
    EXPECT_EQ(it.State(), State::Transition);
}

// Looking away and then back covers both chances to change the item: neither may undo the lists or
// move the state.
TEST_F(LookTest, ALockedItemStaysActivated) {
    props();
    item(std::string(R"("actionType": 12, "selfDestroy": false, )") + k_lists);
    player();
    load();
    InteractiveItem& it = get("Item");
    step();
    face(180.0f);
    run(1.0);
    face(0.0f);
    run(1.0);
    EXPECT_TRUE(on("Shown"));
    EXPECT_FALSE(on("Hidden"));
    EXPECT_EQ(it.State(), State::Activated);
}

TEST_F(LookTest, ACreatingItemMakesOneCopyPerSetSlotAndDestroysThemOnUndo) {
    props();
    // A lamp that dies after a while: its lit bulb is its own child, its dark model is outside.
    add(R"({"name": "Lamp", "active": false, "tag": "Lamp", "children": [{"name": "Bulb"}],
            "components": [{"type": "Light", "intensity": 0.3},
                           {"type": "LampCrash", "LampGorit": "Lamp/Bulb", "LampOFF": "Hidden",
                            "vremya": 100}]})");
    // The null entry checks that slots are kept by position: "enable" has two entries, so
    // "activated" gets two as well, the second one unset.
    item(R"("actionType": 7, "selfDestroy": false,
        "enable": ["Lamp", null], "disable": ["Hidden"])");
    player();
    load();
    InteractiveItem& it = get("Item");
    engine::GameObject* hidden = nullptr; // already switched off by the first look
    // Hidden cannot be found by name while it is off, so it is picked from the roots, which
    // include inactive objects. The conditional keeps the match when later roots have other names.
    for (engine::GameObject* root : world().roots()) {
        hidden = root->name() == "Hidden" ? root : hidden;
    }
    step();
    ASSERT_EQ(it.activated.size(), 2u);
    ASSERT_TRUE(it.activated[0]);
    EXPECT_FALSE(it.activated[1].is_set());
    engine::GameObject& copy = *it.activated[0];
    EXPECT_TRUE(copy.active_in_hierarchy());
    EXPECT_EQ(copy.tag(), "Lamp");
    engine::GameObject* bulb = copy.find_child("Bulb");
    ASSERT_NE(bulb, nullptr);
    // A true copy: its components come with their values and their references re-pointed.
    ASSERT_NE(copy.get_component<engine::Light>(), nullptr);
    EXPECT_FLOAT_EQ(copy.get_component<engine::Light>()->intensity, 0.3f);
    const auto* crash = copy.get_component<game::LampCrash>();
    ASSERT_NE(crash, nullptr);
    EXPECT_EQ(crash->LampGorit.get(), bulb);
    EXPECT_EQ(crash->LampOFF.get(), hidden); // outside the copied tree: kept
    EXPECT_EQ(crash->vremya, 100.0f);
    EXPECT_FALSE(world().find("Lamp")); // the original stays as it was
    EXPECT_FALSE(on("Hidden"));
    // Taken while the bulb still lives: after the undo the plain pointer dangles, whereas the
    // reference can still be asked whether its object is alive.
    const engine::ObjectRef bulb_ref = bulb->ref();
    face(180.0f);
    run(0.5);
    EXPECT_FALSE(it.activated[0]);
    EXPECT_FALSE(bulb_ref.alive()); // the copy goes with its children
    EXPECT_TRUE(on("Hidden"));
}

TEST_F(LookTest, ACopyOfAnObjectBeingDestroyedIsLeftOutWithOneLine) {
    props();
    add(R"({"name": "Lamp", "active": false})");
    add(R"({"name": "Vase", "active": false})");
    item(R"("actionType": 6, "selfDestroy": false, "enable": ["Lamp", "Vase"],
            "disable": ["Hidden"])");
    // The player starts inactive so that no look happens during load(), which leaves time to mark
    // Lamp for destruction first. It must also be the last object added, because it is fetched
    // below as the last root.
    add(R"({"name": "Player", "active": false, "components": [{"type": "Look",
              "m_camera": "Player/Eye"}], "children": [{"name": "Eye"}]})");
    load();
    for (engine::GameObject* root : world().roots()) {
        if (root->name() == "Lamp") {
            world().destroy(*root); // going at the end of this frame
        }
    }
    // Counting from here keeps errors logged earlier out of the sum, so exactly one new line is
    // allowed for the one refused copy.
    const std::size_t before = log().count(engine::LogLevel::error);
    world().roots().back()->set_active(true); // the player looks now
    InteractiveItem& it = get("Item");
    // One refused entry does not stop the activation: Vase, the next entry, is still copied and
    // the item still counts as activated. No frame has passed, so the look comes from switching
    // the player on.
    ASSERT_EQ(it.State(), State::Activated);
    EXPECT_FALSE(it.activated[0].is_set());
    ASSERT_TRUE(it.activated[1]);
    EXPECT_TRUE(it.activated[1]->active_self());
    EXPECT_EQ(log().count(engine::LogLevel::error), before + 1);
    EXPECT_TRUE(
        log().contains("Item/InteractiveItem: field 'enable' [0]", engine::LogLevel::error));
    step(); // the game runs on
    EXPECT_FALSE(on("Hidden"));
}

// The eye faces the item throughout and only the distance changes, so the later activation shows
// that the scanner repeats its try on the same target. The refused look leaves the state at None.
TEST_F(LookTest, AnItemOutOfReachIsTriedAgainAtEveryLook) {
    props();
    item(std::string(R"("actionType": 4, "selfDestroy": false,
        "activateDistance": 1, )") +
             k_lists,
         "Item", 0.0f, 3.0f);
    player();
    load();
    InteractiveItem& it = get("Item");
    run(0.25);
    EXPECT_EQ(it.State(), State::None);
    world().find("Player")->transform().set_position({0.0f, 0.0f, 2.0f}); // exactly 1 away
    run(0.25);
    EXPECT_EQ(it.State(), State::Activated);
    EXPECT_TRUE(on("Shown"));
}

// Each item enables an object of its own, so the undo of A and the activation of B can be told
// apart. A stands on +z and B on +x, a quarter turn away.
TEST_F(LookTest, ALookMovingStraightToAnotherItemSwapsThemInOnePass) {
    props();
    item(R"("actionType": 5, "selfDestroy": false, "enable": ["Shown"])", "A", 0.0f, 0.8f);
    item(R"("actionType": 5, "selfDestroy": false, "enable": ["Other"])", "B", 0.8f, 0.0f);
    player();
    load();
    InteractiveItem& a = get("A");
    InteractiveItem& b = get("B");
    step();
    EXPECT_TRUE(on("Shown"));
    face(90.0f);
    run(0.5);
    EXPECT_EQ(a.State(), State::Deactivated);
    EXPECT_EQ(b.State(), State::Activated);
    EXPECT_FALSE(on("Shown"));
    EXPECT_TRUE(on("Other"));
}

// No working scanner is present, so all the messages come from setting the components up and none
// from a look.
TEST_F(LookTest, SetUpFaultsAreLoggedInTheirOwnWords) {
    add(R"({"name": "Bare", "components": [{"type": "InteractiveItem", "actionType": 4}]})");
    // Second names First's collider as its own. Items are registered by collider, so the two claim
    // the same key and the later one is refused.
    add(R"({"name": "Pair", "children": [
        {"name": "First", "components": [{"type": "BoxCollider"},
            {"type": "InteractiveItem", "actionType": 0}]},
        {"name": "Second", "components": [{"type": "InteractiveItem", "actionType": 4,
            "m_Collider": {"component": "Pair/First/BoxCollider"}}]}]})");
    item(R"("actionType": 13)", "Both", 3.0f);
    add(R"({"name": "Blind", "components": [{"type": "Look"}]})");
    load();
    EXPECT_THAT(lines(engine::LogLevel::error),
                Contains("Blind: Look field 'm_camera' names no object; the scanner stays off"));
    engine::GameObject& pair = *world().find("Pair");
    InteractiveItem& both = get("Both");
    EXPECT_THAT(lines(engine::LogLevel::error), Contains("Add component [Collider] at: Bare"));
    EXPECT_THAT(lines(engine::LogLevel::error),
                Contains("Same component [Collider] for First and Second"));
    EXPECT_THAT(lines(engine::LogLevel::warning),
                Contains("Doesn't set activation flag(Enable|Create) on First"));
    EXPECT_THAT(lines(engine::LogLevel::warning),
                Contains("Use EveryTime or Lock flag. Lock flag was removed."));
    // The warning is matched by a real change of the flags: 13 without the Lock bit, 8, leaves 5,
    // the value the every-time tests use.
    EXPECT_EQ(both.actionType, 5);
    // The refused second item going away leaves the first one registered.
    InteractiveItem& first = *pair.find_child("First")->get_component<InteractiveItem>();
    // Second still refers to the shared collider when it goes, so its clean-up must not remove an
    // entry that belongs to another item.
    world().destroy(*pair.find_child("Second"));
    step();
    EXPECT_EQ(game::Look::item_for(first.Collider()), &first);
    world().destroy(first.game_object());
    step();
    // The holder is static and shared by all scanners, so its size covers every registered item:
    // Bare had no collider, Second was refused and First has just been destroyed.
    EXPECT_EQ(game::Look::itemHolder.size(), 1u); // only "Both"
}

} // namespace
} // namespace lowlight::testing
