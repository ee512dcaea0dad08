// Event lists raised over a snapshot, each entry contained on its own.
#include "engine/core/event.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace engine {

std::uint64_t EventList::add_listener(Listener listener) {
    // Each slot is shared, not copied, so a snapshot taken by invoke sees the removed flag change
    // on the same object.
    listeners_.push_back(std::make_shared<Slot>(Slot{next_token_, std::move(listener), false}));
    return next_token_++;
}

void EventList::remove_listener(const std::uint64_t token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if ((*it)->token == token) {
            (*it)->removed = true;
            // Erasing drops only the list's own pointer. A raise in progress still holds the slot
            // in its snapshot and skips it by the flag set just above. The return matters too,
            // since the iterator is invalid after the erase.
            listeners_.erase(it);
            return;
        }
    }
}

void EventList::invoke(World& world, const Value& arg) const {
    // Both lists are copied because a handler or listener may add to or remove from this very
    // EventList, which would invalidate iterators over the members.
    const std::vector<EventEntry> entries = entries_;
    const std::vector<std::shared_ptr<Slot>> listeners = listeners_;
    for (const EventEntry& e : entries) {
        GameObject* target = e.target.get();
        if (!target || target->destroyed()) {
            world.log().warnf("event entry '{}': its target is gone", e.handler);
            continue;
        }
        // Mode none hands over an empty Value, so the argument of the raise reaches only entries
        // that ask for it.
        const Value passed = e.mode == EventArg::passed     ? arg
                             : e.mode == EventArg::constant ? e.constant
                                                            : Value{};
        // An empty component name, or "GameObject", addresses the handlers of the object itself
        // instead of one of its components.
        if (e.component.empty() || e.component == "GameObject") {
            world.call_object_handler(*target, e.handler, passed);
            continue;
        }
        // The entry stores a class name, not a component, so the lookup happens at each raise and
        // finds the first match on the target that is not destroyed.
        Component* c = target->get_component(e.component);
        if (!c) {
            world.log().errorf("event entry: {} has no component {} for handler '{}'",
                               target->path(), e.component, e.handler);
            continue;
        }
        if (!world.call_handler(*c, e.handler, passed)) {
            world.log().errorf("event entry: {}/{} has no handler '{}'", target->path(),
                               e.component, e.handler);
        }
    }
    for (const auto& slot : listeners) {
        if (slot->removed) {
            continue;
        }
        // Listeners are plain functions called directly, so their exceptions are caught here;
        // otherwise one failure would keep the later listeners from running.
        try {
            slot->fn(arg);
        } catch (const std::exception& ex) {
            world.report_error(nullptr, nullptr, "event listener", ex.what());
        }
    }
}

// Any malformed entry throws and abandons the whole list, while null gives an empty one. Names are
// resolved while loading, so a misspelled object, class or handler is reported then and not at the
// first raise.
EventList EventList::field_from_json(const nlohmann::json& j, FieldContext& ctx) {
    EventList list;
    if (j.is_null()) {
        return list;
    }
    if (!j.is_array()) {
        throw FieldError("expected a list of event entries");
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        // The zero-based position prefixes each error message: a fault in the third entry starts
        // with "[2]".
        const std::string where = "[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("target") || !e["target"].is_string() ||
            !e.contains("handler") || !e["handler"].is_string()) {
            throw FieldError(where + ": an event entry needs \"target\" and \"handler\"");
        }
        for (const auto& [key, value] : e.items()) {
            // Unknown keys are rejected, so a slip such as "passarg" is an error and not an entry
            // that silently runs without its argument.
            if (key != "target" && key != "component" && key != "handler" && key != "arg" &&
                key != "passArg") {
                throw FieldError(where + ": unknown key '" + key + "' in an event entry");
            }
            (void)value;
        }
        EventEntry entry;
        const std::string path = e["target"].get<std::string>();
        GameObject* target = ctx.resolve_object(path);
        if (!target) {
            throw FieldError(where + ": no object '" + path + "' in the scene");
        }
        entry.target = Ref<GameObject>(target);
        entry.handler = e["handler"].get<std::string>();
        if (e.contains("component")) {
            if (!e["component"].is_string()) {
                throw FieldError(where + ": \"component\" must be a class name");
            }
            entry.component = e["component"].get<std::string>();
        }
        if (!entry.component.empty() && entry.component != "GameObject") {
            // This checks that the class exists and has the handler, not that the target carries
            // such a component; invoke reports that case when the event is raised.
            const ClassInfo* info = ctx.world().registry().find(entry.component);
            if (!info) {
                throw FieldError(where + ": unknown component class '" + entry.component + "'");
            }
            if (!info->find_handler(entry.handler)) {
                throw FieldError(where + ": " + entry.component + " has no handler '" +
                                 entry.handler + "'");
            }
        } else if (!World::is_object_handler(entry.handler)) {
            throw FieldError(where + ": objects have no handler '" + entry.handler + "'");
        }
        // A true passArg wins over arg: with {"arg": 5, "passArg": true} the 5 is ignored. When
        // passArg is false, arg is used if present.
        if (e.contains("passArg") && e["passArg"].is_boolean() && e["passArg"].get<bool>()) {
            entry.mode = EventArg::passed;
        } else if (e.contains("arg")) {
            entry.mode = EventArg::constant;
            entry.constant = to_value(e["arg"]);
            // An empty Value is right for a null argument. For any other non-string it means
            // to_value had no match, leaving the object reference form to try before the argument
            // is refused.
            if (std::holds_alternative<std::monostate>(entry.constant) &&
                e["arg"].is_string() == false && !e["arg"].is_null()) {
                // Object references as constants: {"object": "Path"}.
                if (e["arg"].is_object() && e["arg"].contains("object") &&
                    e["arg"]["object"].is_string()) {
                    GameObject* o = ctx.resolve_object(e["arg"]["object"].get<std::string>());
                    if (!o) {
                        throw FieldError(where + ": no object " + e["arg"].dump());
                    }
                    entry.constant = Ref<GameObject>(o);
                } else {
                    throw FieldError(where + ": unsupported argument " + e["arg"].dump());
                }
            }
        }
        list.entries_.push_back(std::move(entry));
    }
    return list;
}

} // namespace engine
