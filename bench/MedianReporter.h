#pragma once
// Prints the results as the console reporter does and keeps each benchmark's CPU time per
// iteration: the median when there are repetitions, else the single run. The benchmarks read
// them back to print their ratios.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Nanoseconds per iteration of a benchmark named with its arguments, as in
    // "BM_TypedDigit/painted:1"; nothing when a filter left it out or it failed.
    std::optional<double> nanoseconds(const std::string& name) const;

    // Prints the CPU time of benchmark `large` against that of `small` and their ratio, with
    // whether it meets `goal` (at most) where there is one; nothing when either is missing.
    void printRatio(const char* what, const std::string& large, const std::string& small,
                    std::optional<double> goal) const;

private:
    std::map<std::string, double> nanoseconds_;
};
