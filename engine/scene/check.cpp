// The scene-set check behind `lowlight check`.
#include "engine/scene/check.hpp"

#include <fmt/format.h>

#include "engine/core/registry.hpp"

namespace engine {

// Checks a scene set by really building it: each listed scene and template goes through the strict
// loader into a private world and is discarded before anything is spawned. Problems and the scene
// names found in fields pile up in the checker across builds. The names are compared with the
// scene list only after all builds are done, together with the scenes that registered classes say
// they load. The world member must be declared before the loader, which is constructed from it.
SceneCheck::SceneCheck(const Registry& registry, const LayerTable& layers, AssetTable assets)
    : world_(registry), loader_(world_, layers) {
    // The loader looks templates up in this world's table, so it has to be in place before the
    // first build.
    world_.assets() = std::move(assets);
}

void SceneCheck::take(const BuildResult& built) {
    problems.insert(problems.end(), built.errors.begin(), built.errors.end());
    scene_names.insert(scene_names.end(), built.scene_names.begin(), built.scene_names.end());
    // A failed build carries no roots, so discarding it does nothing; a good one is destroyed here
    // without having been spawned. The sweep follows each build, so objects do not pile up from
    // one scene to the next.
    loader_.discard(built);
    world_.sweep_destroyed();
}

void SceneCheck::check_scene(const std::string_view text, const std::string& label,
                             const std::string& scene) {
    world_.begin_scene(scene);
    take(loader_.build_scene_text(text, label, scene));
}

void SceneCheck::check_template(const nlohmann::json& object, const std::string& label) {
    take(loader_.build_tree(object, label));
}

std::vector<std::string> check_scene_set(const std::filesystem::path& dir,
                                         const Registry& registry) {
    std::vector<std::string> problems;
    SceneSetRead list = read_scene_set(dir);
    problems = std::move(list.errors);
    const SceneSet& set = list.set;
    const std::string list_label = set.list_label();
    // Only an error with no scenes at all stops the check. A partly readable list goes on, with
    // its errors kept at the front.
    if (set.scenes.empty() && !problems.empty()) {
        return problems; // without a readable list the rest would only add noise
    }
    AssetsRead assets = read_assets(dir);
    problems.insert(problems.end(), assets.errors.begin(), assets.errors.end());

    SceneCheck check(registry, set.layers, std::move(assets.table));
    check.problems = std::move(problems); // in the order found, as before
    for (const SceneEntry& entry : set.scenes) {
        const std::filesystem::path file = set.path_of(entry);
        // A name the file system refuses (too long, say) is this entry's problem only.
        std::error_code ec;
        // The error_code overload returns false instead of throwing. The system's reason is added
        // to the message only when there is one; a plain missing file leaves ec clear.
        if (!std::filesystem::is_regular_file(file, ec)) {
            check.problems.push_back(fmt::format("{}: scene '{}': no file '{}'{}", list_label,
                                                 entry.name, file.string(),
                                                 ec ? " (" + ec.message() + ")" : ""));
            continue;
        }
        const TextRead read = read_text_file(file);
        if (!read.error.empty()) {
            check.problems.push_back(read.error);
            continue;
        }
        check.check_scene(read.text, file.string(), entry.name);
    }
    const std::string assets_label = (dir / "assets.json").string();
    // Only assets.table was moved into the checker, so this list of names is still intact. A name
    // without an entry in the table is skipped.
    for (const std::string& name : assets.templates) {
        if (const Template* t = check.assets().find<Template>(name)) {
            check.check_template(t->data, assets_label + ": template '" + name + "'");
        }
    }
    problems = std::move(check.problems);

    for (const auto& info : registry.classes()) {
        for (const std::string& scene : info->scenes_loaded) {
            if (!set.find(scene)) {
                problems.push_back(fmt::format("class {} loads scene '{}', which is not in {}",
                                               info->name, scene, list_label));
            }
        }
    }
    // Must run after both build loops, because scenes and templates alike add to these names.
    for (const SceneNameUse& use : check.scene_names) {
        if (!set.find(use.scene)) {
            problems.push_back(
                fmt::format("{}: scene '{}' is not in {}", use.where, use.scene, list_label));
        }
    }
    return problems;
}

} // namespace engine
