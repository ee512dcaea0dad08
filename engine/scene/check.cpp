// The scene-set check behind `lowlight check`.
#include "engine/scene/check.hpp"

#include <fmt/format.h>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_set.hpp"

namespace engine {

std::vector<std::string> check_scene_set(const std::filesystem::path& dir,
                                         const Registry& registry) {
    std::vector<std::string> problems;
    SceneSetRead list = read_scene_set(dir);
    problems = std::move(list.errors);
    const SceneSet& set = list.set;
    const std::string list_label = set.list_label();
    if (set.scenes.empty() && !problems.empty()) {
        return problems; // without a readable list the rest would only add noise
    }
    AssetsRead assets = read_assets(dir);
    problems.insert(problems.end(), assets.errors.begin(), assets.errors.end());

    World world(registry);
    world.assets() = std::move(assets.table);
    SceneLoader loader(world, set.layers);
    std::vector<SceneNameUse> scene_names;
    const auto take = [&](const BuildResult& built) {
        problems.insert(problems.end(), built.errors.begin(), built.errors.end());
        scene_names.insert(scene_names.end(), built.scene_names.begin(), built.scene_names.end());
        loader.discard(built);
        world.sweep_destroyed();
    };

    for (const SceneEntry& entry : set.scenes) {
        const std::filesystem::path file = set.path_of(entry);
        if (!std::filesystem::is_regular_file(file)) {
            problems.push_back(
                fmt::format("{}: scene '{}': no file '{}'", list_label, entry.name, file.string()));
            continue;
        }
        const JsonRead read = read_json_file(file);
        if (!read.error.empty()) {
            problems.push_back(read.error);
            continue;
        }
        world.begin_scene(entry.name);
        take(loader.build_scene(read.data, file.string(), entry.name));
    }
    const std::string assets_label = (dir / "assets.json").string();
    for (const std::string& name : assets.templates) {
        if (const Template* t = world.assets().find<Template>(name)) {
            take(loader.build_tree(t->data, assets_label + ": template '" + name + "'"));
        }
    }

    for (const auto& info : registry.classes()) {
        for (const std::string& scene : info->scenes_loaded) {
            if (!set.find(scene)) {
                problems.push_back(fmt::format("class {} loads scene '{}', which is not in {}",
                                               info->name, scene, list_label));
            }
        }
    }
    for (const SceneNameUse& use : scene_names) {
        if (!set.find(use.scene)) {
            problems.push_back(
                fmt::format("{}: scene '{}' is not in {}", use.where, use.scene, list_label));
        }
    }
    return problems;
}

} // namespace engine
