// The model's results kept for repeated inputs: whether kept or computed, what CalcMC gives.
#include "MoistureCache.h"

#include "Moisture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using fmc::MoistureCache;

namespace {

struct Input {
    std::int32_t temperature;
    std::int32_t resistance;
    std::uint8_t type;
    std::int16_t coefficient;
};

void expectModel(MoistureCache& cache, const Input& in) {
    EXPECT_EQ(cache.CalcMC(in.temperature, in.resistance, in.type, in.coefficient),
              fmc::CalcMC(in.temperature, in.resistance, in.type, in.coefficient))
        << in.temperature << " degrees, " << in.resistance << " kOhm, type " << int{in.type}
        << ", coefficient " << in.coefficient;
}

} // namespace

// The edges of every input, each asked twice (computed, then kept), and inputs that differ from
// each other in one input only, so that no kept result stands in for another's.
TEST(MoistureCache, EdgeInputsKeptAndComputedAsTheModelGivesThem) {
    constexpr auto Int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto Int32Max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t temperatures[] = {Int32Min, -10001, -40, -1, 0, 1, 20, 99, 10000, Int32Max};
    const std::int32_t resistances[] = {
        Int32Min, -1, 0, 1, 9, 10, 11, 999, 1000, 2800, 100000, 999999999, 1000000000, Int32Max};
    const std::uint8_t types[] = {0, 1, 2, 3, 4, 5, 255};
    const std::int16_t coefficients[] = {
        std::numeric_limits<std::int16_t>::min(), -128, 0, 65, 127, 255,
        std::numeric_limits<std::int16_t>::max()};
    MoistureCache cache;
    for (const auto t : temperatures) {
        for (const auto r : resistances) {
            for (const auto type : types) {
                for (const auto c : coefficients) {
                    expectModel(cache, {t, r, type, c});
                    expectModel(cache, {t, r, type, c});
                }
            }
        }
    }
    const auto asked = std::size(temperatures) * std::size(resistances) * std::size(types) *
                       std::size(coefficients);
    EXPECT_GE(cache.Hits(), asked);
    EXPECT_EQ(cache.Hits() + cache.Misses(), 2 * asked);
}

// Inputs that differ from another in one input only, thousands of them, so that some land in the
// other's place: the kept result is given only when all four inputs are the same.
TEST(MoistureCache, ResultKeptForOtherInputsNeverGiven) {
    // Pairs of inputs: the second differs from the first in one input.
    std::vector<std::pair<Input, Input>> pairs;
    const Input base{60, 2800, 2, 10};
    for (std::int32_t d = -2000; d <= 2000; ++d) {
        pairs.push_back(
            {base, {base.temperature + d, base.resistance, base.type, base.coefficient}});
        pairs.push_back(
            {base, {base.temperature, base.resistance + d, base.type, base.coefficient}});
        pairs.push_back({base,
                         {base.temperature, base.resistance, base.type,
                          static_cast<std::int16_t>(base.coefficient + d)}});
    }
    // Few types: each against many first inputs.
    for (std::int32_t r = 0; r < 40; ++r) {
        const Input first{base.temperature, base.resistance + r, base.type, base.coefficient};
        for (int type = 0; type < 256; ++type) {
            pairs.push_back({first,
                             {first.temperature, first.resistance, static_cast<std::uint8_t>(type),
                              first.coefficient}});
        }
    }
    MoistureCache cache;
    for (const auto& [first, second] : pairs) {
        expectModel(cache, first);
        expectModel(cache, second);
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
}

// A kiln's readings: few temperatures and types, resistances that come again, far more inputs
// than places, so that kept results are both found and replaced.
TEST(MoistureCache, RepeatedReadingsAsTheModelGivesThem) {
    std::mt19937 random(20240606);
    MoistureCache cache;
    for (int reading = 0; reading < 200000; ++reading) {
        const std::int16_t coefficients[] = {0, 10, 65};
        const Input in{std::uniform_int_distribution<std::int32_t>(60, 64)(random),
                       std::uniform_int_distribution<std::int32_t>(0, 300)(random),
                       static_cast<std::uint8_t>(random() % 5), coefficients[random() % 3]};
        expectModel(cache, in);
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    EXPECT_GT(cache.Hits(), 0u);
    EXPECT_GT(cache.Misses(), MoistureCache::Size);
}

// Readings that never come again make the cache rest (computed without a look-up); readings that
// come again afterwards are kept again, and every result is the model's throughout.
TEST(MoistureCache, RestsWhileReadingsNeverComeAgainThenKeepsAgain) {
    MoistureCache cache;
    std::int32_t resistance = 0;
    // Long enough to rest more than once.
    constexpr std::uint32_t Distinct =
        4 * (MoistureCache::MissesBeforeRest + MoistureCache::RestCalls);
    for (std::uint32_t i = 0; i < Distinct; ++i) {
        expectModel(cache, {20, resistance++, 1, 0});
    }
    EXPECT_EQ(cache.Hits(), 0u);
    EXPECT_EQ(cache.Misses(), Distinct);
    // One reading again and again: once the rest is over it is kept.
    constexpr std::uint32_t Repeats = 2 * MoistureCache::RestCalls;
    for (std::uint32_t i = 0; i < Repeats; ++i) {
        expectModel(cache, {35, 2800, 3, 10});
    }
    EXPECT_GE(cache.Hits(), Repeats - MoistureCache::RestCalls - 1);
    EXPECT_EQ(cache.Hits() + cache.Misses(), Distinct + Repeats);
}
