// Fuzzes the moisture model over its whole input space: any 32-bit temperature and resistance, any
// 16-bit coefficient, any 8-bit type. Built with the address and undefined-behaviour sanitizers
// (float-cast overflow included), so any overflow or invalid conversion stops the run.
//
// For every input the result must equal CalcMCExact's: the model in 128-bit integers, which
// CalcMC computes its own way within the range of exact results.
//
// Where the double-precision evaluation is exact (temperatures within +-10000 degrees, resistances
// from 0 up, types 0 to 4) the result must equal it. Everywhere else nothing independent gives the
// exact value, so the run checks what the model must do for any input, m being the uncorrected
// moisture (the result at 0 degrees):
// - a type above 4 gives 0;
// - at 0 degrees the coefficient changes nothing, nor does the temperature for EMC with
//   coefficient 0;
// - at the last decade point (1 TOhm) the moisture is 0 at any temperature and coefficient;
// - m never rises with the resistance;
// - one more hundredth of coefficient moves the result only one way: for EMC against the sign of
//   temperature times m, for the wood groups with it (the correction is linear in the
//   coefficient, and rounding and saturation keep the order);
// - for EMC only the product of temperature and coefficient counts, so negating both changes
//   nothing.
// (The result is a signed 32-bit value by its type, so its range needs no check; a value saturated
// to the wrong bound breaks the order in the coefficient where the exact value crosses it.)
//
// Input: temperature (4 bytes), resistance (4), coefficient (2), type (1), then a byte of flags
// that fold the values into the range of exact results (bit 0: temperature into +-10000, bit 1:
// resistance to 0 and up, bit 2: type into 0 to 4), so that both halves of the space get their
// share of the runs. Missing bytes count as 0.

#include "DoubleModel.h"
#include "Moisture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int16_t Int16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int16_t Int16Max = std::numeric_limits<std::int16_t>::max();

// The resistance of the last decade point, where every calibration curve is at 0.
constexpr std::int32_t LastPoint = fmc::OtporPoints.back();

struct Input {
    std::int32_t temperature;
    std::int32_t resistance;
    std::uint8_t type;
    std::int16_t coefficient;
};

[[noreturn]] void fail(const char* what, const Input& in, std::int32_t result,
                       std::int32_t expected) {
    std::fprintf(stderr, "%s: T=%d R=%d type=%d c=%d gives %d, expected %d\n", what, in.temperature,
                 in.resistance, in.type, in.coefficient, result, expected);
    std::abort();
}

int sign(std::int64_t value) {
    return (value > 0) - (value < 0);
}

// The checks that hold for every input of types 0 to 4.
void checkAnyInput(const Input& in, std::int32_t result) {
    const std::int32_t m = fmc::CalcMC(0, in.resistance, in.type, 0);

    const std::int32_t atZero = fmc::CalcMC(0, in.resistance, in.type, in.coefficient);
    if (atZero != m) {
        fail("the coefficient changes the result at 0 degrees", in, atZero, m);
    }
    if (in.type == 0 && in.coefficient == 0 && result != m) {
        fail("the temperature changes EMC with coefficient 0", in, result, m);
    }

    const std::int32_t atLastPoint =
        fmc::CalcMC(in.temperature, LastPoint, in.type, in.coefficient);
    if (atLastPoint != 0) {
        fail("the moisture at the last decade point", in, atLastPoint, 0);
    }

    if (in.resistance < Int32Max) {
        const std::int32_t next = fmc::CalcMC(0, in.resistance + 1, in.type, 0);
        if (next > m) {
            fail("the uncorrected moisture rises with the resistance (at R+1)", in, next, m);
        }
    }

    if (in.coefficient < Int16Max) {
        const auto larger = static_cast<std::int16_t>(in.coefficient + 1);
        const std::int32_t stepped = fmc::CalcMC(in.temperature, in.resistance, in.type, larger);
        const int direction =
            (in.type == 0 ? -1 : 1) * sign(in.temperature) * sign(std::int64_t{m});
        const bool wrongWay = (direction > 0 && stepped < result) ||
                              (direction < 0 && stepped > result) ||
                              (direction == 0 && stepped != result);
        if (wrongWay) {
            fail("one more hundredth of coefficient moves the result the wrong way (at c+1)", in,
                 stepped, result);
        }
    }

    if (in.type == 0 && in.temperature != Int32Min && in.coefficient != Int16Min) {
        const std::int32_t negated = fmc::CalcMC(-in.temperature, in.resistance, 0,
                                                 static_cast<std::int16_t>(-in.coefficient));
        if (negated != result) {
            fail("EMC with temperature and coefficient negated", in, negated, result);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[12] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    Input in{};
    std::memcpy(&in.temperature, bytes, 4);
    std::memcpy(&in.resistance, bytes + 4, 4);
    std::memcpy(&in.coefficient, bytes + 8, 2);
    in.type = bytes[10];
    const std::uint8_t flags = bytes[11];
    if ((flags & 1) != 0) {
        in.temperature =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(in.temperature) % 20001) - 10000;
    }
    if ((flags & 2) != 0) {
        in.resistance &= Int32Max;
    }
    if ((flags & 4) != 0) {
        in.type = static_cast<std::uint8_t>(in.type % fmc::CalibrationTypes);
    }

    const std::int32_t result = fmc::CalcMC(in.temperature, in.resistance, in.type, in.coefficient);
    const std::int32_t exact =
        fmc::CalcMCExact(in.temperature, in.resistance, in.type, in.coefficient);
    if (result != exact) {
        fail("differs from CalcMCExact", in, result, exact);
    }
    if (in.type >= fmc::CalibrationTypes) {
        if (result != 0) {
            fail("a type above 4", in, result, 0);
        }
        return 0;
    }
    checkAnyInput(in, result);
    if (in.temperature >= -10000 && in.temperature <= 10000 && in.resistance >= 0) {
        const std::int32_t reference =
            fmc::test::doubleModel(in.temperature, in.resistance, in.type, in.coefficient).result;
        if (result != reference) {
            fail("differs from the double-precision evaluation", in, result, reference);
        }
    }
    return 0;
}
