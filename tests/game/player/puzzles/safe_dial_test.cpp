// The safe dial: its arithmetic, numbers accepted only while turning the expected way, the
// combination starting over after enough wrong-way travel, and a solved safe opening its
// container.
#include <gmock/gmock.h>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "game/player/puzzles/safe_dial.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::SafeDial;

TEST(SafeDialArithmetic, StepsAreWholeNumbersWithHalvesToEven) {
    const std::pair<float, int> cases[] = {
        {0.0f, 0}, {216.0f, 60}, {1.8f, 0}, {5.4f, 2}, {360.0f, 100}};
    for (const auto& [angle, step] : cases) {
        EXPECT_EQ(SafeDial::step_of(angle), step) << angle;
    }
}

class Safe : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const char* clip : {"click", "reset", "turn", "unlock"}) {
            world().assets().add<engine::AudioClip>(clip).length = 0.25f;
        }
        engine::GameObject& suka = make("PlayerCamera");
        suka.set_tag("Suka");
        player_camera = &suka.add_component<engine::Camera>();
        player_camera->set_enabled(false);
        engine::GameObject& box = make("Box");
        container = &box.add_component<game::LHcontainer>();
        container->activatorTag = "none";

        safe_object = &make("Safe");
        safe_object_ref = safe_object->ref();
        safe_object->set_active(false);
        safe_object->add_component<engine::AudioSource>().play_on_awake = false;
        safe = &safe_object->add_component<SafeDial>(game::k_safe_dial_rows[0]);
        safe->randomHotspot = false;
        safe->lockParent = box.ref();
        safe->sequence = {40, 75, 10};
        safe->soundClick = clip("click");
        safe->soundReset = clip("reset");
        safe->soundTurn = clip("turn");
        safe->soundUnlock = clip("unlock");
    }
    engine::AssetRef<engine::AudioClip> clip(const std::string& name) {
        return engine::AssetRef<engine::AudioClip>(world().assets().find<engine::AudioClip>(name));
    }
    int sounds(const std::string& name) const {
        int n = 0;
        for (const engine::AudioPlay& p : engine::audio(*world_).plays()) {
            n += p.clip == name ? 1 : 0;
        }
        return n;
    }
    void begin() {
        safe_object->set_active(true);
        step();
    }
    // Turns until the entered count changes (or a limit), returning the frames it took.
    int turn_until_index_changes(const float horizontal, const int limit = 400) {
        engine::input(world()).set_axis("Horizontal", horizontal);
        const int from = safe->sequenceIndex;
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            if (safe->sequenceIndex != from) {
                return frame;
            }
        }
        return -1;
    }

    engine::Camera* player_camera = nullptr;
    engine::GameObject* safe_object = nullptr;
    engine::ObjectRef safe_object_ref;
    game::LHcontainer* container = nullptr;
    SafeDial* safe = nullptr;
};

TEST_F(Safe, TurningLeftFromZeroClicksAtFortyThenWrongWayTravelStartsOver) {
    begin();
    EXPECT_EQ(safe->lockState, 1);
    ASSERT_GT(turn_until_index_changes(1.0f), 0);
    EXPECT_EQ(safe->sequenceIndex, 1);
    EXPECT_EQ(100 - SafeDial::step_of(safe->dialTarget), 40);
    EXPECT_EQ(sounds("click"), 1);
    EXPECT_EQ(safe->direction, -1);
    // Further left is now the wrong way: 72 degrees of it start the combination over.
    ASSERT_GT(turn_until_index_changes(1.0f), 0);
    EXPECT_EQ(safe->sequenceIndex, 0);
    EXPECT_EQ(safe->direction, 1);
    EXPECT_EQ(sounds("reset"), 1);
}

TEST_F(Safe, TurningRightFirstOnlyResetsEverySeventyTwoDegrees) {
    begin();
    engine::input(world()).set_axis("Horizontal", -1.0f);
    run(0.70);
    EXPECT_EQ(sounds("reset"), 0);
    run(0.05);
    EXPECT_EQ(sounds("reset"), 1);
    run(0.72);
    EXPECT_EQ(sounds("reset"), 2);
    EXPECT_EQ(safe->sequenceIndex, 0);
    EXPECT_EQ(sounds("click"), 0);
}

TEST_F(Safe, WholeCombinationOpensTheContainer) {
    safe->sequence = {40};
    begin();
    ASSERT_GT(turn_until_index_changes(1.0f), 0);
    step();
    EXPECT_EQ(safe->lockState, 2);
    EXPECT_EQ(sounds("unlock"), 1);
    engine::input(world()).set_axis("Horizontal", 0.0f);
    run(1.05);
    EXPECT_FALSE(container->locked);
    EXPECT_TRUE(player_camera->enabled());
    EXPECT_EQ(safe_object_ref.get(), nullptr) << "destroyed";
}

TEST_F(Safe, StandingDialStopsTheTurningSound) {
    begin();
    engine::input(world()).set_axis("Horizontal", 1.0f);
    step(2);
    EXPECT_TRUE(safe_object->get_component<engine::AudioSource>()->is_playing());
    engine::input(world()).set_axis("Horizontal", 0.0f);
    step(2);
    EXPECT_FALSE(safe_object->get_component<engine::AudioSource>()->is_playing());
}

} // namespace
} // namespace lowlight::testing
