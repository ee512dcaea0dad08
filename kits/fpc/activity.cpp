// Starting and stopping a player activity.
#include "kits/fpc/activity.hpp"

namespace kits {

// Guards one active flag, so started and stopped are emitted only when it really changes.
bool Activity::try_start(const engine::Value& arg) {
    if (active_ || (can_start && !can_start(arg))) {
        return false;
    }
    // Set before the signal and on_start, so that either may already call stop().
    active_ = true;
    started.emit();
    if (on_start) {
        on_start(arg);
    }
    return true;
}

bool Activity::stop() {
    if (!active_) {
        return false;
    }
    active_ = false;
    stopped.emit();
    return true;
}

} // namespace kits
