// The scene manager: owns the scene set, loads scenes by name at once or in the background and
// switches them at the end of a frame.
//
//   scenes().load_scene("MainMenu");                 // applied at the end of this frame
//   auto load = scenes().load_scene_async("Level01"); // the old scene runs on meanwhile
//   co_await engine::wait_for(load);                 // a loader never gets past this line:
//                                                    // the switch destroys it with its routine
//
// Promises:
// - A load at once is applied at the end of the frame; the first request of a frame wins and
//   later ones are logged as warnings and ignored.
// - A background load is done after the loading time (real seconds, a setting), at the end of
//   the first frame by which that much real time has passed. When both kinds are due at one
//   frame end, the load at once wins; of background loads, the one asked for first.
// - A switch builds the new scene first (a scene that fails to load leaves the old one running,
//   its errors logged), then cancels every other pending load, destroys the old scene's objects
//   that are not kept (on_destroy runs), wakes the new scene in file order, calls
//   on_scene_loaded on kept objects and the new scene's components, and runs the new scene's
//   starts, all before the next frame.
// - Requests made while the new scene wakes or starts belong to the next frame; those made by
//   the old scene while it is destroyed are dropped.
// - Objects created before the first scene (start-up hooks) belong to the first scene.
// - An unknown scene name is a logged error and changes nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_set.hpp"

namespace engine {

struct SceneSettings {
    double loading_time = 0.5; // real seconds a background load takes
};

// The shared state of one background load.
class SceneLoad {
public:
    enum class State { loading, done, cancelled, failed };

    SceneLoad(std::string scene, std::int64_t requested_us, std::int64_t duration_us)
        : scene_(std::move(scene)), requested_us_(requested_us), duration_us_(duration_us) {}

    const std::string& scene() const { return scene_; }
    State state() const { return state_; }
    // 0..1 by the real time passed, updated at each frame end; 1 once done.
    float progress() const { return progress_; }
    // True once the new scene has been switched in.
    bool is_done() const { return state_ == State::done; }
    // Done, cancelled by another switch, or failed (unknown name, bad scene data).
    bool settled() const { return state_ != State::loading; }

private:
    friend class SceneManager;
    std::string scene_;
    std::int64_t requested_us_;
    std::int64_t duration_us_;
    float progress_ = 0.0f;
    State state_ = State::loading;
};

using SceneLoadHandle = std::shared_ptr<const SceneLoad>;

// co_await engine::wait_for(load): resumes in the first routine phase after the load settled.
// (Inside a component, qualify the name: Component::wait_for takes routine handles.)
WaitUntil wait_for(SceneLoadHandle load);

class SceneManager final : public System {
public:
    SceneManager(World& world, SceneSet set, SceneSettings settings = {});

    // Reads the scene set in `dir`, fills the world's asset table and adds the manager to the
    // world. Problems of the list or the assets are logged and kept in setup_errors().
    static SceneManager& install(World& world, const std::filesystem::path& dir,
                                 SceneSettings settings = {});

    // Runs the registry's start-up hooks, then loads `scene` (the list's first when empty) at
    // once, before any frame. False when that scene did not load.
    bool start(std::string_view scene = {});

    void load_scene(std::string_view name);
    SceneLoadHandle load_scene_async(std::string_view name);

    const std::string& active_scene_name() const { return active_; }
    const SceneSet& scene_set() const { return set_; }
    const std::vector<std::string>& setup_errors() const { return setup_errors_; }
    double loading_time() const { return settings_.loading_time; }
    void set_loading_time(const double seconds) { settings_.loading_time = seconds; }

    // A copy of a template in the current scene (see SceneLoader::instantiate).
    GameObject* instantiate(const Template& source, const glm::vec3& position,
                            const glm::quat& rotation);
    GameObject* instantiate(const Template& source, const Placement& placement = {});
    SceneLoader& loader() { return loader_; }

    // For the play log: every request as it is made, and every switch once the new scene
    // has started.
    void set_on_load_requested(std::function<void(const std::string&, bool background)> fn) {
        on_load_requested_ = std::move(fn);
    }
    void set_on_switched(std::function<void(const std::string&)> fn) {
        on_switched_ = std::move(fn);
    }

    void end_of_frame(World& world) override;
    void shutdown(World& world) override;

private:
    bool switch_to(const std::string& name, const std::shared_ptr<SceneLoad>& load);
    void settle(const std::shared_ptr<SceneLoad>& load, SceneLoad::State state);

    World& world_;
    SceneSet set_;
    SceneSettings settings_;
    SceneLoader loader_;
    std::vector<std::string> setup_errors_;
    std::optional<std::string> pending_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::vector<int> scene_ids_; // the world's scene ids whose objects make the active scene
    std::string active_;
    bool started_ = false;
    bool loaded_any_ = false;
    bool unloading_ = false;
    std::function<void(const std::string&, bool)> on_load_requested_;
    std::function<void(const std::string&)> on_switched_;
};

} // namespace engine
