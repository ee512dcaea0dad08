// engine/core: the World, objects and transforms, components and their lifecycle, routines, the
// registry, messages and events, assets and the log. It may use engine/base and its libraries.
//
// The whole host engine for one run: objects, time, routines, messages, preferences, random
// numbers, the log and the platform systems (physics, audio, GUI, ...). No globals: a test makes
// its own World, runs frames on it and throws it away.
//
// One frame, in this order:
//   1. input events (systems)            7. late_update
//   2. fixed steps: fixed_update, then   8. camera image hooks (systems)
//      the systems' fixed step (physics) 9. GUI passes: layout, one per input event, repaint
//   3. navigation (systems)             10. end-of-frame routines
//   4. pending starts                   11. deferred destroys (on_disable, on_destroy, free)
//   5. update                           12. end of frame (systems: a pending scene switch)
//   6. routines resumed by time, frame  13. preferences flush if a key changed
//      or condition
// Components activated after step 4 start in the next frame. on_destroy reaches only components
// that woke: one on an object inactive since it was made hears nothing when it goes. Hooks may
// add components to the object they run on; the loops over its components use a snapshot, so
// the new ones are not called in that pass. A throw from any hook, message,
// event or routine step is logged with object, component and hook, and the frame runs on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/preferences.hpp"
#include "engine/base/random.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/time.hpp"
#include "engine/core/value.hpp"

namespace engine {

enum class GuiPass { layout, input, repaint };

// Colour and depth of immediate-mode GUI drawing, reset before each component's on_gui.
struct GuiState {
    glm::vec4 color{1.0f};
    int depth = 0;
};

// A platform area plugged into the frame (physics, navigation, audio, GUI, scenes, input).
class System {
public:
    virtual ~System() = default;
    virtual void input_phase(World&) {}
    virtual void fixed_step(World&) {}
    virtual void navigation_phase(World&) {}
    virtual void camera_phase(World&) {}
    virtual void gui_pass_begin(World&, GuiPass) {}
    virtual void end_of_frame(World&) {}
    // The object is leaving the world (destroyed); drop anything that refers to it.
    virtual void object_destroyed(GameObject&) {}
    virtual void component_destroyed(Component&) {}
    virtual void shutdown(World&) {}
};

struct WorldSettings {
    std::filesystem::path prefs_path; // empty: preferences in memory only
    std::uint64_t seed = 0;
    double frame_step = 1.0 / 30.0; // real seconds per frame in a headless run
    bool echo_log = false;
    // What the game reads as the local date and time (a save slot's stamp, a menu's clock).
    // Unset: the machine's own. Set: this moment (seconds since 1970-01-01 00:00:00, read as a
    // date and time of no time zone) when the run begins, moving on with the run's real time, so
    // that a run reads the same dates and times on every machine and every launch.
    std::optional<std::int64_t> wall_clock_start;
};

class World {
public:
    explicit World(const Registry& registry, WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const Registry& registry() const { return registry_; }
    Log& log() { return log_; }
    Preferences& prefs() { return prefs_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    // Where the game keeps files of its own: the preferences file's folder (see data_folder.hpp);
    // empty when the preferences live in memory only.
    const std::filesystem::path& data_folder() const { return data_folder_; }
    // The local date and time now (see WorldSettings::wall_clock_start).
    std::tm local_time() const;
    RoutineScheduler& routines() { return routines_; }
    // Writes to the transforms that a system watches (see Transform).
    TransformWatch& transform_watch() { return transform_watch_; }
    // The scene set's assets (the scene manager fills it).
    AssetTable& assets() { return assets_; }

    // ---- objects ----
    // A new object, awake at once (its start is deferred like any activation).
    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    // A new object that runs no hooks until spawn(); loaders build trees this way.
    GameObject& create_unspawned(std::string name, GameObject* parent = nullptr);
    // Wakes and enables an unspawned tree in order, depth first; queues its starts.
    void spawn(GameObject& root);
    // Takes the object out of every lookup, hook, message and event now; frees it at frame end.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Frees at once everything destroy() marked (end of frame; scene switches).
    void sweep_destroyed();
    // Keeps a root object across scene switches.
    void keep(GameObject& object);

    // ---- scenes (the scene manager builds on these) ----
    int begin_scene(std::string name); // objects created from now on belong to it
    int current_scene() const { return current_scene_; }
    const std::string& current_scene_name() const { return current_scene_name_; }
    // Destroys every object of the scene that is not kept, at once (on_destroy runs now).
    void unload_scene(int scene_id);
    // Calls on_scene_loaded on kept objects and on the new scene's components.
    void notify_scene_loaded(const std::string& scene);

    // ---- finds: active objects only, in scene order ----
    GameObject* find(std::string_view name_or_path) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    template <class T>
    T* find_object_of_type(const bool include_inactive = false) const {
        T* found = nullptr;
        walk(include_inactive, [&](GameObject& o) {
            found = o.get_component<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> find_objects_of_type(const bool include_inactive = false) const {
        std::vector<T*> out;
        walk(include_inactive, [&](GameObject& o) {
            for (T* t : o.get_components<T>()) {
                out.push_back(t);
            }
            return true;
        });
        return out;
    }
    std::vector<GameObject*> roots() const;
    // Visits objects depth first in scene order; the visitor returns false to stop.
    void walk(bool include_inactive, const std::function<bool(GameObject&)>& visit) const;

    // ---- messages and handlers by name ----
    // Every component of an active object with the handler, disabled ones included, in order.
    void send_message(GameObject& target, std::string_view name, const Value& arg = {},
                      bool require_receiver = false);
    // The object and all its active descendants.
    void broadcast_message(GameObject& target, std::string_view name, const Value& arg = {});
    // Calls `name` on one component; a routine handler starts on it by that name. False when
    // the component's class has no such handler.
    bool call_handler(Component& component, std::string_view name, const Value& arg = {});
    // Built-in handlers of objects themselves ("SetActive"), for event entries.
    bool call_object_handler(GameObject& object, std::string_view name, const Value& arg = {});
    static bool is_object_handler(std::string_view name);

    // ---- the frame ----
    void step_frame();
    // Frames until game time has advanced by at least `seconds`.
    void run_for(double seconds);
    void run_frames(int frames);
    void set_frame_step(double seconds);
    // Tests pin the frame step so that a game-set target frame rate does not change it.
    void lock_frame_step(const bool locked) { frame_step_locked_ = locked; }
    double frame_step() const { return static_cast<double>(frame_step_us_) * 1e-6; }
    void set_target_frame_rate(int fps);
    int target_frame_rate() const { return target_frame_rate_; }
    void set_time_scale(double scale);
    // The game time the next frame will take at the present frame step and time scale.
    std::int64_t next_delta_us() const;
    // Runs the starts that are due (scene loads call this before their first frame).
    void run_pending_starts();
    // Counts an input event this frame: it adds a GUI pass.
    void add_input_event() { ++input_events_; }

    // Counts every change to which components an object has or to the object tree (a component
    // added or destroyed, an object made, destroyed or moved to another parent). A lookup over
    // objects' components may keep its answer while this stays the same.
    std::uint64_t component_changes() const { return component_changes_; }
    void note_component_change() { ++component_changes_; }

    GuiPass gui_pass() const { return gui_pass_; }
    GuiState& gui_state() { return gui_state_; }

    // ---- systems ----
    template <class T, class... Args>
    T& add_system(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        const auto same = std::find_if(systems_by_type_.begin(), systems_by_type_.end(),
                                       [](const auto& e) { return *e.first == typeid(T); });
        if (same != systems_by_type_.end()) {
            same->second = s.get(); // the last of a type is the one found
        } else {
            systems_by_type_.emplace_back(&typeid(T), s.get());
        }
        systems_.push_back(std::move(s));
        system_ns_.push_back(0);
        return ref;
    }
    template <class T>
    T* system() const {
        // Game code asks for systems every frame: a short list, its type records compared by
        // address first, then by name (a record may be copied between libraries).
        for (const auto& [type, system] : systems_by_type_) {
            if (type == &typeid(T)) {
                return static_cast<T*>(system);
            }
        }
        for (const auto& [type, system] : systems_by_type_) {
            if (*type == typeid(T)) {
                return static_cast<T*>(system);
            }
        }
        return nullptr;
    }

    // With timing on, the frame adds up the wall time each system's frame hooks take (for a
    // benchmark's breakdown of a run); off, as a world starts, it reads no clock.
    void set_system_timing(const bool on) { system_timing_ = on; }
    // Seconds spent in the frame hooks of `system` (and in work run through timed()) while
    // timing was on; 0 for a system not in this world.
    double system_seconds(const System& system) const;
    // Runs `work`, counting its time as the system's when timing is on: a system's own work
    // outside the frame, such as the first scene load.
    template <class F>
    void timed(const System& system, F&& work) {
        const std::int64_t start = system_timing_ ? clock_ns() : 0;
        work();
        if (system_timing_) {
            add_system_time(system, clock_ns() - start);
        }
    }

    // ---- quitting ----
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    // on_destroy on every object, kept ones included, then the preferences flush. Idempotent.
    void shutdown();
    // Runs the registry's start-up hooks (once, before the first scene).
    void run_startup_hooks();

    // ---- error containment ----
    void report_error(const Component* component, const GameObject* object, std::string_view hook,
                      std::string_view what);
    template <class F>
    bool guarded(Component& c, const std::string_view hook, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            report_error(&c, &c.game_object(), hook, e.what());
        } catch (...) {
            report_error(&c, &c.game_object(), hook, "unknown error");
        }
        return false;
    }

    // ---- observers (the play log, the class-coverage test); each costs one test when unset ----
    // Called whenever an object's own active flag is switched at run time.
    void set_activation_observer(std::function<void(GameObject&, bool)> observer) {
        activation_observer_ = std::move(observer);
    }
    const std::function<void(GameObject&, bool)>& activation_observer() const {
        return activation_observer_;
    }
    // Called when game code destroys a spawned object that was not already going, once for the
    // root of the destroyed subtree; scene unloads and quitting are not reported.
    void set_destroy_observer(std::function<void(GameObject&)> observer) {
        destroy_observer_ = std::move(observer);
    }
    // Called when a component's own enabled switch changes at run time (not while loading).
    void set_enabled_observer(std::function<void(Component&, bool)> observer) {
        enabled_observer_ = std::move(observer);
    }
    // Called on every write of the time scale, with the value kept.
    void set_time_scale_observer(std::function<void(double)> observer) {
        time_scale_observer_ = std::move(observer);
    }
    // Called just before a component's start step runs (its own start or the empty default).
    void set_start_observer(std::function<void(Component&)> observer) {
        start_observer_ = std::move(observer);
    }

    // Lifecycle transitions, used by GameObject and Component.
    void object_activation_changed(GameObject& object, bool was_active);
    void component_enabled_changed(Component& component);
    void component_attached(Component& component);
    void parent_changed(GameObject& object, GameObject* old_parent, bool was_active);

private:
    class HookList {
    public:
        explicit HookList(const int id) : id_(id) {}
        void add(Component& c);
        void remove(Component& c);
        template <class F>
        void for_each(F&& f);
        std::size_t size() const { return live_; }

    private:
        struct Bucket {
            std::type_index type;
            std::vector<Component*> items;
            std::size_t holes = 0;
        };
        void compact();
        std::vector<Bucket> buckets_;
        std::unordered_map<std::type_index, std::size_t> index_;
        int id_;
        std::size_t live_ = 0;
        int iterating_ = 0;
        bool dirty_ = false;
    };
    static constexpr int k_list_fixed = 0, k_list_update = 1, k_list_late = 2, k_list_gui = 3;

    static std::vector<Component*> snapshot(const GameObject& object);
    void wake(GameObject& object);
    void wake_component(Component& c);
    void enable_component(Component& c);
    void disable_component(Component& c);
    void deactivate_tree(GameObject& object);
    void add_to_lists(Component& c);
    void remove_from_lists(Component& c);
    void mark_destroyed(GameObject& object);
    void destroy_unobserved(GameObject& object);
    void mark_destroyed(Component& component);
    // Unlinks the tree from its parent and adds it to `doomed`; the caller frees them at once.
    void free_object(GameObject& object, std::unordered_set<GameObject*>& doomed);
    void run_gui_pass(GuiPass pass);
    // Calls `hook` on every system in order, timing each when timing is on.
    template <class F>
    void each_system(F&& hook);
    static std::int64_t clock_ns();
    void add_system_time(const System& system, std::int64_t ns);
    template <class F>
    void call_list(int list, std::string_view hook_name, F&& hook);
    bool walk_from(GameObject& o, bool include_inactive,
                   const std::function<bool(GameObject&)>& visit) const;

    const Registry& registry_;
    Log log_;
    Preferences prefs_;
    Random random_;
    Time time_;
    AssetTable assets_;
    std::filesystem::path data_folder_;
    std::optional<std::int64_t> wall_clock_start_;
    RoutineScheduler routines_;
    TransformWatch transform_watch_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<std::pair<const std::type_info*, System*>> systems_by_type_;
    std::vector<std::int64_t> system_ns_; // per system, in systems_' order
    bool system_timing_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> destroyed_objects_;
    std::vector<Component*> destroyed_components_;
    std::vector<Component*> pending_starts_;
    HookList lists_[4] = {HookList(0), HookList(1), HookList(2), HookList(3)};
    std::uint64_t next_serial_ = 1;
    std::uint64_t component_changes_ = 0;

    std::int64_t frame_step_us_ = 33'333;
    int target_frame_rate_ = 30;
    std::int64_t fixed_accumulator_us_ = 0;
    int input_events_ = 0;
    GuiPass gui_pass_ = GuiPass::layout;
    GuiState gui_state_;
    int current_scene_ = 0;
    std::string current_scene_name_;
    std::function<void(GameObject&, bool)> activation_observer_;
    std::function<void(GameObject&)> destroy_observer_;
    std::function<void(Component&, bool)> enabled_observer_;
    std::function<void(double)> time_scale_observer_;
    std::function<void(Component&)> start_observer_;
    bool frame_step_locked_ = false;
    bool quit_requested_ = false;
    bool shut_down_ = false;
    bool startup_done_ = false;
};

} // namespace engine
