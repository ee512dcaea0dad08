// The world: lifecycle, the frame loop, finds and messages.
#include "engine/core/world.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_set>

#include "engine/core/data_folder.hpp"

namespace engine {

// Owns the objects, systems and routines and advances them one frame at a time in a fixed phase
// order. A component passes from wake_component through enable_component to a queued start, and
// joins the per-hook lists only after that start. Destruction has two stages: marking takes effect
// at once, while sweep_destroyed later runs the last hooks and frees memory, so raw pointers held
// during a frame stay usable until the sweep. The live_, started_, awoken_ and destroyed_ flags
// are set before the hooks they guard, so hooks may re-enter the world.
World::World(const Registry& registry, WorldSettings settings)
    : registry_(registry), prefs_(settings.prefs_path), random_(settings.seed),
      data_folder_(data_folder_for(settings.prefs_path)),
      wall_clock_start_(settings.wall_clock_start), routines_(*this) {
    log_.set_clock([this] { return time_.time_us; });
    log_.set_echo(settings.echo_log);
    set_frame_step(settings.frame_step);
    // A failed load is logged and the world carries on.
    const PrefsLoadReport report = prefs_.load();
    if (!report.ok) {
        log_.error(report.error);
    }
}

World::~World() {
    // Does nothing if a quit already shut the world down. Otherwise the last hooks run here, while
    // the systems they may use still exist.
    shutdown();
    systems_.clear();
}

std::tm World::local_time() const {
    std::tm out{};
    // With a fixed start the clock follows the run's real time and is read as UTC, so it does not
    // depend on the machine: start 1000 and 2,500,000 us elapsed give second 1002. Without one it
    // is the machine's local time.
    if (wall_clock_start_) {
        const auto now =
            static_cast<std::time_t>(*wall_clock_start_ + time_.real_time_us / 1'000'000);
        gmtime_r(&now, &out);
    } else {
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &out);
    }
    return out;
}

// ---------------------------------------------------------------- hook lists

void World::HookList::add(Component& c) {
    // list_slot_ holds the component's index in its bucket, or a negative value when it is not
    // listed, so adding twice is harmless.
    if (c.list_slot_[id_] >= 0) {
        return;
    }
    const std::type_index type(typeid(c));
    auto it = index_.find(type);
    // Buckets group components by concrete type and keep the order in which types first appeared,
    // so a pass visits one type after another.
    if (it == index_.end()) {
        it = index_.emplace(type, buckets_.size()).first;
        buckets_.push_back(Bucket{type, {}, 0});
    }
    Bucket& b = buckets_[it->second];
    c.list_slot_[id_] = static_cast<std::int32_t>(b.items.size());
    b.items.push_back(&c);
    ++live_;
}

void World::HookList::remove(Component& c) {
    const std::int32_t slot = c.list_slot_[id_];
    if (slot < 0) {
        return;
    }
    Bucket& b = buckets_[index_.at(std::type_index(typeid(c)))];
    // Leaves a hole instead of shifting, because a pass may be walking this bucket by index and
    // the other components' slots must stay valid.
    b.items[static_cast<std::size_t>(slot)] = nullptr;
    ++b.holes;
    c.list_slot_[id_] = -1;
    --live_;
    dirty_ = true;
    // Compacts only once over a quarter is holes: with 8 items, 2 holes wait (8 > 8 fails) and a
    // third triggers it (12 > 8). Fewer holes are left for the end of the next pass.
    if (iterating_ == 0 && b.holes * 4 > b.items.size()) {
        compact();
    }
}

void World::HookList::compact() {
    for (Bucket& b : buckets_) {
        if (b.holes == 0) {
            continue;
        }
        std::size_t out = 0;
        for (Component* c : b.items) {
            if (c) {
                // Slots are rewritten along with the move, since remove() finds its item by slot.
                // The order within the bucket is kept.
                c->list_slot_[id_] = static_cast<std::int32_t>(out);
                b.items[out++] = c;
            }
        }
        b.items.resize(out);
        b.holes = 0;
    }
    dirty_ = false;
}

template <class F>
void World::HookList::for_each(F&& f) {
    // A depth rather than a flag, because a hook can start a nested pass; only the outermost one
    // may compact.
    ++iterating_;
    // Both sizes are fixed before the calls, so components added during the pass wait for the next
    // one. Items are fetched by index each time because an add can reallocate either vector.
    const std::size_t bucket_count = buckets_.size();
    for (std::size_t b = 0; b < bucket_count; ++b) {
        const std::size_t n = buckets_[b].items.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (Component* c = buckets_[b].items[i]) {
                f(*c);
            }
        }
    }
    --iterating_;
    if (iterating_ == 0 && dirty_) {
        compact();
    }
}

void World::add_to_lists(Component& c) {
    // Only hooks named in the component's mask get a list entry, so the others cost nothing per
    // frame.
    if (c.hooks_ & hook_fixed_update) {
        lists_[k_list_fixed].add(c);
    }
    if (c.hooks_ & hook_update) {
        lists_[k_list_update].add(c);
    }
    if (c.hooks_ & hook_late_update) {
        lists_[k_list_late].add(c);
    }
    if (c.hooks_ & hook_on_gui) {
        lists_[k_list_gui].add(c);
    }
}

void World::remove_from_lists(Component& c) {
    for (HookList& list : lists_) {
        list.remove(c);
    }
}

// ---------------------------------------------------------------- objects and lifecycle

GameObject& World::create_unspawned(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    // The reference stays valid after the move into objects_, since only the owning pointer moves.
    GameObject& o = *object;
    o.serial_ = next_serial_++;
    // The scene id is stamped at creation and is what unload_scene later compares.
    o.scene_id_ = current_scene_;
    objects_.push_back(std::move(object));
    note_component_change();
    if (parent) {
        // A new object has no pose or activation to keep: link it directly.
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
    } else {
        roots_.push_back(&o);
    }
    return o;
}

GameObject& World::create_object(std::string name, GameObject* parent) {
    GameObject& o = create_unspawned(std::move(name), parent);
    // Counts as in play at once; a tree from create_unspawned has to wait for spawn().
    o.spawned_ = true;
    return o;
}

void World::spawn(GameObject& root) {
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.spawned_ = true;
        for (GameObject* child : o.children()) {
            mark(*child);
        }
    };
    // The whole tree is marked before anything wakes, so an awake that enables a component or
    // changes activation elsewhere in the tree is acted on, not ignored as unspawned.
    mark(root);
    wake(root);
}

void World::wake(GameObject& object) {
    if (object.destroyed_ || !object.active_in_hierarchy()) {
        return;
    }
    // Components added while waking are woken by component_attached.
    for (Component* c : snapshot(object)) {
        // Checked again before each component, as the previous one's hooks may have destroyed or
        // deactivated the object.
        if (object.destroyed_ || !object.active_in_hierarchy()) {
            return;
        }
        wake_component(*c);
    }
    // Children wake after all of the parent's components, so a parent's awake and on_enable come
    // before its children's.
    for (GameObject* child : object.children()) {
        wake(*child);
    }
}

void World::wake_component(Component& c) {
    if (c.destroyed_) {
        return;
    }
    if (!c.awoken_) {
        // Set before the call, so awake runs once even if it leads back here.
        c.awoken_ = true;
        guarded(c, "awake", [&] { c.awake(); });
    }
    // awake may have disabled, destroyed or deactivated the component, or already enabled it
    // through a nested call, so everything is tested afresh.
    if (c.enabled_ && !c.live_ && !c.destroyed_ && c.owner_->active_in_hierarchy()) {
        enable_component(c);
    }
}

void World::enable_component(Component& c) {
    // Set first, so that a disable from inside on_enable finds the component live and runs
    // on_disable. The check after the hook then stops it from being queued.
    c.live_ = true;
    guarded(c, "on_enable", [&] { c.on_enable(); });
    if (!c.live_) {
        return;
    }
    if (!c.started_) {
        // Guards against a second queue entry when a component is switched off and on again before
        // its start.
        if (!c.start_queued_) {
            c.start_queued_ = true;
            pending_starts_.push_back(&c);
        }
    } else {
        // Already started, so it goes straight back to its per-frame hooks; start does not run
        // again.
        add_to_lists(c);
    }
}

void World::disable_component(Component& c) {
    if (!c.live_) {
        return;
    }
    // Cleared before the hook, so a nested disable returns early and on_disable runs once.
    // Routines are left running here; deactivating the object or destroying the component ends
    // them.
    c.live_ = false;
    remove_from_lists(c);
    guarded(c, "on_disable", [&] { c.on_disable(); });
}

// The components an object has now: hooks may add components while a loop runs over them.
std::vector<Component*> World::snapshot(const GameObject& object) {
    std::vector<Component*> out;
    out.reserve(object.components_.size());
    for (const auto& c : object.components_) {
        out.push_back(c.get());
    }
    return out;
}

void World::deactivate_tree(GameObject& object) {
    const std::vector<Component*> components = snapshot(object);
    for (Component* c : components) {
        disable_component(*c);
    }
    // A separate loop after all the on_disable calls, so routines started by those hooks are
    // stopped too.
    for (Component* c : components) {
        routines_.stop_all(*c);
    }
    for (GameObject* child : object.children()) {
        // A child that is switched off itself was already inactive, so its components have had
        // their on_disable.
        if (child->active_self_) {
            deactivate_tree(*child);
        }
    }
}

void World::object_activation_changed(GameObject& object, const bool was_active) {
    const bool now = object.active_in_hierarchy();
    // Only a change in effective activity matters: switching on a child under an inactive parent
    // leaves both values false and runs nothing.
    if (was_active == now || object.destroyed_) {
        return;
    }
    if (now) {
        wake(object);
    } else {
        deactivate_tree(object);
    }
}

void World::component_enabled_changed(Component& c) {
    if (c.destroyed_ || !c.owner_->spawned_) {
        return;
    }
    // The observer hears the change even when the object is inactive and no hook follows.
    if (enabled_observer_) {
        enabled_observer_(c, c.enabled_);
    }
    if (c.enabled_) {
        if (c.owner_->active_in_hierarchy()) {
            wake_component(c);
        }
    } else {
        disable_component(c);
    }
}

void World::component_attached(Component& c) {
    if (c.owner_->active_in_hierarchy() && !c.owner_->destroyed_) {
        wake_component(c);
    }
}

void World::parent_changed(GameObject& object, GameObject* old_parent, const bool was_active) {
    note_component_change();
    // No old parent means the object was a root. A detached object goes to the end of roots_, so
    // walks and finds reach it last.
    if (!old_parent) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
    }
    if (!object.parent()) {
        roots_.push_back(&object);
    }
    // Trees still being built can be rearranged without running hooks; spawn() wakes them later.
    if (object.spawned_) {
        object_activation_changed(object, was_active);
    }
}

void World::run_pending_starts() {
    // Repeats until the queue is empty, so a component created by another's start also starts in
    // this frame, before any update.
    while (!pending_starts_.empty()) {
        std::vector<Component*> batch = std::move(pending_starts_);
        pending_starts_.clear();
        for (Component* c : batch) {
            // Cleared even when the start is skipped, so a component disabled in the meantime can
            // queue again when it is next enabled.
            c->start_queued_ = false;
            if (c->destroyed_ || c->started_ || !c->live_) {
                continue;
            }
            c->started_ = true;
            if (start_observer_) {
                start_observer_(*c);
            }
            guarded(*c, "start", [&] { c->start(); });
            // start may have disabled or destroyed the component. If it was switched off and on
            // inside start it is already listed, and add() ignores the repeat.
            if (c->live_ && !c->destroyed_) {
                add_to_lists(*c);
            }
        }
    }
}

void World::keep(GameObject& object) {
    // unload_scene looks at kept_ on roots only, so a mark on a child would not save it.
    if (object.parent()) {
        log_.warnf("{}: only root objects can be kept across scenes", object.path());
        return;
    }
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.kept_ = true;
        for (GameObject* child : o.children()) {
            mark(*child);
        }
    };
    mark(object);
}

// ---------------------------------------------------------------- destroy

void World::mark_destroyed(Component& c) {
    if (c.destroyed_) {
        return;
    }
    // live_ stays set on purpose: the sweep reads it to decide whether on_disable is still owed.
    c.destroyed_ = true;
    note_component_change();
    c.mark_gone();
    remove_from_lists(c);
    routines_.stop_all(c);
    for (const auto& s : systems_) {
        s->component_destroyed(c);
    }
}

void World::mark_destroyed(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    object.destroyed_ = true;
    note_component_change();
    object.mark_gone();
    // Components are marked inline instead of through the overload above, so systems get one
    // object_destroyed per object rather than a call per component.
    for (const auto& c : object.components_) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            c->mark_gone();
            remove_from_lists(*c);
            routines_.stop_all(*c);
        }
    }
    for (const auto& s : systems_) {
        s->object_destroyed(object);
    }
    for (Transform* t : object.transform_.children()) {
        mark_destroyed(t->game_object());
    }
}

void World::destroy(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    // Runs before the marking, so the observer still sees the object intact.
    if (destroy_observer_ && object.spawned_) { // a loader's discarded build was never in play
        destroy_observer_(object);
    }
    destroy_unobserved(object);
}

void World::destroy_unobserved(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    mark_destroyed(object);
    destroyed_objects_.push_back(&object);
}

void World::destroy(Component& component) {
    if (component.destroyed_) {
        return;
    }
    mark_destroyed(component);
    destroyed_components_.push_back(&component);
}

void World::sweep_destroyed() {
    // The final hooks may destroy more, so it repeats until both lists are empty. Each list is
    // moved out first because those hooks append to it.
    while (!destroyed_objects_.empty() || !destroyed_components_.empty()) {
        std::vector<Component*> components = std::move(destroyed_components_);
        destroyed_components_.clear();
        for (Component* c : components) {
            if (c->owner_->destroyed_) {
                continue; // goes with its object below
            }
            if (c->live_) {
                c->live_ = false;
                guarded(*c, "on_disable", [&] { c->on_disable(); });
            }
            // on_disable comes before on_destroy, and erasing the owning pointer after both is
            // what frees the component.
            if (c->awoken_) { // never woke (or a loader's half-built object): no on_destroy
                guarded(*c, "on_destroy", [&] { c->on_destroy(); });
            }
            auto& list = c->owner_->components_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const auto& p) { return p.get() == c; }),
                       list.end());
            note_component_change();
        }

        std::vector<GameObject*> marked = std::move(destroyed_objects_);
        destroyed_objects_.clear();
        std::vector<GameObject*> tops;
        for (GameObject* o : marked) {
            bool under_marked = false;
            // Keeps only the topmost marked objects: if A and its descendant B were both
            // destroyed, B is dropped here and goes with A, so its hooks run once.
            for (GameObject* p = o->parent(); p; p = p->parent()) {
                if (std::find(marked.begin(), marked.end(), p) != marked.end()) {
                    under_marked = true;
                    break;
                }
            }
            if (!under_marked && std::find(tops.begin(), tops.end(), o) == tops.end()) {
                tops.push_back(o);
            }
        }
        std::function<void(GameObject&)> hooks = [&](GameObject& o) {
            // Only components that woke hear on_destroy: one on an object inactive since it
            // was made (or a loader's half-built object) ran no hook, so it gets none now.
            const std::vector<Component*> components = snapshot(o);
            // Every component of the object gets on_disable before the first on_destroy, so
            // siblings can still be reached while disabling.
            for (Component* c : components) {
                if (c->live_) {
                    c->live_ = false;
                    guarded(*c, "on_disable", [&] { c->on_disable(); });
                }
            }
            for (Component* c : components) {
                if (c->awoken_) {
                    guarded(*c, "on_destroy", [&] { c->on_destroy(); });
                }
            }
            // Copied because a hook may change the child list during the walk. Parents finish
            // their hooks before their children.
            const std::vector<Transform*> children = o.transform_.children();
            for (Transform* t : children) {
                hooks(t->game_object());
            }
        };
        for (GameObject* o : tops) {
            hooks(*o);
        }
        // Freed in one pass, so unloading a large scene stays linear.
        std::unordered_set<GameObject*> doomed;
        for (GameObject* o : tops) {
            free_object(*o, doomed);
        }
        std::erase_if(roots_, [&](GameObject* o) { return doomed.count(o) > 0; });
        // Reads each component's owner, so it has to come before the objects are released.
        std::erase_if(pending_starts_, [&](Component* c) { return doomed.count(c->owner_) > 0; });
        // Dropping the owning pointers is the actual deletion; roots_ has been cleared of these
        // objects by now.
        std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
            return doomed.count(o.get()) > 0;
        });
    }
}

void World::free_object(GameObject& object, std::unordered_set<GameObject*>& doomed) {
    note_component_change();
    // Unlinks the top from a surviving parent, which would otherwise keep a dangling child
    // pointer.
    if (Transform* p = object.transform_.parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform_),
                       siblings.end());
        object.transform_.parent_ = nullptr;
    }
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        doomed.insert(&o);
        for (Transform* t : o.transform_.children_) {
            collect(t->game_object());
        }
    };
    collect(object);
}

// ---------------------------------------------------------------- scenes

int World::begin_scene(std::string name) {
    static_assert(sizeof(int) >= 4);
    current_scene_ += 1;
    current_scene_name_ = std::move(name);
    return current_scene_;
}

void World::unload_scene(const int scene_id) {
    // A copy, since hooks run in the sweep can change roots_. Only the root's scene id counts, so
    // an object moved under another scene's root stays with that root.
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* o : roots) {
        if (o->scene_id_ == scene_id && !o->kept_) {
            // Goes round destroy_observer_, so an unload is not reported as individual destroys.
            destroy_unobserved(*o);
        }
    }
    // Swept at once, so the old scene's objects are gone on return instead of at the end of the
    // frame.
    sweep_destroyed();
}

void World::notify_scene_loaded(const std::string& scene) {
    std::vector<Component*> targets;
    // Targets are gathered first, because the hooks may create or destroy objects, which would
    // disturb the walk. Inactive objects are skipped, but a disabled component on an active object
    // is still told.
    walk(false, [&](GameObject& o) {
        for (const auto& c : o.components_) {
            if ((c->hooks_ & hook_scene_loaded) && !c->destroyed_) {
                targets.push_back(c.get());
            }
        }
        return true;
    });
    for (Component* c : targets) {
        if (!c->destroyed_) {
            guarded(*c, "on_scene_loaded", [&] { c->on_scene_loaded(scene); });
        }
    }
}

// ---------------------------------------------------------------- finds

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (GameObject* o : roots_) {
        // Destroyed roots stay in roots_ until the sweep, so they are filtered out here.
        if (!o->destroyed_) {
            out.push_back(o);
        }
    }
    return out;
}

bool World::walk_from(GameObject& o, const bool include_inactive,
                      const std::function<bool(GameObject&)>& visit) const {
    // Skipping a subtree returns true, meaning carry on; false comes only from the visitor and
    // ends the entire walk. Testing active_self_ is enough because inactive parents were never
    // entered.
    if (o.destroyed_ || (!include_inactive && !o.active_self_)) {
        return true;
    }
    if (!visit(o)) {
        return false;
    }
    for (GameObject* child : o.children()) {
        if (!walk_from(*child, include_inactive, visit)) {
            return false;
        }
    }
    return true;
}

void World::walk(const bool include_inactive, const std::function<bool(GameObject&)>& visit) const {
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* o : roots) {
        if (!walk_from(*o, include_inactive, visit)) {
            return;
        }
    }
}

GameObject* World::find(const std::string_view name_or_path) const {
    // For "Canvas/Panel/Title" the head is "Canvas" and "Panel/Title" goes to find_child. Without
    // a slash the head is the full name.
    const auto slash = name_or_path.find('/');
    const std::string_view head = name_or_path.substr(0, slash);
    GameObject* found = nullptr;
    walk(false, [&](GameObject& o) {
        if (o.name() != head) {
            return true;
        }
        if (slash == std::string_view::npos) {
            found = &o;
            return false;
        }
        GameObject* child = o.find_child(name_or_path.substr(slash + 1));
        if (child && child->active_in_hierarchy()) {
            found = child;
            return false;
        }
        // The name matched but the path did not, so the search goes on: another object of the same
        // name may hold it.
        return true;
    });
    return found;
}

GameObject* World::find_with_tag(const std::string_view tag) const {
    GameObject* found = nullptr;
    walk(false, [&](GameObject& o) {
        if (o.tag() == tag) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<GameObject*> World::find_all_with_tag(const std::string_view tag) const {
    std::vector<GameObject*> out;
    walk(false, [&](GameObject& o) {
        if (o.tag() == tag) {
            out.push_back(&o);
        }
        return true;
    });
    return out;
}

// ---------------------------------------------------------------- messages

namespace {
void run_handler(World& world, Component& c, const HandlerInfo& h, const Value& arg) {
    world.guarded(c, h.name, [&] {
        Routine r = h.call(c, arg);
        // A handler may return a routine. It is started under the handler's name, so stop_named
        // can end it, and its first stretch runs inside the same guard.
        if (r.valid()) {
            world.routines().start(c, std::move(r), h.name);
        }
    });
}
} // namespace

void World::send_message(GameObject& target, const std::string_view name, const Value& arg,
                         const bool require_receiver) {
    if (name.empty()) {
        return;
    }
    bool received = false;
    if (!target.destroyed_ && target.active_in_hierarchy()) {
        const std::size_t n = target.components_.size();
        // Handlers may add components, so the list is copied first. Up to 16 fit on the stack and
        // spare an allocation on a frequent call.
        Component* snapshot[16];
        std::vector<Component*> many;
        Component** list = snapshot;
        if (n > 16) {
            many.resize(n);
            list = many.data();
        }
        for (std::size_t i = 0; i < n; ++i) {
            list[i] = target.components_[i].get();
        }
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            // An earlier handler may have destroyed this component; the pointer is still readable
            // because freeing waits for the sweep. enabled_ is not checked, so disabled components
            // receive messages too.
            if (c->destroyed_ || !c->class_info_) {
                continue;
            }
            if (const HandlerInfo* h = c->class_info_->find_handler(name)) {
                // Set before the call, so a handler that fails still counts as a receiver.
                // Delivery goes on to every component with a matching handler.
                received = true;
                run_handler(*this, *c, *h, arg);
            }
        }
    }
    if (!received && require_receiver) {
        log_.errorf("message '{}' to {} has no receiver", name, target.path());
    }
}

void World::broadcast_message(GameObject& target, const std::string_view name, const Value& arg) {
    std::vector<GameObject*> objects;
    // Receivers are collected up front, so objects that handlers create are left out. send_message
    // checks each one's activity again when its turn comes.
    walk_from(target, false, [&](GameObject& o) {
        objects.push_back(&o);
        return true;
    });
    for (GameObject* o : objects) {
        send_message(*o, name, arg);
    }
}

bool World::call_handler(Component& component, const std::string_view name, const Value& arg) {
    const HandlerInfo* h =
        component.class_info_ ? component.class_info_->find_handler(name) : nullptr;
    // The result tells only whether the handler exists, not whether it succeeded.
    if (!h) {
        return false;
    }
    run_handler(*this, component, *h, arg);
    return true;
}

bool World::is_object_handler(const std::string_view name) {
    return name == "SetActive";
}

bool World::call_object_handler(GameObject& object, const std::string_view name, const Value& arg) {
    if (name == "SetActive") {
        try {
            object.set_active(value_as_bool(arg));
        } catch (const std::exception& e) {
            report_error(nullptr, &object, "SetActive", e.what());
        }
        // The name was recognised, so a failure while applying it is reported but still returns
        // true.
        return true;
    }
    log_.errorf("{}: objects have no handler '{}'", object.path(), name);
    return false;
}

// ---------------------------------------------------------------- the frame

void World::set_frame_step(const double seconds) {
    if (seconds > 0.0) {
        // At least 1 us, so a tiny positive step cannot round to 0 and stall the clock. Zero or
        // negative leaves the step alone.
        frame_step_us_ = std::max<std::int64_t>(1, seconds_to_us(seconds));
    }
}

void World::set_target_frame_rate(const int fps) {
    target_frame_rate_ = fps;
    // The requested rate is recorded even when the step is locked. 60 gives round(1e6 / 60) =
    // 16,667 us.
    if (fps > 0 && !frame_step_locked_) {
        frame_step_us_ = std::max<std::int64_t>(1, std::llround(1e6 / fps));
    }
}

void World::set_time_scale(const double scale) {
    // Negative scales become 0, which pauses game time while real time runs on.
    time_.time_scale = std::max(0.0, scale);
    if (time_scale_observer_) {
        time_scale_observer_(time_.time_scale);
    }
}

std::int64_t World::next_delta_us() const {
    // Rounded to whole microseconds: a 16,667 us step at scale 0.5 gives 8,334.
    return std::llround(static_cast<double>(frame_step_us_) * time_.time_scale);
}

template <class F>
void World::call_list(const int list, const std::string_view hook_name, F&& hook) {
    lists_[list].for_each([&](Component& c) {
        // The guard sits inside the loop, so one failing component does not cost the others their
        // turn, and for_each always reaches its closing decrement.
        try {
            hook(c);
        } catch (const std::exception& e) {
            report_error(&c, &c.game_object(), hook_name, e.what());
        } catch (...) {
            report_error(&c, &c.game_object(), hook_name, "unknown error");
        }
    });
}

// ---------------------------------------------------------------- system timing

std::int64_t World::clock_ns() {
    // Steady clock, so a change of the system time cannot produce a negative interval.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void World::add_system_time(const System& system, const std::int64_t ns) {
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].get() == &system) {
            // system_ns_ runs parallel to systems_, so both must keep the same order and length.
            // An unlisted system is ignored.
            system_ns_[i] += ns;
            return;
        }
    }
}

double World::system_seconds(const System& system) const {
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].get() == &system) {
            return static_cast<double>(system_ns_[i]) * 1e-9;
        }
    }
    return 0.0;
}

// By index: a hook may add a system, which then takes its turn in this same pass. Timed, one
// clock reading ends a system's turn and starts the next one's.
template <class F>
void World::each_system(F&& hook) {
    if (!system_timing_) {
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            hook(*systems_[i]);
        }
        return;
    }
    std::int64_t start = clock_ns();
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        hook(*systems_[i]);
        const std::int64_t end = clock_ns();
        system_ns_[i] += end - start;
        start = end;
    }
}

void World::run_gui_pass(const GuiPass pass) {
    gui_pass_ = pass;
    each_system([&](System& s) { s.gui_pass_begin(*this, pass); });
    lists_[k_list_gui].for_each([&](Component& c) {
        // Reset for each component, so GUI state set by one does not leak into the next.
        gui_state_ = GuiState{};
        guarded(c, "on_gui", [&] { c.on_gui(); });
    });
}

void World::step_frame() {
    if (shut_down_) {
        return;
    }
    time_.frame += 1;
    time_.real_delta_us = frame_step_us_;
    // The step is fixed when the frame begins; a time scale changed by a hook shows from the next
    // frame on.
    time_.delta_us = next_delta_us();
    time_.real_time_us += time_.real_delta_us;
    time_.time_us += time_.delta_us;
    // Zeroed before the input phase; the count reached by the GUI stage sets how many input passes
    // run there.
    input_events_ = 0;

    each_system([&](System& s) { s.input_phase(*this); });

    fixed_accumulator_us_ += time_.delta_us;
    // Runs as many whole fixed steps as have built up and carries the rest. With 16,667 us frames
    // and a 20,000 us step, frame 1 runs none, and frame 2 reaches 33,334, runs one and keeps
    // 13,334.
    while (fixed_accumulator_us_ >= time_.fixed_step_us) {
        fixed_accumulator_us_ -= time_.fixed_step_us;
        time_.fixed_time_us += time_.fixed_step_us;
        // Makes delta_time() return the fixed step while the fixed hooks and systems run.
        time_.in_fixed_step = true;
        call_list(k_list_fixed, "fixed_update", [](Component& c) { c.fixed_update(); });
        each_system([&](System& s) { s.fixed_step(*this); });
        time_.in_fixed_step = false;
    }

    each_system([&](System& s) { s.navigation_phase(*this); });
    // After the fixed steps and before update: a component starting now gets update and
    // late_update this frame, but its first fixed_update no earlier than the next.
    run_pending_starts();
    call_list(k_list_update, "update", [](Component& c) { c.update(); });
    // Between update and late_update, so late_update sees what the resumed routines moved.
    routines_.resume_timed();
    call_list(k_list_late, "late_update", [](Component& c) { c.late_update(); });
    each_system([&](System& s) { s.camera_phase(*this); });

    run_gui_pass(GuiPass::layout);
    // One full pass per input event, between layout and repaint, so repaint shows the result of
    // all of them.
    for (int i = 0; i < input_events_; ++i) {
        run_gui_pass(GuiPass::input);
    }
    run_gui_pass(GuiPass::repaint);

    // Before the sweep, so objects destroyed by these routines are freed in the same frame.
    routines_.resume_end_of_frame();
    sweep_destroyed();
    each_system([&](System& s) { s.end_of_frame(*this); });
    if (prefs_.dirty()) {
        if (const std::string err = prefs_.save(); !err.empty()) {
            log_.error(err);
        }
    }
    // A quit takes effect here, so the frame in which it was requested still completes.
    if (quit_requested_) {
        shutdown();
    }
}

void World::run_for(const double seconds) {
    const std::int64_t target = time_.time_us + seconds_to_us(seconds);
    // Whole frames only, so it can overshoot: 0.05 s at 16,667 us takes 3 frames and ends at
    // 50,001 us.
    while (time_.time_us < target && !shut_down_) {
        step_frame();
        if (time_.delta_us == 0) {
            break; // a time scale of 0 would never get there
        }
    }
}

void World::run_frames(const int frames) {
    for (int i = 0; i < frames && !shut_down_; ++i) {
        step_frame();
    }
}

// ---------------------------------------------------------------- start-up, quit, errors

void World::run_startup_hooks() {
    if (startup_done_) {
        return;
    }
    // Set before the hooks run, so a hook that calls back here does not start them again.
    startup_done_ = true;
    for (const auto& hook : registry_.startup_hooks()) {
        try {
            hook(*this);
        } catch (const std::exception& e) {
            // A failing hook is reported and the remaining ones still run.
            report_error(nullptr, nullptr, "start-up hook", e.what());
        }
    }
}

void World::shutdown() {
    if (shut_down_) {
        return;
    }
    // Set first, so a nested call from a hook returns at once and step_frame refuses further
    // frames.
    shut_down_ = true;
    for (GameObject* o : roots()) {
        destroy_unobserved(*o);
    }
    // Objects go before the systems shut down, as marking notifies the systems and the last hooks
    // may still use them.
    sweep_destroyed();
    for (const auto& s : systems_) {
        s->shutdown(*this);
    }
    routines_.stop_everything();
    // Saved last, so preferences written by the closing hooks are included.
    if (const std::string err = prefs_.save(); !err.empty()) {
        log_.error(err);
    }
}

void World::report_error(const Component* component, const GameObject* object,
                         const std::string_view hook, const std::string_view what) {
    std::string where;
    if (object) {
        where = object->path();
    }
    if (component && !component->type_name().empty()) {
        where += "/" + std::string(component->type_name());
    }
    // Gives for example "Player/Arm/Mover.update: message"; with neither object nor component it
    // starts at the hook name, without the dot.
    log_.errorf("{}{}{}: {}", where, where.empty() ? "" : ".", hook, what);
}

} // namespace engine
