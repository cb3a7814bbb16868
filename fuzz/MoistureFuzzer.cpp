// Fuzzes the moisture model over its whole input space: any 32-bit temperature and resistance, any
// 16-bit coefficient, any 8-bit type. Built with the address and undefined-behaviour sanitizers
// (float-cast overflow included), so any overflow or invalid conversion stops the run. Checks:
// - a type above 4 gives 0;
// - for every type 0 to 4 the result equals a plain exact evaluation of the model, with each of
//   m, K and the result rounded half to even and held to the signed 32-bit range;
// - for temperatures within +-10000 degrees and resistances from 0 up, the result also equals the
//   meter makers' evaluation in double precision, step by step.
//
// Input: temperature (4 bytes), resistance (4), coefficient (2), type (1), then a byte of flags
// that fold the values into the range of exact results (bit 0: temperature into +-10000, bit 1:
// resistance to 0 and up, bit 2: type into 0 to 4), so that both halves of the space get their
// share of the runs. Missing bytes count as 0.

#include "DoubleModel.h"
#include "Moisture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using fmc::MCCurves;
using fmc::OtporPoints;
using fmc::TKorK;
using fmc::TKorMC;

__extension__ using Wide = __int128;

// The segment of the calibration curve: the largest i in 1..7 with OtporPoints[i] <= resistance,
// else 0.
int curveSegment(std::int32_t resistance) {
    int i = 7;
    while (i > 0 && resistance < OtporPoints[i]) {
        --i;
    }
    return i;
}

// The segment of the correction table: the smallest j in 1..5 with m <= TKorMC[j], else 6.
int correctionSegment(std::int32_t m) {
    int j = 1;
    while (j < 6 && m > TKorMC[j]) {
        ++j;
    }
    return j;
}

// --- Exact evaluation ---

std::int32_t toInt32Range(Wide value) {
    const Wide low = std::numeric_limits<std::int32_t>::min();
    const Wide high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

// numerator / denominator (denominator > 0) to the nearest integer, halves to even: round half
// up, then step back from an odd result where the fraction was exactly a half.
Wide roundHalfEven(Wide numerator, Wide denominator) {
    // floor((numerator / denominator + 1/2)), as one fraction over 2 * denominator.
    const Wide shifted = 2 * numerator + denominator;
    const Wide twiceDenominator = 2 * denominator;
    const bool exact = shifted % twiceDenominator == 0; // the fraction was exactly a half
    Wide up = shifted / twiceDenominator;
    if (!exact && shifted < 0) {
        --up; // division truncates towards zero; the floor lies below
    }
    if (exact && up % 2 != 0) {
        --up;
    }
    return up;
}

// The value at x of the line through (x0, y0) and (x1, y1), x0 != x1.
std::int32_t exactLine(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                       std::int32_t x) {
    Wide numerator = (Wide{y1} - y0) * (Wide{x} - x0) + Wide{y0} * (Wide{x1} - x0);
    Wide denominator = Wide{x1} - x0;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return toInt32Range(roundHalfEven(numerator, denominator));
}

std::int32_t exactModel(std::int32_t temperature, std::int32_t resistance, int type,
                        std::int16_t coefficient) {
    const int i = curveSegment(resistance);
    const auto& curve = MCCurves[static_cast<std::size_t>(type)];
    const std::int32_t m =
        exactLine(OtporPoints[i + 1], OtporPoints[i], curve[i + 1], curve[i], resistance);
    const Wide t = temperature;
    if (type == 0) {
        return toInt32Range(roundHalfEven(Wide{m} * 10000 - Wide{m} * t * coefficient, 10000));
    }
    const int j = correctionSegment(m);
    const std::int32_t k = exactLine(TKorMC[j - 1], TKorMC[j], TKorK[j - 1], TKorK[j], m);
    return toInt32Range(roundHalfEven(((4 * t - k + coefficient) * t + 100000) * m, 100000));
}

[[noreturn]] void fail(const char* what, std::int32_t temperature, std::int32_t resistance,
                       int type, std::int16_t coefficient, std::int32_t result,
                       std::int32_t expected) {
    std::fprintf(stderr, "%s: T=%d R=%d type=%d c=%d gives %d, expected %d\n", what, temperature,
                 resistance, type, coefficient, result, expected);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[12] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    std::int32_t temperature = 0;
    std::int32_t resistance = 0;
    std::int16_t coefficient = 0;
    std::memcpy(&temperature, bytes, 4);
    std::memcpy(&resistance, bytes + 4, 4);
    std::memcpy(&coefficient, bytes + 8, 2);
    std::uint8_t type = bytes[10];
    const std::uint8_t flags = bytes[11];
    if ((flags & 1) != 0) {
        temperature =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(temperature) % 20001) - 10000;
    }
    if ((flags & 2) != 0) {
        resistance &= std::numeric_limits<std::int32_t>::max();
    }
    if ((flags & 4) != 0) {
        type = static_cast<std::uint8_t>(type % 5);
    }

    const std::int32_t result = fmc::CalcMC(temperature, resistance, type, coefficient);
    if (type > 4) {
        if (result != 0) {
            fail("a type above 4", temperature, resistance, type, coefficient, result, 0);
        }
        return 0;
    }
    const std::int32_t exact = exactModel(temperature, resistance, type, coefficient);
    if (result != exact) {
        fail("differs from the exact evaluation", temperature, resistance, type, coefficient,
             result, exact);
    }
    if (temperature >= -10000 && temperature <= 10000 && resistance >= 0) {
        const std::int32_t reference =
            fmc::test::doubleModel(temperature, resistance, type, coefficient).result;
        if (result != reference) {
            fail("differs from the double-precision evaluation", temperature, resistance, type,
                 coefficient, result, reference);
        }
    }
    return 0;
}
