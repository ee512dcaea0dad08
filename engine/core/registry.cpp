// Class registry and the built-in field conversions from scene data.
#include "engine/core/registry.hpp"

#include <cmath>
#include <limits>

#include "engine/base/json_read.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

// Holds the class table and turns JSON into typed values. Classes are added once and then found by
// name or C++ type, and their fields and handlers are found by name. Event constants pass through
// to_value() and are later converted by the value_as functions when a handler is called, while
// component fields go through FieldTraits. Conversions throw on a wrong kind or range instead of
// clamping, with EngineError for handler arguments and FieldError for scene data.
const FieldInfo* ClassInfo::find_field(const std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) {
            return &f;
        }
    }
    return nullptr;
}

const HandlerInfo* ClassInfo::find_handler(const std::string_view handler) const {
    for (const auto& h : handlers) {
        if (h.name == handler) {
            return &h;
        }
    }
    return nullptr;
}

ClassInfo& Registry::add_class(const std::string& name, const std::type_index type,
                               const std::uint32_t hooks) {
    // Checked before anything is stored, so a refused duplicate leaves the registry unchanged.
    if (by_name_.count(name)) {
        throw EngineError("component class '" + name + "' is registered twice");
    }
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = type;
    info->hooks = hooks;
    // This pointer stays valid as classes_ grows, because the vector moves the owning pointers and
    // not the ClassInfo itself.
    ClassInfo* raw = info.get();
    classes_.push_back(std::move(info));
    by_name_[name] = raw;
    // One C++ type may be registered under many names. try_emplace keeps the first, so a lookup by
    // type does not change when later names are added.
    by_type_.try_emplace(type, raw);
    return *raw;
}

const ClassInfo* Registry::find(const std::string_view name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::find(const std::type_index type) const {
    const auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

void Registry::reset_statics() const {
    for (const auto& reset : static_resets_) {
        reset();
    }
}

std::vector<std::string> Registry::scenes_loaded() const {
    std::vector<std::string> out;
    for (const auto& c : classes_) {
        // Names are gathered in registration order, and a scene loaded by two classes appears
        // twice.
        out.insert(out.end(), c->scenes_loaded.begin(), c->scenes_loaded.end());
    }
    return out;
}

// ---- handler arguments ----

namespace {
[[noreturn]] void mismatch(const char* expected, const Value& v) {
    throw EngineError(std::string("handler expects ") + expected + ", got " + describe(v));
}
} // namespace

bool value_as_bool(const Value& v) {
    if (const bool* b = std::get_if<bool>(&v)) {
        return *b;
    }
    if (const int* i = std::get_if<int>(&v)) {
        return *i != 0;
    }
    mismatch("a bool", v);
}

// Accepts a bool as 0 or 1, but refuses a float rather than truncating it.
int value_as_int(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
        return *i;
    }
    if (const bool* b = std::get_if<bool>(&v)) {
        return *b ? 1 : 0;
    }
    mismatch("an int", v);
}

float value_as_float(const Value& v) {
    if (const float* f = std::get_if<float>(&v)) {
        return *f;
    }
    // An event constant written as 2 is stored as an int, so a float handler must accept ints too.
    if (const int* i = std::get_if<int>(&v)) {
        return static_cast<float>(*i);
    }
    mismatch("a float", v);
}

std::string value_as_string(const Value& v) {
    if (const std::string* s = std::get_if<std::string>(&v)) {
        return *s;
    }
    mismatch("a string", v);
}

Ref<GameObject> value_as_object(const Value& v) {
    if (const auto* o = std::get_if<Ref<GameObject>>(&v)) {
        return *o;
    }
    if (const auto* c = std::get_if<Ref<Component>>(&v)) {
        // A component stands for the object that owns it. The handle is tested first because
        // dereferencing one whose target is gone would throw.
        return *c ? Ref<GameObject>(&(*c)->game_object()) : Ref<GameObject>();
    }
    if (std::holds_alternative<std::monostate>(v)) {
        return {};
    }
    mismatch("an object", v);
}

Ref<Component> value_as_component(const Value& v) {
    if (const auto* c = std::get_if<Ref<Component>>(&v)) {
        return *c;
    }
    if (std::holds_alternative<std::monostate>(v)) {
        return {};
    }
    mismatch("a component", v);
}

Value to_value(const nlohmann::json& j) {
    if (j.is_boolean()) {
        return j.get<bool>();
    }
    // Tested before is_number(), which is also true for integers: 5 becomes an int and 5.0 a
    // float.
    if (j.is_number_integer()) {
        if (const std::optional<int> number = json_int(j)) {
            return *number;
        }
        throw FieldError(json_brief(j) + " does not fit an int");
    }
    if (j.is_number()) {
        if (const std::optional<float> number = json_float(j)) {
            return *number;
        }
        throw FieldError(json_brief(j) + " does not fit a float");
    }
    if (j.is_string()) {
        return j.get<std::string>();
    }
    // Null, lists and objects give a default Value rather than an error.
    return {};
}

// ---- field conversions ----

bool FieldTraits<bool>::from_json(const nlohmann::json& j, FieldContext&) {
    if (j.is_boolean()) {
        return j.get<bool>();
    }
    // Besides true and false, only the numbers 0 and 1 are taken; 2 ends in the error below.
    if (const std::optional<std::int64_t> number = json_integer(j);
        number && *number >= 0 && *number <= 1) {
        return *number == 1;
    }
    throw FieldError("expected true or false");
}

int FieldTraits<int>::from_json(const nlohmann::json& j, FieldContext&) {
    // A number written as 3.0 is not an integer to the JSON library, so it is refused even though
    // its value is whole.
    if (j.is_number_integer()) {
        if (const std::optional<int> number = json_int(j)) {
            return *number;
        }
        throw FieldError(json_brief(j) + " does not fit an int (-2147483648 to 2147483647)");
    }
    throw FieldError("expected an integer");
}

float FieldTraits<float>::from_json(const nlohmann::json& j, FieldContext&) {
    if (j.is_number()) {
        if (const std::optional<float> number = json_float(j)) {
            return *number;
        }
        throw FieldError(json_brief(j) + " does not fit a float");
    }
    throw FieldError("expected a number");
}

std::string FieldTraits<std::string>::from_json(const nlohmann::json& j, FieldContext&) {
    if (j.is_string()) {
        return j.get<std::string>();
    }
    throw FieldError("expected a string");
}

namespace {
template <int N>
glm::vec<N, float> vec_from_json(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != N) {
        throw FieldError("expected a list of " + std::to_string(N) + " numbers");
    }
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        const nlohmann::json& element = j[static_cast<std::size_t>(i)];
        if (!element.is_number()) {
            throw FieldError("expected a list of " + std::to_string(N) + " numbers");
        }
        const std::optional<float> number = json_float(element);
        if (!number) {
            throw FieldError("[" + std::to_string(i) + "]: " + json_brief(element) +
                             " does not fit a float");
        }
        v[i] = *number;
    }
    return v;
}

int hex_digit(const char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
} // namespace

glm::vec2 FieldTraits<glm::vec2>::from_json(const nlohmann::json& j, FieldContext&) {
    return vec_from_json<2>(j);
}
glm::vec3 FieldTraits<glm::vec3>::from_json(const nlohmann::json& j, FieldContext&) {
    return vec_from_json<3>(j);
}

glm::vec4 FieldTraits<glm::vec4>::from_json(const nlohmann::json& j, FieldContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Starting from all ones leaves alpha at 1 when the text has only six digits.
            glm::vec4 c{1.0f};
            // i steps over digit pairs after the '#', and i / 2 is the channel. "#ff8000" runs
            // with i = 0, 2 and 4, giving 255, 128 and 0, or about 1.0, 0.502 and 0.0. With eight
            // digits, i = 6 also fills alpha.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = hex_digit(s[i + 1]);
                const int lo = hex_digit(s[i + 2]);
                if (hi < 0 || lo < 0) {
                    throw FieldError("bad colour '" + s + "'");
                }
                c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            return c;
        }
        throw FieldError("bad colour '" + s + "'");
    }
    if (j.is_array() && j.size() == 3) {
        // Three numbers are an opaque colour; any other list must have exactly four.
        return glm::vec4(vec_from_json<3>(j), 1.0f);
    }
    return vec_from_json<4>(j);
}

Ref<GameObject> FieldTraits<Ref<GameObject>>::from_json(const nlohmann::json& j,
                                                        FieldContext& ctx) {
    if (j.is_null()) {
        return {};
    }
    std::string path;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
        path = j["object"].get<std::string>();
    } else {
        throw FieldError("expected an object path");
    }
    GameObject* o = ctx.resolve_object(path);
    // A path that finds nothing is an error; only null gives an empty reference.
    if (!o) {
        throw FieldError("no object '" + path + "' in the scene");
    }
    return Ref<GameObject>(o);
}

Component* resolve_component_ref(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object() || !j.contains("component")) {
        // nullptr means the value is not written in this form, so the caller can try an object
        // path instead. A malformed or unresolved component entry throws, so it is never mistaken
        // for that case.
        return nullptr;
    }
    if (!j["component"].is_string()) {
        throw FieldError("expected \"component\": \"Path/Type\"");
    }
    const std::string ref = j["component"].get<std::string>();
    Component* c = ctx.resolve_component(ref);
    if (!c) {
        throw FieldError("no component '" + ref + "' in the scene");
    }
    return c;
}

LayerMask LayerMask::field_from_json(const nlohmann::json& j, FieldContext& ctx) {
    if (j.is_number_integer()) {
        // The bits, or the same bits as a signed int (-1: every layer).
        const std::optional<std::int64_t> bits = json_integer(j);
        if (!bits || *bits < std::numeric_limits<std::int32_t>::min() ||
            *bits > std::numeric_limits<std::uint32_t>::max()) {
            throw FieldError("layer mask " + json_brief(j) + " does not fit 32 bits");
        }
        // The cast wraps negatives modulo 2^32, so -2 sets every bit except bit 0.
        return LayerMask{static_cast<std::uint32_t>(*bits)};
    }
    if (!j.is_array()) {
        throw FieldError("expected a layer mask (a number or a list of layers)");
    }
    LayerMask m{0};
    for (const auto& e : j) {
        // -1 stands for an element of the wrong kind or an integer too large for an int, so the
        // one range check below rejects these as well.
        int layer = -1;
        if (e.is_number_integer()) {
            layer = json_int(e).value_or(-1);
        } else if (e.is_string()) {
            layer = ctx.layer_by_name(e.get<std::string>());
        }
        if (layer < 0 || layer > 31) {
            throw FieldError("unknown layer " + json_brief(e));
        }
        // [0, 3] gives 1 | 8 = 9. Repeating a layer changes nothing, and an empty list leaves a
        // mask with no layers, unlike the default of all layers.
        m.bits |= 1u << static_cast<unsigned>(layer);
    }
    return m;
}

} // namespace engine
