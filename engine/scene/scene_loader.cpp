// The strict loader's two passes, its reference resolution and template instantiation.
//
// Cost stays linear in the objects whatever their number or depth: objects are indexed by
// (parent, name) in one flat table, so no path string is kept per object (a chain of deep
// objects would need memory growing with the square of the depth), a path resolves in one
// probe a step, each object's keys are read in one walk, and a template copy reads the
// template's data in place instead of copying it. Paths for messages are built only when
// there is something to say. From text, each root object is built as soon as it is parsed,
// while its data is fresh, and its JSON is freed at once but for the field values the second
// pass needs: a scene never exists twice over in memory, and a large one costs per object what
// a small one does.
#include "engine/scene/scene_loader.hpp"

#include <algorithm>
#include <deque>
#include <functional>

#include <fmt/format.h>

#include "engine/base/json_read.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Objects nest at most this deep in one build (a template copy's tree counts where it stands).
constexpr int k_max_object_depth = 256;

// The objects of one build by parent and name: open addressing over a power-of-two table of
// (hash, object), at most half full. A probe compares the object's own name and parent only
// when the hash matches, so the table stays small and no name is copied.
class ObjectIndex {
public:
    // `top` is where the build's roots hang: their key parent is nullptr.
    explicit ObjectIndex(const GameObject* top) : top_(top) {}

    // False, and nothing changes, when the parent already has a child of that name.
    bool insert(GameObject* object) {
        if ((used_ + 1) * 2 > slots_.size()) {
            grow();
        }
        const GameObject* parent = key_parent(*object);
        const std::size_t hash = hash_of(parent, object->name());
        for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
            Slot& slot = slots_[i];
            if (!slot.object) {
                slot = {hash, object};
                ++used_;
                return true;
            }
            if (is(slot, hash, parent, object->name())) {
                return false;
            }
        }
    }

    GameObject* find(const GameObject* parent, const std::string_view name) const {
        if (slots_.empty()) {
            return nullptr;
        }
        const std::size_t hash = hash_of(parent, name);
        for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (!slot.object) {
                return nullptr;
            }
            if (is(slot, hash, parent, name)) {
                return slot.object;
            }
        }
    }

private:
    struct Slot {
        std::size_t hash = 0;
        GameObject* object = nullptr; // nullptr: free
    };

    const GameObject* key_parent(const GameObject& o) const {
        const GameObject* parent = o.parent();
        return parent == top_ ? nullptr : parent;
    }
    bool is(const Slot& slot, const std::size_t hash, const GameObject* parent,
            const std::string_view name) const {
        return slot.hash == hash && slot.object->name() == name &&
               key_parent(*slot.object) == parent;
    }
    static std::size_t hash_of(const GameObject* parent, const std::string_view name) {
        const auto p = reinterpret_cast<std::uintptr_t>(parent);
        return std::hash<std::string_view>{}(name) ^ ((p >> 4) * 0x9E3779B97F4A7C15ull);
    }
    std::size_t mask() const { return slots_.size() - 1; }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        for (const Slot& s : old) {
            if (!s.object) {
                continue;
            }
            std::size_t i = s.hash & mask();
            while (slots_[i].object) {
                i = (i + 1) & mask();
            }
            slots_[i] = s;
        }
    }

    const GameObject* top_;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// A field value to set in the second pass, found while the first walked the component.
// The value is the data's own, or, taken from a root that the build owns, held here.
struct PendingField {
    Component* component;
    const ClassInfo* info;
    const FieldInfo* field; // its name is the key
    GameObject* object;
    const json* borrowed;
    json owned;
    const json& value() const { return borrowed ? *borrowed : owned; }
};

// A template copy's own keys, which replace the template root's.
constexpr std::string_view k_copy_keys[] = {"template", "name",     "tag",      "layer",
                                            "active",   "position", "rotation", "scale"};

// One build: the objects made so far, the components whose fields are still to set, and the
// problems found. It is the FieldContext of every setter it calls.
class Build final : public FieldContext {
public:
    Build(World& world, const LayerTable& layers, const std::string& label, GameObject* parent)
        : world_(world), layers_(layers), label_(label), parent_(parent), index_(parent) {}

    // "Menu/Start": one step a name, from the build's roots.
    GameObject* resolve_object(const std::string_view path) override {
        GameObject* o = nullptr;
        std::size_t begin = 0;
        while (true) {
            const std::size_t slash = path.find('/', begin);
            const std::string_view name = path.substr(begin, slash - begin);
            o = index_.find(o, name);
            if (!o || slash == std::string_view::npos) {
                return o;
            }
            begin = slash + 1;
        }
    }
    Component* resolve_component(const std::string_view path_and_type) override {
        const auto slash = path_and_type.rfind('/');
        if (slash == std::string_view::npos) {
            return nullptr;
        }
        GameObject* o = resolve_object(path_and_type.substr(0, slash));
        return o ? o->get_component(path_and_type.substr(slash + 1)) : nullptr;
    }
    int layer_by_name(const std::string_view name) const override { return layers_.find(name); }
    World& world() override { return world_; }
    const AssetTable& world_assets() override { return world_.assets(); }

    void file_error(const std::string& text) { errors_.push_back(label_ + ": " + text); }

    void reserve(const std::size_t roots) {
        roots_.reserve(roots);
        fields_.reserve(roots * 2);
    }

    // Pass one for a root and everything under it. An owned root is the build's to take field
    // values from, so that the caller may free it at once.
    void add_root(const json& j, const std::size_t index) { add_root_of(j, index, false); }
    void add_owned_root(json& j, const std::size_t index) { add_root_of(j, index, true); }

    // A text that does not parse: that is the one problem, whatever was built before it.
    void malformed(const std::string& error) { malformed_ = label_ + ": malformed JSON: " + error; }

    // Pass two, then the outcome; a failed build is destroyed here.
    BuildResult finish() {
        if (malformed_.empty()) {
            set_fields();
        } else {
            errors_ = {malformed_};
            scene_names_.clear();
        }
        BuildResult out;
        out.errors = std::move(errors_);
        out.scene_names = std::move(scene_names_);
        if (out.errors.empty()) {
            out.roots = std::move(roots_);
        } else {
            for (const BuildResult::Root& r : roots_) {
                world_.destroy(*r.object);
            }
        }
        return out;
    }

private:
    void add_root_of(const json& j, const std::size_t index, const bool owned) {
        owned_ = owned;
        GameObject* root = add_object(j, nullptr, parent_, index, 1);
        owned_ = false;
        if (root) {
            roots_.push_back({root, root->active_self()});
            // Kept out of finds until spawned: the scene being replaced still runs its
            // on_destroy while this one is built.
            root->set_active(false);
        }
    }

    // The object's path from the build's roots.
    std::string path_of(const GameObject& o) const {
        std::vector<const std::string*> names;
        for (const GameObject* p = &o; p && p != parent_; p = p->parent()) {
            names.push_back(&p->name());
        }
        std::string path;
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            if (!path.empty()) {
                path += '/';
            }
            path += **it;
        }
        return path;
    }
    // "[2]" under the parent, for an entry that is no object.
    std::string entry_path(const GameObject* parent, const std::size_t index) const {
        const std::string at = fmt::format("[{}]", index);
        return parent && parent != parent_ ? path_of(*parent) + "/" + at : at;
    }
    std::string object_where(const std::string& path) const {
        return fmt::format("{}: object '{}'", label_, path);
    }
    void object_error(const std::string& path, const std::string& text) {
        errors_.push_back(object_where(path) + ": " + text);
    }
    void key_error(const GameObject& o, const std::string& key, const std::string& text) {
        errors_.push_back(fmt::format("{}, key '{}': {}", object_where(path_of(o)), key, text));
    }
    std::string field_where(const GameObject& o, const std::string_view type,
                            const std::string& field) const {
        return fmt::format("{}, component {}, field '{}'", object_where(path_of(o)), type, field);
    }

    // `copy` is the template copy's own object when `j` is the template's root: its keys
    // replace the template's.
    GameObject* add_object(const json& j, const json* copy, GameObject* parent,
                           const std::size_t index, const int depth) {
        if (!j.is_object()) {
            object_error(entry_path(parent, index), "expected a JSON object");
            return nullptr;
        }
        const json* name = nullptr;
        const json* template_name = nullptr;
        const json* components = nullptr;
        const json* children = nullptr;
        for (const auto& [key, value] : j.items()) {
            if (copy && key != "template" && copy->contains(key)) {
                continue;
            }
            if (key == "name") {
                name = &value;
            } else if (key == "template") {
                template_name = &value;
            } else if (key == "components") {
                components = &value;
            } else if (key == "children") {
                children = &value;
            }
        }
        if (template_name) {
            if (!copy) {
                return add_template_copy(j, *template_name, parent, index, depth);
            }
            // A template whose root copies another: the outer copy's keys win over both.
            json& merged = merged_copies_.emplace_back(j);
            for (const auto& [key, value] : copy->items()) {
                if (key != "template") {
                    merged[key] = value;
                }
            }
            return add_template_copy(merged, merged["template"], parent, index, depth);
        }
        if (copy && copy->contains("name")) {
            name = &(*copy)["name"];
        }
        if (!name || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            object_error(entry_path(parent, index), "\"name\" must be a non-empty string");
            return nullptr;
        }
        const std::string& text = name->get_ref<const std::string&>();
        if (text.find('/') != std::string::npos) {
            object_error(entry_path(parent, index), "the name '" + text + "' contains '/'");
            return nullptr;
        }
        GameObject& o = world_.create_unspawned(text, parent);
        if (!index_.insert(&o)) {
            // References by this path reach the first object.
            object_error(path_of(o),
                         "another object has the same path (sibling names must differ)");
        }

        const auto set_keys = [&](const json& object, const bool skip_copied) {
            for (const auto& [key, value] : object.items()) {
                if (key == "name" || key == "template" || key == "components" ||
                    key == "children" || (skip_copied && copy && copy->contains(key))) {
                    continue;
                }
                set_object_key(o, key, value);
            }
        };
        set_keys(j, true);
        if (copy) {
            set_keys(*copy, false);
        }
        if (components) {
            add_components(o, *components);
        }
        if (children) {
            if (!children->is_array()) {
                key_error(o, "children", "expected a list of objects");
            } else if (!children->empty() && depth >= k_max_object_depth) {
                object_error(short_path(o), fmt::format("objects nest deeper than {} levels; the "
                                                        "children here are left out",
                                                        k_max_object_depth));
            } else {
                for (std::size_t i = 0; i < children->size(); ++i) {
                    add_object((*children)[i], nullptr, &o, i, depth + 1);
                }
            }
        }
        return &o;
    }

    // A path that may be hundreds of names long, told by its ends.
    std::string short_path(const GameObject& o) const {
        std::vector<const std::string*> names;
        for (const GameObject* p = &o; p && p != parent_; p = p->parent()) {
            names.push_back(&p->name());
        }
        std::reverse(names.begin(), names.end());
        constexpr std::size_t k_ends = 3;
        std::string path;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names.size() > 2 * k_ends + 1 && i == k_ends) {
                path += fmt::format("/...{} more.../", names.size() - 2 * k_ends);
                i = names.size() - k_ends - 1;
                continue;
            }
            if (!path.empty() && path.back() != '/') {
                path += '/';
            }
            path += *names[i];
        }
        return path;
    }

    // {"template": "PlayerRig", "name": ..., "position": ...}: the template's object tree in
    // place, with these keys of the copy replacing the template's own.
    GameObject* add_template_copy(const json& j, const json& template_name, GameObject* parent,
                                  const std::size_t index, const int depth) {
        const std::string where = entry_path(parent, index);
        if (!template_name.is_string()) {
            object_error(where, "\"template\" must be a template's name");
            return nullptr;
        }
        const std::string& name = template_name.get_ref<const std::string&>();
        const Template* source = world_.assets().find<Template>(name);
        if (!source) {
            object_error(where, "no template '" + name + "' in the asset table");
            return nullptr;
        }
        for (const auto& [key, value] : j.items()) {
            if (std::find(std::begin(k_copy_keys), std::end(k_copy_keys), key) ==
                std::end(k_copy_keys)) {
                object_error(where,
                             "a template copy may only set name, tag, layer, active, position, "
                             "rotation and scale, not '" +
                                 key + "'");
                return nullptr;
            }
        }
        if (template_depth_ >= 8) {
            object_error(where, "template '" + name + "' nests too deep (does it contain itself?)");
            return nullptr;
        }
        ++template_depth_;
        // The template's own data lives in the asset table as long as the build does.
        const bool owned = owned_;
        owned_ = false;
        GameObject* o = add_object(source->data, &j, parent, index, depth);
        owned_ = owned;
        --template_depth_;
        return o;
    }

    void set_object_key(GameObject& o, const std::string& key, const json& value) {
        try {
            if (key == "tag") {
                o.set_tag(FieldTraits<std::string>::from_json(value, *this));
            } else if (key == "layer") {
                int layer = -1;
                if (value.is_number_integer()) {
                    const std::optional<std::int64_t> number = json_integer(value);
                    if (!number || *number < 0 || *number > 31) {
                        throw FieldError("layer " + json_brief(value) + " is out of range 0..31");
                    }
                    layer = static_cast<int>(*number);
                } else if (value.is_string()) {
                    layer = layers_.find(value.get_ref<const std::string&>());
                    if (layer < 0) {
                        throw FieldError("unknown layer '" + value.get<std::string>() + "'");
                    }
                } else {
                    throw FieldError("expected a layer number or name");
                }
                o.set_layer(layer);
            } else if (key == "active") {
                if (!value.is_boolean()) {
                    throw FieldError("expected true or false");
                }
                o.set_active(value.get<bool>());
            } else if (key == "position") {
                o.transform().set_local_position(FieldTraits<glm::vec3>::from_json(value, *this));
            } else if (key == "rotation") {
                o.transform().set_local_rotation(
                    quat_from_euler_degrees(FieldTraits<glm::vec3>::from_json(value, *this)));
            } else if (key == "scale") {
                const glm::vec3 scale = FieldTraits<glm::vec3>::from_json(value, *this);
                for (int i = 0; i < 3; ++i) {
                    if (scale[i] == 0.0f) {
                        // Flattens the object and everything under it for good.
                        throw FieldError("a scale of " + json_brief(value[i]) +
                                         " flattens the object; use a non-zero scale");
                    }
                }
                o.transform().set_local_scale(scale);
            } else if (key == "note") {
                // The scene author's words on why the object stands where it does; the game
                // never reads them.
                if (!value.is_string()) {
                    throw FieldError("expected a text");
                }
            } else {
                throw FieldError("unknown key (an object has name, tag, layer, active, position, "
                                 "rotation, scale, note, components and children)");
            }
        } catch (const EngineError& e) {
            key_error(o, key, e.what());
        }
    }

    void add_components(GameObject& o, const json& list) {
        if (!list.is_array()) {
            key_error(o, "components", "expected a list of components");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            const auto type_it = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || type_it == c.end() || !type_it->is_string()) {
                errors_.push_back(fmt::format("{}, component [{}]: expected {{\"type\": ...}}",
                                              object_where(path_of(o)), i));
                continue;
            }
            const std::string& type = type_it->get_ref<const std::string&>();
            const ClassInfo* info = world_.registry().find(type);
            if (!info) {
                errors_.push_back(fmt::format("{}, component {}: unknown component type",
                                              object_where(path_of(o)), type));
                continue;
            }
            Component* made = nullptr;
            try {
                made = &o.attach(info->make(), info->hooks, info);
            } catch (const std::exception& e) {
                errors_.push_back(
                    fmt::format("{}, component {}: {}", object_where(path_of(o)), type, e.what()));
                continue;
            }
            for (const auto& [key, value] : c.items()) {
                if (key == "type") {
                    continue;
                }
                if (key == "enabled") {
                    if (value.is_boolean()) {
                        made->set_enabled(value.get<bool>());
                    } else {
                        errors_.push_back(field_where(o, type, key) + ": expected true or false");
                    }
                    continue;
                }
                const FieldInfo* field = info->find_field(key);
                if (!field) {
                    errors_.push_back(
                        fmt::format("{}: {} has no such field", field_where(o, type, key), type));
                    continue;
                }
                if (!field->reads_scene) {
                    set_field(*made, *info, *field, o, value);
                } else if (owned_) {
                    // The root's JSON is the build's and goes once it is built: keep the value.
                    fields_.push_back(
                        {made, info, field, &o, nullptr, std::move(const_cast<json&>(value))});
                } else {
                    fields_.push_back({made, info, field, &o, &value, json()});
                }
            }
        }
    }

    // A field's value into its component; a field naming a scene notes the name for the check.
    void set_field(Component& component, const ClassInfo& info, const FieldInfo& field,
                   const GameObject& o, const json& value) {
        try {
            field.set(component, value, *this);
        } catch (const std::exception& e) {
            errors_.push_back(field_where(o, info.name, field.name) + ": " + e.what());
            return;
        }
        const auto& scene_fields = info.scene_fields;
        if (!scene_fields.empty() && value.is_string() &&
            !value.get_ref<const std::string&>().empty() &&
            std::find(scene_fields.begin(), scene_fields.end(), field.name) != scene_fields.end()) {
            scene_names_.push_back(
                {value.get<std::string>(), field_where(o, info.name, field.name)});
        }
    }

    // Pass two: the fields that may refer to any object of the scene.
    void set_fields() {
        for (const PendingField& p : fields_) {
            set_field(*p.component, *p.info, *p.field, *p.object, p.value());
        }
    }

    World& world_;
    const LayerTable& layers_;
    const std::string& label_;
    GameObject* parent_; // where the build's roots hang (nullptr for a scene)
    ObjectIndex index_;
    int template_depth_ = 0;
    bool owned_ = false; // the object being built is of an owned root, not of a template
    std::string malformed_;
    std::deque<json> merged_copies_; // small: a copy holds only the keys it may set
    std::vector<PendingField> fields_;
    std::vector<BuildResult::Root> roots_;
    std::vector<std::string> errors_;
    std::vector<SceneNameUse> scene_names_;
};

// The file's own keys: "scene" must match the list's name, "objects" is read by the caller.
void check_file_keys(Build& build, const json& file, const std::string& scene) {
    for (const auto& [key, value] : file.items()) {
        if (key == "objects") {
            continue;
        }
        if (key == "scene") {
            if (!value.is_string()) {
                build.file_error("\"scene\" must be the scene's name");
            } else if (!scene.empty() && value.get_ref<const std::string&>() != scene) {
                build.file_error(fmt::format("the file is for scene '{}' but the list names it "
                                             "'{}'",
                                             value.get<std::string>(), scene));
            }
        } else {
            build.file_error(fmt::format("unknown key '{}' (a scene file has \"scene\" and "
                                         "\"objects\")",
                                         key));
        }
    }
}

} // namespace

BuildResult SceneLoader::build_scene(const json& file, const std::string& label,
                                     const std::string& scene) {
    Build build(world_, layers_, label, nullptr);
    if (!file.is_object()) {
        build.file_error("expected a JSON object with \"objects\"");
        return build.finish();
    }
    check_file_keys(build, file, scene);
    const auto objects = file.find("objects");
    if (objects == file.end() || !objects->is_array()) {
        build.file_error("\"objects\" must be a list of objects");
        return build.finish();
    }
    build.reserve(objects->size());
    for (std::size_t i = 0; i < objects->size(); ++i) {
        build.add_root((*objects)[i], i);
    }
    return build.finish();
}

BuildResult SceneLoader::build_scene_text(const std::string_view text, const std::string& label,
                                          const std::string& scene) {
    Build build(world_, layers_, label, nullptr);
    const JsonListParse parsed =
        parse_json_streaming(text, {"objects", [&build](json& element, const std::size_t index) {
                                        build.add_owned_root(element, index);
                                    }});
    if (!parsed.ok()) {
        build.malformed(parsed.error);
        return build.finish();
    }
    const json& file = parsed.value;
    if (!file.is_object()) {
        build.file_error("expected a JSON object with \"objects\"");
        return build.finish();
    }
    check_file_keys(build, file, scene);
    if (parsed.streamed > 1) {
        build.file_error("\"objects\" is given more than once");
    } else if (parsed.streamed == 0) {
        build.file_error("\"objects\" must be a list of objects");
    }
    return build.finish();
}

BuildResult SceneLoader::build_tree(const json& object, const std::string& label,
                                    GameObject* parent) {
    Build build(world_, layers_, label, parent);
    build.add_root(object, 0);
    return build.finish();
}

void SceneLoader::spawn(const BuildResult& built) {
    // Every root is findable before the first awake runs, as a loaded scene is.
    for (const BuildResult::Root& r : built.roots) {
        r.object->set_active(r.active);
    }
    for (const BuildResult::Root& r : built.roots) {
        if (!r.object->destroyed()) {
            world_.spawn(*r.object);
        }
    }
}

void SceneLoader::discard(const BuildResult& built) {
    for (const BuildResult::Root& r : built.roots) {
        world_.destroy(*r.object);
    }
}

GameObject* SceneLoader::instantiate(const Template& source, const Placement& placement) {
    const BuildResult built =
        build_tree(source.data, "template '" + source.name + "'", placement.parent);
    if (!built.ok()) {
        for (const std::string& e : built.errors) {
            world_.log().error(e);
        }
        return nullptr;
    }
    GameObject* root = built.roots.front().object;
    if (placement.position) {
        root->transform().set_position(*placement.position);
    }
    if (placement.rotation) {
        root->transform().set_rotation(*placement.rotation);
    }
    spawn(built);
    return root;
}

GameObject* SceneLoader::instantiate(const Template& source, const glm::vec3& position,
                                     const glm::quat& rotation) {
    return instantiate(source, Placement{position, rotation, nullptr});
}

} // namespace engine
