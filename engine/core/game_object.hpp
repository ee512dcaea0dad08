// A scene object: name, tag, layer, own active flag, a Transform and the components it owns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class World;
using ObjectRef = Ref<GameObject>;

class GameObject : public Anchored {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(const std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const;
    // Runs awake/on_enable (and queues start) or on_disable down the hierarchy at once.
    void set_active(bool on);
    bool destroyed() const { return destroyed_; }
    // False while a loader is still building it (no hook has run on it yet).
    bool spawned() const { return spawned_; }
    // Kept objects survive scene switches.
    bool kept() const { return kept_; }
    int scene_id() const { return scene_id_; }
    // "Root/Child/Grandchild".
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;
    void set_parent(GameObject* parent, bool keep_world = true) {
        transform_.set_parent(parent ? &parent->transform() : nullptr, keep_world);
    }
    std::vector<GameObject*> children() const;
    // A direct child by name (inactive ones included); a path with '/' walks down.
    GameObject* find_child(std::string_view path) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* get_component() const {
        for (const auto& c : components_) {
            if (c->destroyed_) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Depth first from this object; inactive objects only when asked.
    template <class T>
    T* get_component_in_children(const bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) {
            return nullptr;
        }
        if (auto* t = get_component<T>()) {
            return t;
        }
        for (const GameObject* child : children()) {
            if (auto* t = child->get_component_in_children<T>(include_inactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components_in_children(const bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children<T>(out, include_inactive);
        return out;
    }
    template <class T>
    T* get_component_in_parent() const {
        for (const GameObject* o = this; o; o = o->parent()) {
            if (auto* t = o->get_component<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    // A component by the name scene data uses for its class.
    Component* get_component(std::string_view type_name) const;

    // Adds a component made in code; it wakes at once when the object is active.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), hook_mask_of<T>(), nullptr);
        return ref;
    }
    // Adds a component made by the registry (class info and hooks known).
    Component& attach(std::unique_ptr<Component> component, std::uint32_t hooks,
                      const ClassInfo* info);

    ObjectRef ref() { return ObjectRef(this); }

private:
    friend class World;
    friend class Transform;

    template <class T>
    void collect_in_children(std::vector<T*>& out, const bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy()) {
            return;
        }
        for (T* t : get_components<T>()) {
            out.push_back(t);
        }
        for (const GameObject* child : children()) {
            child->collect_in_children<T>(out, include_inactive);
        }
    }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool kept_ = false;
    bool destroyed_ = false;
    bool spawned_ = false; // false while a loader is still building it: no hooks run yet
    int scene_id_ = 0;
    std::uint64_t serial_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
