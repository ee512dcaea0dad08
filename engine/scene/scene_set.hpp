// A scene set on disk: the scene list (scenes.json), the asset table (assets.json) and one JSON
// file per scene. Reading never throws; every problem comes back as one line naming the file and
// the entry.
//
// scenes.json:
//   { "first": "Splash",
//     "layers": { "Enemy": 9 },                     optional, added to the built-in layer names
//     "scenes": [ { "name": "Splash", "file": "scenes/Splash.json" }, ... ] }
//   File paths are relative to the folder. Names are unique and "first" must be one of them.
//
// assets.json (every section optional; unknown keys are errors):
//   { "audioClips":     { "click": 0.25 }                      length in seconds, or
//                       { "click": { "length": 0.25 } }
//     "animationClips": { "DoorOpen": 1.5 }                    the same two forms
//     "movies":         { "intro.mp4": 30 }                    the same two forms
//     "textures":       { "black": { "color": [0, 0, 0, 1], "size": [1, 1] } }
//                       colour as [r, g, b(, a)] or "#rrggbb[aa]"; both keys optional
//     "shaders":        [ "Diffuse", "Transparent/Diffuse" ]
//     "materials":      { "Wall": { "shader": "Diffuse", "colors": { "_Color": [1, 1, 1, 1] },
//                                   "floats": { "_Glossiness": 0.5 },
//                                   "textures": { "_MainTex": "black" }, "offset": [0, 0] } }
//     "templates":      { "Cockroach": { "object": { ...one object in scene-file form... } },
//                         "Candle": { "file": "templates/Candle.json" } } }
//   A template file holds the one object. Materials name shaders and textures of the same file.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.hpp"

namespace engine {

// Layer names for scene data: the built-in ones plus those a scene set adds.
class LayerTable {
public:
    LayerTable();
    // -1 when the name is unknown.
    int find(std::string_view name) const;
    void add(std::string name, int layer) { layers_[std::move(name)] = layer; }

private:
    std::map<std::string, int, std::less<>> layers_;
};

struct SceneEntry {
    std::string name;
    std::string file; // relative to the scene set's folder, as scenes.json writes it
};

struct SceneSet {
    std::filesystem::path dir;
    std::string first;
    std::vector<SceneEntry> scenes;
    LayerTable layers;

    const SceneEntry* find(std::string_view name) const;
    std::filesystem::path path_of(const SceneEntry& entry) const { return dir / entry.file; }
    // "data/scenes.json": how messages name the list.
    std::string list_label() const { return (dir / "scenes.json").string(); }
};

struct SceneSetRead {
    SceneSet set;
    std::vector<std::string> errors;
};

struct AssetsRead {
    AssetTable table;
    std::vector<std::string> templates; // names, in file order, for `lowlight check`
    std::vector<std::string> errors;
};

struct JsonRead {
    nlohmann::json data;
    std::string error; // "<file>: ..." when the file is missing or malformed
};

struct TextRead {
    std::string text;
    std::string error; // "<file>: ..." when the file is missing or not a regular file
};

SceneSetRead read_scene_set(const std::filesystem::path& dir);
AssetsRead read_assets(const std::filesystem::path& dir);
// A pipe or a device named as a file is refused rather than read (it could block for ever or
// never end).
TextRead read_text_file(const std::filesystem::path& file);
JsonRead read_json_file(const std::filesystem::path& file);

} // namespace engine
