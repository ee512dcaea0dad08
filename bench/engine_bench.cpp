// Engine core costs, each against a baseline measured in the same run:
//   - a frame of N updating components against a loop of N virtual calls (N = 1k, 10k, 100k);
//   - a frame with 100,000 routines waiting on timers against an empty frame;
//   - starting and finishing a routine;
//   - a message by name to an object of 5 components (1 or 5 of them receivers) against
//     direct calls to as many receivers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/baselines.hpp"
#include "bench/figures.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace {

constexpr int k_waiting = 100'000;
constexpr int k_routine_batch = 1'000;
constexpr int k_components = 5;

// Counts its frames in memory, as the baseline's counters do.
struct Ticker : engine::Component {
    void update() override { ++ticks; }
    int ticks = 0;
};

struct Receiver : engine::Component {
    void Hit(const float amount) { total += amount; }
    float total = 0;
};

// A component with neither hooks nor handlers: a message passes it by.
struct Bystander : engine::Component {};

const engine::Registry& bench_registry() {
    static const engine::Registry r = [] {
        engine::Registry reg;
        reg.add<Ticker>("Ticker");
        reg.add<Receiver>("Receiver").handler("Hit", &Receiver::Hit);
        reg.add<Bystander>("Bystander");
        return reg;
    }();
    return r;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(10'000)->Arg(100'000);
}

// Baseline of the frame's dispatch: N objects allocated one by one, each as big as a Ticker,
// updated through a vtable that this file cannot see (the class lives in baselines.cpp), each
// update writing its count to memory. That is the least any frame that calls N components'
// update hooks must do; the frame adds its hook lists, error guard and the rest of a frame.
void BM_VirtualCallLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<bench::Updatable>> items;
    for (int i = 0; i < state.range(0); ++i) {
        items.push_back(bench::make_counter(sizeof(Ticker)));
    }
    for (auto _ : state) {
        for (const auto& p : items) {
            p->update();
        }
        benchmark::ClobberMemory(); // the counts in memory are the result
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VirtualCallLoop)->Apply(sizes);

void BM_FrameOfUpdatingComponents(benchmark::State& state) {
    engine::World world(bench_registry());
    for (int i = 0; i < state.range(0); ++i) {
        world.create_object("T").add_component<Ticker>();
    }
    world.step_frame();
    for (auto _ : state) {
        world.step_frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfUpdatingComponents)->Apply(sizes);

engine::Routine sleeper() {
    co_await engine::wait(1e9f); // longer than any run of frames here
}

// Baseline of the waiting routines: the same world and host with none waiting.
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
    for (int i = 0; i < k_waiting; ++i) {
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
        for (int i = 0; i < k_routine_batch; ++i) {
            benchmark::DoNotOptimize(host.start_routine(quick()));
        }
    }
    state.SetItemsProcessed(state.iterations() * k_routine_batch);
}
BENCHMARK(BM_StartAndFinishRoutine);

// Baseline of a message: a sender that holds its receivers calls each one's handler directly.
// The handler is out of line in baselines.cpp and adds to a total in memory, as the receiving
// component's handler does; what is left to the message is finding the receivers by name.
void BM_DirectCall(benchmark::State& state) {
    std::vector<bench::DirectReceiver> receivers(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (bench::DirectReceiver& r : receivers) {
            r.hit(1.0f);
        }
    }
    benchmark::DoNotOptimize(receivers.front().total());
}
BENCHMARK(BM_DirectCall)->Arg(1)->Arg(k_components);

void BM_MessageByName(benchmark::State& state) {
    engine::World world(bench_registry());
    engine::GameObject& o = world.create_object("Target");
    for (int i = 0; i < k_components; ++i) {
        // Made through the registry, as scene data makes them, so that handlers are known.
        const engine::ClassInfo* info =
            bench_registry().find(i < state.range(0) ? "Receiver" : "Bystander");
        o.attach(info->make(), info->hooks, info);
    }
    const engine::Value arg = 1.0f;
    for (auto _ : state) {
        world.send_message(o, "Hit", arg);
    }
    benchmark::DoNotOptimize(o.get_component<Receiver>()->total);
}
BENCHMARK(BM_MessageByName)->Arg(1)->Arg(k_components);

void report(const bench::Figures& f, bench::Summary& s) {
    for (const int n : {1'000, 10'000, 100'000}) {
        const std::string size = std::to_string(n);
        const std::string shown = bench::format_count(n);
        const std::string frame = "BM_FrameOfUpdatingComponents/" + size;
        s.ratio_goal(f, "dispatch: frame of " + shown + " updates / virtual calls", frame,
                     "BM_VirtualCallLoop/" + size, 1.5);
        if (f.has(frame)) {
            s.info("dispatch per component, " + shown, bench::format_ns(f.time(frame).median / n));
        }
    }
    if (f.has("BM_FrameWithWaitingRoutines") && f.has("BM_EmptyFrame")) {
        s.ratio_info(f, "frame with 100,000 waiting routines / empty frame",
                     "BM_FrameWithWaitingRoutines", "BM_EmptyFrame");
        const bench::Spread extra =
            f.extra_per_item("BM_FrameWithWaitingRoutines", "BM_EmptyFrame", k_waiting);
        s.goal("waiting routine: frame cost per routine", bench::format_ns(extra.median),
               "<= 0.01 ns", extra.median <= 0.01);
    }
    if (f.has("BM_StartAndFinishRoutine")) {
        const double each = f.time("BM_StartAndFinishRoutine").median / k_routine_batch;
        s.goal("routine: start and finish", bench::format_ns(each), "<= 30 ns", each <= 30.0);
    }
    for (const int n : {1, k_components}) {
        const std::string receivers = std::to_string(n);
        const std::string message = "BM_MessageByName/" + receivers;
        if (!f.has(message)) {
            continue;
        }
        const std::string label =
            "message: per receiver, " + receivers + " of " + std::to_string(k_components);
        const double each = f.time(message).median / n;
        s.goal(label, bench::format_ns(each), "<= 30 ns", each <= 30.0);
        s.ratio_info(f,
                     "message / direct call, " + receivers + (n == 1 ? " receiver" : " receivers"),
                     message, "BM_DirectCall/" + receivers);
    }
}

} // namespace

int main(int argc, char** argv) {
    return bench::run_main(argc, argv, report);
}
