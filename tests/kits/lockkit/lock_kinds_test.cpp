// The kit's locks: spawned at the player by a container, they hide the player while they run
// and report a pick or a break back to the container they guard.
#include <gmock/gmock.h>

#include <string>

#include "kits/lockkit/lock_kinds.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

// A container that notes what its lock told it.
class ReceiverProbe : public kits::LockReceiver {
public:
    // Reads the locked flag at the moment of the call, so the result is true only if the lock
    // cleared it before using the container.
    void Activate() override { activated_unlocked = !locked; }
    void FailActivate() override { ++fails; }
    void LockLeft() override { ++left; }
    bool activated_unlocked = false;
    int fails = 0;
    int left = 0;
};

class Locks : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        player = &make("Player");
        guarded = &make("Safe");
        receiver = &guarded->add_component<ReceiverProbe>();
    }
    // Both references are set before the step, because the lock hides the player during that
    // frame; the caller gets a lock that is already running.
    kits::LockKind& spawn() {
        auto& lock = make("Lock").add_component<kits::LockPickLock>();
        lock.lockParent = guarded->ref();
        lock.activator = player->ref();
        step();
        return lock;
    }
    engine::GameObject* player = nullptr;
    engine::GameObject* guarded = nullptr;
    ReceiverProbe* receiver = nullptr;
};

TEST_F(Locks, RunningLockHidesThePlayer) {
    kits::LockKind& lock = spawn();
    EXPECT_FALSE(player->active_self());
    EXPECT_EQ(lock.requiredTool, "lockpick");
    EXPECT_EQ(kits::BombLock().requiredTool, "bomb defusal set");
}

TEST_F(Locks, PickedLockUnlocksAndUsesTheContainer) {
    kits::LockKind& lock = spawn();
    // Taken before Unlock because that call destroys the lock's object, and the last check still
    // asks it for its state.
    engine::GameObject& lock_object = lock.game_object();
    // Switched off first, so the active check below shows that Unlock itself brought the container
    // back.
    guarded->set_active(false);
    lock.Unlock();
    EXPECT_TRUE(receiver->activated_unlocked);
    EXPECT_TRUE(guarded->active_self());
    EXPECT_TRUE(player->active_self());
    EXPECT_TRUE(lock_object.destroyed());
}

TEST_F(Locks, BrokenLockSendsTheFailAndLeavesTheContainerLocked) {
    spawn().Fail();
    EXPECT_EQ(receiver->fails, 1);
    EXPECT_TRUE(receiver->locked);
    EXPECT_TRUE(player->active_self());
}

TEST_F(Locks, EveryEndingTellsTheContainerOnceThatTheLockLeft) {
    for (const char* ending : {"picked", "broken", "given up"}) {
        SCOPED_TRACE(ending);
        receiver->left = 0;
        // A picked lock clears this flag on the shared receiver, so it is set again before the
        // next ending.
        receiver->locked = true;
        kits::LockKind& lock = spawn();
        // A lock that is merely running has not left yet.
        EXPECT_EQ(receiver->left, 0);
        if (std::string(ending) == "picked") {
            lock.Unlock();
        } else if (std::string(ending) == "broken") {
            lock.Fail();
        } else {
            lock.Exit();
        }
        // No step comes between the ending and these checks: the report and the player's return
        // have to happen inside the call.
        EXPECT_EQ(receiver->left, 1);
        EXPECT_TRUE(player->active_self());
    }
}

TEST_F(Locks, LockWithoutContainerOrPlayerStillLeaves) {
    // Neither lockParent nor activator is set, so there is no container to report to and no player
    // to show again.
    auto& lock = make("Stray").add_component<kits::BombLock>();
    step();
    lock.Unlock();
    EXPECT_TRUE(lock.game_object().destroyed());
}

} // namespace
} // namespace lowlight::testing
