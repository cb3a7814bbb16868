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

private:
    std::map<std::string, double> nanoseconds_;
};
