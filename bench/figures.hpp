// What every benchmark program reports besides Google Benchmark's own table: each benchmark's
// repetitions gathered (nanoseconds per iteration), ratios of medians with the spread of the
// repetitions, and summary rows (a figure, what it came to, its goal, met or not) that
// scripts/bench gathers into one table.
//
// Ratios come from medians, never from the last repetition; the min and max shown beside a
// ratio pair the repetitions of the two sides in the order they ran. Programs run five
// repetitions, randomly interleaved, unless the command line asks otherwise, so a busy machine
// slows both sides of a ratio alike.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// A figure over the repetitions of a run.
struct Spread {
    double median = 0.0;
    double min = 0.0;
    double max = 0.0;
    int repetitions = 0;
};

class Figures final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    bool has(std::string_view name) const;
    // Nanoseconds per iteration of benchmark `name` ("BM_X/1000" for an argument).
    Spread time(std::string_view name) const;
    // a / b: the ratio of the medians, min and max from the repetitions paired in order.
    Spread ratio(std::string_view a, std::string_view b) const;
    // (a - b) / per: what a costs beyond b for each of `per` items.
    Spread extra_per_item(std::string_view a, std::string_view b, double per) const;

private:
    std::map<std::string, std::vector<double>, std::less<>> ns_;
};

// Prints "label: 1.06x (min 1.02, max 1.10 over 5 repetitions)".
void print_ratio(std::string_view label, const Spread& ratio);

// Goal rows: printed at the end of the program and appended as tab-separated lines to the
// file named by LOWLIGHT_BENCH_SUMMARY when that is set (scripts/bench sets it).
class Summary {
public:
    // A figure with a goal; `shown` is how the figure reads ("1.06x", "16.2 ns").
    void goal(std::string figure, std::string shown, std::string goal, bool met);
    // A figure printed for the reader (growth, a side of a ratio) with no goal of its own.
    void info(std::string figure, std::string shown);
    // The ratio a / b as a goal row (at most `limit` times) and a ratio line, when both ran.
    void ratio_goal(const Figures& figures, std::string figure, std::string_view a,
                    std::string_view b, double limit);
    // The ratio a / b as an information row and a ratio line, when both ran.
    void ratio_info(const Figures& figures, std::string figure, std::string_view a,
                    std::string_view b);
    void print() const;

private:
    struct Row {
        std::string figure;
        std::string shown;
        std::string goal;
        std::string met;
    };
    std::vector<Row> rows_;
};

std::string format_ratio(double ratio);
// 100000 as "100,000".
std::string format_count(int n);
std::string format_ns(double ns);

// Google Benchmark's main with this project's defaults (five interleaved repetitions, only the
// aggregates on the console) and the benchmarks' figures handed to `report` afterwards.
// Returns the process exit status.
int run_main(int argc, char** argv, const std::function<void(const Figures&, Summary&)>& report);

} // namespace bench
