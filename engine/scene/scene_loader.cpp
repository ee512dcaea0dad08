// The strict loader's two passes, its reference resolution and template instantiation.
#include "engine/scene/scene_loader.hpp"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

// A field value to set in the second pass, found while the first walked the component.
struct PendingField {
    Component* component;
    const ClassInfo* info;
    const FieldInfo* field;
    // Both key and value point into the JSON being built, either the caller's document or a copy
    // in template_copies_. That JSON must neither move nor change until set_fields has run.
    const std::string* key;
    const nlohmann::json* value;
    std::size_t object; // index into Build::objects_
};

// One build: the objects made so far by path, the components whose fields are still to set,
// and the problems found. It is the FieldContext of every setter it calls.
class Build final : public FieldContext {
public:
    // The label is kept by reference, so the caller's string must outlive the build.
    Build(World& world, const LayerTable& layers, const std::string& label)
        : world_(world), layers_(layers), label_(label) {}

    // Finds only objects made by this build, by their full path from the root. When two objects
    // share a path, the first one is returned.
    GameObject* resolve_object(const std::string_view path) override {
        const auto it = by_path_.find(path);
        return it == by_path_.end() ? nullptr : it->second;
    }
    Component* resolve_component(const std::string_view path_and_type) override {
        // The last slash separates the object from the type: "Rig/Arm/Camera" means component
        // Camera on object "Rig/Arm". Text without a slash names no object and gives null.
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

    void reserve(const std::size_t objects) {
        by_path_.reserve(objects);
        objects_.reserve(objects);
        // These are guesses at capacity only; a build that exceeds them still works and merely
        // reallocates.
        fields_.reserve(objects * 4);
    }

    // Pass one for a root and everything under it.
    void add_root(const nlohmann::json& j, GameObject* parent, const std::size_t index) {
        // A root's path starts with its own name even when it is built under a parent, so
        // references inside a template do not depend on where the copy is placed.
        GameObject* root = add_object(j, parent, "", index, false);
        if (root) {
            // The wanted active state is saved before the root is switched off below; spawn
            // restores it from here.
            roots_.push_back({root, root->active_self()});
            // Kept out of finds until spawned: the scene being replaced still runs its
            // on_destroy while this one is built.
            root->set_active(false);
        }
    }

    // Pass two, then the outcome; a failed build is destroyed here.
    BuildResult finish() {
        // By now every object and component exists, so a field may refer to an object that comes
        // later in the file.
        set_fields();
        BuildResult out;
        out.errors = std::move(errors_);
        out.scene_names = std::move(scene_names_);
        // A result carries either roots or errors, never both. The scene names are handed over in
        // both cases.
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
    std::string object_where(const std::string& path) const {
        return fmt::format("{}: object '{}'", label_, path);
    }
    void object_error(const std::string& path, const std::string& text) {
        errors_.push_back(object_where(path) + ": " + text);
    }
    void key_error(const std::string& path, const std::string& key, const std::string& text) {
        errors_.push_back(fmt::format("{}, key '{}': {}", object_where(path), key, text));
    }
    std::string field_where(const std::string& path, const std::string_view type,
                            const std::string& field) const {
        return fmt::format("{}, component {}, field '{}'", object_where(path), type, field);
    }

    GameObject* add_object(const nlohmann::json& j, GameObject* parent,
                           const std::string& parent_path, const std::size_t index,
                           const bool under_duplicate) {
        // Names an object that has no usable name by its position: the third child of "Rig" is
        // "Rig/[2]", and the third root is "[2]".
        const auto placeholder = [&] {
            return (parent_path.empty() ? "" : parent_path + "/") + fmt::format("[{}]", index);
        };
        if (!j.is_object()) {
            object_error(placeholder(), "expected a JSON object");
            return nullptr;
        }
        // Tested before the name, because a template copy may leave its name to the template.
        if (j.contains("template")) {
            return add_template_copy(j, parent, parent_path, index, under_duplicate, placeholder());
        }
        const auto name_it = j.find("name");
        if (name_it == j.end() || !name_it->is_string() ||
            name_it->get_ref<const std::string&>().empty()) {
            object_error(placeholder(), "\"name\" must be a non-empty string");
            return nullptr;
        }
        const std::string& name = name_it->get_ref<const std::string&>();
        // A slash separates the parts of a path, so a name containing one could be mistaken for a
        // parent and child.
        if (name.find('/') != std::string::npos) {
            object_error(placeholder(), "the name '" + name + "' contains '/'");
            return nullptr;
        }
        // The object is made before the path is tested for duplicates, so the contents of a
        // duplicate are still checked and their errors reported in the same run.
        GameObject& o = world_.create_unspawned(name, parent);
        std::string full = parent_path.empty() ? name : parent_path + "/" + name;
        bool duplicate = under_duplicate;
        // try_emplace leaves an existing entry alone. The key's address stays valid when the map
        // rehashes, so it can be kept as the object's path.
        const auto [it, added] = by_path_.try_emplace(std::move(full), &o);
        const std::string* path_ptr = &it->first;
        if (!added) {
            // The path stays with the first object; this one keeps its own copy for messages.
            path_ptr = &duplicate_paths_.emplace_back(it->first);
            // Only the topmost duplicate is reported. Two "Rig" objects that each have an "Arm"
            // give one error, not a second for "Rig/Arm".
            if (!under_duplicate) {
                object_error(*path_ptr,
                             "another object has the same path (sibling names must differ)");
            }
            duplicate = true;
        }
        const std::string& path = *path_ptr;

        const nlohmann::json* components = nullptr;
        const nlohmann::json* children = nullptr;
        for (const auto& [key, value] : j.items()) {
            if (key == "name") {
                continue;
            }
            if (key == "components") {
                components = &value;
            } else if (key == "children") {
                children = &value;
            } else {
                set_object_key(o, path, key, value);
            }
        }
        // The index is taken before the children are added, since they append their own paths to
        // the same list.
        const std::size_t self = objects_.size();
        objects_.push_back(&path);
        if (components) {
            add_components(o, path, *components, self);
        }
        if (children) {
            if (!children->is_array()) {
                key_error(path, "children", "expected a list of objects");
            } else {
                for (std::size_t i = 0; i < children->size(); ++i) {
                    // The result is ignored on purpose: a child that cannot be made has already
                    // reported its error, and its siblings are still built.
                    add_object((*children)[i], &o, path, i, duplicate);
                }
            }
        }
        // The object is returned even if its keys, components or children had errors; finish
        // decides the outcome from the collected errors.
        return &o;
    }

    // {"template": "PlayerRig", "name": ..., "position": ...}: the template's object tree in
    // place, with these keys of the copy replacing the template's own.
    GameObject* add_template_copy(const nlohmann::json& j, GameObject* parent,
                                  const std::string& parent_path, const std::size_t index,
                                  const bool under_duplicate, const std::string& where) {
        static constexpr std::string_view k_overrides[] = {
            "template", "name", "tag", "layer", "active", "position", "rotation", "scale"};
        if (!j["template"].is_string()) {
            object_error(where, "\"template\" must be a template's name");
            return nullptr;
        }
        const std::string& name = j["template"].get_ref<const std::string&>();
        const Template* source = world_.assets().find<Template>(name);
        if (!source) {
            object_error(where, "no template '" + name + "' in the asset table");
            return nullptr;
        }
        // Counts nesting, not copies: eight levels are allowed and the ninth is refused, which
        // ends the recursion of a template that contains itself. Every way out after this line
        // must lower the counter again, or later siblings would be refused too early.
        if (++template_depth_ > 8) {
            --template_depth_;
            object_error(where, "template '" + name + "' nests too deep (does it contain itself?)");
            return nullptr;
        }
        // The second pass reads component fields from this JSON, so it lives as long as the build.
        nlohmann::json& copy = template_copies_.emplace_back(source->data);
        for (const auto& [key, value] : j.items()) {
            if (std::find(std::begin(k_overrides), std::end(k_overrides), key) ==
                std::end(k_overrides)) {
                object_error(where,
                             "a template copy may only set name, tag, layer, active, position, "
                             "rotation and scale, not '" +
                                 key + "'");
                --template_depth_;
                return nullptr;
            }
            if (key != "template") {
                copy[key] = value;
            }
        }
        // If the template's own data has a "template" key, this call comes back here with the
        // merged keys, so the outermost copy's settings win at each level.
        GameObject* o = add_object(copy, parent, parent_path, index, under_duplicate);
        --template_depth_;
        return o;
    }

    // An EngineError thrown for one key becomes one message naming that key, and the caller's loop
    // goes on, so several bad keys on an object are all reported in one run.
    void set_object_key(GameObject& o, const std::string& path, const std::string& key,
                        const nlohmann::json& value) {
        try {
            if (key == "tag") {
                o.set_tag(FieldTraits<std::string>::from_json(value, *this));
            } else if (key == "layer") {
                int layer = -1;
                if (value.is_number_integer()) {
                    layer = value.get<int>();
                } else if (value.is_string()) {
                    layer = layers_.find(value.get_ref<const std::string&>());
                    if (layer < 0) {
                        throw FieldError("unknown layer '" + value.get<std::string>() + "'");
                    }
                } else {
                    throw FieldError("expected a layer number or name");
                }
                // Applies to numbers and names alike: 0 and 31 are accepted, -1 and 32 are
                // refused.
                if (layer < 0 || layer > 31) {
                    throw FieldError("layer " + std::to_string(layer) + " is out of range 0..31");
                }
                o.set_layer(layer);
            } else if (key == "active") {
                if (!value.is_boolean()) {
                    throw FieldError("expected true or false");
                }
                o.set_active(value.get<bool>());
            } else if (key == "position") {
                // Position, rotation and scale are relative to the parent, so a child at (1, 0, 0)
                // sits one unit along its parent's x axis.
                o.transform().set_local_position(FieldTraits<glm::vec3>::from_json(value, *this));
            } else if (key == "rotation") {
                o.transform().set_local_rotation(
                    quat_from_euler_degrees(FieldTraits<glm::vec3>::from_json(value, *this)));
            } else if (key == "scale") {
                o.transform().set_local_scale(FieldTraits<glm::vec3>::from_json(value, *this));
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
            key_error(path, key, e.what());
        }
    }

    void add_components(GameObject& o, const std::string& path, const nlohmann::json& list,
                        const std::size_t object) {
        if (!list.is_array()) {
            key_error(path, "components", "expected a list of components");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& c = list[i];
            // The find is reached only for a JSON object; for any other value type_it is the end
            // iterator, and the test below reports the entry.
            const auto type_it = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || type_it == c.end() || !type_it->is_string()) {
                errors_.push_back(fmt::format("{}, component [{}]: expected {{\"type\": ...}}",
                                              object_where(path), i));
                continue;
            }
            const std::string& type = type_it->get_ref<const std::string&>();
            const ClassInfo* info = world_.registry().find(type);
            if (!info) {
                errors_.push_back(fmt::format("{}, component {}: unknown component type",
                                              object_where(path), type));
                continue;
            }
            Component* made = nullptr;
            try {
                // Creating or attaching a component may throw. The entry is then reported and its
                // fields are skipped, while the rest of the list is still handled.
                made = &o.attach(info->make(), info->hooks, info);
            } catch (const std::exception& e) {
                errors_.push_back(
                    fmt::format("{}, component {}: {}", object_where(path), type, e.what()));
                continue;
            }
            for (const auto& [key, value] : c.items()) {
                if (key == "type") {
                    continue;
                }
                // Handled ahead of the field lookup, so "enabled" works on every component type
                // without being registered, and a registered field of that name would not be
                // reached from here.
                if (key == "enabled") {
                    if (value.is_boolean()) {
                        made->set_enabled(value.get<bool>());
                    } else {
                        errors_.push_back(field_where(path, type, key) +
                                          ": expected true or false");
                    }
                    continue;
                }
                // Unknown fields are reported in this first pass; wrong values come to light only
                // in the second.
                const FieldInfo* field = info->find_field(key);
                if (!field) {
                    errors_.push_back(fmt::format("{}: {} has no such field",
                                                  field_where(path, type, key), type));
                    continue;
                }
                // Nothing is set yet, because the value may name an object that has not been made.
                // The addresses stay good because key and value refer to the JSON itself, not to
                // loop copies.
                fields_.push_back({made, info, field, &key, &value, object});
            }
        }
    }

    void set_fields() {
        for (const PendingField& p : fields_) {
            try {
                // The build passes itself as the context, so a setter that needs an object,
                // component, layer or asset resolves it through the overrides above. An exception
                // costs only this field; the remaining ones are still set.
                p.field->set(*p.component, *p.value, *this);
            } catch (const std::exception& e) {
                errors_.push_back(field_where(*objects_[p.object], p.info->name, *p.key) + ": " +
                                  e.what());
                continue;
            }
            // Some string fields are registered as holding a scene's name. Their non-empty values
            // are collected with the place they were written, so a caller can check them against
            // the scene list; a field whose setter failed is not collected.
            const auto& scene_fields = p.info->scene_fields;
            if (!scene_fields.empty() && p.value->is_string() &&
                !p.value->get_ref<const std::string&>().empty() &&
                std::find(scene_fields.begin(), scene_fields.end(), *p.key) != scene_fields.end()) {
                scene_names_.push_back({p.value->get<std::string>(),
                                        field_where(*objects_[p.object], p.info->name, *p.key)});
            }
        }
    }

    World& world_;
    const LayerTable& layers_;
    const std::string& label_;
    // Paths are looked up as views, without building a string per reference.
    struct PathHash {
        using is_transparent = void;
        // Stored strings convert to a view here as well, so a key and a view with the same text
        // get the same hash, which lookup by view depends on.
        std::size_t operator()(const std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, GameObject*, PathHash, std::equal_to<>> by_path_;
    // A deque, because objects_ points at these strings and adding at the end does not move the
    // earlier ones. A vector would leave those pointers dangling when it grew.
    std::deque<std::string> duplicate_paths_;
    int template_depth_ = 0;
    // A deque for the same reason: nested templates add copies while an outer copy is still being
    // walked, and fields_ points into all of them until the second pass.
    std::deque<nlohmann::json> template_copies_;
    std::vector<const std::string*> objects_; // paths, by creation order
    std::vector<PendingField> fields_;
    std::vector<BuildResult::Root> roots_;
    std::vector<std::string> errors_;
    std::vector<SceneNameUse> scene_names_;
};

} // namespace

BuildResult SceneLoader::build_scene(const nlohmann::json& file, const std::string& label,
                                     const std::string& scene) {
    Build build(world_, layers_, label);
    if (!file.is_object()) {
        build.file_error("expected a JSON object with \"objects\"");
        // Even an early exit goes through finish, which moves the collected errors into the
        // result.
        return build.finish();
    }
    const nlohmann::json* objects = nullptr;
    for (const auto& [key, value] : file.items()) {
        if (key == "objects") {
            objects = &value;
        } else if (key == "scene") {
            // With an empty scene argument the name in the file is checked for its type only, not
            // compared.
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
    // Tested after the whole file has been walked, so errors in other keys are reported along with
    // a missing list.
    if (!objects || !objects->is_array()) {
        build.file_error("\"objects\" must be a list of objects");
        return build.finish();
    }
    // Assumes about four objects per root: 10 roots reserve room for 40 objects and 160 fields.
    build.reserve(objects->size() * 4);
    for (std::size_t i = 0; i < objects->size(); ++i) {
        build.add_root((*objects)[i], nullptr, i);
    }
    return build.finish();
}

BuildResult SceneLoader::build_tree(const nlohmann::json& object, const std::string& label,
                                    GameObject* parent) {
    Build build(world_, layers_, label);
    build.add_root(object, parent, 0);
    return build.finish();
}

void SceneLoader::spawn(const BuildResult& built) {
    // Every root is findable before the first awake runs, as a loaded scene is.
    for (const BuildResult::Root& r : built.roots) {
        // Restores the state saved by add_root; a root that the file marks inactive stays
        // inactive.
        r.object->set_active(r.active);
    }
    for (const BuildResult::Root& r : built.roots) {
        // A hook run while spawning an earlier root may have destroyed this one.
        if (!r.object->destroyed()) {
            world_.spawn(*r.object);
        }
    }
}

// For a good build that will not be spawned. A failed build needs no call, as finish has already
// destroyed its objects and returned no roots.
void SceneLoader::discard(const BuildResult& built) {
    for (const BuildResult::Root& r : built.roots) {
        world_.destroy(*r.object);
    }
}

GameObject* SceneLoader::instantiate(const Template& source, const Placement& placement) {
    const BuildResult built =
        build_tree(source.data, "template '" + source.name + "'", placement.parent);
    // The errors go to the world's log and the caller gets null; the failed build has left no live
    // objects behind.
    if (!built.ok()) {
        for (const std::string& e : built.errors) {
            world_.log().error(e);
        }
        return nullptr;
    }
    // build_tree adds exactly one root, and a root that could not be made always leaves an error,
    // so a good result has a front element.
    GameObject* root = built.roots.front().object;
    // Placement comes before spawn, so the first hooks already see the final position and
    // rotation. A part that is not given keeps the template's own value.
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
