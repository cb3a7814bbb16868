#include "Moisture.h"

#include <limits>

namespace fmc {

namespace {

// Wide enough for every product of the model: at most a 34-bit factor times a 33-bit factor
// times a 32-bit factor.
__extension__ using Wide = __int128; // a GCC/Clang type; -Wpedantic needs the marker

constexpr Wide Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr Wide Int32Max = std::numeric_limits<std::int32_t>::max();

std::int32_t saturate(Wide value) {
    if (value < Int32Min) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value > Int32Max) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// numerator / denominator rounded to the nearest integer, halves to even; denominator != 0, and
// neither of them nor twice the remainder beyond the range of Integer.
template <class Integer> Integer roundedQuotient(Integer numerator, Integer denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Integer quotient = numerator / denominator;
    Integer remainder = numerator % denominator;
    if (remainder < 0) { // make the quotient the floor, so 0 <= remainder < denominator
        --quotient;
        remainder += denominator;
    }
    const Integer twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
        ++quotient;
    }
    return quotient;
}

// numerator / denominator rounded to the nearest integer, halves to even; denominator != 0.
Wide divideRoundHalfEven(Wide numerator, Wide denominator) {
    // Nearly always both fit in 62 bits: then the same steps in 64-bit integers, since a 128-bit
    // division is a call into the compiler's library, several times slower.
    constexpr Wide Narrow = Wide{1} << 62;
    if (numerator > -Narrow && numerator < Narrow && denominator > -Narrow &&
        denominator < Narrow) {
        return roundedQuotient(static_cast<std::int64_t>(numerator),
                               static_cast<std::int64_t>(denominator));
    }
    return roundedQuotient(numerator, denominator);
}

} // namespace

std::int32_t Interpolate(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                         std::int32_t x) {
    const Wide d = Wide{x1} - x0;
    if (d == 0) {
        return y0;
    }
    const Wide a = Wide{y1} - y0;
    const Wide b = Wide{x} - x0;
    // y0 + a * b / d as one fraction, rounded once.
    return saturate(divideRoundHalfEven(a * b + Wide{y0} * d, d));
}

std::int32_t CalcMC(std::int32_t temperature, std::int32_t resistance, std::uint8_t type,
                    std::int16_t coefficient) {
    if (type >= CalibrationTypes) {
        return 0;
    }
    const auto& curve = MCCurves[type];

    // Segment of the calibration curve: the largest i in 1..7 with OtporPoints[i] <= resistance,
    // else 0. Resistances beyond the first and last point extend the end segments.
    std::size_t i = 7;
    while (i > 0 && resistance < OtporPoints[i]) {
        --i;
    }
    const std::int32_t m =
        Interpolate(OtporPoints[i + 1], OtporPoints[i], curve[i + 1], curve[i], resistance);

    const Wide t = temperature;
    const Wide c = coefficient;
    if (type == 0) {
        // m * (1 - temperature * coefficient / 10000)
        const Wide p = Wide{m} * t * c;
        return saturate(divideRoundHalfEven(Wide{m} * 10000 - p, 10000));
    }

    // Correction segment: the smallest j in 1..5 with m <= TKorMC[j], else 6.
    std::size_t j = 1;
    while (j < 6 && m > TKorMC[j]) {
        ++j;
    }
    const std::int32_t k = Interpolate(TKorMC[j - 1], TKorMC[j], TKorK[j - 1], TKorK[j], m);

    // m * (1 + temperature * (4 * temperature - K + coefficient) / 100000)
    const Wide n = ((4 * t - k + c) * t + 100000) * m;
    return saturate(divideRoundHalfEven(n, 100000));
}

} // namespace fmc
