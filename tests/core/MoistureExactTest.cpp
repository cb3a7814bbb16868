// CalcMC against CalcMCExact, the model in 128-bit integers: CalcMC computes the inputs of the
// range of exact results (resistances from 0 up, temperatures within +-10000 degrees, types 0 to 4)
// its own way, and must give the same result for every input. The inputs are those where such a
// way goes wrong: the decade points and the correction table's points, where a segment ends; the
// resistances where the rounded moisture changes, which is where a rounding falls on a half; the
// edges of the range itself; and many random inputs in and out of it.
#include "Moisture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace fmc;

namespace {

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int16_t Int16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int16_t Int16Max = std::numeric_limits<std::int16_t>::max();

testing::AssertionResult sameAsExact(std::int32_t temperature, std::int32_t resistance,
                                     std::uint8_t type, std::int16_t coefficient) {
    const std::int32_t result = CalcMC(temperature, resistance, type, coefficient);
    const std::int32_t exact = CalcMCExact(temperature, resistance, type, coefficient);
    if (result == exact) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "T=" << temperature << " R=" << resistance << " type=" << int{type}
           << " c=" << coefficient << ": CalcMC gives " << result << ", CalcMCExact " << exact;
}

// The uncorrected moisture m, which the calibration curve gives: the result at 0 degrees.
std::int32_t moistureOf(std::int32_t resistance, std::uint8_t type) {
    return CalcMCExact(0, resistance, type, 0);
}

// The smallest resistance from 0 up whose moisture is at most `moisture` (m falls as the
// resistance rises); Int32Max when there is none.
std::int32_t firstResistanceWithMoistureAtMost(std::int32_t moisture, std::uint8_t type) {
    std::int32_t low = 0;
    std::int32_t high = Int32Max;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (moistureOf(middle, type) <= moisture) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// Resistances next to each decade point (1 kOhm to 10 kOhm below the first one), and the edges
// of the 32-bit range and of the range of exact results.
std::vector<std::int32_t> edgeResistances() {
    std::vector<std::int32_t> resistances = {
        0, 1, 2, 9, Int32Max, Int32Max - 1, Int32Max - 2, -1, -2, -100, Int32Min, Int32Min + 1};
    for (const std::int32_t point : OtporPoints) {
        for (std::int32_t d = -2; d <= 2; ++d) {
            resistances.push_back(point + d);
        }
    }
    return resistances;
}

} // namespace

// The edges of every input together: every decade point +-2, every temperature a kiln or a
// user might give (-100 to 150 degrees) and those at the edges of the range of exact results and
// of the 32-bit range, the edges of both coefficient ranges and of the 16-bit range, every type
// and some beyond the tables.
TEST(CalcMCAgainstExact, DecadePointsAndEdgesOfEveryInput) {
    std::vector<std::int32_t> temperatures = {-10001, -10000,  -9999,  9999,     10000,
                                              10001,  -100000, 100000, Int32Min, Int32Max};
    for (std::int32_t t = -100; t <= 150; ++t) {
        temperatures.push_back(t);
    }
    const std::int16_t coefficients[] = {Int16Min, Int16Min + 1, -129,    -128, -127, -1,  0,   1,
                                         64,       65,           66,      126,  127,  128, 254, 255,
                                         256,      Int16Max - 1, Int16Max};
    const std::uint8_t types[] = {0, 1, 2, 3, 4, 5, 255};
    for (const std::int32_t r : edgeResistances()) {
        for (const std::int32_t t : temperatures) {
            for (const std::int16_t c : coefficients) {
                for (const std::uint8_t type : types) {
                    ASSERT_TRUE(sameAsExact(t, r, type, c));
                }
            }
        }
    }
}

// Every moisture m each curve gives from 0 kOhm up: at the first resistance that gives it and
// next to that one. There the curve's rounding changes its result, so a rounding of a half the
// wrong way shows; m crosses every point of the correction table and takes every value K's
// rounding depends on. Temperatures of 10000 degrees make one hundredth of K change the result.
TEST(CalcMCAgainstExact, EveryMoistureOfEachCurveWhereItBegins) {
    const std::int32_t temperatures[] = {0, 20, -10000, 10000};
    const std::int16_t coefficients[] = {Int16Min, 0, Int16Max};
    for (std::uint8_t type = 0; type < CalibrationTypes; ++type) {
        const std::int32_t wettest = moistureOf(0, type);
        const std::int32_t driest = moistureOf(Int32Max, type);
        for (std::int32_t moisture = driest; moisture <= wettest; ++moisture) {
            const std::int32_t first = firstResistanceWithMoistureAtMost(moisture, type);
            for (const std::int32_t r : {first - 1, first, first + 1}) {
                if (r < 0) {
                    continue;
                }
                for (const std::int32_t t : temperatures) {
                    for (const std::int16_t c : coefficients) {
                        ASSERT_TRUE(sameAsExact(t, r, type, c));
                    }
                }
            }
        }
    }
}

// The window's whole input range: every type with every coefficient it allows, at every
// temperature from -100 to 150 degrees, over resistances across all segments; the final scaling's
// rounding falls on a half for some of them.
TEST(CalcMCAgainstExact, TheWindowsCoefficientsAndTemperaturesInFull) {
    const std::int32_t resistances[] = {0,         10,         55,         100,       470,
                                        1000,      2800,       10000,      47000,     100000,
                                        1000000,   3300000,    10000000,   100000000, 555555555,
                                        999999999, 1000000000, 1500000000, Int32Max};
    for (std::uint8_t type = 0; type < CalibrationTypes; ++type) {
        const CoefficientRange& range = CoefficientRangeOf(type);
        for (const std::int32_t r : resistances) {
            for (std::int32_t t = -100; t <= 150; ++t) {
                for (std::int32_t c = range.min; c <= range.max; ++c) {
                    ASSERT_TRUE(sameAsExact(t, r, type, static_cast<std::int16_t>(c)));
                }
            }
        }
    }
}

// Seeded random inputs, in four kinds: the range of exact results with the temperatures of a kiln,
// the same with any temperature in it, inputs on both sides of its edges (within twice its
// temperatures, resistances of either sign), and inputs anywhere in the 32-bit range. Resistances
// are spread evenly over the decades, and all types come, with some beyond the tables.
TEST(CalcMCAgainstExact, RandomInputsInAndOutOfTheRangeOfExactResults) {
    std::mt19937_64 random(20261218);
    const auto between = [&random](std::int64_t low, std::int64_t high) {
        return static_cast<std::int32_t>(
            std::uniform_int_distribution<std::int64_t>(low, high)(random));
    };
    const auto anyResistanceFromZero = [&between] {
        std::int64_t decadeEnd = 10;
        for (std::int32_t d = between(0, 9); d > 0; --d) {
            decadeEnd *= 10;
        }
        return between(0, std::min<std::int64_t>(decadeEnd - 1, Int32Max));
    };
    for (int n = 0; n < 3000000; ++n) {
        std::int32_t t = 0;
        std::int32_t r = anyResistanceFromZero();
        std::uint8_t type = static_cast<std::uint8_t>(between(0, CalibrationTypes - 1));
        switch (n % 4) {
        case 0:
            t = between(-100, 150);
            break;
        case 1:
            t = between(-10000, 10000);
            break;
        case 2:
            t = between(-20000, 20000);
            r = between(0, 1) == 0 ? r : -r;
            break;
        default:
            t = between(Int32Min, Int32Max);
            r = between(Int32Min, Int32Max);
            type = static_cast<std::uint8_t>(between(0, 7));
            break;
        }
        const auto c = static_cast<std::int16_t>(between(Int16Min, Int16Max));
        ASSERT_TRUE(sameAsExact(t, r, type, c));
    }
}
