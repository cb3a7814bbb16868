#include "DecimalNumber.h"

namespace fmc::convert {

namespace {

// Exponents beyond this make every number either too large or rounded to zero.
constexpr std::int64_t ExponentLimit = 1000000;

// A magnitude with more digits before the decimal point than this is refused.
constexpr std::int64_t MaxWholeDigits = 13;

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
    std::int64_t fractionDigits = 0;
    std::size_t trailingZeros = 0; // zeros read after the last nonzero significant digit
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            if (afterMark) {
                ++fractionDigits;
            }
            if (c == '0') {
                if (number.count_ != 0) {
                    ++trailingZeros;
                }
                continue;
            }
            // A nonzero digit: the zeros before it are significant after all.
            if (number.count_ + trailingZeros + 1 > MaxDigits) {
                return std::nullopt;
            }
            for (; trailingZeros > 0; --trailingZeros) {
                number.digits_[number.count_++] = 0;
            }
            number.digits_[number.count_++] = static_cast<std::uint8_t>(c - '0');
        } else if (!afterMark && (c == '.' || (commaIsDecimal && c == ','))) {
            afterMark = true;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }

    // value = significant digits * 10^(trailing zeros - fraction digits) * 10^exponent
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
    number.exponent_ = static_cast<std::int64_t>(trailingZeros) - fractionDigits + exponent;
    if (number.count_ == 0) {
        number.exponent_ = 0;
    }
    return Read{number, i};
}

std::optional<std::int64_t> DecimalNumber::RoundedTimesPowerOfTen(int shift) const {
    if (count_ == 0) {
        return 0;
    }
    const std::int64_t exponent = exponent_ + shift;
    const auto count = static_cast<std::int64_t>(count_);
    const std::int64_t wholeDigits = count + exponent;
    if (wholeDigits > MaxWholeDigits) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    if (exponent >= 0) {
        for (std::size_t k = 0; k < count_; ++k) {
            value = value * 10 + digits_[k];
        }
        for (std::int64_t k = 0; k < exponent; ++k) {
            value *= 10;
        }
    } else if (wholeDigits >= 0) {
        const auto whole = static_cast<std::size_t>(wholeDigits);
        for (std::size_t k = 0; k < whole; ++k) {
            value = value * 10 + digits_[k];
        }
        // The first dropped digit decides; after a 5, any further digit (none is a trailing zero)
        // means more than a half.
        const std::uint8_t first = digits_[whole];
        const bool moreAfterFirst = whole + 1 < count_;
        if (first > 5 || (first == 5 && (moreAfterFirst || value % 2 != 0))) {
            ++value;
        }
    }
    // else: the value is below 0.1 and rounds to zero.
    return negative_ ? -value : value;
}

bool DecimalNumber::IsWholeTimesPowerOfTen(int shift) const {
    return count_ == 0 || exponent_ + shift >= 0;
}

} // namespace fmc::convert
