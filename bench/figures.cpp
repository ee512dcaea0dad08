// Gathering repetitions, medians and the summary rows of a benchmark program.
#include "bench/figures.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

namespace bench {

namespace {

// Takes a copy because sorting would destroy the run order that ratio() and extra_per_item() pair
// by. An even count averages the middle two: 4, 1, 3, 2 gives 2.5; an empty list gives 0.
double median_of(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The median is passed in because for ratios it comes from the two sides' own medians, not from
// the paired values in v.
Spread spread_of(const std::vector<double>& v, const double median) {
    Spread s;
    s.median = median;
    s.repetitions = static_cast<int>(v.size());
    if (!v.empty()) {
        s.min = *std::min_element(v.begin(), v.end());
        s.max = *std::max_element(v.begin(), v.end());
    }
    return s;
}

// Compares only the beginning of each argument, so "--benchmark_repetitions=3" counts as the flag
// being present. argv[0], the program, is skipped.
bool has_flag(const int argc, char** argv, const char* flag) {
    const std::size_t n = std::strlen(flag);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, n) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// Collects one time per repetition under the run's name, adding to what earlier calls stored, and
// passes a reduced list on to the console.
void Figures::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& r : runs) {
        // Aggregates are left out, or a mean would count as one more repetition. The accumulated
        // time is in seconds over all iterations: 0.002 s over 1,000 iterations is 2,000 ns.
        if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0) {
            ns_[r.run_name.str()].push_back(r.real_accumulated_time * 1e9 /
                                            static_cast<double>(r.iterations));
        }
        // With repetitions the console shows their aggregates only; the spread is ours.
        if (r.run_type == Run::RT_Aggregate || r.repetitions <= 1 || r.error_occurred) {
            // A run without repetitions has no aggregates to stand for it, and a failed one must
            // be seen, so both are shown as they are.
            shown.push_back(r);
        }
    }
    if (!shown.empty()) {
        ConsoleReporter::ReportRuns(shown);
    }
}

// True only once a repetition has finished without error; filtered or failed benchmarks are
// absent.
bool Figures::has(const std::string_view name) const {
    return ns_.find(name) != ns_.end();
}

// An unknown name gives a Spread of zeros. Callers check has() first, since zero would pass any
// "at most" goal.
Spread Figures::time(const std::string_view name) const {
    const auto it = ns_.find(name);
    if (it == ns_.end()) {
        return {};
    }
    return spread_of(it->second, median_of(it->second));
}

Spread Figures::ratio(const std::string_view a, const std::string_view b) const {
    const auto ia = ns_.find(a);
    const auto ib = ns_.find(b);
    if (ia == ns_.end() || ib == ns_.end()) {
        return {};
    }
    std::vector<double> paired;
    // Stops at the shorter side, so a repetition without a partner counts in its median but not in
    // min, max or the repetition count.
    for (std::size_t i = 0; i < std::min(ia->second.size(), ib->second.size()); ++i) {
        paired.push_back(ia->second[i] / ib->second[i]);
    }
    return spread_of(paired, median_of(ia->second) / median_of(ib->second));
}

// Medians of 1,500 and 500 ns over 100,000 items give 0.01 ns each. Noise can make the result
// negative when the two sides are close.
Spread Figures::extra_per_item(const std::string_view a, const std::string_view b,
                               const double per) const {
    const auto ia = ns_.find(a);
    const auto ib = ns_.find(b);
    if (ia == ns_.end() || ib == ns_.end() || per <= 0.0) {
        return {};
    }
    std::vector<double> paired;
    for (std::size_t i = 0; i < std::min(ia->second.size(), ib->second.size()); ++i) {
        paired.push_back((ia->second[i] - ib->second[i]) / per);
    }
    return spread_of(paired, (median_of(ia->second) - median_of(ib->second)) / per);
}

void print_ratio(const std::string_view label, const Spread& ratio) {
    // A string_view need not end in a null character, so the length goes in as the precision.
    std::printf("%.*s: %.2fx (min %.2f, max %.2f over %d repetitions)\n",
                static_cast<int>(label.size()), label.data(), ratio.median, ratio.min, ratio.max,
                ratio.repetitions);
}

std::string format_ratio(const double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
}

std::string format_count(const int n) {
    std::string digits = std::to_string(n);
    // Works from the right, so an insertion never shifts a place still to come: 1234567 becomes
    // 1234,567 and then 1,234,567. Three digits or fewer skip the loop.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

// Picks the unit by size: 2,500 reads "2.50 us" and 16.2 reads "16.2 ns". Large negative
// differences stay in ns.
std::string format_ns(const double ns) {
    char text[32];
    if (ns >= 1e6) {
        std::snprintf(text, sizeof text, "%.2f ms", ns * 1e-6);
    } else if (ns >= 1e3) {
        std::snprintf(text, sizeof text, "%.2f us", ns * 1e-3);
    } else if (ns >= 0.1 || ns <= -0.1) {
        std::snprintf(text, sizeof text, "%.1f ns", ns);
    } else {
        // Noise either side of nothing reads as nothing, not as "-0.0000".
        std::snprintf(text, sizeof text, "%.4f ns", ns > -5e-5 && ns < 5e-5 ? 0.0 : ns);
    }
    return text;
}

void Summary::goal(std::string figure, std::string shown, std::string goal, const bool met) {
    rows_.push_back({std::move(figure), std::move(shown), std::move(goal), met ? "met" : "MISSED"});
}

void Summary::info(std::string figure, std::string shown) {
    rows_.push_back({std::move(figure), std::move(shown), "-", "-"});
}

void Summary::ratio_goal(const Figures& figures, std::string figure, const std::string_view a,
                         const std::string_view b, const double limit) {
    // If either side did not run there is no row at all, rather than a ratio of zero marked as
    // met.
    if (!figures.has(a) || !figures.has(b)) {
        return;
    }
    const Spread r = figures.ratio(a, b);
    print_ratio(figure, r);
    // The unrounded median is compared, so 1.504 against 1.5 shows as "1.50x" and is still MISSED.
    goal(std::move(figure), format_ratio(r.median), "<= " + format_ratio(limit), r.median <= limit);
}

void Summary::ratio_info(const Figures& figures, std::string figure, const std::string_view a,
                         const std::string_view b) {
    if (!figures.has(a) || !figures.has(b)) {
        return;
    }
    const Spread r = figures.ratio(a, b);
    print_ratio(figure, r);
    info(std::move(figure), format_ratio(r.median));
}

void Summary::print() const {
    std::printf("\n");
    for (const Row& r : rows_) {
        // The widths are minimums: a longer label pushes its row's columns right and is not cut.
        std::printf("%-58s %14s   goal %-16s %s\n", r.figure.c_str(), r.shown.c_str(),
                    r.goal.c_str(), r.met.c_str());
    }
    const char* path = std::getenv("LOWLIGHT_BENCH_SUMMARY");
    if (path == nullptr || *path == '\0') {
        return;
    }
    // Appending lets several programs add their rows to one file; rows of an earlier run stay
    // until the file is removed.
    std::ofstream out(path, std::ios::app);
    for (const Row& r : rows_) {
        out << r.figure << '\t' << r.shown << '\t' << r.goal << '\t' << r.met << '\n';
    }
}

int run_main(int argc, char** argv, const std::function<void(const Figures&, Summary&)>& report) {
    std::vector<char*> args(argv, argv + argc);
    // args holds pointers into these two strings, so they must be locals that live until
    // Initialize has read them.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // A default is added only when the command line does not set that flag, so the user's value
    // wins.
    if (!has_flag(argc, argv, "--benchmark_repetitions")) {
        args.push_back(repetitions.data());
    }
    if (!has_flag(argc, argv, "--benchmark_enable_random_interleaving")) {
        args.push_back(interleave.data());
    }
    int count = static_cast<int>(args.size());
    // Added after the count is taken, so the list ends in a null pointer as argv does without
    // counting it as an argument.
    args.push_back(nullptr);
    // Initialize removes the flags it knows and lowers count; anything left besides the program
    // name is unrecognised and ends the run with status 2 before a benchmark starts.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }
    Figures figures;
    // Passing figures as the reporter is what fills it. Ratios need both sides complete, so report
    // runs only after this returns.
    benchmark::RunSpecifiedBenchmarks(&figures);
    benchmark::Shutdown();
    Summary summary;
    report(figures, summary);
    summary.print();
    // A missed goal shows in the table only; the exit status stays 0.
    return 0;
}

} // namespace bench
