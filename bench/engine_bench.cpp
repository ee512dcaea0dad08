// Engine core costs, reported as ratios to a baseline measured in the same run:
//   (a) a frame of 10,000 updating components against a bare loop of 10,000 virtual calls;
//   (b) a frame with 10,000 routines waiting on timers against an empty frame;
//   (c) starting and finishing a routine;
//   (d) a message by name to an object with 5 components against a direct call.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace {

constexpr int k_count = 10'000;

struct Ticker : engine::Component {
    void update() override { benchmark::DoNotOptimize(++ticks); }
    int ticks = 0;
};

struct Plain {
    virtual ~Plain() = default;
    virtual void update() { benchmark::DoNotOptimize(++ticks); }
    int ticks = 0;
};
struct PlainDerived : Plain {
    void update() override { benchmark::DoNotOptimize(++ticks); }
};

struct Receiver : engine::Component {
    void Hit(float amount) { benchmark::DoNotOptimize(total += amount); }
    float total = 0;
};

const engine::Registry& bench_registry() {
    static const engine::Registry r = [] {
        engine::Registry reg;
        reg.add<Ticker>("Ticker");
        reg.add<Receiver>("Receiver").handler("Hit", &Receiver::Hit);
        return reg;
    }();
    return r;
}

void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> items;
    for (int i = 0; i < k_count; ++i) {
        items.push_back(std::make_unique<PlainDerived>());
    }
    for (auto _ : state) {
        for (auto& p : items) {
            p->update();
        }
    }
}
BENCHMARK(BM_BareVirtualLoop);

void BM_FrameOfUpdatingComponents(benchmark::State& state) {
    engine::World world(bench_registry());
    for (int i = 0; i < k_count; ++i) {
        world.create_object("T").add_component<Ticker>();
    }
    world.step_frame();
    for (auto _ : state) {
        world.step_frame();
    }
}
BENCHMARK(BM_FrameOfUpdatingComponents);

engine::Routine sleeper() {
    co_await engine::wait(1e6f);
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::World world(bench_registry());
    world.create_object("Host").add_component<Receiver>();
    for (auto _ : state) {
        world.step_frame();
    }
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    engine::World world(bench_registry());
    auto& host = world.create_object("Host").add_component<Receiver>();
    for (int i = 0; i < k_count; ++i) {
        host.start_routine(sleeper());
    }
    for (auto _ : state) {
        world.step_frame();
    }
}
BENCHMARK(BM_FrameWithWaitingRoutines);

engine::Routine quick() {
    co_return;
}

void BM_StartAndFinishRoutine(benchmark::State& state) {
    engine::World world(bench_registry());
    auto& host = world.create_object("Host").add_component<Receiver>();
    for (auto _ : state) {
        for (int i = 0; i < k_count; ++i) {
            host.start_routine(quick());
        }
    }
    state.SetItemsProcessed(state.iterations() * k_count);
}
BENCHMARK(BM_StartAndFinishRoutine);

void BM_DirectCall(benchmark::State& state) {
    Receiver r;
    Receiver* volatile target = &r;
    for (auto _ : state) {
        target->Hit(1.0f);
    }
}
BENCHMARK(BM_DirectCall);

void BM_MessageByName(benchmark::State& state) {
    engine::World world(bench_registry());
    engine::GameObject& o = world.create_object("Target");
    const engine::ClassInfo* info = bench_registry().find("Receiver");
    o.attach(info->make(), info->hooks, info);
    for (int i = 0; i < 4; ++i) {
        o.add_component<Ticker>();
    }
    const engine::Value arg = 1.0f;
    for (auto _ : state) {
        world.send_message(o, "Hit", arg);
    }
}
BENCHMARK(BM_MessageByName);

// Collects per-iteration times so that the ratios come from this one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            ns_[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto t = [&](const char* n) { return ns_.count(n) ? ns_[n] : 0.0; };
        std::printf("\n(a) frame of %d updates / bare virtual loop: %.2fx (goal <= 1.5x)\n",
                    k_count, t("BM_FrameOfUpdatingComponents") / t("BM_BareVirtualLoop"));
        std::printf("(b) frame with %d waiting routines - empty frame: %.3f us (goal < 1 us)\n",
                    k_count, (t("BM_FrameWithWaitingRoutines") - t("BM_EmptyFrame")) / 1000.0);
        std::printf("(c) start and finish one routine: %.1f ns (goal < 30 ns)\n",
                    t("BM_StartAndFinishRoutine") / k_count);
        std::printf("(d) message by name to 5 components: %.1f ns, direct call %.1f ns, ratio "
                    "%.1fx (goal < 30 ns)\n",
                    t("BM_MessageByName"), t("BM_DirectCall"),
                    t("BM_MessageByName") / t("BM_DirectCall"));
    }

private:
    std::map<std::string, double> ns_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
