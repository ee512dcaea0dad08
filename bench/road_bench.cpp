// The whole road: the shipped walkthrough played in-process on the shipped scene set, as
// `lowlight play data/walkthrough.txt` plays it (a fresh copy of its store, the headless clock,
// every log line printed, here to a stream that drops them). One iteration is one whole run,
// from reading the scene set to the game's shutdown.
//
// The figure is game seconds per wall second, with the goal of at least 3,000 times real time.
// A second benchmark plays the same run with the world's per-system timing on and gives the
// shares of the wall time spent loading scenes (the scene manager: the first load and every
// switch), in physics (its fixed steps, trigger and collision handlers included), in navigation
// and in the rest (game code, routines, the GUI passes, the log, the store's saves); it is apart
// from the first because reading the clock between systems makes that run slower by about a
// sixth, which must not weigh on the goal's figure.
#include <chrono>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include <benchmark/benchmark.h>

#include "app/play.hpp"
#include "bench/figures.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/navigation_system.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

constexpr double k_goal = 3'000.0; // game seconds per wall second

// A stream buffer that takes everything and keeps nothing.
class Drop final : public std::streambuf {
protected:
    int overflow(const int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, const std::streamsize n) override { return n; }
};

// What one run leaves: read by a system added last, as the world shuts down.
struct RunFigures {
    double game_seconds = 0.0;
    double loading = 0.0; // wall seconds in each system
    double physics = 0.0;
    double navigation = 0.0;
};

class Recorder final : public engine::System {
public:
    explicit Recorder(RunFigures& out) : out_(out) {}
    void shutdown(engine::World& world) override {
        out_.game_seconds = static_cast<double>(world.time().time_us) * 1e-6;
        if (const auto* scenes = world.system<engine::SceneManager>()) {
            out_.loading = world.system_seconds(*scenes);
        }
        if (const auto* physics = world.system<engine::PhysicsSystem>()) {
            out_.physics = world.system_seconds(*physics);
        }
        if (const auto* navigation = world.system<engine::NavigationSystem>()) {
            out_.navigation = world.system_seconds(*navigation);
        }
    }

private:
    RunFigures& out_;
};

// The figures of the last untimed run, and the sums over every timed run.
RunFigures g_road;
RunFigures g_timed;
double g_timed_wall = 0.0;

bool play_once(const bool timing, RunFigures& figures, std::string& error) {
    app::PlayOptions options;
    options.scenes = LOWLIGHT_SOURCE_DATA;
    options.script = LOWLIGHT_SOURCE_DATA "/walkthrough.txt";
    options.on_world = [&](engine::World& world) {
        world.set_system_timing(timing);
        world.add_system<Recorder>(figures);
    };
    Drop drop;
    std::ostream out(&drop);
    std::ostringstream err;
    if (app::play(options, out, err) != 0) {
        error = "the walkthrough failed: " + err.str();
        return false;
    }
    return true;
}

void BM_Road(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        if (!play_once(false, g_road, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["game_s"] = g_road.game_seconds;
}
BENCHMARK(BM_Road)->Unit(benchmark::kMillisecond);

void BM_RoadTimed(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        RunFigures run;
        const auto start = std::chrono::steady_clock::now();
        if (!play_once(true, run, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        g_timed_wall +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_timed.game_seconds += run.game_seconds;
        g_timed.loading += run.loading;
        g_timed.physics += run.physics;
        g_timed.navigation += run.navigation;
    }
}
BENCHMARK(BM_RoadTimed)->Unit(benchmark::kMillisecond);

std::string percent(const double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
    return text;
}

void report(const bench::Figures& f, bench::Summary& s) {
    if (f.has("BM_Road") && g_road.game_seconds > 0.0) {
        const bench::Spread t = f.time("BM_Road");
        const double speed = g_road.game_seconds / (t.median * 1e-9);
        std::printf("road: %.0f game seconds in %.1f ms: %.0fx real time (min %.0f, max %.0f "
                    "over %d repetitions)\n",
                    g_road.game_seconds, t.median * 1e-6, speed,
                    g_road.game_seconds / (t.max * 1e-9), g_road.game_seconds / (t.min * 1e-9),
                    t.repetitions);
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.0fx", speed);
        s.goal("road: game seconds per wall second", shown, ">= 3000x", speed >= k_goal);
        s.info("road: game seconds of the walkthrough", std::to_string(g_road.game_seconds));
    }
    if (g_timed_wall > 0.0) {
        const double rest = g_timed_wall - g_timed.loading - g_timed.physics - g_timed.navigation;
        s.info("road: share in loading", percent(g_timed.loading / g_timed_wall));
        s.info("road: share in physics", percent(g_timed.physics / g_timed_wall));
        s.info("road: share in navigation", percent(g_timed.navigation / g_timed_wall));
        s.info("road: share in the rest", percent(rest / g_timed_wall));
    }
}

} // namespace

int main(int argc, char** argv) {
    return bench::run_main(argc, argv, report);
}
