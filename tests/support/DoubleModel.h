#pragma once
// The moisture model evaluated in double precision, step by step as the meter's makers define it.
// Inside the domain of exact results (temperatures within +-10000 degrees, resistances from 0 up,
// types 0 to 4) it gives the same integers as exact rational arithmetic, so the tests and the
// fuzzer hold the program's exact model against it. std::nearbyint rounds halves to even in the
// default rounding mode.

#include "Moisture.h"

#include <cmath>
#include <cstdint>

namespace fmc::test {

struct DoubleModelResult {
    std::int32_t m;      // the uncorrected moisture from the calibration curve
    std::int32_t k;      // the correction value of the wood groups (0 for EMC)
    std::int32_t result; // the corrected moisture
};

inline std::int32_t doubleLine(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                               std::int32_t x) {
    const std::int64_t d = std::int64_t{x1} - x0;
    if (d == 0) {
        return y0;
    }
    const auto a = static_cast<double>(std::int64_t{y1} - y0);
    const auto b = static_cast<double>(std::int64_t{x} - x0);
    return static_cast<std::int32_t>(
        std::nearbyint(a * b / static_cast<double>(d) + static_cast<double>(y0)));
}

inline DoubleModelResult doubleModel(std::int32_t temperature, std::int32_t resistance, int type,
                                     std::int16_t coefficient) {
    int i = 7;
    while (i > 0 && resistance < OtporPoints[i]) {
        --i;
    }
    const auto& curve = MCCurves[static_cast<std::size_t>(type)];
    const std::int32_t m =
        doubleLine(OtporPoints[i + 1], OtporPoints[i], curve[i + 1], curve[i], resistance);
    if (type == 0) {
        const std::int64_t p = std::int64_t{m} * temperature * coefficient;
        const double v = static_cast<double>(m) - static_cast<double>(p) / 10000.0;
        return {m, 0, static_cast<std::int32_t>(std::nearbyint(v))};
    }
    int j = 1;
    while (j < 6 && m > TKorMC[j]) {
        ++j;
    }
    const std::int32_t k = doubleLine(TKorMC[j - 1], TKorMC[j], TKorK[j - 1], TKorK[j], m);
    const std::int64_t n =
        ((4 * std::int64_t{temperature} - k + coefficient) * temperature + 100000) * m;
    return {m, k, static_cast<std::int32_t>(std::nearbyint(static_cast<double>(n) / 100000.0))};
}

} // namespace fmc::test
