/*
 * Gathers CPU times while the benchmarks run and serves them afterwards: ReportRuns fills one map,
 * nanoseconds looks a name up in it, and printRatio builds on two such lookups. Both readers find
 * nothing until the runs have been reported.
 */
#include "MedianReporter.h"

#include <cstdio>

namespace {

double nanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return 1.0;
    case benchmark::kMicrosecond:
        return 1e3;
    case benchmark::kMillisecond:
        return 1e6;
    case benchmark::kSecond:
        return 1e9;
    }
    return 1.0;
}

} // namespace

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // With five repetitions the single iterations fail this test, and just their median
        // aggregate is kept.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if ((single || median) && !run.error_occurred) {
            // Function and arguments alone, so a median gets the same key as a single run, without
            // "_median" or "/repetitions:5".
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            // The adjusted time comes in the benchmark's own unit: 2.5 microseconds is stored as
            // 2500.
            nanoseconds_[name] = run.GetAdjustedCPUTime() * nanosecondsPer(run.time_unit);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> MedianReporter::nanoseconds(const std::string& name) const {
    const auto found = nanoseconds_.find(name);
    if (found == nanoseconds_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void MedianReporter::printRatio(const char* what, const std::string& large,
                                const std::string& small, std::optional<double> goal) const {
    const auto largeTime = nanoseconds(large);
    const auto smallTime = nanoseconds(small);
    if (!largeTime || !smallTime) {
        return; // a filter left one of them out
    }
    const double ratio = *largeTime / *smallTime;
    std::printf("%-40s %8.1f us against %8.1f us, ratio %5.2f", what, *largeTime / 1e3,
                *smallTime / 1e3, ratio);
    if (goal) {
        // The unrounded ratio decides: 1.504 against 1.5 prints as 1.50, yet MISSED.
        std::printf(" (goal: at most %.1f) %s", *goal, ratio <= *goal ? "met" : "MISSED");
    }
    std::printf("\n");
}
