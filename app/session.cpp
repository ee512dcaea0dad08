// The run's clock, frames and log lines.
#include "app/session.hpp"

#include <thread>

#include <fmt/format.h>

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

namespace app {

// Moves the game forward in whole frames and writes the log. `wait` and `run_out` go through
// `run_to`, and `step` runs a single frame; all of them reach the world through `frame`, which
// checks for a quit and for the --until time. Times are whole microseconds, and `clock_us_` holds
// where the script's own clock stands, which may lie slightly off the game time.
Session::Session(const PlayOptions& options, std::ostream& out, std::ostream& err,
                 engine::World& world_, engine::SceneManager& scenes_)
    : world(world_), scenes(scenes_), input(engine::input(world_)), options_(options), out_(out),
      err_(err), clock_us_(world_.time().time_us), next_tick_(std::chrono::steady_clock::now()) {
    if (options.until) {
        until_us_ = engine::seconds_to_us(*options.until);
    }
}

void Session::print(const std::string_view text) {
    // Flushed at each line, so the log is complete up to the last event even if the process dies.
    out_ << fmt::format("[{:8.3f}] ", world.time().time()) << text << '\n' << std::flush;
}

Flow Session::fail(const ScriptCommand& cmd, const std::string_view why) {
    err_ << "lowlight: " << options_.script << ": line " << cmd.line << ": " << why << "\n";
    print(fmt::format("expectation failed: {}", why));
    status_ = 1;
    return Flow::stop;
}

bool Session::frame() {
    if (world.quit_requested()) {
        return false;
    }
    // --until stops on the frame nearest its time, as a wait does.
    if (until_us_ && 2 * (*until_us_ - world.time().time_us) <= world.next_delta_us()) {
        return false;
    }
    world.step_frame();
    if (options_.realtime) {
        // The next tick builds on the previous one, not on the present time, so a late wake-up
        // does not add to the delay; a tick already past does not sleep.
        next_tick_ += std::chrono::microseconds(world.time().real_delta_us);
        std::this_thread::sleep_until(next_tick_);
    }
    return true;
}

bool Session::step() {
    if (!frame()) {
        return false;
    }
    clock_us_ += world.time().delta_us;
    return true;
}

// With 16667 per frame and a target of 100000, a run standing at 90000 takes one more frame, since
// 20000 is more than 16667, and ends at 106667. At 92000 it stops, since 16000 is not. True means
// the wait ended by itself, false that a quit or --until cut it short.
bool Session::run_to(const std::int64_t target_us,
                     const std::function<void(bool last)>& before_frame) {
    for (;;) {
        const std::int64_t now = world.time().time_us;
        const std::int64_t delta = world.next_delta_us();
        // A frame is run only when it ends nearer the target than the game time stands now. A
        // stopped clock (time scale 0) cannot get there, so the wait ends.
        if (delta <= 0 || 2 * (target_us - now) <= delta) {
            return !world.quit_requested();
        }
        if (before_frame) {
            // Tells the callback whether this frame should be the last, by applying the stop test
            // to the time after it and assuming the next frame is as long.
            before_frame(2 * (target_us - now - delta) <= delta);
        }
        if (!frame()) {
            return false;
        }
    }
}

bool Session::wait(const double seconds, const std::function<void(bool last)>& before_frame) {
    // Adds to the script's clock, not to the time the last frame ended on, so the rounding of many
    // short waits does not add up.
    clock_us_ += engine::seconds_to_us(seconds);
    return run_to(clock_us_, before_frame);
}

void Session::run_out() {
    if (until_us_) {
        run_to(*until_us_, {});
    }
}

engine::GameObject* Session::find_any(const std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (engine::GameObject* root : world.roots()) {
        // Several roots may share a name. If one lacks the child, the search goes on with the
        // next.
        if (root->name() != head) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        if (engine::GameObject* o = root->find_child(path.substr(slash + 1))) {
            return o;
        }
    }
    return nullptr;
}

} // namespace app
