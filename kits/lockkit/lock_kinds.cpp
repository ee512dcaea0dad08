// The kit's locks reporting to the container they guard.
#include "kits/lockkit/lock_kinds.hpp"

#include "engine/core/world.hpp"

namespace kits {

// Carries a lock's outcome to the LockReceiver on its parent object, and hides the player while
// the lock exists. Unlock and Fail report first and then share Exit, which gives the player back
// and removes the lock.
void report_unlocked(const engine::ObjectRef& lock_parent, const bool show) {
    if (engine::GameObject* parent = lock_parent.get()) {
        if (show) {
            parent->set_active(true);
        }
        if (auto* container = parent->get_component<LockReceiver>()) {
            // Cleared before Activate, so the container already finds itself unlocked when it is
            // used again.
            container->locked = false;
            container->Activate();
        }
    }
}

void report_failed(const engine::ObjectRef& lock_parent, const bool show) {
    if (engine::GameObject* parent = lock_parent.get()) {
        if (show) {
            parent->set_active(true);
        }
        if (auto* container = parent->get_component<LockReceiver>()) {
            container->FailActivate();
        }
    }
}

void LockKind::start() {
    if (engine::GameObject* player = activator.get()) {
        player->set_active(false);
    }
}

void LockKind::Unlock() {
    report_unlocked(lockParent);
    Exit();
}

void LockKind::Fail() {
    report_failed(lockParent);
    Exit();
}

void LockKind::Exit() {
    if (engine::GameObject* player = activator.get()) {
        // The player is active again before the container hears LockLeft.
        player->set_active(true);
    }
    if (engine::GameObject* parent = lockParent.get()) {
        if (auto* container = parent->get_component<LockReceiver>()) {
            container->LockLeft();
        }
    }
    // Comes last, since the steps above still read this lock's references.
    world().destroy(game_object());
}

} // namespace kits
