// `lowlight check`: every problem of a scene set, one line each, naming the file, the object, the
// component and the field. An empty result means the set is good.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Registry;

// Reads the scene list and the asset table, builds every listed scene and every template with
// the strict loader into a throwaway world (no hook runs), and checks that every scene name
// the code loads or a scene field names is in the list.
std::vector<std::string> check_scene_set(const std::filesystem::path& dir,
                                         const Registry& registry);

} // namespace engine
