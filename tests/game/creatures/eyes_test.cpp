// The creature's eyes: who is in the field of view, who is in clear sight, and the timeline of
// spotting and losing a target at a binary-exact frame step.
#include <gmock/gmock.h>

#include "game/creatures/creature_eyes.hpp"
#include "tests/game/creatures/creature_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::CreatureEyes;
using game::CreatureTarget;

constexpr int k_player_layer = 9;
constexpr glm::vec3 k_hidden{8, 1, 0}; // behind the wall at x = 5
constexpr glm::vec3 k_in_view{8, 1, 6};
constexpr glm::vec3 k_outside{40, 1, 0}; // outside the field of view

class Eyes : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        engine::GameObject& monstr = make("Monstr");
        monstr.transform().set_position({0, 1, 0});
        auto& view = monstr.add_component<engine::BoxCollider>();
        view.isTrigger = true;
        view.size = {30, 4, 30};
        engine::GameObject& eye = make("Eye", &monstr);
        eye.transform().set_local_position({0, 0.5f, 0});
        eyes = &monstr.add_component<CreatureEyes>();
        eyes->raycastPosition = eye.ref();
        eyes->visibilityBlockingMask.bits = ~(1u << k_player_layer);
        eyes->OnEnemySpotted.connect(
            [&](CreatureTarget&) { events.push_back(frame() + " spotted"); });
        eyes->OnEnemyLost.connect([&](CreatureTarget&) { events.push_back(frame() + " lost"); });

        engine::GameObject& wall = make("Wall");
        wall.transform().set_position({5, 1, 0});
        wall.add_component<engine::BoxCollider>().size = {1, 4, 4};

        player = &make("Player");
        player->set_layer(k_player_layer);
        player->transform().set_position(k_hidden);
        player->add_component<engine::CharacterController>();
        engine::GameObject& head = make("Head", player);
        head.set_layer(k_player_layer);
        head.transform().set_local_position({0, 0.6f, 0});
        target = &player->add_component<CreatureTarget>();
        target->lookTransform = head.ref();
    }

    std::string frame() { return std::to_string(world().time().frame); }
    void put(const glm::vec3 where) { player->transform().set_position(where); }
    // The frame that the next step() runs.
    std::string next_frame() { return std::to_string(world().time().frame + 1); }

    CreatureEyes* eyes = nullptr;
    engine::GameObject* player = nullptr;
    CreatureTarget* target = nullptr;
    std::vector<std::string> events;
};

TEST_F(Eyes, ATargetBehindAWallIsNeverSpottedAndIsSpottedTheFrameItStepsIntoView) {
    step(64);
    EXPECT_THAT(eyes->availableTargets,
                ::testing::ElementsAre(engine::Ref<CreatureTarget>(target)));
    EXPECT_THAT(events, ::testing::IsEmpty());
    EXPECT_FALSE(eyes->IsVisible(*target));
    put(k_in_view);
    const std::string spotted = next_frame();
    step();
    EXPECT_THAT(events, ::testing::ElementsAre(spotted + " spotted"));
    EXPECT_TRUE(eyes->IsVisible(*target));
    step(16);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(Eyes, LostInTheFirstFrameTheHiddenTimeExceedsTheGracePeriod) {
    put(k_in_view);
    step(8);
    ASSERT_TRUE(eyes->IsVisible(*target));
    events.clear();

    // Hidden for exactly 2 s (128 frames of 1/64 s) and back: nothing.
    put(k_hidden);
    step(128);
    put(k_in_view);
    step(8);
    EXPECT_THAT(events, ::testing::IsEmpty());

    // Hidden for good: lost in the 129th hidden frame.
    put(k_hidden);
    step(128);
    EXPECT_THAT(events, ::testing::IsEmpty());
    const std::string lost = next_frame();
    step();
    EXPECT_THAT(events, ::testing::ElementsAre(lost + " lost"));
    EXPECT_FALSE(eyes->IsVisible(*target));

    // A lost target is spotted again the first frame it is in sight.
    put(k_in_view);
    const std::string again = next_frame();
    step();
    EXPECT_EQ(events.back(), again + " spotted");
}

TEST_F(Eyes, ATargetThatLeavesTheFieldOfViewIsLostMoreThanTwoSecondsLater) {
    put(k_in_view);
    step(8);
    events.clear();
    // Out and back in sight within the grace period: nothing.
    put(k_outside);
    step(64);
    EXPECT_TRUE(eyes->availableTargets.empty());
    put(k_in_view);
    step(8);
    EXPECT_THAT(events, ::testing::IsEmpty());

    // Out for good: the hidden time runs from the frame of the trigger exit.
    put(k_outside);
    ASSERT_TRUE(step_until([&] { return eyes->availableTargets.empty(); }, 1.0));
    step(127);
    EXPECT_THAT(events, ::testing::IsEmpty());
    const std::string lost = next_frame();
    step();
    EXPECT_THAT(events, ::testing::ElementsAre(lost + " lost"));
}

TEST_F(Eyes, TheTargetsOwnColliderOnAMaskedLayerHidesIt) {
    put(k_in_view);
    engine::GameObject& shield = make("Shield", player);
    shield.transform().set_local_position({-1, 0.6f, -0.75f}); // on the line of sight
    shield.add_component<engine::BoxCollider>().size = {0.2f, 1, 1};
    step(32);
    EXPECT_THAT(events, ::testing::IsEmpty());
    shield.set_layer(k_player_layer);
    step();
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(Eyes, ATargetDestroyedInTheFieldOfViewIsDroppedAndRaisesNothing) {
    put(k_in_view);
    step(8);
    ASSERT_TRUE(eyes->IsVisible(*target));
    events.clear();
    world().destroy(*player);
    step(64 * 3);
    EXPECT_THAT(events, ::testing::IsEmpty());
    EXPECT_TRUE(eyes->availableTargets.empty());
    EXPECT_TRUE(eyes->visibleTargets.empty());
    EXPECT_TRUE(eyes->lostOfSightPerioud.empty());
}

TEST_F(Eyes, WithoutAnEyePointTheEyesSeeNothing) {
    eyes->raycastPosition = nullptr;
    put(k_in_view);
    step(32);
    EXPECT_THAT(events, ::testing::IsEmpty());
}

TEST_F(Eyes, WithoutALookTransformTheEyesAimAtTheTargetItself) {
    target->lookTransform = nullptr;
    put(k_in_view);
    step(8);
    EXPECT_EQ(events.size(), 1u);
}

} // namespace
} // namespace lowlight::testing
