#pragma once
// The cells of the shape nearly every cell of a log has, read at once: a number of up to nine
// digits with at most one decimal mark and up to nine decimals (a point before exactly three
// digits excepted, which may group thousands where a comma is a decimal mark too), for a
// resistance followed by nothing or by a unit letter. Each function gives what the general reader
// of its kind (CellReading) gives for such a cell, and nothing for any other cell, which the
// general reader reads: a value with a problem, a blank, a sign where none is read, an exponent, a
// unit in words. Defined here, so that the converter's readers of whole rows inline them.

#include "CellReading.h"
#include "DecimalNumber.h"
#include "Moisture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace fmc::convert {

template <class T> struct UsualValue {
    T value;
    DecimalMark mark; // the decimal mark the cell shows
};

// The power of ten from a resistance unit's first letter to kilo-ohms: "k" or "K" 0, "M" 3,
// "G" 6; nothing for any other letter.
inline std::optional<int> UnitLetterExponent(char letter) {
    switch (letter) {
    case 'k':
    case 'K':
        return 0;
    case 'M':
        return 3;
    case 'G':
        return 6;
    default:
        return std::nullopt;
    }
}

// The readers' common steps.
namespace usual {

// A number of the shape nearly every cell of a log holds: an optional minus sign (where
// `sign`), 1 to 9 digits, then optionally a decimal mark and 1 to 9 digits, with nothing after it
// that could go on with the number. A point before exactly three digits, which may group thousands
// where a comma is a decimal mark too, is not of this shape. Read at once; for any such text the
// value is the one DecimalNumber::ReadPrefix gives.
struct UsualNumber {
    std::uint64_t digits = 0; // without the mark
    int decimals = 0;         // digits after the mark
    bool negative = false;
    DecimalMark mark = DecimalMark::None;
    std::size_t length = 0; // of the text it took
};

inline std::optional<UsualNumber> usualNumber(std::string_view cell, bool commaIsDecimal,
                                              bool sign) {
    constexpr std::ptrdiff_t MostDigits = 9;
    const char* at = cell.data();
    const char* const end = at + cell.size();
    UsualNumber number;
    if (sign && at != end && *at == '-') {
        number.negative = true;
        ++at;
    }
    std::uint64_t digits = 0;
    const auto isDigit = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
    const char* const wholeFrom = at;
    while (at != end && isDigit(*at)) {
        digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
        ++at;
    }
    if (at == wholeFrom || at - wholeFrom > MostDigits) {
        return std::nullopt;
    }
    if (at != end && (*at == '.' || (commaIsDecimal && *at == ','))) {
        number.mark = *at == '.' ? DecimalMark::Point : DecimalMark::Comma;
        const char* const decimalsFrom = ++at;
        while (at != end && isDigit(*at)) {
            digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
            ++at;
        }
        const std::ptrdiff_t decimals = at - decimalsFrom;
        if (decimals == 0 || decimals > MostDigits ||
            (commaIsDecimal && number.mark == DecimalMark::Point && decimals == 3)) {
            return std::nullopt;
        }
        number.decimals = static_cast<int>(decimals);
    }
    if (at != end && (*at == '.' || *at == ',' || *at == 'e' || *at == 'E')) {
        return std::nullopt;
    }
    number.digits = digits;
    number.length = static_cast<std::size_t>(at - cell.data());
    return number;
}

inline constexpr std::array<std::uint64_t, 19> PowersOfTen = [] {
    std::array<std::uint64_t, 19> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10;
    }
    return powers;
}();

// digits / unit, rounded to the nearest integer with halves to even.
inline std::uint64_t halvesToEven(std::uint64_t digits, std::uint64_t unit) {
    std::uint64_t quotient = digits / unit;
    const std::uint64_t rest = digits % unit;
    if (rest > unit / 2 || (rest == unit / 2 && quotient % 2 != 0)) {
        ++quotient;
    }
    return quotient;
}
template <std::uint64_t Unit> inline std::uint64_t halvesToEven(std::uint64_t digits) {
    return halvesToEven(digits, Unit);
}

// A usual number times 10^shift, rounded to the nearest integer with halves to even; nothing
// where its magnitude reaches 10^13 (the general reader's limit, far beyond any value read).
inline std::optional<std::int64_t> usualTimesPowerOfTen(const UsualNumber& number, int shift) {
    constexpr std::uint64_t Limit = 10000000000000; // 10^13
    const int exponent = shift - number.decimals;
    std::uint64_t magnitude = 0;
    if (exponent >= 0) {
        // The largest digits that stay below the limit, for each exponent.
        static constexpr auto Below = [] {
            std::array<std::uint64_t, 14> below{};
            for (std::size_t e = 0; e < below.size(); ++e) {
                below[e] = Limit / PowersOfTen[e];
            }
            return below;
        }();
        if (exponent >= static_cast<int>(Below.size()) ||
            number.digits >= Below[static_cast<std::size_t>(exponent)]) {
            return std::nullopt;
        }
        magnitude = number.digits * PowersOfTen[static_cast<std::size_t>(exponent)];
    } else {
        // The usual units divided by as constants, which costs a multiplication.
        switch (exponent) {
        case -1:
            magnitude = halvesToEven<10>(number.digits);
            break;
        case -2:
            magnitude = halvesToEven<100>(number.digits);
            break;
        default:
            magnitude =
                halvesToEven(number.digits, PowersOfTen[static_cast<std::size_t>(-exponent)]);
            break;
        }
        if (magnitude >= Limit) {
            return std::nullopt;
        }
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return number.negative ? -value : value;
}

// A cell of a usual number alone, times 10^shift and rounded with halves to even.
inline std::optional<UsualValue<std::int64_t>>
numberAlone(std::string_view cell, bool commaIsDecimal, bool sign, int shift) {
    const auto usual = usualNumber(cell, commaIsDecimal, sign);
    if (!usual || usual->length != cell.size()) {
        return std::nullopt;
    }
    const auto value = usualTimesPowerOfTen(*usual, shift);
    if (!value) {
        return std::nullopt;
    }
    return UsualValue<std::int64_t>{*value, usual->mark};
}

} // namespace usual

// A resistance in whole kilo-ohms: the number alone (in 10^bareUnitExponent kilo-ohms), or
// followed by "k", "K", "M" or "G", with or without one blank between.
inline std::optional<UsualValue<std::int32_t>>
UsualResistance(std::string_view cell, bool commaIsDecimal, int bareUnitExponent) {
    const auto usual = usual::usualNumber(cell, commaIsDecimal, false);
    if (!usual) {
        return std::nullopt;
    }
    std::string_view unit = cell.substr(usual->length);
    int exponent = bareUnitExponent;
    if (!unit.empty()) {
        unit.remove_prefix(unit.front() == ' ' ? 1 : 0);
        if (unit.size() != 1) {
            return std::nullopt;
        }
        const auto letter = UnitLetterExponent(unit.front());
        if (!letter) {
            return std::nullopt;
        }
        exponent = *letter;
    }
    const auto kiloOhms = usual::usualTimesPowerOfTen(*usual, exponent);
    if (!kiloOhms || *kiloOhms > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return UsualValue<std::int32_t>{static_cast<std::int32_t>(*kiloOhms), usual->mark};
}

// A temperature in whole degrees, the number alone; a minus sign is read.
inline std::optional<UsualValue<std::int32_t>> UsualTemperature(std::string_view cell,
                                                                bool commaIsDecimal) {
    const auto degrees = usual::numberAlone(cell, commaIsDecimal, true, 0);
    if (!degrees) {
        return std::nullopt;
    }
    return UsualValue<std::int32_t>{static_cast<std::int32_t>(degrees->value), degrees->mark};
}

// A value of the kiln air in hundredths, the number alone.
inline std::optional<UsualValue<std::int64_t>> UsualAirValue(std::string_view cell,
                                                             bool commaIsDecimal) {
    return usual::numberAlone(cell, commaIsDecimal, false, 2);
}

// A temperature coefficient in hundredths with at most two decimals, within the range of `type`;
// a minus sign is read.
inline std::optional<UsualValue<std::int16_t>>
UsualCoefficient(std::string_view cell, bool commaIsDecimal, std::uint8_t type) {
    const auto usual = usual::usualNumber(cell, commaIsDecimal, true);
    if (!usual || usual->length != cell.size() || usual->decimals > 2) {
        return std::nullopt;
    }
    const auto hundredths = usual::usualTimesPowerOfTen(*usual, 2);
    if (!hundredths || CoefficientProblem(type, *hundredths) != RowProblem::None) {
        return std::nullopt;
    }
    return UsualValue<std::int16_t>{static_cast<std::int16_t>(*hundredths), usual->mark};
}

// A calibration type: "1" to "4", or "EMC" in any case (0).
inline std::optional<std::uint8_t> UsualType(std::string_view cell) {
    if (cell.size() == 1 && cell[0] >= '1' && cell[0] <= '4') {
        return static_cast<std::uint8_t>(cell[0] - '0');
    }
    const auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    if (cell.size() == 3 && lower(cell[0]) == 'e' && lower(cell[1]) == 'm' &&
        lower(cell[2]) == 'c') {
        return 0;
    }
    return std::nullopt;
}

} // namespace fmc::convert
