// `lowlight check`: every problem of a scene set, one line each, naming the file, the object, the
// component and the field. An empty result means the set is good.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_set.hpp"

namespace engine {

class Registry;

// Reads the scene list and the asset table, builds every listed scene and every template with
// the strict loader into a throwaway world (no hook runs), and checks that every scene name
// the code loads or a scene field names is in the list.
std::vector<std::string> check_scene_set(const std::filesystem::path& dir,
                                         const Registry& registry);

// One scene file or template at a time, as check_scene_set checks them: built into a world
// of its own, discarded before any hook runs, nothing left behind. Problems and the scene
// names that fields write gather until the caller takes them.
class SceneCheck {
public:
    SceneCheck(const Registry& registry, const LayerTable& layers, AssetTable assets);

    // A scene file's text, read as a scene switch reads it.
    void check_scene(std::string_view text, const std::string& label, const std::string& scene);
    void check_template(const nlohmann::json& object, const std::string& label);

    const AssetTable& assets() { return world_.assets(); }

    std::vector<std::string> problems;
    std::vector<SceneNameUse> scene_names;

private:
    void take(const BuildResult& built);

    World world_;
    SceneLoader loader_;
};

} // namespace engine
