// Scene requests, background loads and the switch at the end of a frame.
#include "engine/scene/scene_manager.hpp"

#include <algorithm>

#include "engine/core/error.hpp"

namespace engine {

// Requests only record what is wanted, and the change of scene happens in one place, switch_to,
// which end_of_frame calls for requests and start calls directly for the first scene. load_scene
// fills a single pending slot, while load_scene_async queues a shared load that settle later marks
// done, failed or cancelled and takes off the queue. switch_to builds the new objects under a
// fresh scene id before it unloads the ids of the old scene, so a failed build costs the running
// scene nothing. install must have added the manager to the world before a component asks for it
// here.
SceneManager& Component::scenes() const {
    SceneManager* manager = world().system<SceneManager>();
    if (!manager) {
        throw EngineError("this world has no scene manager");
    }
    return *manager;
}

WaitUntil wait_for(SceneLoadHandle load) {
    // A null handle counts as settled, so waiting on one does not hang. The lambda holds its own
    // share of the load, which keeps the state alive while the routine waits.
    return until([load = std::move(load)] { return !load || load->settled(); });
}

// set_ must stay declared before loader_, because the loader copies its layers from the member
// after the parameter has been moved away. The world's current id goes in first, so objects made
// before the first load are tracked too.
SceneManager::SceneManager(World& world, SceneSet set, SceneSettings settings)
    : world_(world), set_(std::move(set)), settings_(settings),
      loader_(world, set_.layers), scene_ids_{world.current_scene()} {}

SceneManager& SceneManager::install(World& world, const std::filesystem::path& dir,
                                    SceneSettings settings) {
    SceneSetRead list = read_scene_set(dir);
    AssetsRead assets = read_assets(dir);
    world.assets() = std::move(assets.table);
    SceneManager& manager = world.add_system<SceneManager>(world, std::move(list.set), settings);
    manager.setup_errors_ = std::move(list.errors);
    manager.setup_errors_.insert(manager.setup_errors_.end(), assets.errors.begin(),
                                 assets.errors.end());
    for (const std::string& e : manager.setup_errors_) {
        world.log().error(e);
    }
    return manager;
}

bool SceneManager::start(const std::string_view scene) {
    if (started_) {
        world_.log().warn("the scene manager has already started");
        return false;
    }
    // Set before the load is tried, so a start that fails cannot be repeated.
    started_ = true;
    world_.run_startup_hooks();
    const std::string name = scene.empty() ? set_.first : std::string(scene);
    if (on_load_requested_) {
        on_load_requested_(name, false);
    }
    if (!set_.find(name)) {
        world_.log().errorf("cannot start: no scene '{}' in {}", name, set_.list_label());
        return false;
    }
    // The first load is the manager's work like any switch at a frame's end.
    bool loaded = false;
    world_.timed(*this, [&] { loaded = switch_to(name, nullptr); });
    return loaded;
}

void SceneManager::load_scene(const std::string_view name) {
    const std::string scene(name);
    if (on_load_requested_) {
        on_load_requested_(scene, false);
    }
    // An unknown name is turned away before the slot is looked at, so it does not use up the
    // frame's one request.
    if (!set_.find(scene)) {
        world_.log().errorf("load_scene: no scene '{}' in {}", scene, set_.list_label());
        return;
    }
    if (unloading_) {
        world_.log().warnf("load_scene('{}') ignored: asked while '{}' is being unloaded", scene,
                           active_);
        return;
    }
    if (pending_) {
        world_.log().warnf("load_scene('{}') ignored: '{}' was asked for first in this frame",
                           scene, *pending_);
        return;
    }
    pending_ = scene;
}

SceneLoadHandle SceneManager::load_scene_async(const std::string_view name) {
    const std::string scene(name);
    if (on_load_requested_) {
        on_load_requested_(scene, true);
    }
    // The duration is fixed here, so a later set_loading_time affects only new requests. A
    // negative setting becomes 0, which is due at the next frame end.
    auto load = std::make_shared<SceneLoad>(scene, world_.time().real_time_us,
                                            seconds_to_us(std::max(0.0, settings_.loading_time)));
    if (!set_.find(scene)) {
        world_.log().errorf("load_scene_async: no scene '{}' in {}", scene, set_.list_label());
        // The load is settled without entering the queue, so the caller gets a handle that a wait
        // gets past.
        load->state_ = SceneLoad::State::failed;
        return load;
    }
    if (unloading_) {
        world_.log().warnf("load_scene_async('{}') ignored: asked while '{}' is being unloaded",
                           scene, active_);
        load->state_ = SceneLoad::State::cancelled;
        return load;
    }
    loads_.push_back(load);
    return load;
}

GameObject* SceneManager::instantiate(const Template& source, const glm::vec3& position,
                                      const glm::quat& rotation) {
    return loader_.instantiate(source, position, rotation);
}

GameObject* SceneManager::instantiate(const Template& source, const Placement& placement) {
    return loader_.instantiate(source, placement);
}

void SceneManager::settle(const std::shared_ptr<SceneLoad>& load, const SceneLoad::State state) {
    // Loads at once pass null, and the first outcome of a load stands. Because the erase below
    // changes loads_, callers pass their own copy of the pointer and loop over a copy of the list.
    if (!load || load->settled()) {
        return;
    }
    load->state_ = state;
    if (state == SceneLoad::State::done) {
        load->progress_ = 1.0f;
    }
    std::erase(loads_, load);
}

void SceneManager::end_of_frame(World& /*world*/) {
    const std::int64_t now = world_.time().real_time_us;
    // With a duration of 500000 us, a load asked for 200000 us ago shows 0.4. A zero duration is
    // kept out of the division.
    for (const auto& load : loads_) {
        const std::int64_t elapsed = now - load->requested_us_;
        load->progress_ =
            load->duration_us_ <= 0
                ? 1.0f
                : static_cast<float>(std::clamp(static_cast<double>(elapsed) /
                                                    static_cast<double>(load->duration_us_),
                                                0.0, 1.0));
    }
    if (pending_) {
        const std::string name = std::move(*pending_);
        // Emptied before the switch, so that a request made by the waking scene finds the slot
        // free and waits for the next frame end.
        pending_.reset();
        switch_to(name, nullptr);
        return;
    }
    // The first due load that builds wins; a failed one drops out and the next due may go.
    while (true) {
        const auto due = std::find_if(loads_.begin(), loads_.end(), [&](const auto& load) {
            return now - load->requested_us_ >= load->duration_us_;
        });
        if (due == loads_.end()) {
            return;
        }
        // This copy keeps the load alive when settle erases the entry that due points to. That
        // erase also ends the loop, since each failed switch leaves one load fewer to find.
        const std::shared_ptr<SceneLoad> load = *due;
        if (switch_to(load->scene_, load)) {
            return;
        }
    }
}

void SceneManager::shutdown(World& /*world*/) {
    pending_.reset();
    const auto loads = loads_;
    for (const auto& load : loads) {
        settle(load, SceneLoad::State::cancelled);
    }
}

bool SceneManager::switch_to(const std::string& name, const std::shared_ptr<SceneLoad>& load) {
    const SceneEntry* entry = set_.find(name);
    if (!entry) {
        world_.log().errorf("no scene '{}' in {}", name, set_.list_label());
        settle(load, SceneLoad::State::failed);
        return false;
    }
    const std::filesystem::path file = set_.path_of(*entry);
    const TextRead read = read_text_file(file);
    if (!read.error.empty()) {
        world_.log().error(read.error);
        world_.log().errorf("scene '{}' did not load", name);
        settle(load, SceneLoad::State::failed);
        return false;
    }

    // Build first, so that bad data leaves the running scene as it is.
    const std::string old_name = world_.current_scene_name();
    // From here new objects carry the new id, which is what lets the old ones be unloaded by id
    // later.
    const int new_id = world_.begin_scene(name);
    const BuildResult built = loader_.build_scene_text(read.text, file.string(), name);
    if (!built.ok()) {
        for (const std::string& e : built.errors) {
            world_.log().error(e);
        }
        world_.log().errorf("scene '{}' did not load", name);
        // Frees the objects of the failed build now. Afterwards the running scene may own several
        // ids: if it had 3 and the failed build took 4, it could go on with 3 and 5, and the next
        // switch unloads both.
        world_.sweep_destroyed();
        // The running scene goes on; what it creates from now on gets a fresh id of its own.
        scene_ids_.push_back(world_.begin_scene(old_name));
        settle(load, SceneLoad::State::failed);
        return false;
    }

    settle(load, SceneLoad::State::done);
    const auto others = loads_;
    // Done before any hook of either scene runs, so loads requested by the waking scene are not
    // cancelled with these.
    for (const auto& other : others) {
        settle(other, SceneLoad::State::cancelled);
    }

    std::vector<int> old_ids = std::move(scene_ids_);
    scene_ids_ = {new_id};
    if (loaded_any_) {
        // While this is set, requests from on_destroy code are refused, as they come from a scene
        // that is going away.
        unloading_ = true;
        for (const int id : old_ids) {
            world_.unload_scene(id);
        }
        unloading_ = false;
    } else {
        // Objects made before the first scene (start-up hooks) belong to it.
        scene_ids_.insert(scene_ids_.end(), old_ids.begin(), old_ids.end());
    }
    loaded_any_ = true;
    // Changed after the unload, so warnings there still name the old scene, and before the spawn,
    // so waking objects already see the new name.
    active_ = name;

    loader_.spawn(built);
    world_.notify_scene_loaded(name);
    world_.run_pending_starts();
    if (on_switched_) {
        on_switched_(name);
    }
    return true;
}

} // namespace engine
