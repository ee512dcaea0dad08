// GameObject: activation, hierarchy and component lookup; lifecycle work is the world's.
#include "engine/core/game_object.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::set_layer(const int layer) {
    // Both ends are valid: 0 and 31 are stored, while -1 and 32 throw and leave the old layer in
    // place.
    if (layer < 0 || layer > 31) {
        throw EngineError("layer " + std::to_string(layer) + " is out of range 0..31");
    }
    layer_ = layer;
}

// Walks from this object up to the root and stops at the first inactive one, so a single inactive
// ancestor is enough to make it false.
bool GameObject::active_in_hierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->game_object().active_self_) {
            return false;
        }
    }
    return true;
}

void GameObject::set_active(const bool on) {
    if (active_self_ == on || destroyed_) {
        active_self_ = on;
        return;
    }
    // This must be read before the flag changes, as the world needs the earlier state to tell
    // whether anything really changed. Under an inactive parent it is false, and the object stays
    // inactive whichever way its own flag goes.
    const bool was_active = active_in_hierarchy();
    active_self_ = on;
    // Before the object is spawned only the flag changes, and neither the observer nor the world
    // hears of it.
    if (spawned_) {
        if (world_.activation_observer()) {
            world_.activation_observer()(*this, on);
        }
        world_.object_activation_changed(*this, was_active);
    }
}

std::string GameObject::path() const {
    std::string p = name_;
    // Names are put in front while climbing: "Lamp" becomes "Hall/Lamp", then "House/Hall/Lamp".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) {
        p = t->game_object().name_ + "/" + p;
    }
    return p;
}

GameObject* GameObject::parent() const {
    return transform_.parent() ? &transform_.parent()->game_object() : nullptr;
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(transform_.children().size());
    for (Transform* t : transform_.children()) {
        if (!t->game_object().destroyed_) {
            out.push_back(&t->game_object());
        }
    }
    return out;
}

GameObject* GameObject::find_child(const std::string_view path) const {
    const auto slash = path.find('/');
    // For "Hall/Lamp" the head is "Hall" and the recursion looks for "Lamp" below it. Without a
    // slash the head is the whole path.
    const std::string_view head = path.substr(0, slash);
    for (Transform* t : transform_.children()) {
        GameObject& child = t->game_object();
        if (!child.destroyed_ && child.name_ == head) {
            // The first live child with the name decides the result; later siblings of the same
            // name are not searched if the rest of the path is missing below it.
            return slash == std::string_view::npos ? &child
                                                   : child.find_child(path.substr(slash + 1));
        }
    }
    return nullptr;
}

Component* GameObject::get_component(const std::string_view type_name) const {
    for (const auto& c : components_) {
        if (!c->destroyed_ && c->type_name() == type_name) {
            return c.get();
        }
    }
    return nullptr;
}

Component& GameObject::attach(std::unique_ptr<Component> component, const std::uint32_t hooks,
                              const ClassInfo* info) {
    // The reference is taken first because the pointer is empty once it has been moved into the
    // list.
    Component& c = *component;
    c.owner_ = this;
    c.hooks_ = hooks;
    // typeid on the reference gives the real class of the component, not Component, so the
    // registry can find its entry.
    c.class_info_ = info ? info : world_.registry().find(typeid(c));
    components_.push_back(std::move(component));
    world_.note_component_change();
    // The world is told last, when owner, hooks and class info are set and the object already
    // holds the component.
    if (spawned_) {
        world_.component_attached(c);
    }
    return c;
}

} // namespace engine
