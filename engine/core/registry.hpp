// The registry: every component class describes itself once, under the name scene data uses
// (a few contain a hyphen), with its fields and its scene-bound handlers.
//
//   reg.add<FadeInOut>("FadeInOut")
//       .field("drawDepth", &FadeInOut::drawDepth)
//       .handler("fadeIn", &FadeInOut::fadeIn);
//
// A family of sister classes registers one C++ class under many names, each with a factory
// that hands the member its row of the family table. Registration is explicit (one function
// per library folder), so nothing depends on static initialisation order.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/base/json_read.hpp"
#include "engine/core/component.hpp"
#include "engine/core/copy_map.hpp"
#include "engine/core/error.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/value.hpp"

namespace engine {

class GameObject;
class World;
class AssetTable;

// A bad field value in scene data; the loader adds the file, object path and field name.
class FieldError : public EngineError {
public:
    using EngineError::EngineError;
};

// What a field setter may ask of the loader.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // An object by its path in the scene being loaded (or in the template being instantiated).
    virtual GameObject* resolve_object(std::string_view path) = 0;
    // A component by "Path/To/Object/TypeName".
    virtual Component* resolve_component(std::string_view path_and_type) = 0;
    virtual int layer_by_name(std::string_view name) const = 0;
    virtual World& world() = 0;
    virtual const AssetTable& world_assets() = 0;
};

// Field conversion from scene data. Specialise, or give the type a static
// `field_from_json(const nlohmann::json&, FieldContext&)`.
template <class T>
struct FieldTraits {
    static T from_json(const nlohmann::json& j, FieldContext& ctx) {
        return T::field_from_json(j, ctx);
    }
    static constexpr const char* name = "value";
};

struct FieldInfo {
    std::string name;
    std::string type; // for error messages and `lowlight check`
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> set;
    // Copies the field's value from one component of the class to another (a live copy of an
    // object), re-pointing references through the map. Empty: the field cannot be copied.
    std::function<void(const Component&, Component&, const CopyMap&)> copy;
    // Setting it may look up objects of the scene being loaded, so the loader sets it once every
    // object exists; other fields are set as soon as their component is made.
    bool reads_scene = true;
};

// Whether a field of type T may refer to objects of the scene (unknown kinds: assume so).
template <class T>
struct FieldReadsScene : std::true_type {};

// A field's value copied for a live copy: references re-pointed; an event list takes the
// scene-bound entries only, never the callbacks code added to the original.
template <class M>
void copy_field(const M& from, M& to, const CopyMap& map) {
    if constexpr (std::is_same_v<M, EventList>) {
        to.entries() = from.entries();
        for (EventEntry& e : to.entries()) {
            remap_refs(e.target, map);
            remap_refs(e.constant, map);
        }
    } else {
        static_assert(std::is_copy_assignable_v<M>, "a field's type must be copyable");
        to = from;
        remap_refs(to, map);
    }
}

struct HandlerInfo {
    std::string name;
    ArgType arg = ArgType::none;
    // Returns a valid Routine when the handler is itself a routine.
    std::function<Routine(Component&, const Value&)> call;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    std::vector<std::string> scenes_loaded; // scene names the class's code loads
    std::vector<std::string> scene_fields;  // fields that name a scene
    // The source file that registered the class (its folder is the class's home in the tree).
    const char* registered_in = "";

    const FieldInfo* find_field(std::string_view field) const;
    const HandlerInfo* find_handler(std::string_view handler) const;
};

Value to_value(const nlohmann::json& j); // constants of event entries
// Converts a handler argument; throws EngineError on a mismatch.
bool value_as_bool(const Value& v);
int value_as_int(const Value& v);
float value_as_float(const Value& v);
std::string value_as_string(const Value& v);
Ref<GameObject> value_as_object(const Value& v);
Ref<Component> value_as_component(const Value& v);

template <class A>
constexpr ArgType arg_type_of() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        return ArgType::boolean;
    } else if constexpr (std::is_same_v<D, int>) {
        return ArgType::integer;
    } else if constexpr (std::is_same_v<D, float>) {
        return ArgType::number;
    } else if constexpr (std::is_same_v<D, std::string>) {
        return ArgType::string;
    } else if constexpr (std::is_same_v<D, Ref<GameObject>> || std::is_same_v<D, GameObject*>) {
        return ArgType::object;
    } else {
        return ArgType::component;
    }
}

template <class A>
std::decay_t<A> value_as(const Value& v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        return value_as_bool(v);
    } else if constexpr (std::is_same_v<D, int>) {
        return value_as_int(v);
    } else if constexpr (std::is_same_v<D, float>) {
        return value_as_float(v);
    } else if constexpr (std::is_same_v<D, std::string>) {
        return value_as_string(v);
    } else if constexpr (std::is_same_v<D, Ref<GameObject>>) {
        return value_as_object(v);
    } else if constexpr (std::is_same_v<D, GameObject*>) {
        return value_as_object(v).get();
    } else if constexpr (std::is_pointer_v<D>) {
        // An object where a component is expected stands for its first component of the type,
        // as it does in a component field of scene data.
        if (const auto* o = std::get_if<Ref<GameObject>>(&v)) {
            const GameObject* object = o->get();
            return object
                       ? object
                             ->template get_component<std::remove_cv_t<std::remove_pointer_t<D>>>()
                       : nullptr;
        }
        return dynamic_cast<D>(value_as_component(v).get());
    } else {
        static_assert(sizeof(D) == 0, "unsupported handler argument type");
    }
}

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // The member may belong to a base class of T.
    template <class M, class B>
    requires std::is_base_of_v<B, T> ClassBuilder& field(std::string name, M B::*member) {
        info_.fields.push_back({std::move(name), FieldTraits<M>::name,
                                [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                                    static_cast<T&>(c).*member = FieldTraits<M>::from_json(j, ctx);
                                },
                                member_copy(member), FieldReadsScene<M>::value});
        return *this;
    }
    using CopyFn = std::function<void(const T&, T&, const CopyMap&)>;
    // A field whose value a custom function converts; `copy` copies it for a live copy (without
    // one the field cannot be copied, and a copy of the object logs that).
    ClassBuilder& field_with(std::string name, std::string type,
                             std::function<void(T&, const nlohmann::json&, FieldContext&)> set,
                             CopyFn copy = {}) {
        std::function<void(const Component&, Component&, const CopyMap&)> erased;
        if (copy) {
            erased = [copy = std::move(copy)](const Component& from, Component& to,
                                              const CopyMap& map) {
                copy(static_cast<const T&>(from), static_cast<T&>(to), map);
            };
        }
        info_.fields.push_back(
            {std::move(name), std::move(type),
             [set = std::move(set)](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                 set(static_cast<T&>(c), j, ctx);
             },
             std::move(erased)});
        return *this;
    }
    // A size, radius or height: the number, or every number of the vector, above 0. At 0 or
    // below a body would silently touch nothing.
    template <class M, class B>
    requires std::is_base_of_v<B, T> ClassBuilder& positive_field(std::string name, M B::*member) {
        field_with(
            std::move(name), std::string(FieldTraits<M>::name) + " above 0",
            [member](T& self, const nlohmann::json& j, FieldContext& ctx) {
                const M value = FieldTraits<M>::from_json(j, ctx);
                if constexpr (std::is_same_v<M, float>) {
                    if (!(value > 0.0f)) {
                        throw FieldError("must be above 0, not " + json_brief(j));
                    }
                } else {
                    for (int i = 0; i < M::length(); ++i) {
                        if (!(value[i] > 0.0f)) {
                            throw FieldError("must be above 0 on every axis, not " +
                                             json_brief(j[static_cast<std::size_t>(i)]) + " at [" +
                                             std::to_string(i) + "]");
                        }
                    }
                }
                self.*member = value;
            },
            member);
        info_.fields.back().reads_scene = false;
        return *this;
    }
    // The same, copied as the member the converter writes.
    template <class M, class B>
    requires std::is_base_of_v<B, T> ClassBuilder&
    field_with(std::string name, std::string type,
               std::function<void(T&, const nlohmann::json&, FieldContext&)> set, M B::*member) {
        field_with(std::move(name), std::move(type), std::move(set));
        info_.fields.back().copy = member_copy(member);
        return *this;
    }
    // An int-backed enum written as a number or as one of `names` (index = value).
    template <class E>
    ClassBuilder& enum_field(std::string name, E T::*member, std::vector<std::string> names);

    template <class R, class... A>
    ClassBuilder& handler(std::string name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "a scene-bound handler takes at most one argument");
        static_assert(std::is_same_v<R, void> || std::is_same_v<R, Routine>,
                      "a scene-bound handler returns void or a Routine");
        HandlerInfo h;
        h.name = std::move(name);
        if constexpr (sizeof...(A) == 1) {
            h.arg = arg_type_of<A...>();
        }
        h.call = [fn](Component& c, [[maybe_unused]] const Value& arg) -> Routine {
            T& self = static_cast<T&>(c);
            if constexpr (std::is_same_v<R, void>) {
                if constexpr (sizeof...(A) == 0) {
                    (self.*fn)();
                } else {
                    (self.*fn)(value_as<A...>(arg));
                }
                return Routine{};
            } else {
                if constexpr (sizeof...(A) == 0) {
                    return (self.*fn)();
                } else {
                    return (self.*fn)(value_as<A...>(arg));
                }
            }
        };
        info_.handlers.push_back(std::move(h));
        return *this;
    }
    // Declares a scene name the class's code loads (checked against the scene list).
    ClassBuilder& loads_scene(std::string scene) {
        info_.scenes_loaded.push_back(std::move(scene));
        return *this;
    }
    // Declares that a field names a scene.
    ClassBuilder& scene_field(std::string field) {
        info_.scene_fields.push_back(std::move(field));
        return *this;
    }
    // Copies the fields and handlers already registered for a base class.
    ClassBuilder& inherit(const ClassInfo& base) {
        info_.fields.insert(info_.fields.begin(), base.fields.begin(), base.fields.end());
        info_.handlers.insert(info_.handlers.begin(), base.handlers.begin(), base.handlers.end());
        return *this;
    }
    ClassInfo& info() { return info_; }

private:
    template <class M, class B>
    static std::function<void(const Component&, Component&, const CopyMap&)>
    member_copy(M B::*member) {
        return [member](const Component& from, Component& to, const CopyMap& map) {
            copy_field(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
        };
    }

    ClassInfo& info_;
};

class Registry {
public:
    // `file` is the caller's file. __builtin_FILE() rather than std::source_location, which
    // clang 14 (the fuzz build's compiler) lacks with this standard library.
    template <class T>
    ClassBuilder<T> add(const std::string& name, const char* file = __builtin_FILE()) {
        return add<T>(
            name, [] { return std::make_unique<T>(); }, file);
    }
    template <class T, class F>
    ClassBuilder<T> add(const std::string& name, F factory, const char* file = __builtin_FILE()) {
        ClassInfo& info = add_class(name, typeid(T), hook_mask_of<T>());
        info.make = [factory]() -> std::unique_ptr<Component> { return factory(); };
        info.registered_in = file;
        return ClassBuilder<T>(info);
    }

    const ClassInfo* find(std::string_view name) const;
    // The first class registered for a C++ type (components made in code).
    const ClassInfo* find(std::type_index type) const;
    const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }

    // Process-wide statics of game classes (fader fields, key counters) and how to reset them;
    // test fixtures call reset_statics() for a fresh run.
    void add_static_reset(std::function<void()> reset) {
        static_resets_.push_back(std::move(reset));
    }
    void reset_statics() const;

    // Start-up hooks run once before the first scene loads.
    void add_startup_hook(std::function<void(World&)> hook) {
        startup_hooks_.push_back(std::move(hook));
    }
    const std::vector<std::function<void(World&)>>& startup_hooks() const { return startup_hooks_; }

    // Scene names the code loads, over every class.
    std::vector<std::string> scenes_loaded() const;

private:
    ClassInfo& add_class(const std::string& name, std::type_index type, std::uint32_t hooks);

    std::vector<std::unique_ptr<ClassInfo>> classes_;
    // Looked up by view, without building a string per component of a scene file.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(const std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, ClassInfo*, NameHash, std::equal_to<>> by_name_;
    std::unordered_map<std::type_index, ClassInfo*> by_type_;
    std::vector<std::function<void()>> static_resets_;
    std::vector<std::function<void(World&)>> startup_hooks_;
};

// Built-in field conversions.
template <>
struct FieldTraits<bool> {
    static bool from_json(const nlohmann::json& j, FieldContext&);
    static constexpr const char* name = "bool";
};
template <>
struct FieldTraits<int> {
    static int from_json(const nlohmann::json& j, FieldContext&);
    static constexpr const char* name = "int";
};
template <>
struct FieldTraits<float> {
    static float from_json(const nlohmann::json& j, FieldContext&);
    static constexpr const char* name = "float";
};
template <>
struct FieldTraits<std::string> {
    static std::string from_json(const nlohmann::json& j, FieldContext&);
    static constexpr const char* name = "string";
};
template <>
struct FieldTraits<glm::vec2> {
    static glm::vec2 from_json(const nlohmann::json& j, FieldContext&);
    static constexpr const char* name = "vector2";
};
template <>
struct FieldTraits<glm::vec3> {
    static glm::vec3 from_json(const nlohmann::json& j, FieldContext&);
    static constexpr const char* name = "vector3";
};
template <>
struct FieldTraits<glm::vec4> {
    static glm::vec4 from_json(const nlohmann::json& j, FieldContext&);
    static constexpr const char* name = "vector4 or colour";
};
template <>
struct FieldTraits<Ref<GameObject>> {
    static Ref<GameObject> from_json(const nlohmann::json& j, FieldContext& ctx);
    static constexpr const char* name = "object reference";
};

template <>
struct FieldReadsScene<bool> : std::false_type {};
template <>
struct FieldReadsScene<int> : std::false_type {};
template <>
struct FieldReadsScene<float> : std::false_type {};
template <>
struct FieldReadsScene<std::string> : std::false_type {};
template <>
struct FieldReadsScene<glm::vec2> : std::false_type {};
template <>
struct FieldReadsScene<glm::vec3> : std::false_type {};
template <>
struct FieldReadsScene<glm::vec4> : std::false_type {};
template <class E>
struct FieldReadsScene<std::vector<E>> : FieldReadsScene<E> {};

// A colour is four floats; scene data writes [r, g, b, a] or "#rrggbb[aa]".
using Color = glm::vec4;

// A set of layers. Scene data writes a number (the bits) or a list of layer names or numbers.
struct LayerMask {
    std::uint32_t bits = 0xffffffffu;
    bool contains(const int layer) const {
        return layer >= 0 && layer < 32 && (bits >> layer) & 1u;
    }
    static LayerMask field_from_json(const nlohmann::json& j, FieldContext& ctx);
};
template <>
struct FieldReadsScene<LayerMask> : std::false_type {};

Component* resolve_component_ref(const nlohmann::json& j, FieldContext& ctx);

// A reference to a component of type T: {"component": "Path/Type"}, or an object path whose
// first T is taken.
template <class T>
requires std::is_base_of_v<Component, T>
struct FieldTraits<Ref<T>> {
    static Ref<T> from_json(const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_null()) {
            return {};
        }
        Component* c = resolve_component_ref(j, ctx);
        if (!c) {
            if (j.is_string()) {
                GameObject* o = ctx.resolve_object(j.get<std::string>());
                if (T* t = o ? o->template get_component<T>() : nullptr) {
                    return Ref<T>(t);
                }
                throw FieldError("object '" + j.get<std::string>() +
                                 "' has no component of the expected type");
            }
            throw FieldError("expected a component reference");
        }
        T* t = dynamic_cast<T*>(c);
        if (!t) {
            throw FieldError("referenced component has the wrong type");
        }
        return Ref<T>(t);
    }
    static constexpr const char* name = "component reference";
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static std::vector<E> from_json(const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_array()) {
            throw FieldError("expected a list");
        }
        std::vector<E> out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                out.push_back(FieldTraits<E>::from_json(j[i], ctx));
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        return out;
    }
    static constexpr const char* name = "list";
};

template <class T>
template <class E>
ClassBuilder<T>& ClassBuilder<T>::enum_field(std::string name, E T::*member,
                                             std::vector<std::string> names) {
    std::string type = "enum";
    field_with(
        std::move(name), type,
        [member, names = std::move(names)](T& self, const nlohmann::json& j, FieldContext&) {
            if (j.is_number_integer()) {
                const std::optional<std::int64_t> v = json_integer(j);
                if (!v || *v < 0 || static_cast<std::uint64_t>(*v) >= names.size()) {
                    throw FieldError("enum value " + json_brief(j) + " out of range");
                }
                self.*member = static_cast<E>(*v);
                return;
            }
            if (j.is_string()) {
                for (std::size_t i = 0; i < names.size(); ++i) {
                    if (names[i] == j.get<std::string>()) {
                        self.*member = static_cast<E>(i);
                        return;
                    }
                }
            }
            throw FieldError("expected one of the enum's names or numbers");
        },
        member);
    info_.fields.back().reads_scene = false;
    return *this;
}

} // namespace engine

#include "engine/core/assets.hpp"

namespace engine {

// Assets come from the asset table, not from the scene.
template <class T>
struct FieldReadsScene<AssetRef<T>> : std::false_type {};

template <class T>
AssetRef<T> AssetRef<T>::field_from_json(const nlohmann::json& j, FieldContext& ctx) {
    if (j.is_null()) {
        return {};
    }
    if (!j.is_string()) {
        throw FieldError(std::string("expected the name of a ") + asset_kind<T>());
    }
    const T* a = ctx.world_assets().template find<T>(j.get<std::string>());
    if (!a) {
        throw FieldError(std::string("no ") + asset_kind<T>() + " '" + j.get<std::string>() +
                         "' in the asset table");
    }
    return AssetRef<T>(a);
}

} // namespace engine
