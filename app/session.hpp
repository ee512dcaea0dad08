// One headless run under a script: the world it plays, the log it prints and the script's own
// clock, which the command table's run steps act on.
//
// The script's clock is the sum of its waits and of the frames its taps, keys and touches took.
// A wait runs frames until the game time is the one nearest the clock's new reading (a frame that
// would land as far past it as the game time now stands short of it is not run), so waits never
// drift, however many are chained, and waits in whole frames land exactly.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/commands.hpp"
#include "app/play.hpp"
#include "engine/audio/audio.hpp"

namespace engine {
class GameObject;
class InputSystem;
class SceneManager;
class World;
} // namespace engine

namespace app {

class Session {
public:
    Session(const PlayOptions& options, std::ostream& out, std::ostream& err, engine::World& world,
            engine::SceneManager& scenes);

    engine::World& world;
    engine::SceneManager& scenes;
    engine::InputSystem& input;

    // One log line stamped with the game time, flushed at once so that a killed run keeps what
    // it printed.
    void print(std::string_view text);
    // A step the script asked for that cannot be done, or an expectation not met: named with its
    // line on stderr and in the log; the run ends with status 1.
    Flow fail(const ScriptCommand& cmd, std::string_view why);

    // One frame a command takes, counted on the script's clock. False once `--until` or quitting
    // ends the run.
    bool step();
    // Runs the game for `seconds` more of the script's clock; `before_frame` (when set) runs
    // before each frame with whether it is the last one. False once `--until` or quitting ends
    // the run.
    bool wait(double seconds, const std::function<void(bool last)>& before_frame = {});
    // Runs to the `--until` time, if there is one.
    void run_out();

    // Sounds started since the last `expect sound` (which was on line sounds_since_line).
    std::vector<engine::AudioPlay> sounds;
    int sounds_since_line = 0;
    // Where the last `expect moved` on each path found its object.
    std::unordered_map<std::string, glm::vec3> places;

    // An object of the current scene by its path, active or not.
    engine::GameObject* find_any(std::string_view path) const;
    std::int64_t clock_us() const { return clock_us_; }
    int status() const { return status_; }

private:
    bool frame();
    bool run_to(std::int64_t target_us, const std::function<void(bool last)>& before_frame);

    const PlayOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    std::optional<std::int64_t> until_us_;
    std::int64_t clock_us_ = 0;
    int status_ = 0;
    std::chrono::steady_clock::time_point next_tick_;
};

} // namespace app
