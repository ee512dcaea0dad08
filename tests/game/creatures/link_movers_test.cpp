// Creatures crossing off-mesh links: the pause, the turn and the hump, crossing backwards, links
// without a curve, crossings cut short, and crossing values that scene data may not give.
#include <gmock/gmock.h>

#include "engine/base/math.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/creatures/creature_brain.hpp"
#include "game/creatures/link_movers.hpp"
#include "game/creatures/patrol_behaviour.hpp"
#include "tests/game/creatures/creature_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::OffMeshLinkController;
using game::OffMeshLinkPath;

constexpr glm::vec3 k_from{9.5f, 0.0f, 5.0f};
constexpr glm::vec3 k_to{14.5f, 0.0f, 5.0f};

class LinkMovers : public CreatureTest {
protected:
    // Squares 0..10 and 14..24 (z 0..10) at heights 0 and `far_height`, joined only by a link.
    engine::OffMeshLink& gap(const glm::vec3 to = k_to, const bool curve = true) {
        floor({{0, 0, 10, 10}});
        floor({{14, 0, 24, 10}}, to.y);
        link_object = &make("Gap");
        start = &make("Start", link_object);
        end = &make("End", link_object);
        start->transform().set_position(k_from);
        end->transform().set_position(to);
        auto& link = link_object->add_component<engine::OffMeshLink>();
        link.set_ends(start, end);
        if (curve) {
            path = &link_object->add_component<OffMeshLinkPath>();
        }
        return link;
    }
    // A creature with a controller that records its events, walking to `goal`.
    void spawn(const glm::vec3 position, const glm::vec3 goal) {
        before.clear();
        usage.clear();
        ended.clear();
        body = &creature_body(position);
        agent = body->get_component<engine::NavMeshAgent>();
        agent->set_auto_traverse_off_mesh_link(false);
        controller = &body->add_component<OffMeshLinkController>();
        controller->onBeforeLinkUsage.add_listener(
            [&](const engine::Value&) { before.push_back(now()); });
        controller->onLinkUsage.add_listener([&](const engine::Value&) { usage.push_back(now()); });
        controller->onEndOfLinkUsage.add_listener(
            [&](const engine::Value&) { ended.push_back(now()); });
        body->set_active(true);
        world().run_pending_starts();
        ASSERT_TRUE(agent->set_destination(goal));
    }
    glm::vec3 where() const { return body->transform().position(); }

    engine::GameObject* link_object = nullptr;
    engine::GameObject* start = nullptr;
    engine::GameObject* end = nullptr;
    OffMeshLinkPath* path = nullptr;
    engine::GameObject* body = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    OffMeshLinkController* controller = nullptr;
    std::vector<double> before;
    std::vector<double> usage;
    std::vector<double> ended;
};

TEST_F(LinkMovers, TheCurveRisesOverTheMiddleOfTheLinkAndNeedsBothEnds) {
    gap();
    struct Case {
        const char* name;
        glm::vec3 from, to;
        float amount;
        glm::vec3 point;
    };
    for (const Case& c : {
             Case{"LevelMiddle", {0, 0, 0}, {10, 0, 0}, 0.5f, {5, 2.5f, 0}},
             Case{"LevelStart", {0, 0, 0}, {10, 0, 0}, 0.0f, {0, 0, 0}},
             // Flat at its keys, the hump is no tent: low near the ends, full near the top
             // (a straight line through the keys would give 0.5 and 2).
             Case{"LevelNearTheStart", {0, 0, 0}, {0, 0, 8}, 0.1f, {0, 0.26f, 0.8f}},
             Case{"LevelNearTheTop", {0, 0, 0}, {0, 0, 8}, 0.4f, {0, 2.24f, 3.2f}},
             // Slanted: the hump stands across the link in its vertical plane.
             Case{"Climb", {0, 0, 0}, {4, 4, 0}, 0.5f, {2 - 1.767767f, 2 + 1.767767f, 0}},
             // Straight up or no length: no direction across, so no hump and no NaN.
             Case{"Ladder", {0, 0, 0}, {0, 6, 0}, 0.5f, {0, 3, 0}},
             Case{"Point", {1, 1, 1}, {1, 1, 1}, 0.5f, {1, 1, 1}},
         }) {
        SCOPED_TRACE(c.name);
        start->transform().set_position(c.from);
        end->transform().set_position(c.to);
        const std::optional<glm::vec3> p = path->Evaluate(c.amount);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, c.point.x, 1e-4f);
        EXPECT_NEAR(p->y, c.point.y, 1e-4f);
        EXPECT_NEAR(p->z, c.point.z, 1e-4f);
    }
    EXPECT_EQ(path->Link(), link_object->get_component<engine::OffMeshLink>());
    world().destroy(*end);
    step();
    EXPECT_FALSE(path->Evaluate(0.5f));
    OffMeshLinkPath& loose = make("Loose").add_component<OffMeshLinkPath>();
    EXPECT_FALSE(loose.Evaluate(0.5f));
}

TEST_F(LinkMovers, ACreaturePausesTurnsJumpsTheHumpAndGoesOn) {
    gap();
    spawn({2, 0, 5}, {22, 0, 5});
    body->transform().set_rotation(engine::look_rotation({0, 0, -1})); // facing away
    ASSERT_TRUE(step_until([&] { return !before.empty(); }, 10.0));
    const double t0 = before.front();
    EXPECT_TRUE(controller->is_crossing());
    EXPECT_FALSE(agent->enabled());
    const glm::vec3 standing = where();
    EXPECT_LT(glm::distance(standing, k_from), 1e-3f);

    // Track the crossing frame by frame until the agent has the creature back.
    float peak = 0.0f;
    float peak_x = 0.0f;
    double left_start = -1.0;
    while (controller->is_crossing() && now() < t0 + 5.0) {
        step();
        const glm::vec3 p = where();
        // The turn only ever turns about the vertical axis.
        const glm::vec3 facing = body->transform().rotation() * glm::vec3(0, 0, 1);
        EXPECT_NEAR(facing.y, 0.0f, 1e-5f);
        if (left_start < 0.0 && glm::distance(p, standing) > 1e-4f) {
            left_start = now();
        }
        if (p.y > peak) {
            peak = p.y;
            peak_x = p.x;
        }
    }
    ASSERT_EQ(usage.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(usage.front() - t0, 0.5, 1.5 * frame_step);
    // About 0.2 s of turn, then an eighth of the crossing held in place.
    EXPECT_NEAR(left_start - usage.front(), 0.2 + 0.125, 3 * frame_step);
    EXPECT_NEAR(ended.front() - usage.front(), 1.2, 3 * frame_step);
    EXPECT_NEAR(peak, 2.5f, 1e-3f);
    EXPECT_NEAR(peak_x, 12.0f, 0.1f);
    const glm::vec3 facing = body->transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(facing.x, 0.99f);

    EXPECT_TRUE(agent->enabled());
    EXPECT_FALSE(agent->is_on_off_mesh_link());
    EXPECT_FALSE(controller->linkTraverseCoroutine.is_set());
    ASSERT_TRUE(step_until([&] { return flat_distance(where(), {22, 0, 5}) < 0.1f; }, 10.0));
    EXPECT_EQ(before.size(), 1u);
}

// The controller switches the agent off while it carries the creature over; a patrol walking
// that way waits for the far side instead of counting the crossing as an arrival.
TEST_F(LinkMovers, APatrolOverALinkKeepsItsPointWhileTheCreatureCrosses) {
    gap();
    engine::GameObject& far = point("Far", {20, 0, 5});
    engine::GameObject& near = point("Near", {5, 0, 5});
    body = &creature_body({2, 0, 5});
    agent = body->get_component<engine::NavMeshAgent>();
    agent->set_auto_traverse_off_mesh_link(false);
    controller = &body->add_component<OffMeshLinkController>();
    controller->onBeforeLinkUsage.add_listener(
        [&](const engine::Value&) { before.push_back(now()); });
    controller->onEndOfLinkUsage.add_listener(
        [&](const engine::Value&) { ended.push_back(now()); });
    auto& patrol = body->add_component<game::PatroolCreatureBehaviour>();
    patrol.stoppingChance = 0.0f;
    patrol.patroolPoints = {engine::Ref<engine::GameObject>(&far),
                            engine::Ref<engine::GameObject>(&near)};
    std::vector<double> starts;
    patrol.onStart.add_listener([&](const engine::Value&) { starts.push_back(now()); });
    auto& brain = body->add_component<game::CreatureBrain>();
    brain.defaultBehaviour = &patrol;
    brain.currentBehaviour = &patrol;
    body->set_active(true);
    world().run_pending_starts();

    ASSERT_TRUE(step_until([&] { return !ended.empty(); }, 15.0));
    EXPECT_EQ(starts.size(), 1u); // only the first point was chosen
    ASSERT_TRUE(step_until([&] { return starts.size() == 2; }, 10.0));
    EXPECT_LT(flat_distance(where(), {20, 0, 5}), 0.6f); // it reached the far point first
    EXPECT_EQ(before.size(), 1u);
}

TEST_F(LinkMovers, TheTurnToASteepClimbStaysLevel) {
    gap({14.5f, 4.0f, 5.0f});
    spawn({2, 0, 5}, {22, 4, 5});
    ASSERT_TRUE(step_until([&] { return !usage.empty(); }, 10.0));
    float highest = 0.0f;
    while (controller->is_crossing() && now() < usage.front() + 5.0) {
        step();
        const glm::vec3 facing = body->transform().rotation() * glm::vec3(0, 0, 1);
        EXPECT_NEAR(facing.y, 0.0f, 1e-5f);
        highest = std::max(highest, where().y);
    }
    EXPECT_GT(highest, 4.0f); // over the ledge, not through it
    ASSERT_TRUE(step_until([&] { return flat_distance(where(), {22, 4, 5}) < 0.1f; }, 10.0));
    EXPECT_NEAR(where().y, 4.0f, 0.05f);
}

TEST_F(LinkMovers, WhichWayTheCurveIsRun) {
    struct Case {
        const char* name;
        glm::vec3 from, goal;
        // Moves the link object's start while the creature pauses on the link, or not.
        bool equidistant;
        bool runs_from_start_to_end;
    };
    for (const Case& c : {Case{"FromTheStart", {2, 0, 5}, {22, 0, 5}, false, true},
                          Case{"FromTheEnd", {22, 0, 5}, {2, 0, 5}, false, false},
                          // As far from both ends: run from its end.
                          Case{"Equidistant", {2, 0, 5}, {22, 0, 5}, true, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        gap();
        spawn(c.from, c.goal);
        ASSERT_TRUE(step_until([&] { return !before.empty(); }, 10.0));
        if (c.equidistant) {
            // The mesh keeps the link as built; only the curve and the direction test move.
            const glm::vec3 standing = where();
            start->transform().set_position(standing - (end->transform().position() - standing));
        }
        ASSERT_TRUE(step_until([&] { return !usage.empty(); }, 1.0));
        // Past the turn and the blend the creature is on the curve: which way does it run?
        run(0.5);
        const float x1 = where().x;
        run(0.2);
        ASSERT_TRUE(controller->is_crossing());
        EXPECT_GT(where().y, 0.5f);
        const float towards_end = end->transform().position().x - start->transform().position().x;
        EXPECT_EQ((where().x - x1) * towards_end > 0.0f, c.runs_from_start_to_end);
        TearDown();
    }
}

TEST_F(LinkMovers, ALinkWithoutACurveIsCrossedInOneStepAtTheEnd) {
    gap(k_to, false);
    spawn({2, 0, 5}, {22, 0, 5});
    ASSERT_TRUE(step_until([&] { return !before.empty(); }, 10.0));
    const glm::vec3 standing = where();
    ASSERT_TRUE(step_until([&] { return !ended.empty(); }, 2.0));
    EXPECT_LT(glm::distance(where(), standing), 1e-4f); // it never moved
    EXPECT_NEAR(ended.front() - usage.front(), 0.2, 2 * frame_step);
    EXPECT_TRUE(agent->enabled());
    step();
    EXPECT_FALSE(agent->is_on_off_mesh_link());
    EXPECT_GT(where().x, 14.0f);
    ASSERT_TRUE(step_until([&] { return flat_distance(where(), {22, 0, 5}) < 0.1f; }, 10.0));
}

TEST_F(LinkMovers, ACrossingCutShortGivesTheAgentBack) {
    struct Case {
        const char* name;
        bool destroy_controller; // else the creature is switched off and on again
    };
    for (const Case& c : {Case{"SwitchedOffAndOn", false}, Case{"ControllerRemoved", true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        gap();
        spawn({2, 0, 5}, {22, 0, 5});
        ASSERT_TRUE(step_until([&] { return !usage.empty(); }, 10.0));
        run(0.5); // in the air
        ASSERT_FALSE(agent->enabled());
        if (c.destroy_controller) {
            world().destroy(*controller);
            step();
            EXPECT_TRUE(agent->enabled());
            // Left standing on its link with nobody to carry it over.
            EXPECT_TRUE(agent->is_on_off_mesh_link());
        } else {
            body->set_active(false);
            step();
            body->set_active(true);
            step();
            // Still on its link: the crossing starts over and ends at the far side.
            EXPECT_EQ(before.size(), 2u);
            ASSERT_TRUE(step_until(
                [&] {
                    return flat_distance(where(), {22, 0, 5}) < 0.1f;
                },
                10.0));
            EXPECT_EQ(ended.size(), 1u);
        }
        TearDown();
    }
}

TEST_F(LinkMovers, ASpeedCurveThatStallsEndsTheCrossingWithAnError) {
    gap();
    spawn({2, 0, 5}, {22, 0, 5});
    // Full speed up to 0.4 of the way, then none.
    controller->traverceSpeedOverRatio =
        engine::Curve({{0, 1, 0, 0}, {0.4f, 1, 0, 0}, {0.4f, 0, 0, 0}});
    ASSERT_TRUE(step_until([&] { return !ended.empty(); }, 10.0));
    EXPECT_TRUE(log().contains("Monstr/OffMeshLinkController: the crossing speed",
                               engine::LogLevel::error));
    ASSERT_TRUE(step_until([&] { return flat_distance(where(), {22, 0, 5}) < 0.1f; }, 10.0));
}

TEST_F(LinkMovers, SceneDataGivesTheCurvesAndMayNotStallACrossing) {
    const auto build = [&](const std::string& fields) {
        engine::SceneLoader loader(world(), engine::LayerTable{});
        const auto built = loader.build_scene(nlohmann::json::parse(R"({"objects": [
            { "name": "Monstr", "components": [ { "type": "OffMeshLinkController" )" +
                                                                    fields + R"( } ] },
            { "name": "Gap", "components": [ { "type": "OffMeshLinkPath",
                "heightOverTraverce": [[0, 0], [0.5, 1], [1, 0]] } ] } ]})"),
                                              "Lab.json", "Lab");
        std::string errors;
        for (const std::string& e : built.errors) {
            errors += e + "\n";
        }
        if (built.ok()) {
            loader.spawn(built);
        }
        return errors;
    };
    EXPECT_EQ(build(R"(, "traverceSpeedOverRatio": [[0, 2], [1, 0.5]], "alignRatio": 10)"), "");
    const auto* c = world().find("Monstr")->get_component<OffMeshLinkController>();
    EXPECT_FLOAT_EQ(c->traverceSpeedOverRatio.evaluate(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(c->alignRatio, 10.0f);
    EXPECT_FLOAT_EQ(
        world().find("Gap")->get_component<OffMeshLinkPath>()->heightOverTraverce.evaluate(0.5f),
        1.0f);
    for (const char* field : {"offMeshLinkTraverceSpeed", "alignRatio"}) {
        SCOPED_TRACE(field);
        EXPECT_THAT(build(std::string(R"(, ")") + field + R"(": 0)"),
                    ::testing::AllOf(::testing::HasSubstr("Lab.json"),
                                     ::testing::HasSubstr("Monstr"),
                                     ::testing::HasSubstr(std::string("field '") + field + "'"),
                                     ::testing::HasSubstr("above 0")));
    }
    EXPECT_THAT(build(R"(, "traverceSpeedOverRatio": [[0]])"),
                ::testing::HasSubstr("field 'traverceSpeedOverRatio'"));
}

} // namespace
} // namespace lowlight::testing
