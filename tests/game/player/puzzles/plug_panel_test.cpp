// The plug panel: tapping a plug pulls it out, tapping an empty slot plugs it in at the cost of
// a move; every plug in a correct slot with no wire crossing opens the container, running out
// of moves fails it.
#include <gmock/gmock.h>

#include "engine/audio/audio.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "game/player/puzzles/plug_panel.hpp"
#include "kits/lockkit/panel_wire.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::LHpanelLock;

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
        panel_object->set_active(false);
        panel = &panel_object->add_component<LHpanelLock>();
        panel->lockParent = box.ref();
        panel->activator = player->ref();
        camera = &make("PanelCamera");
        panel->cameraObject = engine::Ref<engine::Camera>(&camera->add_component<engine::Camera>());

        start_slot = slot("SlotA", {-2, 0, 5}, false);
        correct_slot = slot("SlotB", {2, 0, 5}, true);
        wrong_slot = slot("SlotC", {0, 2, 5}, false);
        plug = &make("Plug", start_slot);
        plug->transform().set_position({-2, 0, 5});
        engine::GameObject& wire = make("Wire", plug);
        wire.add_component<engine::LineRenderer>();
        wire.add_component<engine::BoxCollider>().isTrigger = true;
        wire_state = &wire.add_component<kits::PanelWire>();
        engine::GameObject& end = make("Anchor");
        end.transform().set_position({0, -3, 5});
        make("Wire", &end);
        panel->plugs.push_back({plug->ref(), end.ref()});
    }
    engine::GameObject* slot(const std::string& name, const glm::vec3& at, const bool correct) {
        engine::GameObject& s = make(name, panel_object);
        s.set_tag("LHslot");
        s.transform().set_position(at);
        s.add_component<engine::BoxCollider>();
        if (correct) {
            make("CorrectSlot", &s);
        }
        return &s;
    }
    void begin() {
        panel_object->set_active(true);
        step(2);
    }
    // A tap at the screen's centre with the panel camera straight in front of the slot.
    void tap(const engine::GameObject* at) {
        const glm::vec3 p = at->transform().position();
        camera->transform().set_position({p.x, p.y, 0});
        step(2);
        const glm::vec2 centre{static_cast<float>(engine::gui(world()).screen_width()) / 2.0f,
                               static_cast<float>(engine::gui(world()).screen_height()) / 2.0f};
        engine::input(world()).touch_began(0, centre);
        step();
        engine::input(world()).touch_ended(0, centre);
        step();
    }

    engine::GameObject* player = nullptr;
    engine::GameObject* panel_object = nullptr;
    engine::ObjectRef panel_object_ref;
    engine::GameObject* camera = nullptr;
    engine::GameObject* start_slot = nullptr;
    engine::GameObject* correct_slot = nullptr;
    engine::GameObject* wrong_slot = nullptr;
    engine::GameObject* plug = nullptr;
    kits::PanelWire* wire_state = nullptr;
    game::LHcontainer* container = nullptr;
    LHpanelLock* panel = nullptr;
};

TEST_F(PlugPanel, PlugInTheCorrectSlotOpensTheContainer) {
    begin();
    EXPECT_FALSE(player->active_self());
    const auto* line = plug->find_child("Wire")->get_component<engine::LineRenderer>();
    EXPECT_EQ(line->positions[1], glm::vec3(0, -3, 5));
    tap(start_slot);
    EXPECT_EQ(panel->currentPlug.get(), plug);
    EXPECT_EQ(plug->parent(), nullptr);
    run(0.25);
    EXPECT_FLOAT_EQ(plug->transform().position().z, 5.2f);
    tap(correct_slot);
    run(0.6);
    EXPECT_EQ(plug->parent(), correct_slot);
    EXPECT_EQ(panel->movesLeft, 9);
    EXPECT_TRUE(panel->success);
    EXPECT_EQ(line->positions[0], glm::vec3(2, 0, 5));
    run(1.5);
    EXPECT_FALSE(container->locked);
    EXPECT_TRUE(player->active_self());
    EXPECT_EQ(panel_object_ref.get(), nullptr) << "destroyed";
}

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
    run(0.6);
    EXPECT_EQ(plug->parent(), nullptr);
    EXPECT_EQ(panel->movesLeft, 10);
}

TEST_F(PlugPanel, CrossingWireKeepsACorrectPlugFromCounting) {
    begin();
    wire_state->crossing = true;
    tap(start_slot);
    run(0.25);
    tap(correct_slot);
    run(0.6);
    EXPECT_EQ(plug->parent(), correct_slot);
    EXPECT_FALSE(panel->success);
}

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
    EXPECT_TRUE(container->locked);
    EXPECT_TRUE(player->active_self());
    EXPECT_EQ(panel_object_ref.get(), nullptr) << "destroyed";
}

} // namespace
} // namespace lowlight::testing
