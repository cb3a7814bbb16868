#pragma once
// A decimal number read from the text of a cell, held exactly: its significant digits and a power
// of ten. Rounding and scaling by powers of ten are exact, so "2,8 M" becomes 2800 kilo-ohms and
// "20.5" rounds to 20 degrees without any binary fraction in between.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fmc::convert {

class DecimalNumber {
public:
    // Digits read at most; a longer number is not read.
    static constexpr std::size_t MaxDigits = 128;

    // Reads a number at the start of text: an optional sign, digits with at most one decimal mark
    // (a point, or also a comma when commaIsDecimal), at least one digit, then an optional exponent
    // ("e" or "E", an optional sign, digits). Gives the number and the count of characters it
    // took; nothing when text does not begin with a number.
    struct Read;
    static std::optional<Read> ReadPrefix(std::string_view text, bool commaIsDecimal);

    bool Negative() const { return negative_ && count_ != 0; }
    bool IsZero() const { return count_ == 0; }

    // The value times 10^shift, rounded to the nearest integer with halves to even. Nothing when
    // its magnitude reaches 10^13.
    std::optional<std::int64_t> RoundedTimesPowerOfTen(int shift) const;

    // Whether the value times 10^shift is a whole number.
    bool IsWholeTimesPowerOfTen(int shift) const;

private:
    // Significant digits (no leading or trailing zeros), most significant first, as values 0..9;
    // the value is digits * 10^exponent. Zero has no digits.
    std::array<std::uint8_t, MaxDigits> digits_{};
    std::size_t count_ = 0;
    std::int64_t exponent_ = 0;
    bool negative_ = false;
};

struct DecimalNumber::Read {
    DecimalNumber number;
    std::size_t length;
};

} // namespace fmc::convert
