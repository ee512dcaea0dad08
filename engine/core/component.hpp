// The base of everything attached to a GameObject.
//
// Lifecycle hooks are virtual functions with empty defaults. The world calls only the hooks a
// class overrides (found at registration, see hook_mask_of), so a component without an update
// costs nothing per frame. Order of calls is documented in world.hpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/value.hpp"

namespace engine {

class World;
class GameObject;
class Transform;
class Preferences;
class Log;
class Random;
struct Time;
class Collider;
struct Collision;
struct ClassInfo;
class SceneManager;

enum Hook : std::uint32_t {
    hook_update = 1u << 0,
    hook_late_update = 1u << 1,
    hook_fixed_update = 1u << 2,
    hook_on_gui = 1u << 3,
    hook_on_tap = 1u << 4,
    hook_trigger = 1u << 5,
    hook_collision = 1u << 6,
    hook_scene_loaded = 1u << 7,
    hook_pointer = 1u << 8,
};

class Component : public Anchored {
public:
    Component() = default;
    ~Component() override = default;

    // Components come from the engine's pools, so a class's components lie together in memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void fixed_update() {}
    virtual void on_gui() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_collision_stay(const Collision&) {}
    virtual void on_collision_exit(const Collision&) {}
    virtual void on_tap() {}
    // The primary pointer (the first touch, else the mouse) came over, left, or was released
    // over the object's collider; see InputSystem.
    virtual void on_pointer_enter() {}
    virtual void on_pointer_exit() {}
    virtual void on_pointer_release() {}
    virtual void on_scene_loaded(const std::string& /*scene*/) {}

    // Behaviour components have an enabled flag; disabling stops only per-frame hooks, GUI
    // and taps (routines, messages and contacts go on).
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool is_active_and_enabled() const;

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    Preferences& prefs() const;
    const Time& time() const;
    Log& log() const;
    Random& random() const;
    // The world's scene manager (defined in engine/scene); throws EngineError when it has none.
    SceneManager& scenes() const;
    // The name scene data uses for this component's class ("" when unregistered).
    std::string_view type_name() const;
    const ClassInfo* class_info() const { return class_info_; }
    std::uint32_t hooks() const { return hooks_; }

    // Routines hosted by this component (they end when its object is deactivated or destroyed).
    RoutineHandle start_routine(Routine routine);
    RoutineHandle start_routine(std::string name, Routine routine);
    void stop_routine(std::string_view name);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();
    bool is_running(RoutineHandle handle) const;
    // co_await wait_for(handle): resumes when that started routine ends (at once if it has).
    WaitRoutine wait_for(RoutineHandle handle) const;

    // Calls the handler `name` of this component after `seconds` of game time (0: next frame).
    void invoke(std::string_view name, float seconds);
    void invoke_repeating(std::string_view name, float first, float every);
    void cancel_invoke(std::string_view name);
    void cancel_invoke();
    bool is_invoking(std::string_view name) const;

    // Messages and handlers by name on this component's object.
    void send_message(std::string_view name, const Value& arg = {}, bool require_receiver = false);
    // Calls this component's own handler `name`; false when it has none.
    bool call_handler(std::string_view name, const Value& arg = {});

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;

    GameObject* owner_ = nullptr;
    const ClassInfo* class_info_ = nullptr;
    std::uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false; // on_enable called and on_disable not since
    bool started_ = false;
    bool start_queued_ = false;
    bool destroyed_ = false;
    std::int32_t list_slot_[4] = {-1, -1, -1, -1}; // position in the world's per-frame lists
    std::vector<RoutineHandle> routines_;
};

template <class T>
using CompRef = Ref<T>;

// The hooks that T overrides, computed at compile time.
template <class T>
constexpr std::uint32_t hook_mask_of() {
    std::uint32_t m = 0;
#define LOWLIGHT_HOOK(fn, bit)                                                                     \
    if constexpr (!std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>) {                   \
        m |= (bit);                                                                                \
    }
    LOWLIGHT_HOOK(update, hook_update)
    LOWLIGHT_HOOK(late_update, hook_late_update)
    LOWLIGHT_HOOK(fixed_update, hook_fixed_update)
    LOWLIGHT_HOOK(on_gui, hook_on_gui)
    LOWLIGHT_HOOK(on_tap, hook_on_tap)
    LOWLIGHT_HOOK(on_trigger_enter, hook_trigger)
    LOWLIGHT_HOOK(on_trigger_stay, hook_trigger)
    LOWLIGHT_HOOK(on_trigger_exit, hook_trigger)
    LOWLIGHT_HOOK(on_collision_enter, hook_collision)
    LOWLIGHT_HOOK(on_collision_stay, hook_collision)
    LOWLIGHT_HOOK(on_collision_exit, hook_collision)
    LOWLIGHT_HOOK(on_scene_loaded, hook_scene_loaded)
    LOWLIGHT_HOOK(on_pointer_enter, hook_pointer)
    LOWLIGHT_HOOK(on_pointer_exit, hook_pointer)
    LOWLIGHT_HOOK(on_pointer_release, hook_pointer)
#undef LOWLIGHT_HOOK
    return m;
}

} // namespace engine
