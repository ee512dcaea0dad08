// One activity of the player (Interact, SetWeapon, Dead, Attack): it may be started, which its
// owner can refuse, is then active, and is stopped. Starting and stopping raise signals that the
// player event handler turns into calls of the handlers components registered by name.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/value.hpp"

namespace kits {

class Activity {
public:
    explicit Activity(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool active() const { return active_; }

    // Refuses while active or when the start condition says no; otherwise becomes active and
    // runs the start action (which may stop it again at once).
    bool try_start(const engine::Value& arg = {});
    // Stops when active; false when it was not.
    bool stop();

    // Set by the owner.
    std::function<bool(const engine::Value&)> can_start;
    std::function<void(const engine::Value&)> on_start;

    engine::Signal<> started;
    engine::Signal<> stopped;

private:
    std::string name_;
    bool active_ = false;
};

} // namespace kits
