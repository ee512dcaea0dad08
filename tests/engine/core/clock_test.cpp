// The world's date and time: the machine's by default; a set clock reads its start when the run
// begins and moves on with the run's real time, the same on every machine.
#include <cmath>
#include <ctime>

#include <gtest/gtest.h>

#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

constexpr std::int64_t k_new_year_2000 = 946'684'800; // 2000-01-01 00:00:00

class SetClock : public WorldTest {
protected:
    void SetUp() override {
        wall_clock_start = k_new_year_2000 + 23 * 3600 + 59 * 60 + 58; // 23:59:58
        WorldTest::SetUp();
    }
};

TEST_F(SetClock, ReadsItsStartThenMovesOnWithRealTimeWhateverTheTimeScale) {
    struct Reading {
        int year, mon, mday, hour, min, sec;
    };
    const auto read = [&] {
        const std::tm t = world().local_time();
        return Reading{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    };
    const auto same = [](const Reading a, const Reading b) {
        return a.year == b.year && a.mon == b.mon && a.mday == b.mday && a.hour == b.hour &&
               a.min == b.min && a.sec == b.sec;
    };
    EXPECT_TRUE(same(read(), {2000, 1, 1, 23, 59, 58}));
    run(0.5);
    EXPECT_TRUE(same(read(), {2000, 1, 1, 23, 59, 58})) << "whole seconds only";
    world().set_time_scale(0.25);
    run(0.5); // half a second of game time at a quarter speed: two of real time
    EXPECT_TRUE(same(read(), {2000, 1, 2, 0, 0, 0})) << "past midnight on real time";
}

TEST(MachineClock, IsTheMachinesLocalTimeWhenNoneIsSet) {
    engine::Registry registry;
    const engine::World world(registry);
    std::tm read = world.local_time();
    const std::time_t now = std::time(nullptr);
    EXPECT_LE(std::abs(std::difftime(std::mktime(&read), now)), 2.0);
}

} // namespace
} // namespace lowlight::testing
