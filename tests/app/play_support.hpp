// Playing scripts for the command's tests: in-process through app::play, or through the built
// `lowlight` program; and small scene sets of a test's own on the shipped assets and templates.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "app/play.hpp"

namespace lowlight::testing {

struct Played {
    int status = 0;
    std::string out;
    std::string err;
};

inline Played play_in_process(const app::PlayOptions& options) {
    std::ostringstream out;
    std::ostringstream err;
    Played p;
    p.status = app::play(options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

// Runs `lowlight ARGS` with stderr joined to stdout.
inline Played run_lowlight(const std::string& args) {
    const std::string command = std::string(LOWLIGHT_BINARY_DIR) + "/lowlight " + args + " 2>&1";
    Played r;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) {
        r.out += buf.data();
    }
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

inline void write_file(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A scene set in `dir` with the shipped assets, templates and layer names and these scenes (name
// and object list), the first of them first.
inline void write_scene_set(const std::filesystem::path& dir,
                            const std::vector<std::pair<std::string, nlohmann::json>>& scenes) {
    const std::filesystem::path data(LOWLIGHT_SOURCE_DATA);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(data / "assets.json", dir / "assets.json");
    std::filesystem::copy(data / "templates", dir / "templates",
                          std::filesystem::copy_options::recursive);
    nlohmann::json list{{"first", scenes.front().first}, {"scenes", nlohmann::json::array()}};
    // The shipped templates put objects on the shipped set's own layers.
    std::ifstream shipped_list(data / "scenes.json");
    if (const nlohmann::json shipped = nlohmann::json::parse(shipped_list);
        shipped.contains("layers")) {
        list["layers"] = shipped["layers"];
    }
    for (const auto& [name, objects] : scenes) {
        list["scenes"].push_back({{"name", name}, {"file", "scenes/" + name + ".json"}});
        write_file(dir / "scenes" / (name + ".json"),
                   nlohmann::json{{"scene", name}, {"objects", objects}}.dump(1));
    }
    write_file(dir / "scenes.json", list.dump(1));
}

// The game time a log line is stamped with.
inline double stamp_of(const std::string& line) {
    return std::stod(line.substr(line.find('[') + 1));
}

// The first log line that holds `needle`, or "".
inline std::string line_with(const std::string& log, const std::string& needle) {
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(needle) != std::string::npos) {
            return line;
        }
    }
    return {};
}

inline std::size_t count(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++n;
    }
    return n;
}

} // namespace lowlight::testing
