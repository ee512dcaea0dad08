// The world's per-system timing: off, it counts nothing; on, each system's frame hooks add to
// that system's own figure, and timed() charges work outside the frame to the system named.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

// Real work in its fixed step, so that a timed step always takes some clock time.
class Sorting final : public engine::System {
public:
    void fixed_step(engine::World&) override {
        std::vector<int> v(2'000);
        for (std::size_t i = 0; i < v.size(); ++i) {
            v[i] = static_cast<int>((i * 7'919u) % 2'003u);
        }
        std::sort(v.begin(), v.end());
        total += v.front() + v.back();
        ++steps;
    }
    long total = 0;
    int steps = 0;
};

class Idle final : public engine::System {};

using SystemTiming = WorldTest;

TEST_F(SystemTiming, CountsEachSystemsHooksOnlyWhileOn) {
    Sorting& sorting = world().add_system<Sorting>();
    Idle& idle = world().add_system<Idle>();

    run(0.5);
    ASSERT_GT(sorting.steps, 0);
    EXPECT_EQ(world().system_seconds(sorting), 0.0) << "off: no clock is read";
    EXPECT_EQ(world().system_seconds(idle), 0.0);

    world().set_system_timing(true);
    run(0.5);
    const double on = world().system_seconds(sorting);
    EXPECT_GT(on, 0.0);
    run(0.5);
    EXPECT_GT(world().system_seconds(sorting), on) << "adds up frame after frame";
    EXPECT_GE(world().system_seconds(idle), 0.0);

    world().set_system_timing(false);
    const double stopped = world().system_seconds(sorting);
    const int steps = sorting.steps;
    run(0.5);
    EXPECT_GT(sorting.steps, steps);
    EXPECT_EQ(world().system_seconds(sorting), stopped) << "off again: the figure stays";

    const Idle stranger;
    EXPECT_EQ(world().system_seconds(stranger), 0.0) << "a system not in this world";
}

TEST_F(SystemTiming, TimedWorkIsChargedToTheSystemNamed) {
    Sorting& sorting = world().add_system<Sorting>();
    Idle& idle = world().add_system<Idle>();
    engine::World& w = world();

    w.timed(idle, [&] { sorting.fixed_step(w); });
    EXPECT_EQ(sorting.steps, 1) << "the work runs with timing off";
    EXPECT_EQ(w.system_seconds(idle), 0.0);

    w.set_system_timing(true);
    w.timed(idle, [&] { sorting.fixed_step(w); });
    EXPECT_EQ(sorting.steps, 2);
    EXPECT_GT(w.system_seconds(idle), 0.0);
    EXPECT_EQ(w.system_seconds(sorting), 0.0) << "charged to the system named, not the worker";
}

} // namespace
} // namespace lowlight::testing
