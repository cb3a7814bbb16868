// The moisture model against the cheapest thing it could possibly be: CalcMC per call over a
// mixed set of inputs, and as the floor one table read per call over the same inputs. Both run in
// the same process, interleaved when repetitions are asked for; the program ends with the ratio.

#include "MedianReporter.h"
#include "Moisture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

namespace {

struct Input {
    std::int32_t temperature;
    std::int32_t resistance;
    std::uint8_t type;
    std::int16_t coefficient;
};

constexpr std::size_t InputCount = 4096;

// Every type; mostly temperatures a user measures at (-20 to 120 degrees), some far ones; the
// whole resistance range with every decade equally likely, the curve points themselves, zero and
// a few negative values; mostly the coefficients of the window's range, some extreme ones.
std::vector<Input> makeInputs() {
    std::mt19937 random(20240501u); // fixed, so every run measures the same inputs
    const auto pick = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t farTemperatures[] = {-10000, -1000,  -273,    500,      1000,
                                            10000,  100000, -100000, Int32Min, Int32Max};

    std::vector<Input> inputs;
    inputs.reserve(InputCount);
    for (std::size_t n = 0; n < InputCount; ++n) {
        Input in{};
        in.type = static_cast<std::uint8_t>(pick(0, fmc::CalibrationTypes - 1));

        if (pick(0, 9) == 0) {
            in.temperature = farTemperatures[pick(0, std::size(farTemperatures) - 1)];
        } else {
            in.temperature = static_cast<std::int32_t>(pick(-20, 120));
        }

        const auto kind = pick(0, 19);
        if (kind == 0) {
            in.resistance = fmc::OtporPoints[static_cast<std::size_t>(pick(0, 8))];
        } else if (kind == 1) {
            in.resistance = static_cast<std::int32_t>(pick(Int32Min, -1));
        } else if (kind == 2) {
            in.resistance = pick(0, 1) == 0 ? 0 : Int32Max;
        } else {
            // A decade from [1, 10) kOhm up to [1, 2.1) TOhm, then a value inside it.
            std::int64_t low = 1;
            for (auto decade = pick(0, 9); decade > 0; --decade) {
                low *= 10;
            }
            in.resistance = static_cast<std::int32_t>(
                pick(low, std::min<std::int64_t>(low * 10 - 1, Int32Max)));
        }

        if (pick(0, 9) == 0) {
            in.coefficient = static_cast<std::int16_t>(pick(-32768, 32767));
        } else {
            in.coefficient = static_cast<std::int16_t>(pick(-128, 255));
        }
        inputs.push_back(in);
    }
    return inputs;
}

const std::vector<Input> Inputs = makeInputs();

void BM_CalcMC(benchmark::State& state) {
    for (auto _ : state) {
        for (const Input& in : Inputs) {
            benchmark::DoNotOptimize(
                fmc::CalcMC(in.temperature, in.resistance, in.type, in.coefficient));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Inputs.size()));
}
BENCHMARK(BM_CalcMC);

// The floor: per input, one read of the curve table at an index derived from the input.
void BM_TableRead(benchmark::State& state) {
    for (auto _ : state) {
        for (const Input& in : Inputs) {
            const std::size_t k = static_cast<std::uint32_t>(in.resistance) % 9;
            benchmark::DoNotOptimize(fmc::MCCurves[in.type][k]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Inputs.size()));
}
BENCHMARK(BM_TableRead);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto model = reporter.nanoseconds("BM_CalcMC");
    const auto floor = reporter.nanoseconds("BM_TableRead");
    if (!model || !floor) {
        return 0; // a filter left one of them out: no ratio
    }
    // Each iteration goes once through all inputs.
    const double calls = static_cast<double>(Inputs.size());
    constexpr double Goal = 10.0;
    const double ratio = *model / *floor;
    std::printf("\nCalcMC per call:                %8.2f ns (CPU, %zu mixed inputs)\n",
                *model / calls, Inputs.size());
    std::printf("floor, one table read per call: %8.2f ns\n", *floor / calls);
    std::printf("ratio:                          %8.2f (goal: at most %.0f) %s\n", ratio, Goal,
                ratio <= Goal ? "met" : "MISSED");
    return 0;
}
