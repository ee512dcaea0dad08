// The breaker switches and the fuse box: a part moves for its clip's length with its pick
// collider off, the breakers act as radio buttons selecting the open door, and the fuse box's
// lids swap doors, start the next event and reset.
#include <gmock/gmock.h>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/physics/collider.hpp"
#include "game/player/puzzles/breaker_panels.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::FusionBOXL4;
using game::FXDoor;

// Opening and closing use separate clips of 1 s each, so checks at 0.9 s and 1.1 s fall on either
// side of the end of a move.
class Panels : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        open_clip = &world().assets().add<engine::AnimationClip>("FuseOpen");
        open_clip->length = 1.0f;
        close_clip = &world().assets().add<engine::AnimationClip>("FuseClose");
        close_clip->length = 1.0f;
        world().assets().add<engine::AudioClip>("clack").length = 0.25f;
        world().assets().add<engine::AudioClip>("clunk").length = 0.25f;
    }

    // Three parts, clips and sounds; the part's own object is its pick collider.
    template <class T>
    T& panel() {
        // Works for any component with these field names; here FXDoor and FusionBOXL4. The arrays
        // hold the addresses of the fields, so the loop can fill all three sets without repeating
        // itself.
        T& p = make("Panel").add_component<T>();
        engine::ObjectRef* roots[] = {&p.F1AnimationRoot, &p.F2AnimationRoot, &p.F3AnimationRoot};
        engine::ObjectRef* picks[] = {&p.DoorOFFpicap1, &p.DoorOFFpicap2, &p.DoorOFFpicap3};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& part = make("Part" + std::to_string(i + 1));
            part.add_component<engine::Animation>().play_automatically = false;
            part.add_component<engine::AudioSource>().play_on_awake = false;
            part.add_component<engine::BoxCollider>();
            *roots[i] = part.ref();
            *picks[i] = part.ref();
        }
        p.F1Open = engine::AssetRef<engine::AnimationClip>(open_clip);
        p.F1Close = engine::AssetRef<engine::AnimationClip>(close_clip);
        p.openSound =
            engine::AssetRef<engine::AudioClip>(world().assets().find<engine::AudioClip>("clack"));
        p.closeSound =
            engine::AssetRef<engine::AudioClip>(world().assets().find<engine::AudioClip>("clunk"));
        // The two volumes differ, so a check on the volume also tells an opening from a closing.
        p.openvolum = 0.75f;
        p.closevolum = 0.5f;
        return p;
    }
    engine::ObjectRef door(const std::string& name, const bool shown) {
        engine::GameObject& o = make(name);
        o.set_active(shown);
        return o.ref();
    }
    static bool pickable(const engine::ObjectRef& part) {
        return part->get_component<engine::Collider>()->enabled();
    }

    // Kept as pointers that can be written through, so that a test can change a clip's length
    // between moves.
    engine::AnimationClip* open_clip = nullptr;
    engine::AnimationClip* close_clip = nullptr;
};

// The base SetUp has to run first, since panel() uses the clips and sounds made there. All doors
// start closed.
class Breakers : public Panels {
protected:
    void SetUp() override {
        Panels::SetUp();
        fx = &panel<FXDoor>();
        engine::ObjectRef* closed[] = {&fx->DoorClose1, &fx->DoorClose2, &fx->DoorClose3};
        engine::ObjectRef* open[] = {&fx->DoorOpen1, &fx->DoorOpen2, &fx->DoorOpen3};
        for (int i = 0; i < 3; ++i) {
            *closed[i] = door("Closed" + std::to_string(i + 1), true);
            *open[i] = door("Open" + std::to_string(i + 1), false);
        }
        step();
    }
    // Which door shows open (0 none), checking that the closed versions agree.
    int open_door() const {
        // Exactly one of each open and closed pair must be showing. A wrong pair is reported as a
        // failure, but the loop goes on and returns the last open door it saw.
        const engine::ObjectRef* closed[] = {&fx->DoorClose1, &fx->DoorClose2, &fx->DoorClose3};
        const engine::ObjectRef* open[] = {&fx->DoorOpen1, &fx->DoorOpen2, &fx->DoorOpen3};
        int which = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE((*open[i])->active_self(), (*closed[i])->active_self()) << "door " << i + 1;
            if ((*open[i])->active_self()) {
                EXPECT_EQ(which, 0) << "two doors open";
                which = i + 1;
            }
        }
        return which;
    }
    FXDoor* fx = nullptr;
};

TEST_F(Breakers, SwitchOpensItsDoorWhenItsClipEnds) {
    fx->Rub01();
    EXPECT_FALSE(pickable(fx->DoorOFFpicap1));
    EXPECT_TRUE(fx->F1AnimationRoot->get_component<engine::Animation>()->is_playing("FuseOpen"));
    const engine::AudioPlay& sound = engine::audio(world()).plays().back();
    EXPECT_EQ(sound.clip, "clack");
    EXPECT_FLOAT_EQ(sound.volume, 0.75f);
    run(0.9);
    // Starting a move switches the collider off at once, but dclosed1 and the doors change only
    // when the clip ends. At 0.9 s of 1.0 s the switch still counts as closed.
    EXPECT_TRUE(fx->dclosed1);
    EXPECT_EQ(open_door(), 0);
    run(0.2);
    EXPECT_FALSE(fx->dclosed1);
    EXPECT_EQ(open_door(), 1);
    EXPECT_TRUE(pickable(fx->DoorOFFpicap1));

    fx->Rub01(); // the only open switch goes off: every door closed
    run(1.1);
    EXPECT_TRUE(fx->dclosed1);
    EXPECT_EQ(open_door(), 0);
    EXPECT_EQ(engine::audio(world()).plays().back().clip, "clunk");
}

// Opening switch 2 also closes switch 1, and each move sets the doors as it ends. With a 0.5 s
// close, switch 2 ends last at 1.0 s and door 2 shows. With a 1.5 s close, switch 1 ends last and
// no door shows, although switch 2 is on.
TEST_F(Breakers, TheMoveThatEndsLastDecidesTheDoors) {
    struct Case {
        float close_length;
        int door_shown;
    };
    for (const Case c : {Case{0.5f, 2}, Case{1.5f, 0}}) {
        SCOPED_TRACE(c.close_length);
        close_clip->length = 1.0f;
        fx->dclosed1 = fx->dclosed2 = fx->dclosed3 = true;
        fx->Rub01();
        run(1.1);
        // Set only after switch 1 has opened, so that its closing is the first move to use the new
        // length.
        close_clip->length = c.close_length;
        fx->Rub02();
        EXPECT_FALSE(pickable(fx->DoorOFFpicap1));
        EXPECT_FALSE(pickable(fx->DoorOFFpicap2));
        run(1.6);
        EXPECT_TRUE(fx->dclosed1);
        EXPECT_FALSE(fx->dclosed2);
        EXPECT_EQ(open_door(), c.door_shown);
        // Closes switch 2 again so that the next round starts with every door shut; 1.6 s is
        // enough for the longer 1.5 s clip too.
        fx->Rub02();
        run(1.6);
    }
}

TEST_F(Breakers, SecondSwitchDuringTheFirstOpeningLeavesBothOn) {
    fx->Rub01();
    run(0.5);
    // At 0.5 s switch 1 is still moving and its flag still says closed, so switch 2 does not close
    // it. Switch 1 ends at 1.0 s and switch 2 at 1.5 s, so both stay on and the later one shows
    // its door.
    fx->Rub02();
    run(1.1);
    EXPECT_FALSE(fx->dclosed1);
    EXPECT_FALSE(fx->dclosed2);
    EXPECT_EQ(open_door(), 2);
}

// The lids and the doors are not numbered alike: lid 1 swaps DoorClose1 for DoorCloseDv1, while
// lid 3 hides DoorClose2.
class FuseBox : public Panels {
protected:
    void SetUp() override {
        Panels::SetUp();
        box = &panel<FusionBOXL4>();
        box->DoorClose1 = door("DoorClose1", true);
        box->DoorClose2 = door("DoorClose2", true);
        box->DoorCloseDv1 = door("DoorCloseDv1", false);
        box->AIStart = door("AIStart", false);
        step();
    }
    FusionBOXL4* box = nullptr;
};

TEST_F(FuseBox, BothOuterLidsOpenStartTheNextEvent) {
    box->opendoor1();
    run(1.1);
    EXPECT_FALSE(box->dclosed1);
    EXPECT_FALSE(box->DoorClose1->active_self());
    EXPECT_TRUE(box->DoorCloseDv1->active_self());
    // One open outer lid is not enough; the event object appears only once lid 3 is open as well.
    EXPECT_FALSE(box->AIStart->active_self());
    box->opendoor3();
    run(1.1);
    EXPECT_FALSE(box->DoorClose2->active_self());
    EXPECT_TRUE(box->AIStart->active_self());
}

TEST_F(FuseBox, MiddleLidClosesTheOthersOneAfterTheOther) {
    box->opendoor1();
    box->opendoor3();
    run(1.1);
    ASSERT_TRUE(box->AIStart->active_self());
    box->opendoor2();
    // Lid 2's clip ends at 1.0 s, which resets the doors and starts lid 1 closing until 2.0 s. Lid
    // 3 starts at 1.5 s and ends at 2.5 s. The checks at 1.05, 1.55 and 2.55 s fall just after
    // these moments.
    run(1.05);
    EXPECT_FALSE(box->dclosed2);
    EXPECT_TRUE(box->DoorClose1->active_self());
    EXPECT_TRUE(box->DoorClose2->active_self());
    EXPECT_FALSE(box->DoorCloseDv1->active_self());
    EXPECT_FALSE(pickable(box->DoorOFFpicap1)) << "lid 1 closes as lid 2's clip ends";
    EXPECT_TRUE(pickable(box->DoorOFFpicap3)) << "lid 3 waits half a second";
    run(0.5);
    EXPECT_FALSE(pickable(box->DoorOFFpicap3));
    run(1.0);
    EXPECT_TRUE(box->dclosed1);
    EXPECT_TRUE(box->dclosed3);
    EXPECT_TRUE(box->AIStart->active_self()) << "nothing switches the event off";

    box->opendoor2(); // closing lid 2 resets too
    run(1.1);
    EXPECT_TRUE(box->dclosed2);
}

} // namespace
} // namespace lowlight::testing
