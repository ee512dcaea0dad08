// Injected input, applied at the start of each frame.
#include "engine/input/input.hpp"

#include <algorithm>

#include "engine/core/error.hpp"

namespace engine {

namespace {

// Queues injected touches, taps, keys and sensor readings, and turns them into one consistent set
// of readings per frame. The injecting methods only fill pending state; input_phase clears last
// frame's readings, applies the queue in order and then updates the pointer. Each change that
// takes effect goes through event, which keeps the event list and the world's count of input
// events in step. Taps and pointer changes reach components through send, while the phase is still
// running. A touch's end may be handed back and wait in the queue for the next frame.
bool ends_with(const std::string_view text, const std::string_view tail) {
    // The size test must come first: for a shorter text the subtraction would wrap around and
    // substr would throw.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool has_enabled_collider(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->gone() && c->enabled() && ends_with(c->type_name(), "Collider")) {
            return true;
        }
    }
    return false;
}

} // namespace

InputSystem::InputSystem(World& world) : world_(world), collider_test_(has_enabled_collider) {}

// ---------------------------------------------------------------- injection

void InputSystem::touch_began(const int id, const glm::vec2 position) {
    pending_.push_back(TouchChange{InputEvent::Kind::touch, id, TouchPhase::began, position});
}

void InputSystem::touch_moved(const int id, const glm::vec2 position) {
    pending_.push_back(TouchChange{InputEvent::Kind::touch, id, TouchPhase::moved, position});
}

void InputSystem::touch_ended(const int id, const glm::vec2 position) {
    pending_.push_back(TouchChange{InputEvent::Kind::touch, id, TouchPhase::ended, position});
}

void InputSystem::tap(const glm::vec2 position) {
    pending_.push_back(TapChange{position});
}

void InputSystem::tap_object(GameObject& object) {
    // Holds a reference, not a pointer, because the object may be destroyed before the next input
    // phase reads the queue.
    pending_.push_back(ObjectTapChange{object.ref()});
}

void InputSystem::press(std::string name) {
    pending_.push_back(KeyChange{std::move(name), true});
}

void InputSystem::release(std::string name) {
    pending_.push_back(KeyChange{std::move(name), false});
}

void InputSystem::press_once(std::string name) {
    // The name is copied here before press takes it over; in the other order a moved-from string
    // would be stored.
    release_next_.push_back(name);
    press(std::move(name));
}

void InputSystem::set_axis(std::string name, const float value) {
    // One value is kept per name, so of several set between two frames the last one counts.
    pending_axes_[std::move(name)] = value;
}

void InputSystem::set_acceleration(const glm::vec3 acceleration) {
    pending_acceleration_set_ = true;
    pending_acceleration_ = acceleration;
}

void InputSystem::move_pointer(const glm::vec2 position) {
    pending_mouse_ = position;
}

void InputSystem::shake(const glm::vec3 acceleration) {
    pending_shake_ = true;
    shake_acceleration_ = acceleration;
}

// ---------------------------------------------------------------- reading

const Touch& InputSystem::touch(const int index) const {
    if (index < 0 || index >= touch_count()) {
        throw EngineError("touch index " + std::to_string(index) + " out of range (" +
                          std::to_string(touch_count()) + " touches)");
    }
    return touches_[static_cast<std::size_t>(index)];
}

float InputSystem::axis(const std::string_view name) const {
    const auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

std::optional<glm::vec2> InputSystem::pointer_position() const {
    if (!touches_.empty()) {
        // Touches stay in the order they began, so the front one is the oldest. Once it has ended
        // and been removed, the next oldest becomes the primary pointer.
        return touches_.front().position;
    }
    return mouse_;
}

bool InputSystem::primary_released() const {
    // Only the front touch counts: a second finger lifted while the first stays down is no
    // release.
    return key_up("Mouse0") || (!touches_.empty() && touches_.front().phase == TouchPhase::ended);
}

// ---------------------------------------------------------------- taps on objects

bool InputSystem::deliver_tap(GameObject& object) {
    if (object.destroyed() || !object.active_in_hierarchy()) {
        world_.log().warnf("tap on {} ignored: the object is not active", object.path());
        return false;
    }
    if (!collider_test_(object)) {
        world_.log().warnf("tap on {} ignored: no enabled collider", object.path());
        return false;
    }
    send(object, hook_on_tap, &Component::on_tap, "on_tap");
    return true;
}

void InputSystem::send(GameObject& object, const std::uint32_t hook, void (Component::*call)(),
                       const char* name) {
    // Over a snapshot: a receiver may add or remove components of the object.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object.components()) {
        if (c->hooks() & hook) {
            receivers.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        // Checked again just before the call, since an earlier receiver may have destroyed or
        // disabled this one.
        if (c && c->is_active_and_enabled()) {
            world_.guarded(*c, name, [&] { (c->*call)(); });
        }
    }
}

// ---------------------------------------------------------------- the pointer

void InputSystem::deliver_pointer(GameObject& object, void (Component::*hook)(), const char* name) {
    // Unlike deliver_tap, this skips an inactive object without a warning and makes no collider
    // test.
    if (!object.destroyed() && object.active_in_hierarchy()) {
        send(object, hook_pointer, hook, name);
    }
}

void InputSystem::update_pointer(World& world) {
    const std::optional<glm::vec2> at = pointer_position();
    // With no pointer position or no ray set, nothing is under the pointer, so the object it was
    // over gets its exit.
    GameObject* over = at && pointer_ray_ ? pointer_ray_(world, *at) : nullptr;
    GameObject* was = pointer_over_.get();
    if (over != was) {
        // Stored before the hooks run, so a hook that asks pointer_over gets the new object.
        pointer_over_ = ObjectRef(over);
        if (was != nullptr) {
            deliver_pointer(*was, &Component::on_pointer_exit, "on_pointer_exit");
        }
        if (over != nullptr) {
            deliver_pointer(*over, &Component::on_pointer_enter, "on_pointer_enter");
        }
    }
    // The reference is read again because an exit or enter hook may have destroyed the object in
    // the meantime.
    if (GameObject* under = pointer_over_.get(); under != nullptr && primary_released()) {
        deliver_pointer(*under, &Component::on_pointer_release, "on_pointer_release");
    }
}

// ---------------------------------------------------------------- the input phase

void InputSystem::event(InputEvent e) {
    events_.push_back(std::move(e));
    // Must go with the push above: GuiSystem counts input passes and uses that count as an index
    // into events_.
    world_.add_input_event();
}

void InputSystem::apply(const TouchChange& change, std::vector<Change>& carried) {
    const auto it = std::find_if(touches_.begin(), touches_.end(),
                                 [&](const Touch& t) { return t.id == change.id; });
    if (change.phase == TouchPhase::began) {
        if (it != touches_.end()) {
            world_.log().warnf("touch {} began twice; the second is ignored", change.id);
            return;
        }
        touches_.push_back(Touch{change.id, change.position, glm::vec2(0.0f), TouchPhase::began});
    } else {
        if (it == touches_.end() || it->phase == TouchPhase::ended) {
            world_.log().warnf("touch {} moved or ended without beginning; ignored", change.id);
            return;
        }
        // For a touch that begins and ends between two frames, the first frame shows it as began
        // and counts one event. The end goes back through carried, without an event, and is
        // counted in the next frame when it is applied.
        if (change.phase == TouchPhase::ended && it->phase == TouchPhase::began) {
            // A touch shows its beginning for one whole frame before it ends.
            carried.push_back(change);
            return;
        }
        // A touch that began in this frame keeps that phase and a zero delta even if it moves;
        // only its position follows. For other touches the steps add up: from x 10 to 15 and then
        // 30 gives 5 + 15 = 20. The position is updated afterwards because each step is measured
        // from the old one.
        if (it->phase != TouchPhase::began) {
            it->delta += change.position - it->position;
            it->phase = change.phase;
        }
        it->position = change.position;
    }
    event(InputEvent{InputEvent::Kind::touch, change.position, {}});
}

void InputSystem::apply(const KeyChange& change) {
    if (change.down) {
        // A repeated press of a held name is dropped, so it gives no second key_down and no extra
        // GUI pass.
        if (held_.count(change.name)) {
            return;
        }
        held_.insert(change.name);
        went_down_.insert(change.name);
        event(InputEvent{InputEvent::Kind::key_down, {}, change.name});
    } else {
        const auto it = held_.find(change.name);
        if (it == held_.end()) {
            return;
        }
        held_.erase(it);
        // The name stays in went_down_ if it was also pressed in this frame. Then key_down and
        // key_up are both true while key is false.
        went_up_.insert(change.name);
        event(InputEvent{InputEvent::Kind::key_up, {}, change.name});
    }
}

void InputSystem::input_phase(World& world) {
    // Last frame's readings end: ended touches leave, the rest stand still until moved.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::ended; });
    // Ended touches must be gone by now, or this loop would turn them back into resting ones.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::stationary;
        t.delta = glm::vec2(0.0f);
    }
    taps_.clear();
    events_.clear();
    went_down_.clear();
    went_up_.clear();

    // Releases of last frame's press_once come first, so a press in between is not lost.
    std::vector<Change> changes;
    for (std::string& name : due_releases_) {
        changes.push_back(KeyChange{std::move(name), false});
    }
    // A press_once made before frame 1 has its release moved here during frame 1, while the press
    // itself is applied; the loop above then queues that release in frame 2. The loop has to run
    // first, because this assignment overwrites the names it reads.
    due_releases_ = std::move(release_next_);
    release_next_.clear();
    for (Change& c : pending_) {
        changes.push_back(std::move(c));
    }
    pending_.clear();

    std::vector<Change> carried;
    std::set<int> carried_ids;
    for (const Change& c : changes) {
        if (const auto* t = std::get_if<TouchChange>(&c)) {
            // Once a touch's end is held back, its later changes must wait too, or they would be
            // applied ahead of that end.
            if (carried_ids.count(t->id)) {
                carried.push_back(*t);
                continue;
            }
            const std::size_t before = carried.size();
            apply(*t, carried);
            if (carried.size() != before) {
                carried_ids.insert(t->id);
            }
        } else if (const auto* k = std::get_if<KeyChange>(&c)) {
            apply(*k);
        } else if (const auto* tap = std::get_if<TapChange>(&c)) {
            taps_.push_back(tap->position);
            event(InputEvent{InputEvent::Kind::tap, tap->position, {}});
            if (screen_tap_) {
                screen_tap_(world, tap->position);
            }
        } else if (const auto* o = std::get_if<ObjectTapChange>(&c)) {
            // Counted before the target is checked, so a tap that is refused still costs one GUI
            // input pass.
            event(InputEvent{InputEvent::Kind::object_tap, {}, {}});
            if (GameObject* target = o->object.get()) {
                deliver_tap(*target);
            } else {
                world.log().warn("tap on an object that has been destroyed ignored");
            }
        }
    }
    pending_ = std::move(carried);
    if (pending_mouse_) {
        mouse_ = pending_mouse_;
        pending_mouse_.reset();
    }

    // Copied over one by one, so an axis that was not set since the last frame keeps its value.
    for (auto& [name, value] : pending_axes_) {
        axes_[name] = value;
    }
    pending_axes_.clear();

    if (pending_acceleration_set_) {
        resting_acceleration_ = pending_acceleration_;
        pending_acceleration_set_ = false;
    }
    // A shake replaces the reading for this frame only and leaves resting_acceleration_ alone, so
    // the next frame falls back to it. An acceleration set together with a shake is stored above
    // and shows one frame later.
    acceleration_ = pending_shake_ ? shake_acceleration_ : resting_acceleration_;
    pending_shake_ = false;
    accel_events_.assign(1, AccelerationEvent{acceleration_, world.time().unscaled_delta_time()});
    // Comes last because it reads this frame's touches, mouse position and releases. An ended
    // touch is still in the list here, so its release can reach the object under it.
    update_pointer(world);
}

InputSystem& input(World& world) {
    InputSystem* s = world.system<InputSystem>();
    if (!s) {
        throw EngineError("the input system is not installed in this world");
    }
    return *s;
}

} // namespace engine
