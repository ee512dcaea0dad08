// A creature as scene data writes it, in a small lab: a floor around a wall, two patrol points
// and a player with the first-person damage handler. It patrols without seeing the player behind
// the wall, sees the player step out, chases and strikes, and strikes again.
#include <gmock/gmock.h>

#include "engine/anim/animator.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/creatures/attack_behaviour.hpp"
#include "game/creatures/creature_eyes.hpp"
#include "game/creatures/patrol_behaviour.hpp"
#include "kits/fpc/damage_handler.hpp"
#include "tests/game/creatures/creature_fixture.hpp"

namespace lowlight::testing {
namespace {

// The floor leaves a gap for the wall (x 14.5 to 15.5, z 0 to 10), so paths go round its end.
const char* const k_lab = R"({
  "scene": "Lab",
  "objects": [
    { "name": "Floor", "components": [ { "type": "NavMeshSurface",
        "vertices": [[0, 0, 0], [14.5, 0, 0], [14.5, 0, 20], [0, 0, 20],
                     [15.5, 0, 0], [30, 0, 0], [30, 0, 20], [15.5, 0, 20],
                     [14.5, 0, 10], [15.5, 0, 10]],
        "polygons": [[0, 1, 8, 2, 3], [4, 5, 6, 7, 9], [8, 9, 7, 2]] } ] },
    { "name": "Wall", "position": [15, 1.5, 5],
      "components": [ { "type": "BoxCollider", "size": [1, 3, 10] } ] },
    { "name": "Points", "children": [
        { "name": "A", "position": [3, 0, 3] }, { "name": "B", "position": [11, 0, 3] } ] },
    { "name": "Player", "tag": "Player", "layer": "Ignore Raycast", "position": [25, 1, 3],
      "components": [
        { "type": "CharacterController", "height": 1.8, "radius": 0.35 },
        { "type": "FPDamageHandler", "health": 100 },
        { "type": "CreatureTarget", "lookTransform": "Player/Head" } ],
      "children": [ { "name": "Head", "layer": "Ignore Raycast", "position": [0, 0.7, 0] } ] },
    { "name": "Monstr", "tag": "Monstr", "layer": "Ignore Raycast", "position": [3, 0, 3],
      "components": [
        { "type": "NavMeshAgent", "speed": 3.5, "stoppingDistance": 0 },
        { "type": "PatroolCreatureBehaviour", "mode": "Forward", "stoppingChance": 0.3,
          "patroolPoints": ["Points/A", "Points/B"] },
        { "type": "BasicAttackCreatureBehaviour" },
        { "type": "StunBehaviour" },
        { "type": "CamuflageBehaviour" },
        { "type": "CreatureBrain",
          "defaultBehaviour": { "component": "Monstr/PatroolCreatureBehaviour" },
          "currentBehaviour": { "component": "Monstr/PatroolCreatureBehaviour" } },
        { "type": "CreatureEyes", "raycastPosition": "Monstr/Eye",
          "visibilityBlockingMask": ["Default"] },
        { "type": "SphereCollider", "isTrigger": true, "radius": 25 },
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
        { "type": "CreatureHealth", "health": 100 },
        { "type": "AnimationController" } ],
      "children": [
        { "name": "Eye", "layer": "Ignore Raycast", "position": [0, 1.6, 0] },
        { "name": "Body", "layer": "Ignore Raycast", "position": [0, 1, 0],
          "components": [
            { "type": "CapsuleCollider", "radius": 0.4, "height": 2 },
            { "type": "CreatureDamageTransferer", "damageMultiplier": 1 },
            { "type": "Animator", "controller": {
                "states": [ { "name": "Walk", "loop": true }, { "name": "Hit" } ],
                "parameters": [ { "name": "Speed", "type": "float" } ] } } ] } ] }
  ]
})";

class Lab : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        engine::SceneLoader loader(world(), engine::LayerTable{});
        const engine::BuildResult built =
            loader.build_scene(nlohmann::json::parse(k_lab), "Lab.json", "Lab");
        for (const std::string& error : built.errors) {
            ADD_FAILURE() << error;
        }
        loader.spawn(built);
        world().run_pending_starts();
        monstr = world().find("Monstr");
        player = world().find("Player");
        ASSERT_NE(monstr, nullptr);
        brain = monstr->get_component<game::CreatureBrain>();
        damage = player->get_component<kits::FPDamageHandler>();
    }
    bool attacking() const {
        return brain->IsCurrentBehaviour<game::BasicAttackCreatureBehaviour>();
    }

    engine::GameObject* monstr = nullptr;
    engine::GameObject* player = nullptr;
    game::CreatureBrain* brain = nullptr;
    kits::FPDamageHandler* damage = nullptr;
};

TEST_F(Lab, TheCreaturePatrolsThenSeesChasesAndHurtsThePlayer) {
    // Behind the wall it is never seen, whatever the patrol does; the animator hears it walk.
    const engine::Animator* looks = monstr->find_child("Body")->get_component<engine::Animator>();
    float fastest = 0.0f;
    for (int i = 0; i < static_cast<int>(12.0 / frame_step); ++i) {
        step();
        fastest = std::max(fastest, looks->get_float("Speed"));
    }
    EXPECT_TRUE(brain->IsCurrentBehaviour<game::PatroolCreatureBehaviour>());
    EXPECT_FLOAT_EQ(damage->health, 100.0f);
    EXPECT_GT(fastest, 2.5f);
    EXPECT_LT(fastest, 3.6f);

    // Out in the open on the creature's side.
    player->transform().set_position({8, 1, 14});
    ASSERT_TRUE(step_until([&] { return attacking(); }, 1.0));
    ASSERT_TRUE(step_until([&] { return damage->health < 100.0f; }, 6.0));
    EXPECT_GE(damage->health, 80.0f);
    EXPECT_LT(flat_distance(monstr->transform().position(), {8, 0, 14}), 1.65f);

    // It strikes again and again while the player stands there.
    run(4.0);
    EXPECT_LT(damage->health, 80.0f);
    EXPECT_TRUE(attacking());
}

} // namespace
} // namespace lowlight::testing
