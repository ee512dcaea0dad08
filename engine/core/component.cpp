// Component conveniences that reach the world.
#include "engine/core/component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/pool.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
// The prefix keeps delayed calls apart from routines started under the bare name: invoke("Open",
// 2) runs as "invoke:Open", so stop_routine("Open") does not name it. The cancel_invoke() overload
// without a name stops routines by this same literal, so the two must change together.
std::string invoke_name(const std::string_view handler) {
    return "invoke:" + std::string(handler);
}
} // namespace

void* Component::operator new(const std::size_t size) {
    return detail::pool_allocate(size);
}
// The size must match the one given at allocation. Deleting through a Component pointer still
// passes the size of the real class, because the destructor is virtual.
void Component::operator delete(void* block, const std::size_t size) {
    detail::pool_free(block, size);
}

void Component::set_enabled(const bool on) {
    if (enabled_ == on) {
        return;
    }
    // The flag is stored before the world is told, so the world sees the new state. Without an
    // owner there is no world to reach, and only the flag changes.
    enabled_ = on;
    if (owner_) {
        world().component_enabled_changed(*this);
    }
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroyed_ && owner_ && !owner_->destroyed() &&
           owner_->active_in_hierarchy();
}

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
Preferences& Component::prefs() const {
    return world().prefs();
}
const Time& Component::time() const {
    return world().time();
}
Log& Component::log() const {
    return world().log();
}
Random& Component::random() const {
    return world().random();
}

std::string_view Component::type_name() const {
    return class_info_ ? std::string_view(class_info_->name) : std::string_view();
}

RoutineHandle Component::start_routine(Routine routine) {
    return world().routines().start(*this, std::move(routine));
}

RoutineHandle Component::start_routine(std::string name, Routine routine) {
    return world().routines().start(*this, std::move(routine), std::move(name));
}

void Component::stop_routine(const std::string_view name) {
    world().routines().stop_named(*this, name);
}
void Component::stop_routine(const RoutineHandle handle) {
    world().routines().stop(handle);
}
void Component::stop_all_routines() {
    world().routines().stop_all(*this);
}
bool Component::is_running(const RoutineHandle handle) const {
    return world().routines().is_running(handle);
}
WaitRoutine Component::wait_for(const RoutineHandle handle) const {
    return {&world().routines(), handle};
}

namespace {
// The handler name is taken by value so that the coroutine keeps its own copy; a string_view from
// the caller could dangle by the time the first wait ends.
Routine delayed_call(Component& self, const std::string handler, const float first,
                     const float every) {
    co_await wait(first);
    while (true) {
        // The handler is looked up again on every round, so a missing one ends even a repeating
        // call after a single warning.
        if (!self.call_handler(handler)) {
            self.log().warnf("{}/{}: no handler '{}' to invoke", self.game_object().path(),
                             self.type_name(), handler);
            co_return;
        }
        if (every <= 0.0f) {
            co_return;
        }
        co_await wait(every);
    }
}
} // namespace

void Component::invoke(const std::string_view name, const float seconds) {
    start_routine(invoke_name(name), delayed_call(*this, std::string(name), seconds, 0.0f));
}

void Component::invoke_repeating(const std::string_view name, const float first,
                                 const float every) {
    // delayed_call reads an interval of 0 as "call once", so a zero or negative one becomes a tiny
    // positive wait. With first = 1 and every = 0 the handler runs after 1 second and then keeps
    // repeating, with waits of 1e-6.
    start_routine(invoke_name(name),
                  delayed_call(*this, std::string(name), first, every > 0 ? every : 1e-6f));
}

void Component::cancel_invoke(const std::string_view name) {
    stop_routine(invoke_name(name));
}

void Component::cancel_invoke() {
    world().routines().stop_named_prefix(*this, "invoke:");
}

bool Component::is_invoking(const std::string_view name) const {
    return world().routines().is_named_running(const_cast<Component&>(*this), invoke_name(name));
}

void Component::send_message(const std::string_view name, const Value& arg,
                             const bool require_receiver) {
    world().send_message(*owner_, name, arg, require_receiver);
}

bool Component::call_handler(const std::string_view name, const Value& arg) {
    return world().call_handler(*this, name, arg);
}

} // namespace engine
