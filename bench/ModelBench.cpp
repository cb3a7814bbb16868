// The moisture model against the cheapest thing it could possibly be: CalcMC per call over a
// mixed set of inputs, and as the floor one table read per call over the same inputs. Both run in
// the same process, interleaved when repetitions are asked for; the program ends with the ratio.
// Beside them, CalcMC over the usual part of the mixed inputs (resistances from 0 up, the
// temperatures a user measures at) and over the rest, and one probe's readings through a drying
// run in their order, given to CalcMC and to the MoistureCache that the converter keeps per probe.

#include "MedianReporter.h"
#include "Moisture.h"
#include "MoistureCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <random>
#include <utility>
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

bool usual(const Input& in) {
    return in.resistance >= 0 && in.temperature >= -20 && in.temperature <= 120;
}

std::vector<Input> inputsWhere(bool wanted) {
    std::vector<Input> inputs;
    std::copy_if(Inputs.begin(), Inputs.end(), std::back_inserter(inputs),
                 [wanted](const Input& in) { return usual(in) == wanted; });
    return inputs;
}

const std::vector<Input> UsualInputs = inputsWhere(true);
const std::vector<Input> OtherInputs = inputsWhere(false);

// One probe in the wood through a drying run of ten days, read once a minute: its resistance
// rising from 0.1 to 100 MOhm with some noise, read as a logger writes it (to 10 kOhm below
// 10 MOhm, to 100 kOhm above), the wood's whole degrees rising from 45 to 75, one type and the
// window's initial coefficient, as the converter hands them to the model.
std::vector<Input> makeProbeReadings() {
    std::mt19937 random(20240502u);
    std::uniform_real_distribution<double> noise(-0.015, 0.015);
    constexpr int Minutes = 10 * 1440;
    std::vector<Input> readings;
    readings.reserve(Minutes);
    for (int minute = 0; minute < Minutes; ++minute) {
        const double progress = static_cast<double>(minute) / Minutes;
        const double kiloOhms = std::pow(10.0, 2.0 + 3.0 * progress + noise(random));
        const double step = kiloOhms < 10000.0 ? 10.0 : 100.0;
        readings.push_back({static_cast<std::int32_t>(45.0 + 30.0 * progress),
                            static_cast<std::int32_t>(std::round(kiloOhms / step) * step), 2, 0});
    }
    return readings;
}

const std::vector<Input> ProbeReadings = makeProbeReadings();

void calcMCOver(benchmark::State& state, const std::vector<Input>& inputs) {
    for (auto _ : state) {
        for (const Input& in : inputs) {
            benchmark::DoNotOptimize(
                fmc::CalcMC(in.temperature, in.resistance, in.type, in.coefficient));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs.size()));
}

void BM_CalcMC(benchmark::State& state) {
    calcMCOver(state, Inputs);
}
BENCHMARK(BM_CalcMC);

void BM_CalcMCUsual(benchmark::State& state) {
    calcMCOver(state, UsualInputs);
}
BENCHMARK(BM_CalcMCUsual);

void BM_CalcMCOther(benchmark::State& state) {
    calcMCOver(state, OtherInputs);
}
BENCHMARK(BM_CalcMCOther);

void BM_CalcMCProbeReadings(benchmark::State& state) {
    calcMCOver(state, ProbeReadings);
}
BENCHMARK(BM_CalcMCProbeReadings);

// The same readings through a cache that starts empty, as the converter's does with each log.
void BM_MoistureCacheProbeReadings(benchmark::State& state) {
    std::uint64_t hits = 0;
    for (auto _ : state) {
        fmc::MoistureCache cache;
        for (const Input& in : ProbeReadings) {
            benchmark::DoNotOptimize(
                cache.CalcMC(in.temperature, in.resistance, in.type, in.coefficient));
        }
        benchmark::ClobberMemory();
        hits = cache.Hits();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ProbeReadings.size()));
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(ProbeReadings.size());
}
BENCHMARK(BM_MoistureCacheProbeReadings);

// A cache that has seen the probe's readings, and readings it keeps (each the only one in its
// place): asked again, every one is a hit.
struct WarmCache {
    fmc::MoistureCache cache;
    std::vector<Input> kept;
};

WarmCache warmCache() {
    WarmCache warm;
    warm.kept = ProbeReadings;
    // A reading not kept takes another's place when asked: asked again until none is missed.
    for (std::size_t asked = 0; asked != warm.kept.size();) {
        asked = warm.kept.size();
        std::vector<Input> hits;
        for (const Input& in : warm.kept) {
            const auto before = warm.cache.Hits();
            warm.cache.CalcMC(in.temperature, in.resistance, in.type, in.coefficient);
            if (warm.cache.Hits() != before) {
                hits.push_back(in);
            }
        }
        warm.kept = std::move(hits);
    }
    return warm;
}

WarmCache Warm = warmCache();

void BM_MoistureCacheHits(benchmark::State& state) {
    const auto hitsBefore = Warm.cache.Hits();
    for (auto _ : state) {
        for (const Input& in : Warm.kept) {
            benchmark::DoNotOptimize(
                Warm.cache.CalcMC(in.temperature, in.resistance, in.type, in.coefficient));
        }
        benchmark::ClobberMemory();
    }
    const auto calls = state.iterations() * static_cast<std::int64_t>(Warm.kept.size());
    state.SetItemsProcessed(calls);
    state.counters["hits"] = static_cast<double>(Warm.cache.Hits() - hitsBefore) /
                             static_cast<double>(std::max<std::int64_t>(calls, 1));
}
BENCHMARK(BM_MoistureCacheHits);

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

void printPerCall(const MedianReporter& reporter, const char* name, std::size_t calls,
                  const char* what) {
    if (const auto nanoseconds = reporter.nanoseconds(name)) {
        std::printf("CalcMC per call, %-27s %8.2f ns (%zu inputs)\n", what,
                    *nanoseconds / static_cast<double>(calls), calls);
    }
}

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
    printPerCall(reporter, "BM_CalcMCUsual", UsualInputs.size(), "the usual inputs");
    printPerCall(reporter, "BM_CalcMCOther", OtherInputs.size(), "the other inputs");
    printPerCall(reporter, "BM_CalcMCProbeReadings", ProbeReadings.size(),
                 "a probe's readings, model");
    printPerCall(reporter, "BM_MoistureCacheProbeReadings", ProbeReadings.size(),
                 "a probe's readings, cache");
    printPerCall(reporter, "BM_MoistureCacheHits", Warm.kept.size(), "cache hits alone");
    return 0;
}
