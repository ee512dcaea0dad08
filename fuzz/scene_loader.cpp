// Fuzz target: one scene file's text checked as `lowlight check` checks it, against the
// shipped asset table and layers, with every class of the game registered. Nothing may crash,
// and nothing built may stay behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/scene/check.hpp"
#include "engine/scene/scene_set.hpp"
#include "fuzz/game_registry.hpp"

namespace {

engine::SceneCheck& checker() {
    static engine::SceneCheck check = [] {
        engine::SceneSetRead list = engine::read_scene_set(LOWLIGHT_SOURCE_DATA);
        engine::AssetsRead assets = engine::read_assets(LOWLIGHT_SOURCE_DATA);
        return engine::SceneCheck(fuzz::game_registry(), list.set.layers, std::move(assets.table));
    }();
    return check;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    engine::SceneCheck& check = checker();
    check.check_scene(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json",
                      "Fuzz");
    check.problems.clear();
    check.scene_names.clear();
    return 0;
}
