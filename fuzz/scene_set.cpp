// Fuzz target: the scene-set reader and `lowlight check` over a set whose scene list, and then
// whose asset table, is the input (the other file being a small good one).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/scene/check.hpp"
#include "fuzz/game_registry.hpp"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A folder of its own for the process, with one good scene in it.
const fs::path& set_dir() {
    static const fs::path dir = [] {
        const fs::path d =
            fs::temp_directory_path() / ("lowlight-fuzz-set-" + std::to_string(::getpid()));
        fs::create_directories(d / "scenes");
        write(d / "scenes" / "A.json", R"({"objects": [ { "name": "A" } ]})");
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(set_dir(), ec);
        });
        return d;
    }();
    return dir;
}

constexpr const char* k_good_list =
    R"({"first": "A", "scenes": [ { "name": "A", "file": "scenes/A.json" } ]})";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const fs::path& dir = set_dir();
    write(dir / "scenes.json", input);
    write(dir / "assets.json", "{}");
    (void)engine::check_scene_set(dir, fuzz::game_registry());
    write(dir / "scenes.json", k_good_list);
    write(dir / "assets.json", input);
    (void)engine::check_scene_set(dir, fuzz::game_registry());
    return 0;
}
