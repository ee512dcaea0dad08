// The kit's locks reporting to the container they guard.
#include "kits/lockkit/lock_kinds.hpp"

#include "engine/core/world.hpp"

namespace kits {

void LockKind::start() {
    if (engine::GameObject* player = activator.get()) {
        player->set_active(false);
    }
}

void LockKind::Unlock() {
    if (engine::GameObject* parent = lockParent.get()) {
        parent->set_active(true);
        if (auto* container = parent->get_component<LockReceiver>()) {
            container->locked = false;
            container->Activate();
        }
    }
    Exit();
}

void LockKind::Fail() {
    if (engine::GameObject* parent = lockParent.get()) {
        parent->set_active(true);
        if (auto* container = parent->get_component<LockReceiver>()) {
            container->FailActivate();
        }
    }
    Exit();
}

void LockKind::Exit() {
    if (engine::GameObject* player = activator.get()) {
        player->set_active(true);
    }
    world().destroy(game_object());
}

} // namespace kits
