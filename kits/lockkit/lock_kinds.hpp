// The lock-and-puzzle kit's locks: a lock-pick lock and a bomb lock that a lock container copies
// to the player, and the shared shape every lock kind shows the container (its `lockParent`,
// `activator`, `requiredTool`). A lock reports back through the container's handlers: a picked
// or defused lock writes `locked` false and calls `Activate`; a broken one calls `FailActivate`;
// and every lock, picked, broken or given up, tells the container when it leaves, so that what
// the container took from the player when it was used comes back.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace kits {

// The container side a lock reports to; the game's lock container is one.
class LockReceiver : public engine::Component {
public:
    bool locked = true;
    virtual void Activate() = 0;
    virtual void FailActivate() = 0;
    // The lock it spawned has left, whatever its outcome. Nothing by default.
    virtual void LockLeft() {}
};

// A lock's report to the container on `lock_parent` when it ends: solved (the container is
// unlocked and used again) or broken (the container sends its fail list). The container's object
// is shown again first when `show` holds. An unset or gone reference is no error, and an object
// without a container is only shown.
void report_unlocked(const engine::ObjectRef& lock_parent, bool show = true);
void report_failed(const engine::ObjectRef& lock_parent, bool show = true);

// What a lock container reads and writes on any lock kind it spawns.
class LockKind : public engine::Component {
public:
    engine::ObjectRef lockParent; // the container's object
    engine::ObjectRef activator;  // the player object, hidden while the lock runs
    std::string requiredTool;
    int requiredToolIndex = 0;

    // Solved: the container is unlocked and used again, then the lock leaves.
    void Unlock();
    // Broken: the container sends its fail list, then the lock leaves.
    void Fail();
    // Gives up: the player comes back and the container hears that the lock left; it stays
    // locked or unlocked as it was. Solved and broken locks leave the same way.
    void Exit();

    void start() override;
};

class LockPickLock final : public LockKind {
public:
    LockPickLock() { requiredTool = "lockpick"; }
};

class BombLock final : public LockKind {
public:
    BombLock() { requiredTool = "bomb defusal set"; }
};

} // namespace kits
