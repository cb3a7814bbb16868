#include "DecimalNumber.h"

#include <array>

namespace fmc::convert {

namespace {

// Significant digits kept: 10^18 still fits in 64 bits.
constexpr int KeptDigits = 18;

// Exponents beyond this make every number either too large or rounded to zero.
constexpr std::int64_t ExponentLimit = 1000000;

// A magnitude with more digits before the decimal point than this is refused.
constexpr std::int64_t MaxWholeDigits = 13;

constexpr std::array<std::uint64_t, KeptDigits + 1> PowersOfTen = [] {
    std::array<std::uint64_t, KeptDigits + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10;
    }
    return powers;
}();

// 10^n for n from 0 to 18.
std::uint64_t powerOfTen(std::int64_t n) {
    return PowersOfTen[static_cast<std::size_t>(n)];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The significant digits of a number as they are read: the first 18 in the mantissa, whether any
// after those is not zero, and how many were dropped.
struct DigitsRead {
    std::uint64_t mantissa = 0;
    int kept = 0;             // significant digits in the mantissa
    std::int64_t dropped = 0; // significant digits after those
    bool beyond = false;

    void add(char c) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (kept == 0 && digit == 0) {
            return; // a leading zero
        }
        if (kept < KeptDigits) {
            mantissa = mantissa * 10 + digit;
            ++kept;
        } else {
            ++dropped;
            beyond = beyond || digit != 0;
        }
    }
};

// Where a number written with points between groups of three digits ends: 1 to 3 digits (the
// first not 0), then ".ddd" once or more, then optionally a decimal comma and digits; npos when
// the text at `from` has not that shape, or runs on into an exponent or more digits and marks.
struct GroupedShape {
    std::size_t end = std::string_view::npos;
    int groups = 0;            // points
    bool commaDecimal = false; // a decimal comma after the groups
};
GroupedShape groupedShape(std::string_view text, std::size_t from) {
    const auto digitsFrom = [&text](std::size_t at) {
        std::size_t end = at;
        while (end < text.size() && isDigit(text[end])) {
            ++end;
        }
        return end - at;
    };
    GroupedShape shape;
    const std::size_t lead = digitsFrom(from);
    if (lead < 1 || lead > 3 || text[from] == '0') {
        return shape;
    }
    std::size_t at = from + lead;
    while (at < text.size() && text[at] == '.' && digitsFrom(at + 1) == 3) {
        at += 4;
        ++shape.groups;
    }
    if (shape.groups == 0) {
        return shape;
    }
    if (at + 1 < text.size() && text[at] == ',' && digitsFrom(at + 1) > 0) {
        shape.commaDecimal = true;
        at += 1 + digitsFrom(at + 1);
    }
    if (at < text.size() &&
        (text[at] == '.' || text[at] == ',' || text[at] == 'e' || text[at] == 'E')) {
        return shape;
    }
    shape.end = at;
    return shape;
}

} // namespace

std::optional<DecimalNumber::Read>
DecimalNumber::ReadPrefix(std::string_view text, bool commaIsDecimal, DecimalMark columnMark) {
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    char mark = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            fractionDigits += mark != 0 ? 1 : 0;
            if (digits > KeptDigits) {
                return ReadPrefixExact(text, commaIsDecimal, columnMark); // digits to drop
            }
        } else if (mark == 0 && (c == '.' || (commaIsDecimal && c == ','))) {
            mark = c;
        } else {
            break;
        }
    }
    // A sign, no digit, an exponent or a second mark next, a point that may group thousands:
    // the general reader decides.
    const bool goesOn =
        i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == '.' || text[i] == ',');
    const bool pointMayGroup = commaIsDecimal && mark == '.' && fractionDigits == 3;
    if (digits == 0 || goesOn || pointMayGroup) {
        return ReadPrefixExact(text, commaIsDecimal, columnMark);
    }
    // Leading zeros add nothing to the mantissa, and nothing is dropped.
    DecimalNumber number;
    number.mantissa_ = mantissa;
    number.exponent_ = mantissa == 0 ? 0 : -fractionDigits;
    const DecimalMark shown = mark == ','   ? DecimalMark::Comma
                              : mark == '.' ? DecimalMark::Point
                                            : DecimalMark::None;
    return Read{number, i, shown, false};
}

std::optional<DecimalNumber::Read>
DecimalNumber::ReadPrefixExact(std::string_view text, bool commaIsDecimal, DecimalMark columnMark) {
    DecimalNumber number;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        number.negative_ = text[i] == '-';
        ++i;
    }
    const std::size_t digitsFrom = i;
    bool anyDigit = false;
    char mark = 0; // the decimal mark read, if any
    std::int64_t fractionDigits = 0;
    DigitsRead digits;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            fractionDigits += mark != 0 ? 1 : 0;
            digits.add(c);
        } else if (mark == 0 && (c == '.' || (commaIsDecimal && c == ','))) {
            mark = c;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }

    // Where the decimal mark may be a comma, a point followed by exactly three digits may as well
    // group thousands: "1.500" is one and a half, or fifteen hundred.
    bool pointMayGroup = false;
    if (commaIsDecimal && mark == '.' && fractionDigits == 3) {
        const GroupedShape shape = groupedShape(text, digitsFrom);
        pointMayGroup = shape.end != std::string_view::npos;
        if (pointMayGroup) {
            const bool pointCanBeDecimal = shape.groups == 1 && !shape.commaDecimal;
            if (shape.commaDecimal || columnMark == DecimalMark::Comma) {
                // The points group thousands.
                DigitsRead grouped;
                std::int64_t decimals = 0;
                bool afterComma = false;
                for (std::size_t at = digitsFrom; at < shape.end; ++at) {
                    if (isDigit(text[at])) {
                        grouped.add(text[at]);
                        decimals += afterComma ? 1 : 0;
                    } else if (text[at] == ',') {
                        afterComma = true;
                    }
                }
                number.mantissa_ = grouped.mantissa;
                number.beyond_ = grouped.beyond;
                number.exponent_ = grouped.mantissa == 0 ? 0 : grouped.dropped - decimals;
                return Read{number, shape.end,
                            shape.commaDecimal ? DecimalMark::Comma : DecimalMark::None, false};
            }
            if (!(pointCanBeDecimal && columnMark == DecimalMark::Point)) {
                return Read{DecimalNumber{}, shape.end, DecimalMark::None, true};
            }
            // Else the point is the decimal mark, as the column shows; read on as such.
        }
    }
    // What the number itself shows its decimal mark to be (a point that may group shows nothing).
    DecimalMark shown = DecimalMark::None;
    if (mark == ',') {
        shown = DecimalMark::Comma;
    } else if (mark == '.' && !pointMayGroup) {
        shown = DecimalMark::Point;
    }

    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            for (; j < text.size() && isDigit(text[j]); ++j) {
                if (exponent < ExponentLimit) {
                    exponent = exponent * 10 + (text[j] - '0');
                }
            }
            i = j;
            if (negativeExponent) {
                exponent = -exponent;
            }
        }
        // An "e" without digits is not part of the number.
    }
    number.mantissa_ = digits.mantissa;
    number.beyond_ = digits.beyond;
    number.exponent_ = digits.mantissa == 0 ? 0 : digits.dropped - fractionDigits + exponent;
    return Read{number, i, shown, false};
}

std::optional<std::int64_t> DecimalNumber::RoundedTimesPowerOfTen(int shift) const {
    if (mantissa_ == 0) {
        return 0;
    }
    const std::int64_t exponent = exponent_ + shift;
    int digits = 1;
    while (digits < KeptDigits && mantissa_ >= powerOfTen(digits)) {
        ++digits;
    }
    if (digits + exponent > MaxWholeDigits) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    if (exponent >= 0) {
        // Here digits + exponent <= 13, so nothing was dropped and nothing overflows.
        value = mantissa_ * powerOfTen(exponent);
    } else if (exponent >= -KeptDigits) {
        const std::uint64_t unit = powerOfTen(-exponent);
        value = mantissa_ / unit;
        const std::uint64_t rest = mantissa_ % unit;
        const std::uint64_t half = unit / 2;
        // Exactly a half only when no digit beyond the mantissa is set.
        if (rest > half || (rest == half && (beyond_ || value % 2 != 0))) {
            ++value;
        }
    }
    // else: the value is below 10^-18 * 10^18 / 10 and rounds to zero.
    const auto magnitude = static_cast<std::int64_t>(value);
    return negative_ ? -magnitude : magnitude;
}

bool DecimalNumber::IsWholeTimesPowerOfTen(int shift) const {
    if (mantissa_ == 0) {
        return true;
    }
    if (beyond_) {
        return false;
    }
    const std::int64_t exponent = exponent_ + shift;
    if (exponent >= 0) {
        return true;
    }
    return exponent >= -KeptDigits && mantissa_ % powerOfTen(-exponent) == 0;
}

} // namespace fmc::convert
