// Reading the scene list and the asset table of a scene set.
#include "engine/scene/scene_set.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include <fmt/format.h>

#include "engine/base/json_read.hpp"
#include "engine/core/registry.hpp"

namespace engine {

// Seeds the built-in names before any scene set is read. Later names go through add(), which
// overwrites, so a set that lists "Water": 7 moves Water from 4 to 7 instead of being refused.
LayerTable::LayerTable()
    : layers_{{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
              {"UI", 5},      {"Weapon", 8}} {}

// The map compares with std::less<>, so the string_view is looked up directly, without building a
// std::string. Since -1 means unknown, a stored layer must not be negative; read_scene_set keeps
// to 0 to 31.
int LayerTable::find(const std::string_view name) const {
    const auto it = layers_.find(name);
    return it == layers_.end() ? -1 : it->second;
}

// The returned pointer points into the scenes vector, so adding to or moving that vector can leave
// it dangling. Names are compared exactly, case included.
const SceneEntry* SceneSet::find(const std::string_view name) const {
    for (const SceneEntry& e : scenes) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

// Failure is reported through the error string, with the text left empty. An empty file is no
// error here: it gives empty text and an empty error.
TextRead read_text_file(const std::filesystem::path& file) {
    TextRead out;
    std::error_code ec;
    // The error_code overload keeps a failed status query from throwing. Status follows symbolic
    // links, so a link to a regular file is accepted. A missing file is let through on purpose:
    // the open below fails and gives the more fitting message.
    const std::filesystem::file_type kind = std::filesystem::status(file, ec).type();
    if (kind != std::filesystem::file_type::regular &&
        kind != std::filesystem::file_type::not_found) {
        out.error = file.string() + ": not a regular file";
        return out;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = file.string() + ": cannot open the file";
        return out;
    }
    char buffer[65536];
    // The last block is usually short, which makes read() fail although bytes arrived; the
    // gcount() test keeps that tail. A file of 100000 bytes gives blocks of 65536 and 34464, then
    // a count of 0 ends the loop.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        out.text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so no more than one block beyond the limit is ever held in
        // memory. A file of exactly k_json_max_bytes is still accepted.
        if (out.text.size() > k_json_max_bytes) {
            out.text.clear();
            out.error = file.string() + ": larger than " + std::to_string(k_json_max_bytes >> 20) +
                        " MB; not read";
            return out;
        }
    }
    return out;
}

JsonRead read_json_file(const std::filesystem::path& file) {
    JsonRead out;
    const TextRead read = read_text_file(file);
    if (!read.error.empty()) {
        // Passed on unchanged because read_text_file has already put the file name in front; the
        // parse error below has no name yet and gets one.
        out.error = read.error;
        return out;
    }
    JsonParse parsed = parse_json(read.text);
    if (!parsed.ok()) {
        out.error = file.string() + ": malformed JSON: " + parsed.error;
        return out;
    }
    out.data = std::move(parsed.value);
    return out;
}

// Collects as many problems as it can in one pass. Only an unreadable file or a top level that is
// not an object ends it early; otherwise the set holds the entries that were good, so a caller
// must look at errors before relying on it.
SceneSetRead read_scene_set(const std::filesystem::path& dir) {
    SceneSetRead out;
    out.set.dir = dir;
    // Must follow the assignment of dir, because list_label() builds the name from it.
    const std::string label = out.set.list_label();
    const JsonRead read = read_json_file(dir / "scenes.json");
    if (!read.error.empty()) {
        out.errors.push_back(read.error);
        return out;
    }
    const nlohmann::json& j = read.data;
    if (!j.is_object()) {
        out.errors.push_back(label + ": expected a JSON object");
        return out;
    }
    for (const auto& [key, value] : j.items()) {
        if (key == "first") {
            if (value.is_string()) {
                // An empty string is accepted here and reported after the loop as a missing
                // "first", the same as when the key is absent.
                out.set.first = value.get<std::string>();
            } else {
                out.errors.push_back(label + ": \"first\" must be a scene name");
            }
        } else if (key == "layers") {
            if (!value.is_object()) {
                out.errors.push_back(label + ": \"layers\" must map names to layer numbers");
                // Leaves only this section; the remaining top-level keys are still read.
                continue;
            }
            for (const auto& [name, layer] : value.items()) {
                // A faulty layer costs only its own entry. 31 is accepted and 32 is not, and a
                // value json_int cannot turn into an int is reported in the same way.
                const std::optional<int> number = json_int(layer);
                if (!number || *number < 0 || *number > 31) {
                    out.errors.push_back(
                        fmt::format("{}: layer '{}': expected a number from 0 to 31, not {}", label,
                                    name, json_brief(layer)));
                } else {
                    out.set.layers.add(name, *number);
                }
            }
        } else if (key == "scenes") {
            if (!value.is_array()) {
                out.errors.push_back(label + ": \"scenes\" must be a list");
                continue;
            }
            // Names already taken in this list. The first entry of a name is kept and later ones
            // are reported and dropped, so SceneSet::find has one answer for each name.
            std::set<std::string> seen;
            for (std::size_t i = 0; i < value.size(); ++i) {
                const nlohmann::json& e = value[i];
                // The type tests run from left to right, so e["name"] is read only once the key is
                // known to exist; operator[] on a const json object requires that. The size test
                // refuses extra keys: a third key beside name and file fails the whole entry.
                if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
                    !e.contains("file") || !e["file"].is_string() || e.size() != 2) {
                    out.errors.push_back(fmt::format(
                        "{}: scenes[{}]: expected {{\"name\": ..., \"file\": ...}}", label, i));
                    continue;
                }
                SceneEntry entry{e["name"].get<std::string>(), e["file"].get<std::string>()};
                if (!seen.insert(entry.name).second) {
                    out.errors.push_back(
                        fmt::format("{}: scene '{}' is listed twice", label, entry.name));
                    continue;
                }
                // entry.name was copied into seen above, so moving the entry away here loses
                // nothing.
                out.set.scenes.push_back(std::move(entry));
            }
        } else {
            out.errors.push_back(fmt::format("{}: unknown key '{}'", label, key));
        }
    }
    // Checked after the loop because "first" may come before "scenes" among the keys. A scene
    // dropped above as malformed counts as not listed, so one bad entry can produce two messages.
    if (out.set.first.empty()) {
        out.errors.push_back(label + ": no \"first\" scene");
    } else if (!out.set.find(out.set.first)) {
        out.errors.push_back(
            fmt::format("{}: the first scene '{}' is not in the list", label, out.set.first));
    }
    return out;
}

// ---------------------------------------------------------------- assets

namespace {

// Colours and vectors go through the same conversions as component fields.
class AssetContext final : public FieldContext {
public:
    explicit AssetContext(const AssetTable& table) : table_(table) {}
    // There is no scene while assets are read, so object and component names resolve to nothing
    // and each layer name is unknown.
    GameObject* resolve_object(std::string_view) override { return nullptr; }
    Component* resolve_component(std::string_view) override { return nullptr; }
    int layer_by_name(std::string_view) const override { return -1; }
    World& world() override { throw EngineError("assets are read without a world"); }
    // Gives the table as filled so far, since it refers to the same table the reader adds to.
    const AssetTable& world_assets() override { return table_; }

private:
    const AssetTable& table_;
};

class AssetReader {
public:
    // Keeps references to out and to its table, so the AssetsRead must outlive the reader.
    // read_assets uses the reader as a temporary within one statement.
    AssetReader(AssetsRead& out, std::string label, std::filesystem::path dir)
        : out_(out), label_(std::move(label)), dir_(std::move(dir)), context_(out.table) {}

    void read(const nlohmann::json& j) {
        if (!j.is_object()) {
            error("", "expected a JSON object");
            return;
        }
        // Materials name shaders and textures, so those come first whatever the key order.
        static const char* const order[] = {"audioClips", "animationClips", "movies",   "textures",
                                            "shaders",    "materials",      "templates"};
        // Unknown keys are reported in a pass of their own, because the reading loop below goes
        // through the known names and would never meet them. They do not stop the known sections
        // from being read.
        for (const auto& [key, value] : j.items()) {
            if (std::find(std::begin(order), std::end(order), key) == std::end(order)) {
                error("", fmt::format("unknown key '{}'", key));
            }
        }
        for (const char* key : order) {
            // Every section is optional. The test also has to come before j[key], which on a const
            // object requires the key to exist.
            if (!j.contains(key)) {
                continue;
            }
            const nlohmann::json& section = j[key];
            const std::string k = key;
            // Tested before the object check because shaders are the one section written as a
            // list.
            if (k == "shaders") {
                read_shaders(section);
            } else if (!section.is_object()) {
                error("", fmt::format("\"{}\" must map names to entries", k));
            } else {
                for (const auto& [name, entry] : section.items()) {
                    read_entry(k, name, entry);
                }
            }
        }
    }

private:
    // An empty what marks a fault of the whole file. Otherwise the entry is named too, as in
    // "data/assets.json: movie 'intro.mp4': no "length"".
    void error(const std::string& what, const std::string& text) {
        out_.errors.push_back(what.empty() ? label_ + ": " + text
                                           : label_ + ": " + what + ": " + text);
    }

    // A length in seconds: a bare number or {"length": n}.
    bool read_length(const std::string& what, const nlohmann::json& j, float& length) {
        // Points at the number in whichever form was used, so both share one range check and the
        // message quotes the number itself, not the object around it.
        const nlohmann::json* value = &j;
        if (j.is_object()) {
            for (const auto& [key, v] : j.items()) {
                if (key != "length") {
                    error(what, fmt::format("unknown key '{}'", key));
                    return false;
                }
                (void)v;
            }
            if (!j.contains("length")) {
                error(what, "no \"length\"");
                return false;
            }
            value = &j["length"];
        }
        // 0 is a valid length. On failure the caller's length is left untouched and the caller
        // adds no entry.
        const std::optional<float> seconds = json_float(*value);
        if (!seconds || *seconds < 0.0f) {
            error(what,
                  "expected a length in seconds (a number, 0 or more), not " + json_brief(*value));
            return false;
        }
        length = *seconds;
        return true;
    }

    // Sends one entry to the reader of its section. The last branch can assume a template: read()
    // passes only names from its order list and has already dealt with shaders.
    void read_entry(const std::string& section, const std::string& name,
                    const nlohmann::json& entry) {
        if (section == "audioClips") {
            float length = 0.0f;
            if (read_length("audio clip '" + name + "'", entry, length)) {
                // add() returns the table's own entry, which is filled in place. It is called only
                // after the length has passed, so a faulty clip leaves nothing in the table.
                out_.table.add<AudioClip>(name).length = length;
            }
        } else if (section == "animationClips") {
            float length = 0.0f;
            if (read_length("animation clip '" + name + "'", entry, length)) {
                out_.table.add<AnimationClip>(name).length = length;
            }
        } else if (section == "movies") {
            float length = 0.0f;
            if (read_length("movie '" + name + "'", entry, length)) {
                out_.table.add<Movie>(name).length = length;
            }
        } else if (section == "textures") {
            read_texture(name, entry);
        } else if (section == "materials") {
            read_material(name, entry);
        } else {
            read_template(name, entry);
        }
    }

    void read_shaders(const nlohmann::json& j) {
        if (!j.is_array()) {
            error("", "\"shaders\" must be a list of names");
            return;
        }
        for (const auto& s : j) {
            if (!s.is_string()) {
                error("", "\"shaders\" must be a list of names");
                // A bad item is skipped and the names after it are still added, so materials can
                // find them.
                continue;
            }
            out_.table.add<Shader>(s.get<std::string>());
        }
    }

    void read_texture(const std::string& name, const nlohmann::json& j) {
        const std::string what = "texture '" + name + "'";
        if (!j.is_object()) {
            error(what, "expected {\"color\": ..., \"size\": [w, h]}");
            return;
        }
        // Filled locally and copied into the table only if every key was good. An empty object is
        // valid and keeps the defaults of Texture.
        Texture texture;
        bool ok = true;
        for (const auto& [key, value] : j.items()) {
            try {
                if (key == "color") {
                    texture.color = FieldTraits<glm::vec4>::from_json(value, context_);
                } else if (key == "size") {
                    // Anything but a two-element array gives nullopt for both sides, so the single
                    // check below covers a wrong type, a wrong count and a side under 1. [64, 32]
                    // passes; [64], [64, 0] and "64x32" do not.
                    const std::optional<int> width =
                        value.is_array() && value.size() == 2 ? json_int(value[0]) : std::nullopt;
                    const std::optional<int> height =
                        value.is_array() && value.size() == 2 ? json_int(value[1]) : std::nullopt;
                    if (!width || !height || *width < 1 || *height < 1) {
                        throw FieldError("expected [width, height] in whole pixels, not " +
                                         json_brief(value));
                    }
                    texture.width = *width;
                    texture.height = *height;
                } else {
                    throw FieldError("unknown key");
                }
            } catch (const FieldError& e) {
                // Caught inside the loop, so one pass reports each faulty key of the texture, not
                // just the first.
                error(what + ", key '" + key + "'", e.what());
                ok = false;
            }
        }
        if (ok) {
            Texture& t = out_.table.add<Texture>(name);
            t.color = texture.color;
            t.width = texture.width;
            t.height = texture.height;
        }
    }

    // Follows read_texture: build locally, report key by key, add only when everything was good.
    // Shaders and textures are looked up in the table, so read() must have finished those sections
    // first.
    void read_material(const std::string& name, const nlohmann::json& j) {
        const std::string what = "material '" + name + "'";
        if (!j.is_object()) {
            error(what, "expected a JSON object");
            return;
        }
        Material m;
        bool ok = true;
        for (const auto& [key, value] : j.items()) {
            try {
                if (key == "shader") {
                    if (!value.is_string()) {
                        throw FieldError("expected a shader name");
                    }
                    // Finds only shaders that were actually added; a name dropped by read_shaders
                    // is reported here as missing.
                    m.shader = out_.table.find<Shader>(value.get<std::string>());
                    if (!m.shader) {
                        throw FieldError("no shader '" + value.get<std::string>() + "'");
                    }
                } else if (key == "colors") {
                    for (const auto& [prop, c] : object_items(value)) {
                        // A bad colour throws out of this inner loop, so the rest of "colors" is
                        // skipped, while the material's other keys are still checked.
                        m.colors[prop] = FieldTraits<glm::vec4>::from_json(c, context_);
                    }
                } else if (key == "floats") {
                    for (const auto& [prop, f] : object_items(value)) {
                        m.floats[prop] = FieldTraits<float>::from_json(f, context_);
                    }
                } else if (key == "textures") {
                    for (const auto& [prop, t] : object_items(value)) {
                        if (!t.is_string()) {
                            throw FieldError("'" + prop + "': expected a texture name");
                        }
                        const Texture* tex = out_.table.find<Texture>(t.get<std::string>());
                        if (!tex) {
                            throw FieldError("'" + prop + "': no texture '" + t.get<std::string>() +
                                             "'");
                        }
                        // The material holds a pointer to the table's texture, not its name, so a
                        // missing texture has to be caught here.
                        m.textures[prop] = tex;
                    }
                } else if (key == "offset") {
                    m.texture_offset = FieldTraits<glm::vec2>::from_json(value, context_);
                } else {
                    throw FieldError("unknown key");
                }
            } catch (const FieldError& e) {
                error(what + ", key '" + key + "'", e.what());
                ok = false;
            }
        }
        if (ok) {
            Material& out = out_.table.add<Material>(name);
            out.shader = m.shader;
            out.colors = std::move(m.colors);
            out.floats = std::move(m.floats);
            out.textures = std::move(m.textures);
            out.texture_offset = m.texture_offset;
        }
    }

    static std::vector<std::pair<std::string, nlohmann::json>>
    object_items(const nlohmann::json& j) {
        // Needed because items() also walks an array, giving its indexes as keys: [1, 2] would
        // otherwise pass as properties named "0" and "1". The FieldError is caught by the key loop
        // of read_material.
        if (!j.is_object()) {
            throw FieldError("expected a JSON object of named values");
        }
        std::vector<std::pair<std::string, nlohmann::json>> out;
        for (const auto& [key, value] : j.items()) {
            out.emplace_back(key, value);
        }
        return out;
    }

    void read_template(const std::string& name, const nlohmann::json& j) {
        const std::string what = "template '" + name + "'";
        // Exactly one of the two forms is allowed; giving both "object" and "file" makes the size
        // 2 and is refused.
        if (!j.is_object() || j.size() != 1 || !(j.contains("object") || j.contains("file"))) {
            error(what, "expected {\"object\": {...}} or {\"file\": \"path\"}");
            return;
        }
        nlohmann::json data;
        if (j.contains("object")) {
            data = j["object"];
        } else if (!j["file"].is_string()) {
            error(what, "\"file\" must be a path");
            return;
        } else {
            // The path is relative to the scene set's folder, like the scene files. An error
            // already names the template file, and error() puts the asset table and the template's
            // name in front of it.
            JsonRead read = read_json_file(dir_ / j["file"].get<std::string>());
            if (!read.error.empty()) {
                error(what, read.error);
                return;
            }
            data = std::move(read.data);
        }
        // Covers both forms. What is inside the object is not examined here; it is stored as JSON.
        if (!data.is_object()) {
            error(what, "the template must be one object");
            return;
        }
        out_.table.add<Template>(name).data = std::move(data);
        // Recorded only after the add, so every name in this list has an entry in the table.
        out_.templates.push_back(name);
    }

    AssetsRead& out_;
    std::string label_;
    std::filesystem::path dir_;
    AssetContext context_;
};

} // namespace

// Never stops at a faulty entry: the table holds what was good and errors lists the rest. If the
// file cannot be read or parsed, the table stays empty and there is one error.
AssetsRead read_assets(const std::filesystem::path& dir) {
    AssetsRead out;
    const std::filesystem::path file = dir / "assets.json";
    const JsonRead read = read_json_file(file);
    if (!read.error.empty()) {
        out.errors.push_back(read.error);
        return out;
    }
    AssetReader(out, file.string(), dir).read(read.data);
    return out;
}

} // namespace engine
