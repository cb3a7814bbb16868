#include "Moisture.h"

#include <algorithm>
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

// numerator / denominator rounded to the nearest integer, halves to even; denominator != 0.
Wide divideRoundHalfEven(Wide numerator, Wide denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0) { // make the quotient the floor, so 0 <= remainder < denominator
        --quotient;
        remainder += denominator;
    }
    const Wide twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
        ++quotient;
    }
    return quotient;
}

// CalcMC runs for every value the window shows, with inputs that change from call to call. There
// hardware divisions and unpredictable branches would dominate its time, so the common case
// below works in 64 bits, divides only by constants (which the compiler turns into
// multiplications) or by a prepared reciprocal, and decides nothing by a branch that depends on
// the data; only where a product would leave 64 bits does it take the wide arithmetic above. Both
// paths compute the same exact fractions and round them the same way.

constexpr std::int32_t saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// 1 when floor + remainder / divisor (0 <= remainder < divisor) rounds up, halves to even, else 0.
constexpr std::int64_t roundUp(std::int64_t floor, std::int64_t remainder, std::int64_t divisor) {
    const std::int64_t twice = 2 * remainder;
    return static_cast<std::int64_t>((twice > divisor) | ((twice == divisor) & ((floor & 1) != 0)));
}

// numerator / Divisor rounded to the nearest integer, halves to even.
template <std::int64_t Divisor> constexpr std::int64_t divideRoundHalfEven(std::int64_t numerator) {
    static_assert(Divisor > 1 && Divisor < (std::int64_t{1} << 32));
    std::int64_t quotient = numerator / Divisor;
    std::int64_t remainder = numerator % Divisor;
    // Make the quotient the floor, so 0 <= remainder < Divisor.
    const std::int64_t below = remainder < 0 ? 1 : 0;
    quotient -= below;
    remainder += below * Divisor;
    return quotient + roundUp(quotient, remainder, Divisor);
}

// a * b + c, or false when it leaves 64 bits.
bool multiplyAdd(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t& result) {
    std::int64_t product = 0;
    return !__builtin_mul_overflow(a, b, &product) && !__builtin_add_overflow(product, c, &result);
}

// The calibration curves. Segment i (0 to 7) joins OtporPoints[i + 1] to OtporPoints[i]; with
// its width D = OtporPoints[i + 1] - OtporPoints[i] the moisture at resistance r is
//   y1 + (y0 - y1) * (OtporPoints[i + 1] - r) / D,  y0 = MCCurves[t][i], y1 = MCCurves[t][i + 1],
// which is Interpolate's line through the two points. Prepared as one fraction x / D with
//   x = offset + slope * r,  offset = (y1 + CurveBias) * D + (y0 - y1) * OtporPoints[i + 1],
//   slope = y1 - y0,
// biased by CurveBias widths so that x is never negative, and checked below to stay under
// 2^ReciprocalBits for every resistance that selects the segment. Then
// floor(x / D) = floor(x * M / 2^s) with M = ceil(2^s / D), 2^s >= 2^ReciprocalBits * D.
constexpr unsigned ReciprocalBits = 48;
constexpr std::int64_t CurveBias = 2048;
constexpr std::size_t CurveSegments = OtporPoints.size() - 1;

struct CurveLine {
    std::int64_t slope;
    std::int64_t offset;
    std::int64_t width;
    std::uint64_t multiplier;
    unsigned shift;
};

using CurveLineTable = std::array<std::array<CurveLine, CurveSegments>, MCCurves.size()>;

constexpr CurveLineTable makeCurveLines() {
    __extension__ using Unsigned = unsigned __int128;
    CurveLineTable lines{};
    for (std::size_t t = 0; t < MCCurves.size(); ++t) {
        for (std::size_t i = 0; i < CurveSegments; ++i) {
            const std::int64_t width = std::int64_t{OtporPoints[i + 1]} - OtporPoints[i];
            const std::int64_t y0 = MCCurves[t][i];
            const std::int64_t y1 = MCCurves[t][i + 1];
            unsigned widthBits = 0; // ceil(log2(width))
            while ((std::int64_t{1} << widthBits) < width) {
                ++widthBits;
            }
            const unsigned shift = ReciprocalBits + widthBits;
            const Unsigned power = Unsigned{1} << shift;
            const Unsigned multiplier =
                (power + static_cast<Unsigned>(width) - 1) / static_cast<Unsigned>(width);
            lines[t][i] = {y1 - y0, (y1 + CurveBias) * width + (y0 - y1) * OtporPoints[i + 1],
                           width, static_cast<std::uint64_t>(multiplier), shift};
        }
    }
    return lines;
}

constexpr CurveLineTable CurveLines = makeCurveLines();

// Every numerator lies in [0, 2^ReciprocalBits) (x is linear in r, so the two ends of each
// segment's range of resistances bound it), and every multiplier is ceil(2^s / D) exactly, with
// M * D - 2^s small enough that the product never reaches the next multiple of D.
constexpr bool curveLinesFit() {
    __extension__ using Unsigned = unsigned __int128;
    constexpr std::int64_t limit = std::int64_t{1} << ReciprocalBits;
    for (const auto& type : CurveLines) {
        for (std::size_t i = 0; i < CurveSegments; ++i) {
            const CurveLine& line = type[i];
            const std::int64_t low =
                i == 0 ? std::numeric_limits<std::int32_t>::min() : std::int64_t{OtporPoints[i]};
            const std::int64_t high = i + 1 == CurveSegments
                                          ? std::numeric_limits<std::int32_t>::max()
                                          : std::int64_t{OtporPoints[i + 1]} - 1;
            for (const std::int64_t r : {low, high}) {
                const std::int64_t x = line.offset + line.slope * r;
                if (x < 0 || x >= limit) {
                    return false;
                }
            }
            const Unsigned power = Unsigned{1} << line.shift;
            const Unsigned product = Unsigned{line.multiplier} * static_cast<Unsigned>(line.width);
            if (product < power || product - power >= static_cast<Unsigned>(line.width) ||
                (product - power) * static_cast<Unsigned>(limit) > power) {
                return false;
            }
        }
    }
    return true;
}
static_assert(curveLinesFit());

// The uncorrected moisture m on the calibration curve of `type` (0 to 4).
std::int32_t curveMoisture(std::size_t type, std::int32_t resistance) {
    // The largest i in 1..7 with OtporPoints[i] <= resistance, else 0: the points increase, so
    // count those not above the resistance.
    std::size_t i = 0;
    for (std::size_t p = 1; p < CurveSegments; ++p) {
        i += resistance >= OtporPoints[p] ? 1 : 0;
    }
    const CurveLine& line = CurveLines[type][i];
    const std::int64_t x = line.offset + line.slope * resistance;
    __extension__ using Unsigned = unsigned __int128;
    const auto floor =
        static_cast<std::int64_t>((static_cast<Unsigned>(x) * line.multiplier) >> line.shift);
    const std::int64_t remainder = x - floor * line.width;
    const std::int64_t quotient = floor - CurveBias;
    return saturate(quotient + roundUp(quotient, remainder, line.width));
}

// The correction value K of the wood groups: segment j (1 to 6) is the line through
// (TKorMC[j - 1], TKorK[j - 1]) and (TKorMC[j], TKorK[j]). Every segment's width divides
// CorrectionWidth, so K at moisture m is one fraction (offset + slope * m) / CorrectionWidth
// over that constant.
constexpr std::int64_t CorrectionWidth = 2000;

struct CorrectionLine {
    std::int64_t slope;
    std::int64_t offset;
};

using CorrectionLineTable = std::array<CorrectionLine, TKorMC.size()>;

constexpr CorrectionLineTable makeCorrectionLines() {
    CorrectionLineTable lines{}; // index 0 unused
    for (std::size_t j = 1; j < TKorMC.size(); ++j) {
        const std::int64_t width = std::int64_t{TKorMC[j]} - TKorMC[j - 1];
        const std::int64_t scale = CorrectionWidth / width;
        const std::int64_t rise = std::int64_t{TKorK[j]} - TKorK[j - 1];
        lines[j] = {rise * scale, (TKorK[j - 1] * width - rise * TKorMC[j - 1]) * scale};
    }
    return lines;
}

constexpr CorrectionLineTable CorrectionLines = makeCorrectionLines();

// Every width divides CorrectionWidth, and for every 32-bit m every segment's K fits 32 bits
// (checked at both ends, as K is linear in m; an overflow of the numerator would stop the
// compilation).
constexpr bool correctionLinesFit() {
    for (std::size_t j = 1; j < TKorMC.size(); ++j) {
        const std::int64_t width = std::int64_t{TKorMC[j]} - TKorMC[j - 1];
        if (width <= 0 || CorrectionWidth % width != 0) {
            return false;
        }
        for (const std::int64_t m : {std::int64_t{std::numeric_limits<std::int32_t>::min()},
                                     std::int64_t{std::numeric_limits<std::int32_t>::max()}}) {
            const std::int64_t k = divideRoundHalfEven<CorrectionWidth>(
                CorrectionLines[j].offset + CorrectionLines[j].slope * m);
            if (k != saturate(k)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(correctionLinesFit());

std::int32_t correctionValue(std::int32_t m) {
    // The smallest j in 1..5 with m <= TKorMC[j], else 6: the moistures increase, so count those
    // below m.
    std::size_t j = 1;
    for (std::size_t p = 1; p + 1 < TKorMC.size(); ++p) {
        j += m > TKorMC[p] ? 1 : 0;
    }
    const CorrectionLine& line = CorrectionLines[j];
    return static_cast<std::int32_t>(
        divideRoundHalfEven<CorrectionWidth>(line.offset + line.slope * m));
}

// Both temperature corrections as one fraction over 100000:
//   EMC:         m * (1 - T * c / 10000)            = m * (100000 - 10 * T * c) / 100000
//   wood groups: m * (1 + T * (4 * T - K + c) / 100000)
// that is m * (100000 + T * (Quadratic * (4 * T - K) + Linear * c)) / 100000, with the two
// weights of each type. The same exact fraction as each law on its own, so the same result; and
// no branch on the type, which a caller may change at every call.
constexpr std::int64_t CorrectionScale = 100000;

struct CorrectionLaw {
    std::int64_t quadratic;
    std::int64_t linear;
};

constexpr std::array<CorrectionLaw, MCCurves.size()> CorrectionLaws = {{
    {0, -10}, // EMC
    {1, 1},
    {1, 1},
    {1, 1},
    {1, 1},
}};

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
    // m on the calibration curve; resistances beyond the first and last point extend the end
    // segments.
    const std::int32_t m = curveMoisture(type, resistance);
    // K, needed by the wood groups only; EMC weighs it with 0.
    const std::int32_t k = correctionValue(m);

    // |4 * T - K| < 2^34 and |10 * c| < 2^19, so the weighted sum fits 64 bits; the products
    // after it may not.
    const CorrectionLaw& law = CorrectionLaws[type];
    const std::int64_t t = temperature;
    const std::int64_t sum = law.quadratic * (4 * t - k) + law.linear * coefficient;
    std::int64_t factor = 0;
    std::int64_t numerator = 0;
    if (multiplyAdd(t, sum, CorrectionScale, factor) && multiplyAdd(factor, m, 0, numerator)) {
        return saturate(divideRoundHalfEven<CorrectionScale>(numerator));
    }
    const Wide wide = (Wide{t} * sum + CorrectionScale) * m;
    return saturate(divideRoundHalfEven(wide, Wide{CorrectionScale}));
}

} // namespace fmc
