// What a live copy of an object tree maps: each copied object and component to its copy. Field
// values are re-pointed through it, so references inside the copied tree lead to the copies and
// references to anything outside it stay as they were.
#pragma once

#include <array>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/value.hpp"

namespace engine {

class CopyMap {
public:
    void add(const GameObject& from, GameObject& to) { objects_[&from] = &to; }
    void add(const Component& from, Component& to) { components_[&from] = &to; }
    // The copy of `o` when it was copied, else `o` itself.
    GameObject* object(GameObject* o) const {
        const auto it = objects_.find(o);
        return it == objects_.end() ? o : it->second;
    }
    Component* component(Component* c) const {
        const auto it = components_.find(c);
        return it == components_.end() ? c : it->second;
    }
    // A value with its references re-pointed.
    template <class T>
    T copied(const T& value) const;

private:
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

namespace detail {
template <class T>
struct RefTarget {
    using type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
    using type = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};
} // namespace detail

// Re-points the references a value holds: object and component handles, lists and arrays of
// them, handler arguments, and record types that offer remap_refs(const CopyMap&). Anything
// else holds no reference and stays as it is.
template <class T>
void remap_refs(T& value, const CopyMap& map) {
    using Target = typename detail::RefTarget<T>::type;
    if constexpr (std::is_same_v<Target, GameObject>) {
        if (GameObject* o = value.get()) {
            value = Ref<GameObject>(map.object(o));
        }
    } else if constexpr (std::is_base_of_v<Component, Target>) {
        if (Target* c = value.get()) {
            if (auto* copy = dynamic_cast<Target*>(map.component(c))) {
                value = Ref<Target>(copy);
            }
        }
    } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
        for (auto& e : value) {
            remap_refs(e, map);
        }
    } else if constexpr (std::is_same_v<T, Value>) {
        std::visit([&](auto& held) { remap_refs(held, map); }, value);
    } else if constexpr (requires { value.remap_refs(map); }) {
        value.remap_refs(map);
    }
}

template <class T>
T CopyMap::copied(const T& value) const {
    T out = value;
    remap_refs(out, *this);
    return out;
}

} // namespace engine
