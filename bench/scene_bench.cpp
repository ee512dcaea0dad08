// Scene load against parsing the same JSON alone: a generated scene of 10,000 objects with two
// components each (one of them holding a reference to another object). Loading includes the
// parse, both passes, spawning and the starts. The ratio of the two, measured in one run, is
// printed at the end; the goal is at most 1.5.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_loader.hpp"

namespace {

constexpr int k_roots = 1000;
constexpr int k_children = 9; // per root: 10,000 objects in all

class Spin : public engine::Component {
public:
    void update() override { transform().rotate(axis * speed * time().delta_time()); }
    float speed = 0.0f;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
};

class Link : public engine::Component {
public:
    void start() override { linked = target ? 1 : 0; }
    engine::ObjectRef target;
    int count = 0;
    int linked = 0;
};

const engine::Registry& bench_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.add<Spin>("Spin").field("speed", &Spin::speed).field("axis", &Spin::axis);
        r.add<Link>("Link").field("target", &Link::target).field("count", &Link::count);
        return r;
    }();
    return registry;
}

nlohmann::json object_json(const std::string& name, const int i, const std::string& target) {
    return {{"name", name},
            {"position", {i % 17, i % 5, i % 11}},
            {"components",
             {{{"type", "Spin"}, {"speed", 0.5 * (i % 7)}, {"axis", {0, 1, 0}}},
              {{"type", "Link"}, {"target", target}, {"count", i}}}}};
}

// Each object links to an object of the next root, so half the references point forwards.
const std::string& scene_text() {
    static const std::string text = [] {
        nlohmann::json objects = nlohmann::json::array();
        for (int r = 0; r < k_roots; ++r) {
            const std::string next = "Root" + std::to_string((r + 1) % k_roots);
            nlohmann::json root = object_json("Root" + std::to_string(r), r, next);
            root["children"] = nlohmann::json::array();
            for (int c = 0; c < k_children; ++c) {
                root["children"].push_back(object_json("Child" + std::to_string(c), r * 10 + c,
                                                       next + "/Child" + std::to_string(c)));
            }
            objects.push_back(std::move(root));
        }
        return nlohmann::json{{"scene", "Bench"}, {"objects", std::move(objects)}}.dump();
    }();
    return text;
}

// One load of the scene into `world`, parse included, as a scene switch does it.
bool load_once(engine::World& world, engine::SceneLoader& loader, const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text);
    world.begin_scene("Bench");
    const engine::BuildResult built = loader.build_scene(j, "bench.json", "Bench");
    if (!built.ok()) {
        return false;
    }
    loader.spawn(built);
    world.run_pending_starts();
    return true;
}

// The ratio from interleaved rounds, the fastest of each kind, so that a busy machine slows
// both sides alike instead of whichever benchmark happened to run while it was busy.
double load_to_parse_ratio(const int rounds) {
    using Clock = std::chrono::steady_clock;
    const std::string& text = scene_text();
    engine::World world(bench_registry());
    engine::SceneLoader loader(world, engine::LayerTable());
    double best_parse = 1e30;
    double best_load = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        {
            nlohmann::json j = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(j);
        }
        const auto t1 = Clock::now();
        if (!load_once(world, loader, text)) {
            return -1.0;
        }
        const auto t2 = Clock::now();
        world.unload_scene(world.current_scene());
        best_parse = std::min(best_parse, std::chrono::duration<double>(t1 - t0).count());
        best_load = std::min(best_load, std::chrono::duration<double>(t2 - t1).count());
    }
    return best_load / best_parse;
}

void BM_ParseScene(benchmark::State& state) {
    const std::string& text = scene_text();
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_ParseScene)->Unit(benchmark::kMillisecond);

void BM_LoadScene(benchmark::State& state) {
    const std::string& text = scene_text();
    engine::World world(bench_registry());
    engine::SceneLoader loader(world, engine::LayerTable());
    for (auto _ : state) {
        if (!load_once(world, loader, text)) {
            state.SkipWithError("the generated scene did not load");
            break;
        }
        state.PauseTiming();
        world.unload_scene(world.current_scene());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double ratio = load_to_parse_ratio(15);
    if (ratio < 0) {
        std::printf("the generated scene did not load\n");
        return 1;
    }
    std::printf("scene load / JSON parse, 10,000 objects x 2 components: %.2f (goal <= 1.5)\n",
                ratio);
    return 0;
}
