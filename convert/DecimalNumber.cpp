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

} // namespace

std::optional<DecimalNumber::Read> DecimalNumber::ReadPrefix(std::string_view text,
                                                             bool commaIsDecimal) {
    DecimalNumber number;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        number.negative_ = text[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    bool afterMark = false;
    int kept = 0;             // significant digits in the mantissa
    std::int64_t dropped = 0; // significant digits after those
    std::int64_t fractionDigits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            fractionDigits += afterMark ? 1 : 0;
            const auto digit = static_cast<std::uint64_t>(c - '0');
            if (kept == 0 && digit == 0) {
                continue; // a leading zero
            }
            if (kept < KeptDigits) {
                number.mantissa_ = number.mantissa_ * 10 + digit;
                ++kept;
            } else {
                ++dropped;
                number.beyond_ = number.beyond_ || digit != 0;
            }
        } else if (!afterMark && (c == '.' || (commaIsDecimal && c == ','))) {
            afterMark = true;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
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
    number.exponent_ = number.mantissa_ == 0 ? 0 : dropped - fractionDigits + exponent;
    return Read{number, i};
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
