// The drying forecast (DryingForecast.h) on a made-up log of a thousand rows against one of a
// million. Both end in the same thousand rows, 50 hours of drying below fibre saturation logged
// every 3 minutes with a kiln's noise; the million-row log has before them almost six years of
// wood above fibre saturation (35 %), which the forecast must look through for a row at the
// target but need not fit. The fit looks at the last 48 hours only, so the million rows may
// cost at most 1.5 times the thousand: the rest is the scan for a row at the target.
//   BM_Forecast/rows:N    ForecastDrying on the log of N rows, target 8 %
//   BM_Scan/rows:N        the same with a target of 1 %, which no row reaches, and which the
//                         air's EMC (6 %) is not below: the scan, and no fit

#include "DryingForecast.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace fmc::convert;

constexpr double Goal = 1.5;
constexpr std::size_t DryingRows = 1000;
constexpr double MinutesApart = 3;

struct Log {
    std::vector<double> times;
    std::vector<float> moisture, emc;
};

Log makeLog(std::size_t rows) {
    std::mt19937 random(20240301u); // fixed: every run measures the same log
    std::normal_distribution<double> noise(0, 0.3);
    Log log;
    log.times.reserve(rows);
    log.moisture.reserve(rows);
    log.emc.reserve(rows);
    const std::size_t green = rows - DryingRows;
    for (std::size_t row = 0; row < rows; ++row) {
        log.times.push_back(1709251200 + static_cast<double>(row) * MinutesApart * 60);
        double value = 35;
        if (row >= green) {
            const double hours = static_cast<double>(row - green) * MinutesApart / 60;
            value = 6 + 22 * std::exp(-0.03 * hours);
        }
        log.moisture.push_back(static_cast<float>(std::round((value + noise(random)) * 10) / 10));
        log.emc.push_back(6);
    }
    return log;
}

void forecast(benchmark::State& state, const Log* log, double target,
              DryingForecast::Outcome expected) {
    for (auto _ : state) {
        const auto result =
            ForecastDrying(log->times, log->moisture, log->emc, TimeKind::Absolute, target);
        benchmark::DoNotOptimize(result.at);
        if (result.outcome != expected) {
            state.SkipWithError("not the outcome expected");
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const Log small = makeLog(DryingRows);
    const Log large = makeLog(1000000);
    for (const auto& [name, log] : {std::pair{"/rows:1000", &small}, {"/rows:1000000", &large}}) {
        benchmark::RegisterBenchmark((std::string("BM_Forecast") + name).c_str(), forecast, log,
                                     8.0, DryingForecast::Outcome::Predicted)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_Scan") + name).c_str(), forecast, log, 1.0,
                                     DryingForecast::Outcome::Unreachable)
            ->Unit(benchmark::kMicrosecond);
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nCPU time per forecast (medians):\n");
    reporter.printRatio("forecast, 1000000 rows / 1000:", "BM_Forecast/rows:1000000",
                        "BM_Forecast/rows:1000", Goal);
    reporter.printRatio("scan alone, 1000000 rows / 1000:", "BM_Scan/rows:1000000",
                        "BM_Scan/rows:1000", std::nullopt);
    return 0;
}
