// The mechanism repair: each tap on the mechanism plays the close-up of the repair state, the
// part pick-ups count the state down and swap the indicators, and the last close-up fits both
// parts and leaves the mechanism repaired and untappable.
#include <gmock/gmock.h>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "game/player/puzzles/mechanism_repair.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::CubLevel;
using game::ZPPicap;

// Holds one mechanism and three part pick-ups. Taps are made by calling CubPicap and Picap
// directly, and time passes only through run, so the delays in the tests can be added up by hand.
class Mechanism : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world().assets().add<engine::AnimationClip>("TextOpen").length = 0.5f;
        world().assets().add<engine::AnimationClip>("TextClose").length = 0.5f;
        world().assets().add<engine::AudioClip>("pick").length = 0.25f;

        engine::GameObject& mechanism = make("Mechanism");
        // The mechanism is its own PicapCub, so this collider is the one that decides whether it
        // can be tapped.
        mechanism.add_component<engine::BoxCollider>();
        cub = &mechanism.add_component<CubLevel>();
        cub->PicapCub = mechanism.ref();
        cub->Povorot = collider_object("Povorot");
        cub->rig.pause = collider_object("Pause");
        cub->rig.views[0] =
            engine::Ref<engine::Camera>(&make("Camera1").add_component<engine::Camera>());
        cub->rig.views[1] =
            engine::Ref<engine::Camera>(&make("Camera2").add_component<engine::Camera>());
        // Objects made with hidden() start switched off and those made with make() start on.
        // KeyFind, PazzlePolomal and Cub02 start visible, so a later check that one of them is
        // hidden proves a change.
        cub->CameraOBJ = hidden("CloseUp");
        cub->KeyInfo = hidden("KeyInfo");
        cub->TextLebel1 = hidden("Caption");
        cub->KeyNotFind = hidden("KeyNotFind");
        cub->KeyFind = make("KeyFind").ref();
        cub->Cub1VS = hidden("Part1Fitted");
        cub->Cub2VS = hidden("Part2Fitted");
        cub->PazzlePolomal = make("Broken").ref();
        cub->PazzleWin = hidden("Repaired");
        engine::GameObject& text = make("CaptionPanel");
        text.add_component<engine::Animation>().play_automatically = false;
        cub->TextAnimationRoot = text.ref();
        cub->TextOpen = engine::AssetRef<engine::AnimationClip>(
            world().assets().find<engine::AnimationClip>("TextOpen"));
        cub->TextClose = engine::AssetRef<engine::AnimationClip>(
            world().assets().find<engine::AnimationClip>("TextClose"));

        // All three parts share these indicators, so a pick-up of one part can be read through
        // another's fields. Cub02 shows at a count of 3, Cub01 at 2 and Cub0 at 1 and below.
        engine::ObjectRef none_left = make("Cub02").ref();
        engine::ObjectRef one_left = hidden("Cub01");
        engine::ObjectRef done = hidden("Cub0");
        // A reference to the pointer is needed here, since the loop fills the parts array itself.
        for (ZPPicap*& part : parts) {
            engine::GameObject& o = make("Part");
            auto& source = o.add_component<engine::AudioSource>();
            source.play_on_awake = false;
            part = &o.add_component<ZPPicap>();
            part->Sound = engine::Ref<engine::AudioSource>(&source);
            part->touchSound = engine::AssetRef<engine::AudioClip>(
                world().assets().find<engine::AudioClip>("pick"));
            part->ZP = make("Visible", &o).ref();
            part->Cub02 = none_left;
            part->Cub01 = one_left;
            part->Cub0 = done;
        }
        step();
    }

    engine::ObjectRef collider_object(const std::string& name) {
        engine::GameObject& o = make(name);
        o.add_component<engine::BoxCollider>();
        return o.ref();
    }
    engine::ObjectRef hidden(const std::string& name) {
        engine::GameObject& o = make(name);
        o.set_active(false);
        return o.ref();
    }
    // Reads the object's own flag, so a switched-off parent does not matter.
    static bool shown(const engine::ObjectRef& o) { return o->active_self(); }
    static bool tappable(const engine::ObjectRef& o) {
        return o->get_component<engine::Collider>()->enabled();
    }
    // Needs every condition at once: the close-up object on, both cameras off and three colliders
    // off. It is not the opposite of back_in_play(); in a half-switched state both return false.
    bool in_close_up() const {
        return shown(cub->CameraOBJ) && !cub->rig.views[0]->enabled() &&
               !cub->rig.views[1]->enabled() && !tappable(cub->rig.pause) &&
               !tappable(cub->PicapCub) && !tappable(cub->Povorot);
    }
    // Leaves PicapCub out on purpose, because its collider comes back after the earlier close-ups
    // but stays off after the final repair. Each test checks it separately.
    bool back_in_play() const {
        return !shown(cub->CameraOBJ) && cub->rig.views[0]->enabled() &&
               cub->rig.views[1]->enabled() && tappable(cub->rig.pause) && tappable(cub->Povorot);
    }

    CubLevel* cub = nullptr;
    ZPPicap* parts[3] = {};
};

TEST_F(Mechanism, BeforeAnyPartEveryTapPlaysTheFiveSecondCloseUp) {
    // mainCount belongs to the class and not to an object, so it outlives a single test. Other
    // tests lower it, and this line checks that a new scene begins at 3 again.
    EXPECT_EQ(CubLevel::mainCount, 3);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        cub->CubPicap();
        EXPECT_TRUE(in_close_up());
        EXPECT_TRUE(shown(cub->KeyInfo));
        EXPECT_TRUE(shown(cub->TextLebel1));
        // The two runs bracket the length: at 4.9 s the close-up still holds, at 5.1 s it is over.
        // The second round shows that nothing was used up, as the count is still 3.
        run(4.9);
        EXPECT_TRUE(in_close_up());
        run(0.2);
        EXPECT_TRUE(back_in_play());
        EXPECT_TRUE(tappable(cub->PicapCub));
        EXPECT_FALSE(shown(cub->TextLebel1));
        EXPECT_FALSE(shown(cub->KeyInfo));
        EXPECT_TRUE(shown(cub->KeyNotFind));
        EXPECT_FALSE(shown(cub->Cub1VS));
    }
}

// The count goes 3, 2, 1, 0, and each of the first two pick-ups hides one indicator and shows the
// next. The sound is checked before any time runs, since the clip lasts only 0.25 s.
TEST_F(Mechanism, PickUpsCountDownAndSwapTheIndicators) {
    parts[0]->Picap();
    EXPECT_EQ(CubLevel::mainCount, 2);
    EXPECT_FALSE(shown(parts[0]->ZP));
    EXPECT_FALSE(shown(parts[0]->Cub02));
    EXPECT_TRUE(shown(parts[0]->Cub01));
    EXPECT_TRUE(parts[0]->Sound->one_shots_playing() > 0);
    parts[1]->Picap();
    EXPECT_EQ(CubLevel::mainCount, 1);
    EXPECT_FALSE(shown(parts[0]->Cub01));
    EXPECT_TRUE(shown(parts[0]->Cub0));
    parts[2]->Picap(); // a third part: nothing more to swap, and the mechanism ignores taps
    EXPECT_EQ(CubLevel::mainCount, 0);
    EXPECT_TRUE(shown(parts[0]->Cub0));
    // At a count of 0 a tap starts nothing at all, so the mechanism can be repaired only while the
    // count is exactly 1.
    cub->CubPicap();
    EXPECT_FALSE(in_close_up());
    EXPECT_FALSE(shown(cub->CameraOBJ));
}

TEST_F(Mechanism, OnePartReplaysItsCloseUpWithTheFirstPartFitted) {
    parts[0]->Picap();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        cub->CubPicap();
        EXPECT_TRUE(in_close_up());
        run(0.9);
        // The first part appears between 0.9 s and 1.1 s. It stays fitted afterwards, so the check
        // that it is not there yet makes sense only in the first round.
        EXPECT_FALSE(round == 0 && shown(cub->Cub1VS));
        run(0.2);
        EXPECT_TRUE(shown(cub->Cub1VS));
        // Brings the total to 0.9 + 0.2 + 4.9 = 6.0 s, by which time this close-up has to be over.
        run(4.9);
        EXPECT_TRUE(back_in_play());
        EXPECT_TRUE(tappable(cub->PicapCub));
    }
}

TEST_F(Mechanism, BothPartsRepairTheMechanismForGood) {
    parts[0]->Picap();
    parts[1]->Picap();
    cub->CubPicap();
    EXPECT_TRUE(in_close_up());
    EXPECT_FALSE(shown(cub->KeyFind));
    EXPECT_FALSE(shown(cub->KeyInfo));
    // The parts go in one after the other: the first is in place at 1.05 s and the second at 2.05
    // s. The broken version is still showing then and is swapped for the repaired one by 4.05 s.
    run(1.05);
    EXPECT_TRUE(shown(cub->Cub1VS));
    EXPECT_FALSE(shown(cub->Cub2VS));
    run(1.0);
    EXPECT_TRUE(shown(cub->Cub2VS));
    EXPECT_TRUE(shown(cub->PazzlePolomal));
    run(2.0);
    EXPECT_TRUE(back_in_play());
    // With its collider left off, the mechanism can no longer be tapped, which is what makes the
    // repair final.
    EXPECT_FALSE(tappable(cub->PicapCub));
    EXPECT_FALSE(shown(cub->PazzlePolomal));
    EXPECT_TRUE(shown(cub->PazzleWin));
}

TEST_F(Mechanism, CloseUpsTellTheirReceiversWhenTheyBeginAndEnd) {
    engine::GameObject& begin = make("Begin");
    engine::GameObject& end = make("End");
    // Two containers serve as probes, because ManualActivate sets their activatorDetected flag.
    // Target is told as soon as the tap is made, Target1 only once the close-up has run out.
    auto& at_begin = begin.add_component<game::LHcontainer>();
    auto& at_end = end.add_component<game::LHcontainer>();
    cub->Target = begin.ref();
    cub->TargetMessage = "ManualActivate";
    cub->Target1 = end.ref();
    cub->TargetMessage1 = "NoSuchHandler"; // dropped without a word
    cub->CubPicap();
    EXPECT_TRUE(at_begin.activatorDetected);
    run(5.1);
    EXPECT_FALSE(at_end.activatorDetected);
    EXPECT_FALSE(log().contains("NoSuchHandler", engine::LogLevel::warning));
    // No part has been picked up, so the same five-second close-up can be played again, now with a
    // message that the end receiver handles. LHcontainer's own list, by contrast, logs an error
    // for an unknown message.
    cub->TargetMessage1 = "ManualActivate";
    cub->CubPicap();
    run(5.1);
    EXPECT_TRUE(at_end.activatorDetected);
}

} // namespace
} // namespace lowlight::testing
