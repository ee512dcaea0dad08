// The plug panel: tapping a plug pulls it out, tapping an empty slot plugs it in at the cost of
// a move; every plug in a correct slot with no wire crossing opens the container, running out
// of moves fails it.
#include <gmock/gmock.h>

#include "engine/audio/audio.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "game/player/puzzles/plug_panel.hpp"
#include "kits/lockkit/panel_wire.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::LHpanelLock;

// Builds a small panel in a test world, plays it with simulated touches and checks where the plug,
// moves, markers and container end up. SetUp leaves the panel switched off with one plug in a slot
// that is not correct, so a test adds plugs or changes the move limit first and then calls
// begin(). After that, tap() puts the camera in front of a slot and presses the screen's centre.
// The lift and the plug-in take time, so tests let 0.25 s and 0.6 s pass before relying on their
// results. A finished panel is destroyed, and its end is read through panel_object_ref.
class PlugPanel : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        player = &make("Player");
        engine::GameObject& box = make("Box");
        container = &box.add_component<game::LHcontainer>();
        container->activatorTag = "none";

        panel_object = &make("Panel");
        panel_object_ref = panel_object->ref();
        // Kept off while it is being set up, so the fields below and each test's own changes are
        // in place before begin() switches it on.
        panel_object->set_active(false);
        panel = &panel_object->add_component<LHpanelLock>();
        panel->lockParent = box.ref();
        panel->activator = player->ref();
        camera = &make("PanelCamera");
        panel->cameraObject = engine::Ref<engine::Camera>(&camera->add_component<engine::Camera>());

        // slot() looks this material up by name for a correct slot's marker, so it has to be
        // registered before SlotB is built.
        world().assets().add<engine::Material>("Marker");
        panel->colorSlotCorrect = {0, 0, 1, 1};
        panel->colorSlotWrong = {1, 1, 0, 1};

        start_slot = slot("SlotA", {-2, 0, 5}, false);
        correct_slot = slot("SlotB", {2, 0, 5}, true);
        wrong_slot = slot("SlotC", {0, 2, 5}, false);
        plug = add_plug(start_slot, {0, -3, 5});
    }
    engine::GameObject* slot(const std::string& name, const glm::vec3& at, const bool correct) {
        engine::GameObject& s = make(name, panel_object);
        s.set_tag("LHslot");
        s.transform().set_position(at);
        s.add_component<engine::BoxCollider>();
        // A slot counts as correct through its "CorrectSlot" child, whose material also carries
        // the colour that marker() reads.
        if (correct) {
            make("CorrectSlot", &s).add_component<engine::MeshRenderer>().materials = {
                engine::AssetRef<engine::Material>(
                    world().assets().find<engine::Material>("Marker"))};
        }
        return &s;
    }
    // A plug in the slot whose wire runs to an anchor at `end`; the wire's crossing trigger moves
    // with a kinematic body, as scene data gives it.
    engine::GameObject* add_plug(engine::GameObject* in, const glm::vec3& end) {
        engine::GameObject& p = make("Plug", in);
        p.transform().set_position(in->transform().position());
        engine::GameObject& wire = make("Wire", &p);
        wire.add_component<engine::LineRenderer>();
        wire.add_component<engine::BoxCollider>().isTrigger = true;
        wire.add_component<engine::Rigidbody>().isKinematic = true;
        wire.add_component<kits::PanelWire>();
        // Numbered by the plugs already listed: Anchor0 for the fixture's plug, Anchor1 for one a
        // test adds.
        engine::GameObject& anchor = make("Anchor" + std::to_string(panel->plugs.size()));
        anchor.transform().set_position(end);
        make("Wire", &anchor);
        panel->plugs.push_back({p.ref(), anchor.ref()});
        return &p;
    }
    static void put(engine::GameObject* plug, engine::GameObject* in) {
        // Parent first, then position, so the plug ends at the slot's place whatever reparenting
        // does to its transform. The wire's far end stays at its anchor.
        plug->set_parent(in);
        plug->transform().set_position(in->transform().position());
    }
    // For slots built with `correct` set; the others have no "CorrectSlot" child to read.
    glm::vec4 marker(const engine::GameObject* in) const {
        return in->find_child("CorrectSlot")
            ->get_component<engine::MeshRenderer>()
            ->material()
            .color("_Color");
    }
    void begin() {
        panel_object->set_active(true);
        step(2);
    }
    // A tap at the screen's centre with the panel camera straight in front of the slot.
    void tap(const engine::GameObject* at) {
        aim(at);
        step(2);
        press();
    }
    void aim(const engine::GameObject* at) {
        const glm::vec3 p = at->transform().position();
        // Slots lie at z = 5 and the camera stays at z = 0, so matching x and y puts the slot at
        // the centre of the view, where press() touches.
        camera->transform().set_position({p.x, p.y, 0});
    }
    // A finger down for one frame and up the next.
    void press() {
        const glm::vec2 centre{static_cast<float>(engine::gui(world()).screen_width()) / 2.0f,
                               static_cast<float>(engine::gui(world()).screen_height()) / 2.0f};
        engine::input(world()).touch_began(0, centre);
        // The frame between the two events lets the panel see the finger down before it sees it
        // lifted.
        step();
        engine::input(world()).touch_ended(0, centre);
        step();
    }

    engine::GameObject* player = nullptr;
    engine::GameObject* panel_object = nullptr;
    // Still usable after the panel is destroyed, when it yields null; panel_object and panel would
    // dangle by then.
    engine::ObjectRef panel_object_ref;
    engine::GameObject* camera = nullptr;
    engine::GameObject* start_slot = nullptr;
    engine::GameObject* correct_slot = nullptr;
    engine::GameObject* wrong_slot = nullptr;
    engine::GameObject* plug = nullptr;
    game::LHcontainer* container = nullptr;
    LHpanelLock* panel = nullptr;
};

TEST_F(PlugPanel, PlugInTheCorrectSlotOpensTheContainer) {
    begin();
    EXPECT_FALSE(player->active_self());
    const auto* line = plug->find_child("Wire")->get_component<engine::LineRenderer>();
    // Index 1 is the wire's anchored end; index 0 is the plug's end, checked below once the plug
    // has moved to SlotB.
    EXPECT_EQ(line->positions[1], glm::vec3(0, -3, 5));
    tap(start_slot);
    EXPECT_EQ(panel->currentPlug.get(), plug);
    EXPECT_EQ(plug->parent(), nullptr);
    run(0.25);
    // Pulling out lifts the plug 0.2 along z, from the slot's 5 to 5.2, and leaves it without a
    // parent.
    EXPECT_FLOAT_EQ(plug->transform().position().z, 5.2f);
    tap(correct_slot);
    run(0.6);
    EXPECT_EQ(plug->parent(), correct_slot);
    EXPECT_EQ(panel->movesLeft, 9);
    EXPECT_TRUE(panel->success);
    EXPECT_EQ(line->positions[0], glm::vec3(2, 0, 5));
    // Success is set as soon as the plug is in, but the container opens, the player returns and
    // the panel goes only after a further delay.
    run(1.5);
    EXPECT_FALSE(container->locked);
    EXPECT_TRUE(player->active_self());
    EXPECT_EQ(panel_object_ref.get(), nullptr) << "destroyed";
}

// The move is charged for a change of slot, not for the pull or the plug-in itself: out of SlotA
// and back into SlotA leaves all 10.
TEST_F(PlugPanel, PuttingAPlugBackCostsNoMove) {
    begin();
    tap(start_slot);
    run(0.25);
    tap(start_slot);
    run(0.6);
    EXPECT_EQ(plug->parent(), start_slot);
    EXPECT_EQ(panel->movesLeft, 10);
    EXPECT_FALSE(panel->success);
}

TEST_F(PlugPanel, TapsThatCannotMoveAPlugDoNothing) {
    begin();
    tap(wrong_slot); // empty hands, empty slot
    EXPECT_EQ(panel->currentPlug.get(), nullptr);
    tap(start_slot);
    tap(correct_slot); // still lifting: ignored
    // Long enough for a whole plug-in (0.2 s + 0.3 s), so a plug still without a parent shows the
    // early tap was dropped, not merely delayed.
    run(0.6);
    EXPECT_EQ(plug->parent(), nullptr);
    EXPECT_EQ(panel->movesLeft, 10);
}

TEST_F(PlugPanel, ATapInThePauseBetweenAPlugInsTwoMovesCountsNoSecondMove) {
    begin();
    tap(start_slot);
    run(0.25);
    tap(wrong_slot); // the plug-in starts: 0.2 s across, then 0.3 s before it goes in
    aim(correct_slot);
    // Puts the press after the 0.2 s travel and inside the 0.3 s pause, when the plug is over
    // SlotC but not yet its child.
    run(0.2);
    press();
    // Leaves time for a second plug-in to finish, had one begun; it would show as a plug in SlotB
    // or as 8 moves left.
    run(1.0);
    EXPECT_EQ(plug->parent(), wrong_slot);
    EXPECT_EQ(panel->movesLeft, 9);
    EXPECT_EQ(panel->currentPlug.get(), nullptr);
}

TEST_F(PlugPanel, CrossingWiresKeepCorrectPlugsFromCounting) {
    // With the first plug in SlotB, its wire runs from (2, 0) to (0, -3). A wire from (4, 0) to
    // (-4, -3) meets it a third of the way down, at about (1.33, -1); one from (4, 0) to (4, -3)
    // stays at x = 4 and misses it.
    const std::pair<glm::vec3, bool> cases[] = {
        {{-4, -3, 5}, true},  // the second wire runs across the first
        {{4, -3, 5}, false}}; // straight down beside it
    for (const auto& [end, crossed] : cases) {
        SCOPED_TRACE(crossed ? "crossed" : "apart");
        if (!crossed) {
            // The first case has used up its panel, so the world is rebuilt by hand; SetUp also
            // points `plug`, `panel` and the slots at the new objects.
            TearDown();
            SetUp();
        }
        engine::GameObject* other_slot = slot("SlotD", {4, 0, 5}, true);
        add_plug(other_slot, end);
        begin();
        EXPECT_FALSE(panel->success) << "the first plug is not in a correct slot";
        tap(start_slot);
        run(0.25);
        tap(correct_slot);
        run(0.6);
        ASSERT_EQ(plug->parent(), correct_slot);
        EXPECT_EQ(panel->success, !crossed);
        // Markers report the plug in their own slot and ignore crossings, so both show the correct
        // colour even in the crossed case.
        EXPECT_EQ(marker(correct_slot), panel->colorSlotCorrect);
        EXPECT_EQ(marker(other_slot), panel->colorSlotCorrect);
    }
}

// No tap is made, so the panel has to judge its starting layout itself. The crossed case fails if
// it declares success before the wires' triggers have had a chance to touch.
TEST_F(PlugPanel, APanelThatStartsSolvedOpensOnceItsWiresHaveMet) {
    for (const bool crossed : {true, false}) {
        SCOPED_TRACE(crossed ? "crossed" : "apart");
        if (!crossed) {
            TearDown();
            SetUp();
        }
        put(plug, correct_slot);
        add_plug(slot("SlotD", {4, 0, 5}, true),
                 crossed ? glm::vec3(-4, -3, 5) : glm::vec3(4, -3, 5));
        begin();
        step(2);
        EXPECT_EQ(panel->success, !crossed);
        EXPECT_FALSE(panel->failure);
    }
}

TEST_F(PlugPanel, SlotMarkersShowWhetherTheyHoldAPlug) {
    put(plug, correct_slot);
    add_plug(start_slot, {-2, -3, 5}); // not in a correct slot: the panel is not solved
    begin();
    EXPECT_EQ(marker(correct_slot), panel->colorSlotCorrect);
    tap(correct_slot);
    EXPECT_EQ(panel->currentPlug.get(), plug);
    // The colour changes with the tap itself, without waiting for the lift to finish.
    EXPECT_EQ(marker(correct_slot), panel->colorSlotWrong);
}

// The plug-in leaves the panel both solved and at 0 moves; success has to take precedence, with
// failure left unset.
TEST_F(PlugPanel, LastMoveWinsEvenWhenItUsesTheLastMove) {
    panel->movesLeft = 1;
    begin();
    tap(start_slot);
    run(0.25);
    tap(correct_slot);
    run(0.6);
    EXPECT_EQ(panel->movesLeft, 0);
    EXPECT_TRUE(panel->success);
    EXPECT_FALSE(panel->failure);
}

TEST_F(PlugPanel, RunningOutOfMovesFails) {
    panel->movesLeft = 1;
    begin();
    tap(start_slot);
    run(0.25);
    tap(wrong_slot);
    run(0.6);
    EXPECT_TRUE(panel->failure);
    run(1.0);
    // Failing gives the player back and removes the panel just as solving does; the container
    // staying locked is the difference.
    EXPECT_TRUE(container->locked);
    EXPECT_TRUE(player->active_self());
    EXPECT_EQ(panel_object_ref.get(), nullptr) << "destroyed";
}

} // namespace
} // namespace lowlight::testing
