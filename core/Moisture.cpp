#include "Moisture.h"

#include <array>
#include <cstddef>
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

// The same for a denominator known when compiling, so that the compiler divides by multiplying
// with its reciprocal instead of dividing, and for a numerator within +-2^60. Its steps are
// comparisons added as 0 or 1 rather than branches: which way a rounding goes is as good as
// random, so a branch would be mispredicted half of the time.
template <std::int64_t Denominator>
constexpr std::int64_t roundedQuotientBy(std::int64_t numerator) {
    static_assert(Denominator > 0);
    // An even multiple of the denominator, at least 2^60: added, it makes the numerator positive
    // (so the quotient is the floor) and adds an even number to the quotient, which keeps its
    // rounding; that number is taken off at the end.
    constexpr std::uint64_t OffsetQuotient = ((std::uint64_t{1} << 60) / Denominator + 2) / 2 * 2;
    const std::uint64_t n = static_cast<std::uint64_t>(numerator) + OffsetQuotient * Denominator;
    std::uint64_t quotient = n / Denominator;
    const std::uint64_t remainder = n - quotient * Denominator;
    // Up when more than half remains, or exactly half and the floor is odd: with the floor's
    // lowest bit added, twice the remainder exceeds the denominator in just these cases (when
    // less than half remains, twice the remainder is at most Denominator - 1).
    quotient += 2 * remainder + (quotient & 1) > Denominator ? 1 : 0;
    return static_cast<std::int64_t>(quotient - OffsetQuotient);
}

// The model in 64-bit integers. Its inputs: resistances from 0 up, temperatures within
// +-FastTemperatureLimit degrees, any coefficient, types 0 to 4. There every value fits with room:
// - the curve's numerator: a moisture of at most 10900 times the widest segment's width (below
//   2^30), plus a rise of at most 4800 times a scaled distance from the segment's end (below
//   2^31); so below 2^46;
// - m, the moisture from the curve, lies between -1364 and 11433 (it falls with the resistance,
//   from its value at 0 to its value at the largest resistance), so |m| < 2^14;
// - EMC: |10000 - temperature * coefficient| < 10000 + 10000 * 32768 < 2^29, times m below 2^43;
// - the wood groups: K lies between 743 and 2432, so |4 * temperature - K + coefficient| < 2^17,
//   times the temperature below 2^31, plus 100000 below 2^32, times m below 2^46;
// - both results, the last values divided by 10000 or 100000, lie within +-2^30, so nothing
//   saturates.
constexpr std::int32_t FastTemperatureLimit = 10000;

// Every segment of the calibration curves divides by the same constant: the widest segment's
// width. The others' widths divide it (they are 9 times powers of ten), so a segment's line over
// its own width, numerator and width multiplied by the quotient, keeps its value and thus its
// rounding. So no branch depends on the segment, only which table row is read.
constexpr std::int64_t CurveWidth = std::int64_t{OtporPoints[8]} - OtporPoints[7];

struct CurveSegment {
    std::int64_t end;   // OtporPoints[i + 1]: segment i runs from OtporPoints[i] to it
    std::int64_t scale; // CurveWidth / (OtporPoints[i + 1] - OtporPoints[i])
};

constexpr std::array<CurveSegment, 8> CurveSegments = [] {
    std::array<CurveSegment, 8> segments{};
    for (std::size_t i = 0; i < segments.size(); ++i) {
        segments[i] = {OtporPoints[i + 1], CurveWidth / (OtporPoints[i + 1] - OtporPoints[i])};
    }
    return segments;
}();

constexpr bool everyCurveSegmentScalesExactly() {
    for (std::size_t i = 0; i < CurveSegments.size(); ++i) {
        if (CurveSegments[i].scale * (OtporPoints[i + 1] - OtporPoints[i]) != CurveWidth) {
            return false;
        }
    }
    return true;
}
static_assert(everyCurveSegmentScalesExactly());

// The uncorrected moisture m of a curve at a resistance from 0 up: on its segment, the line
// through both ends, rounded once, as Interpolate gives it.
constexpr std::int64_t curveAt(const std::array<std::int32_t, 9>& curve, std::int64_t resistance) {
    // The segment: the largest i in 1..7 with OtporPoints[i] <= resistance, else 0. Counted
    // rather than searched, so that no branch depends on the resistance.
    std::size_t i = 0;
    for (std::size_t point = 1; point < 8; ++point) {
        i += resistance >= OtporPoints[point] ? 1 : 0;
    }
    const CurveSegment& segment = CurveSegments[i];
    const std::int64_t low = curve[i + 1]; // the moisture at the segment's end
    const std::int64_t rise = curve[i] - low;
    return roundedQuotientBy<CurveWidth>(low * CurveWidth +
                                         rise * segment.scale * (segment.end - resistance));
}

// The same for the correction value K: every segment over one width, 2000, which each segment's
// width divides.
constexpr std::int64_t CorrectionWidth = 2000;

struct CorrectionSegment {
    std::int64_t start;           // TKorMC[j - 1]: segment j runs from it to TKorMC[j]
    std::int64_t scaledRise;      // (TKorK[j] - TKorK[j - 1]) * CorrectionWidth / its width
    std::int64_t startTimesWidth; // TKorK[j - 1] * CorrectionWidth
};

constexpr std::array<CorrectionSegment, 6> CorrectionSegments = [] {
    std::array<CorrectionSegment, 6> segments{};
    for (std::size_t j = 1; j <= segments.size(); ++j) {
        const std::int64_t scale = CorrectionWidth / (TKorMC[j] - TKorMC[j - 1]);
        segments[j - 1] = {TKorMC[j - 1], (TKorK[j] - TKorK[j - 1]) * scale,
                           TKorK[j - 1] * CorrectionWidth};
    }
    return segments;
}();

constexpr bool everyCorrectionSegmentScalesExactly() {
    for (std::size_t j = 1; j < TKorMC.size(); ++j) {
        if (CorrectionWidth % (TKorMC[j] - TKorMC[j - 1]) != 0) {
            return false;
        }
    }
    return true;
}
static_assert(everyCorrectionSegmentScalesExactly());

// The correction value K of the wood groups at a moisture m within +-2^14, as Interpolate gives
// it.
constexpr std::int64_t correctionAt(std::int64_t m) {
    // The segment: the smallest j in 1..5 with m <= TKorMC[j], else 6.
    std::size_t j = 1;
    for (std::size_t point = 1; point < 6; ++point) {
        j += m > TKorMC[point] ? 1 : 0;
    }
    const CorrectionSegment& segment = CorrectionSegments[j - 1];
    return roundedQuotientBy<CorrectionWidth>(segment.scaledRise * (m - segment.start) +
                                              segment.startTimesWidth);
}

// The bounds of m and K the 64-bit way relies on, from the tables: every curve falls from
// resistance 0 (segment 0) to the largest resistance (segment 7), and K falls as m rises.
constexpr bool moistureAndCorrectionWithinBounds() {
    constexpr std::int64_t MoistureBound = std::int64_t{1} << 14;
    constexpr std::int64_t CorrectionBound = std::int64_t{1} << 12;
    for (const auto& curve : MCCurves) {
        for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
            if (curve[i] <= curve[i + 1]) {
                return false;
            }
        }
        const std::int64_t highest = curveAt(curve, 0);
        const std::int64_t lowest = curveAt(curve, std::numeric_limits<std::int32_t>::max());
        if (highest >= MoistureBound || lowest <= -MoistureBound || correctionAt(highest) < 0 ||
            correctionAt(lowest) >= CorrectionBound) {
            return false;
        }
    }
    for (std::size_t j = 0; j + 1 < TKorK.size(); ++j) {
        if (TKorK[j] <= TKorK[j + 1]) {
            return false;
        }
    }
    return true;
}
static_assert(moistureAndCorrectionWithinBounds());

// CalcMC for the inputs described at FastTemperatureLimit: the same steps as CalcMCExact in
// 64-bit integers, each division by a constant.
std::int32_t calcMCIn64Bits(std::int32_t temperature, std::int32_t resistance, std::uint8_t type,
                            std::int16_t coefficient) {
    const std::int64_t m = curveAt(MCCurves[type], resistance);
    const std::int64_t t = temperature;
    const std::int64_t c = coefficient;
    if (type == 0) {
        // m * (1 - temperature * coefficient / 10000)
        return static_cast<std::int32_t>(roundedQuotientBy<10000>(m * (10000 - t * c)));
    }
    const std::int64_t k = correctionAt(m);
    // m * (1 + temperature * (4 * temperature - K + coefficient) / 100000)
    return static_cast<std::int32_t>(roundedQuotientBy<100000>(((4 * t - k + c) * t + 100000) * m));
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
    if (type < CalibrationTypes && resistance >= 0 && temperature >= -FastTemperatureLimit &&
        temperature <= FastTemperatureLimit) {
        return calcMCIn64Bits(temperature, resistance, type, coefficient);
    }
    return CalcMCExact(temperature, resistance, type, coefficient);
}

std::int32_t CalcMCExact(std::int32_t temperature, std::int32_t resistance, std::uint8_t type,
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
