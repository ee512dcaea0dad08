// The strict scene loader: builds objects from scene-file JSON and instantiates templates.
//
// A scene file:
//   { "scene": "MainMenu",                          optional; must match the list's name
//     "objects": [ <object>, ... ] }                roots, in file order
// An object (only these keys; "name" is required and may not contain '/'):
//   { "name": "Start", "tag": "Door", "layer": 8 | "Weapon", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (euler degrees), "scale": [x, y, z],
//     "note": "the author's words, not read",
//     "components": [ { "type": "AudioSource", "enabled": false, "<field>": <value>, ... } ],
//     "children": [ <object>, ... ] }
// or a copy of a template of the asset table, in place, with a few of its root's keys replaced:
//   { "template": "PlayerRig", "name": ..., "tag": ..., "layer": ..., "active": ...,
//     "position": ..., "rotation": ..., "scale": ... }
// Paths run through the copy as through any object, so the scene may refer into it.
// The transform is local to the parent. "type" and "enabled" are the loader's own keys in a
// component; every other key is a field of the component's registered class. References
// name objects by path from the scene's root ("Menu/Start") and components by path and class
// ("Menu/Start/AudioSource", the first such component); in a template, paths start at the
// template's root object. Sibling names are unique so that every path names one object.
//
// Building is two passes over unspawned objects (nothing runs yet): create every object and
// component, then set every field, so that a reference may name an object later in the file.
// Every problem of the data is collected, each naming the file, the object path, the component
// and the field; if there is any, everything built is destroyed before a single hook ran.
// Spawning then wakes the roots in file order (see World::spawn).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/game_object.hpp"
#include "engine/scene/scene_set.hpp"

namespace engine {

class World;

// A scene name written in a field that the class declares as naming a scene.
struct SceneNameUse {
    std::string scene;
    std::string where; // "<file>: object 'P', component C, field 'F'"
};

struct BuildResult {
    struct Root {
        GameObject* object;
        bool active; // the data's flag; roots stay inactive until spawned
    };
    std::vector<Root> roots; // empty when the build failed
    std::vector<std::string> errors;
    std::vector<SceneNameUse> scene_names;
    bool ok() const { return errors.empty(); }
};

// Where an instantiated copy goes. Unset position or rotation: the template's own, which are
// then local to `parent` (world values without one); set ones are in world space.
struct Placement {
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    GameObject* parent = nullptr;
};

class SceneLoader {
public:
    SceneLoader(World& world, LayerTable layers) : world_(world), layers_(std::move(layers)) {}

    // Builds a parsed scene file into the world's current scene, unspawned. `label` names the
    // file in messages; `scene` is the list's name for it.
    BuildResult build_scene(const nlohmann::json& file, const std::string& label,
                            const std::string& scene);
    // Builds one object tree (template form) under `parent`, unspawned.
    BuildResult build_tree(const nlohmann::json& object, const std::string& label,
                           GameObject* parent = nullptr);
    // Restores the roots' active flags and spawns them in order (awake, on_enable; starts
    // queued).
    void spawn(const BuildResult& built);
    // Destroys everything built; no hook runs. The objects are freed at the next sweep.
    void discard(const BuildResult& built);

    // Builds, places and spawns a copy of the template: references inside it point into the
    // copy, awake and on_enable run during the call, start is deferred as for any activation.
    // Bad template data: the errors are logged, nothing is created and the result is nullptr.
    GameObject* instantiate(const Template& source, const Placement& placement = {});
    GameObject* instantiate(const Template& source, const glm::vec3& position,
                            const glm::quat& rotation);

    const LayerTable& layers() const { return layers_; }

private:
    World& world_;
    LayerTable layers_;
};

} // namespace engine
