// The cockroach swarm: how many cockroaches crawl, how big they are, where they appear and how
// they move, and the trigger that lets them loose.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/level/cockroach_swarm.hpp"
#include "tests/support/scene_set.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Builds a scene set on disk in which the swarm makes its cockroaches from a template, then starts
// it through the scene manager. Tests change the public fields of nest() while the scene runs, let
// a frame pass so that the swarm notices, and look at its slots through roaches(). A slot's index
// matters throughout: cockroaches fill the slots from the front, and the rest stay empty.
class Swarm : public WorldTest {
protected:
    // A scene with the swarm "Nest" (its fields overridden by `fields`) at height 0.5 over the
    // rectangle x 0..4, z 0..2, with ten slots, and a cockroach template of scale 0.5 facing +X.
    void play(const json& fields, const bool enabled = true, const json& extra = json::array()) {
        const std::filesystem::path set = dir / "swarm";
        json swarm = {{"type", "Insects"},
                      {"enabled", enabled},
                      {"TheNumberCockroach", 10},
                      {"SpeedMove", 1.0},
                      {"MinX", 0},
                      {"MaxX", 4},
                      {"MinZ", 0},
                      {"MaxZ", 2},
                      {"Cockroach", json(10, nullptr)},
                      {"CockroachPrefab", "Roach"}};
        // Merged last, so a test's fields win over the defaults above.
        swarm.update(fields);
        json objects =
            json::array({{{"name", "Nest"}, {"position", {0, 0.5, 0}}, {"components", {swarm}}}});
        for (const auto& o : extra) {
            objects.push_back(o);
        }
        write_scene_set(set, {"Test"}, objects, R"({"templates": {"Roach": {"object": {
            "name": "Roach", "scale": [0.5, 0.5, 0.5], "rotation": [0, 90, 0],
            "components": [{"type": "InsetChild", "SpeedRotate": 100, "DistanceStop": 0.1}]}}}})",
                        json::array());
        engine::SceneManager& manager = engine::SceneManager::install(world(), set);
        // A failed ASSERT leaves only this function; the calling test carries on after it.
        ASSERT_TRUE(manager.setup_errors().empty());
        ASSERT_TRUE(manager.start("Test"));
        // One frame, so that an enabled swarm has filled its slots by the time play returns.
        run(1.0 / 64);
    }
    game::Insects& nest() { return *world().find("Nest")->get_component<game::Insects>(); }
    // Keeps the slot order and gives null for an empty slot. The pointers are a snapshot: once the
    // swarm has run again they may name cockroaches that are gone.
    std::vector<engine::GameObject*> roaches() {
        std::vector<engine::GameObject*> out;
        for (const engine::ObjectRef& r : nest().Cockroach) {
            out.push_back(r.get());
        }
        return out;
    }
};

TEST_F(Swarm, CockroachesAppearInTheRectangleAtTheSwarmsHeightWithItsSize) {
    play({{"Size", 2.0}});
    for (const engine::GameObject* r : roaches()) {
        ASSERT_TRUE(r);
        const glm::vec3 p = r->transform().position();
        EXPECT_GE(p.x, -0.1f);
        EXPECT_LE(p.x, 4.1f);
        EXPECT_GE(p.z, -0.1f);
        EXPECT_LE(p.z, 2.1f);
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        // Size replaces the template's scale and does not multiply it: 2.0, where 0.5 times 2
        // would give 1.0.
        EXPECT_EQ(r->transform().local_scale(), glm::vec3(2.0f));
    }
}

TEST_F(Swarm, ASmallerCountRemovesTheLastSlotsAndALargerOneRefillsThem) {
    play(json::object());
    nest().TheNumberCockroach = 5;
    run(1.0 / 64);
    const auto fewer = roaches();
    for (int i = 0; i < 10; ++i) {
        // Slots 0 to 4 keep their cockroaches and slots 5 to 9 are emptied.
        EXPECT_EQ(fewer[static_cast<std::size_t>(i)] != nullptr, i < 5) << i;
    }
    nest().TheNumberCockroach = 10;
    run(1.0 / 64);
    for (const engine::GameObject* r : roaches()) {
        ASSERT_TRUE(r);
    }
    // Added without SpawnEqualsSize, they keep the template's scale until Size changes.
    EXPECT_EQ(roaches()[7]->transform().local_scale(), glm::vec3(0.5f));
    // Slot 2 was never emptied, so it still has the scale 1.0 it got from the swarm at the start,
    // while slot 7 holds a new one.
    EXPECT_EQ(roaches()[2]->transform().local_scale(), glm::vec3(1.0f));
    nest().Size = 3.0f;
    run(1.0 / 64);
    for (const engine::GameObject* r : roaches()) {
        EXPECT_EQ(r->transform().local_scale(), glm::vec3(3.0f));
    }
}

TEST_F(Swarm, RandomSizesAreDealtOnceAndSwitchingThemOffRestoresTheSize) {
    play({{"MinSize", 1.0}, {"MaxSize", 2.0}});
    // Switched on after the cockroaches have appeared, so the sizes are dealt to ones that already
    // exist.
    nest().RandomSize = true;
    run(1.0 / 64);
    std::vector<float> dealt;
    for (const engine::GameObject* r : roaches()) {
        const float s = r->transform().local_scale().x;
        EXPECT_GE(s, 1.0f);
        EXPECT_LE(s, 2.0f);
        dealt.push_back(s);
    }
    run(0.5);
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        // Compared exactly: sizes dealt anew in any later frame would show up here.
        EXPECT_EQ(roaches()[i]->transform().local_scale().x, dealt[i]);
    }
    nest().RandomSize = false;
    run(1.0 / 64);
    for (const engine::GameObject* r : roaches()) {
        // They return to the swarm's Size, 1.0 when none is given, and not to the template's 0.5.
        EXPECT_EQ(r->transform().local_scale(), glm::vec3(1.0f));
    }
}

TEST_F(Swarm, ReplacementSwapsOneCockroachEveryPeriod) {
    play({{"Mode", 2}, {"TimeDestroy", 3.0}, {"TheNumberCockroach", 4}});
    // Only the addresses are compared later. The replaced cockroach must not be reached through
    // this list.
    const auto before = roaches();
    // With the frame from play this stops short of the 3.0 s period. The next half second crosses
    // it once and ends far from the second swap at 6 s.
    run(2.75);
    EXPECT_EQ(roaches(), before);
    run(0.5);
    const auto after = roaches();
    int replaced = 0;
    // The count is 4, so only the first four slots are filled.
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(after[i]);
        replaced += after[i] != before[i] ? 1 : 0;
    }
    EXPECT_EQ(replaced, 1);
}

TEST_F(Swarm, AShuttlingCockroachRunsBetweenItsTwoPoints) {
    play({{"Mode", 1}, {"TheNumberCockroach", 1}});
    const auto& roach = *roaches()[0];
    const game::InsetChild& child = *roach.get_component<game::InsetChild>();
    // Copies, so that the check at the end would notice if the cockroach were given new points on
    // its way.
    const glm::vec3 a = child.ZapStartPos;
    const glm::vec3 b = child.ZapEndPos;
    std::vector<int> states;
    for (int i = 0; i < 64 * 20; ++i) {
        run(1.0 / 64);
        // Records a state only when it differs from the last one. Three entries in 20 s therefore
        // mean at least two changes, so the cockroach did not stop at its first point.
        if (states.empty() || states.back() != child.mode2) {
            states.push_back(child.mode2);
        }
    }
    EXPECT_EQ(child.ZapStartPos, a);
    EXPECT_EQ(child.ZapEndPos, b);
    EXPECT_GE(states.size(), 3u);
}

TEST_F(Swarm, ACockroachStandingOnItsTargetKeepsItsFacing) {
    // A one-point rectangle and no speed: every target is where the cockroach stands.
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        play({{"Mode", mode},
              {"TheNumberCockroach", 1},
              {"SpeedMove", 0.0},
              {"MinX", 2},
              {"MaxX", 2},
              {"MinZ", 1},
              {"MaxZ", 1}});
        run(0.5);
        const engine::Transform& t = roaches()[0]->transform();
        // The template faces +X. The way to the target has zero length and gives no direction to
        // turn to, so this facing has to survive, without becoming NaN.
        EXPECT_NEAR(t.forward().x, 1.0f, 1e-4f);
        EXPECT_NEAR(t.forward().z, 0.0f, 1e-4f);
        EXPECT_EQ(t.position(), glm::vec3(2.0f, 0.5f, 1.0f));
        // The second mode needs a fresh world. The SetUp after the last turn is matched by the
        // TearDown that the test framework calls itself.
        TearDown();
        SetUp();
    }
}

TEST_F(Swarm, ThePlayersTriggerLetsADisabledSwarmLoose) {
    // The box reaches from x = 9 to x = 11, so the player at x = 20 starts well outside it.
    const json trigger = {{"name", "Trigger"},
                          {"position", {10, 0, 0}},
                          {"components",
                           {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
                            {{"type", "InsetCollider"},
                             {"_Insects", "Nest"},
                             {"OnInsectsTrigger", true},
                             {"NameTagPlayer", "Player"}}}}};
    const json player = {
        {"name", "Player"},
        {"tag", "Player"},
        {"position", {20, 0, 0}},
        {"components",
         {{{"type", "BoxCollider"}}, {{"type", "Rigidbody"}, {"isKinematic", true}}}}};
    play(json::object(), false, json::array({trigger, player}));
    run(0.25);
    // The swarm is disabled, so neither the frame in play nor this quarter second may fill a slot.
    EXPECT_FALSE(roaches()[0]);
    world().find("Player")->transform().set_position({10, 0, 0});
    run(0.25);
    EXPECT_TRUE(nest().enabled());
    EXPECT_TRUE(roaches()[0]);
}

TEST_F(Swarm, TooFewSlotsAreReportedNamingTheField) {
    // Three cockroaches are asked of two slots.
    play({{"Cockroach", json(2, nullptr)}, {"TheNumberCockroach", 3}});
    std::string errors;
    // All log lines are joined, so a failure prints everything that was reported.
    for (const auto& line : log().lines()) {
        errors += line.text + "\n";
    }
    EXPECT_NE(errors.find("Insects.Cockroach"), std::string::npos) << errors;
}

} // namespace
} // namespace lowlight::testing
