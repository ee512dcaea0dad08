// Scene load against parsing the same JSON alone, at 1,000, 10,000 and 100,000 objects: a
// generated scene of roots with nine children each, two components an object (one of them
// holding a reference to an object of the next root). Loading includes the parse, both passes,
// spawning and the starts; the baseline is the parse alone, since a load cannot be cheaper than
// reading its file. The goals: at most 1.3 times the parse at 10,000 objects, and a cost per
// object that grows from 1,000 to 100,000 objects no more than the parse's own does.
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/figures.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_loader.hpp"

namespace {

constexpr int k_children = 9; // per root: ten objects a root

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
std::string make_scene_text(const int objects) {
    const int roots = objects / (k_children + 1);
    nlohmann::json list = nlohmann::json::array();
    for (int r = 0; r < roots; ++r) {
        const std::string next = "Root" + std::to_string((r + 1) % roots);
        nlohmann::json root = object_json("Root" + std::to_string(r), r, next);
        root["children"] = nlohmann::json::array();
        for (int c = 0; c < k_children; ++c) {
            root["children"].push_back(object_json("Child" + std::to_string(c), r * 10 + c,
                                                   next + "/Child" + std::to_string(c)));
        }
        list.push_back(std::move(root));
    }
    return nlohmann::json{{"scene", "Bench"}, {"objects", std::move(list)}}.dump();
}

const std::string& scene_text(const int objects) {
    static std::map<int, std::string> texts;
    auto it = texts.find(objects);
    if (it == texts.end()) {
        it = texts.emplace(objects, make_scene_text(objects)).first;
    }
    return it->second;
}

// One load of the scene into `world`, parse included, as a scene switch does it.
bool load_once(engine::World& world, engine::SceneLoader& loader, const std::string& text) {
    world.begin_scene("Bench");
    const engine::BuildResult built = loader.build_scene_text(text, "bench.json", "Bench");
    if (!built.ok()) {
        return false;
    }
    loader.spawn(built);
    world.run_pending_starts();
    return true;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
}

// The baseline: the JSON parse of the same text, kept alive to the end like the load's.
void BM_ParseScene(benchmark::State& state) {
    const std::string& text = scene_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_ParseScene)->Apply(sizes);

void BM_LoadScene(benchmark::State& state) {
    const std::string& text = scene_text(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_LoadScene)->Apply(sizes);

void report(const bench::Figures& f, bench::Summary& s) {
    for (const int n : {1'000, 10'000, 100'000}) {
        const std::string size = std::to_string(n);
        const std::string shown = bench::format_count(n);
        const std::string load = "BM_LoadScene/" + size;
        const std::string parse = "BM_ParseScene/" + size;
        if (n == 10'000) {
            s.ratio_goal(f, "scene load / JSON parse, " + shown + " objects", load, parse, 1.3);
        } else {
            s.ratio_info(f, "scene load / JSON parse, " + shown + " objects", load, parse);
        }
        if (f.has(load) && f.has(parse)) {
            s.info("scene load per object, " + shown, bench::format_ns(f.time(load).median / n));
            s.info("JSON parse per object, " + shown, bench::format_ns(f.time(parse).median / n));
        }
    }
    // Flat: an object's load cost grows from 1,000 to 100,000 objects no more than its parse
    // cost does; the parse's own growth (allocation, caches) is beyond any loader.
    if (f.has("BM_LoadScene/1000") && f.has("BM_LoadScene/100000") && f.has("BM_ParseScene/1000") &&
        f.has("BM_ParseScene/100000")) {
        const double load_growth =
            f.time("BM_LoadScene/100000").median / (100.0 * f.time("BM_LoadScene/1000").median);
        const double parse_growth =
            f.time("BM_ParseScene/100000").median / (100.0 * f.time("BM_ParseScene/1000").median);
        s.info("scene load per object, 100,000 / 1,000 objects", bench::format_ratio(load_growth));
        s.info("JSON parse per object, 100,000 / 1,000 objects", bench::format_ratio(parse_growth));
        s.goal("scene load per object, 100,000 / 1,000, over the parse's",
               bench::format_ratio(load_growth / parse_growth), "<= 1.30x",
               load_growth / parse_growth <= 1.3);
    }
}

} // namespace

int main(int argc, char** argv) {
    return bench::run_main(argc, argv, report);
}
