// Event lists: scene-bound entries (target object, component type, handler, argument) and
// listeners added in code. Raising calls the scene-bound entries in list order, then the code
// listeners in the order added, over a snapshot: a listener added while the list is raised
// waits for the next raise, and one removed before its turn is not called.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/handle.hpp"
#include "engine/core/value.hpp"

namespace engine {

class GameObject;
class World;
class FieldContext;

enum class EventArg { none, passed, constant };

struct EventEntry {
    Ref<GameObject> target;
    std::string component; // the scene-data class name on the target
    std::string handler;
    EventArg mode = EventArg::none;
    Value constant;
};

class EventList {
public:
    using Listener = std::function<void(const Value&)>;

    std::vector<EventEntry>& entries() { return entries_; }
    const std::vector<EventEntry>& entries() const { return entries_; }
    void add_entry(EventEntry entry) { entries_.push_back(std::move(entry)); }

    // Returns a token for remove_listener.
    std::uint64_t add_listener(Listener listener);
    void remove_listener(std::uint64_t token);
    void remove_all_listeners() { listeners_.clear(); }
    std::size_t listener_count() const { return listeners_.size(); }

    // A failing entry or listener is logged on `world` and the rest still run.
    void invoke(World& world, const Value& arg = {}) const;

    // Scene data: [{"target": "Path", "component": "Type", "handler": "Name",
    //               "arg": <constant>} | {"...", "passArg": true}]
    static EventList field_from_json(const nlohmann::json& j, FieldContext& ctx);

private:
    struct Slot {
        std::uint64_t token;
        Listener fn;
        bool removed = false;
    };
    std::vector<EventEntry> entries_;
    std::vector<std::shared_ptr<Slot>> listeners_;
    std::uint64_t next_token_ = 1;
};

// Typed convenience for code-only events (the camcorder's HUD, the shake counter).
template <class... A>
class Signal {
public:
    using Fn = std::function<void(A...)>;
    std::uint64_t connect(Fn fn) {
        slots_.push_back(std::make_shared<Slot>(Slot{next_++, std::move(fn), false}));
        return slots_.back()->token;
    }
    void disconnect(const std::uint64_t token) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                slots_.erase(it);
                return;
            }
        }
    }
    void emit(A... args) const {
        const auto snapshot = slots_;
        for (const auto& s : snapshot) {
            if (!s->removed) {
                s->fn(args...);
            }
        }
    }
    bool empty() const { return slots_.empty(); }

private:
    struct Slot {
        std::uint64_t token;
        Fn fn;
        bool removed;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    std::uint64_t next_ = 1;
};

} // namespace engine
