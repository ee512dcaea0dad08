// The poltergeist zone: which loose objects it gathers, when they float, when they are hurled
// at the player and when they fall again.
#include "engine/physics/rigidbody.hpp"
#include "game/level/poltergeist.hpp"
#include "tests/game/level/level_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// The scene gives the zone bodies inside, at the edge and outside, plus two kinematic visitors
// that differ by tag. Tests start it with play_zone, send a visitor in with walk_in and then read
// the bodies at fixed times.
class Poltergeist : public LevelScriptTest {
protected:
    // The zone (its fields overridden by `fields`) over a chair and a vase with a handle, a box
    // far outside it, the player and a cat far away.
    void play_zone(const json& shape = {{"type", "BoxCollider"}, {"size", {4, 2, 4}}},
                   const json& fields = json::object()) {
        json trigger = shape;
        trigger["isTrigger"] = true;
        json paranormal = {{"type", "ParanormalZone"}};
        // Keys in fields replace or extend the script's data; the default empty object leaves the
        // script on its own values.
        paranormal.update(fields);
        // The boxes are 0.5 wide and start at height 0.5. The floor's top is at 0, so they drop a
        // quarter unit and come to rest with their centre near 0.25.
        const auto box = [](const std::string& name, const glm::vec3 at) {
            return json{
                {"name", name},
                {"position", {at.x, at.y, at.z}},
                {"components",
                 {{{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}}, {{"type", "Rigidbody"}}}}};
        };
        // The default zone reaches x = 2, so the vase straddles its edge. The handle has a
        // collider but no Rigidbody of its own, so one body can be found through two colliders.
        json two = box("Vase", {2, 0.5f, 0});
        two["children"] = {
            {{"name", "Handle"},
             {"components", {{{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}}}}}};
        play_scene(json::array(
            {{{"name", "Floor"},
              {"position", {0, -0.5, 0}},
              {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}},
             {{"name", "Zone"}, {"components", {trigger, paranormal}}},
             box("Chair", {-1, 0.5f, 1}),
             two,
             box("Far", {15, 0.5f, 0}),
             {{"name", "Player"},
              {"tag", "Player"},
              {"position", {30, 1, 0}},
              {"components",
               {{{"type", "BoxCollider"}}, {{"type", "Rigidbody"}, {"isKinematic", true}}}}},
             {{"name", "Cat"},
              {"position", {30, 1, 10}},
              {"components",
               {{{"type", "BoxCollider"}}, {{"type", "Rigidbody"}, {"isKinematic", true}}}}}}));
    }
    game::ParanormalZone& zone() { return *object("Zone").get_component<game::ParanormalZone>(); }
    engine::Rigidbody& body(const std::string& name) {
        return *object(name).get_component<engine::Rigidbody>();
    }
    // Places the visitor at the zone's centre line without a path, then runs long enough for
    // physics to report the entry.
    void walk_in(const std::string& who) {
        object(who).transform().set_position({0, 1, 0});
        run(0.125);
    }
};

TEST_F(Poltergeist, TheZoneGathersEachLooseBodyInItOnce) {
    play_zone();
    // Two bodies, not three: the handle must not add the vase again, and the floor, which also
    // overlaps the zone, has no Rigidbody. The assertion stops the test before the indexing below
    // could go out of range.
    ASSERT_EQ(zone().bodies.size(), 2u);
    EXPECT_EQ(zone().bodies[0].get(), &body("Chair"));
    EXPECT_EQ(zone().bodies[1].get(), &body("Vase"));
}

TEST_F(Poltergeist, ABodyListedTwiceInTheSceneIsMovedOnceAndGetsItsDragsBack) {
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic);
        // Chair is listed twice, and Far is listed although it lies outside the zone.
        play_zone({{"type", "BoxCollider"}, {"size", {4, 2, 4}}},
                  {{"getBodiesAutomaticaly", automatic}, {"bodies", {"Chair", "Far", "Chair"}}});
        std::vector<const engine::Rigidbody*> gathered;
        for (const auto& b : zone().bodies) {
            gathered.push_back(b.get());
        }
        // The first mention fixes the order. The automatic search then adds the vase alone, since
        // the chair is already in the list.
        std::vector<const engine::Rigidbody*> expected = {&body("Chair"), &body("Far")};
        if (automatic) {
            expected.push_back(&body("Vase"));
        }
        EXPECT_EQ(gathered, expected);

        walk_in("Player");
        run_to(2.0);
        EXPECT_FLOAT_EQ(body("Chair").drag, 2.0f);
        // Had the chair been handled twice, the second pass could have taken the raised drag of 2
        // for the original and restored that. The values 0 and 0.05 are the ones the body had
        // before the zone touched it.
        run_to(4.25);
        for (const std::string name : {"Chair", "Far"}) {
            EXPECT_TRUE(body(name).useGravity) << name;
            EXPECT_FLOAT_EQ(body(name).drag, 0.0f) << name;
            EXPECT_FLOAT_EQ(body(name).angularDrag, 0.05f) << name;
        }
        next_case();
    }
}

TEST_F(Poltergeist, ThePlayerSetsItOffBodiesFloatAreHurledAndFallAgain) {
    play_zone();
    // The cat has the same components as the player but no tag, so its entry must leave the zone
    // waiting.
    walk_in("Cat");
    EXPECT_FALSE(zone().wasTriggered);
    walk_in("Player");
    EXPECT_TRUE(zone().wasTriggered);
    // Half a second in, the zone has fired but gravity is still on; the floating starts later.
    run_to(0.5);
    EXPECT_TRUE(body("Chair").useGravity);
    run_to(2.0);
    EXPECT_FALSE(body("Chair").useGravity);
    EXPECT_FLOAT_EQ(body("Chair").drag, 2.0f);
    // The chair rested below 0.5, so a height above 1 shows that it really rose and did not merely
    // lose its weight.
    EXPECT_GT(object("Chair").transform().position().y, 1.0f);
    run_to(4.25);
    EXPECT_TRUE(body("Chair").useGravity);
    EXPECT_FLOAT_EQ(body("Chair").drag, 0.0f);
    EXPECT_FLOAT_EQ(body("Vase").angularDrag, 0.05f);

    // It has fired: a later entry leaves the bodies alone.
    object("Player").transform().set_position({30, 1, 0});
    // Physics has to see the player outside before the return, otherwise there would be no second
    // entry to test.
    run(0.25);
    walk_in("Player");
    run(1.0);
    EXPECT_TRUE(body("Chair").useGravity);
}

TEST_F(Poltergeist, ABodyDestroyedMeanwhileIsSkipped) {
    play_zone();
    walk_in("Player");
    run_to(1.0);
    // The vase goes after the zone has fired and before the bodies are let fall, so the zone still
    // lists it. The later steps must pass over it and finish with the chair.
    world().destroy(object("Vase"));
    run_to(4.25);
    EXPECT_TRUE(body("Chair").useGravity);
    EXPECT_EQ(dump_log().find("error"), std::string::npos) << dump_log();
}

TEST_F(Poltergeist, ACapsuleSearchIsReportedAndGathersNothing) {
    // The chair is about 1.4 from the zone's axis, inside the radius of 2, so the empty list comes
    // from the shape and not from the distance.
    play_zone({{"type", "CapsuleCollider"}, {"radius", 2}, {"height", 4}});
    EXPECT_TRUE(zone().bodies.empty());
    EXPECT_NE(dump_log().find("For auto body adding you should use only box or sphere colliders"),
              std::string::npos);
}

} // namespace
} // namespace lowlight::testing
