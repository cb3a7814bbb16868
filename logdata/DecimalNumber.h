#pragma once
// A decimal number read from the text of a cell, held exactly enough to round it exactly: its
// first 18 significant digits, a power of ten, and whether any digit beyond those is not zero.
// Rounding and scaling by powers of ten are exact, so "2,8 M" becomes 2800 kilo-ohms and "20.5"
// rounds to 20 degrees without any binary fraction in between.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fmc::convert {

// A decimal mark: what a number shows, or what the numbers of a column show (None: nothing, or
// both).
enum class DecimalMark : std::uint8_t { None, Point, Comma };

class DecimalNumber {
public:
    // Reads a number at the start of text: an optional sign, digits with at most one decimal mark
    // (a point, or also a comma when commaIsDecimal), at least one digit, then an optional exponent
    // ("e" or "E", an optional sign, digits). Gives the number and the count of characters it
    // took; nothing when text does not begin with a number.
    //
    // Where the decimal mark may be a comma, points may also group thousands: a number of 1 to 3
    // digits (the first not 0) followed by groups ".ddd" ("1.500", "2.800", "1.500.000") reads
    // as whole thousands when columnMark is Comma (the column shows a decimal comma elsewhere),
    // and "1.500" as a decimal when it is Point; otherwise it is ambiguous (Read::ambiguous, no
    // value). With a decimal comma after the groups ("1.500,5") the points group thousands.
    //
    // A plain decimal (digits with at most one mark, 18 digits at most, nothing after it that
    // could go on with the number) is read directly, as nearly every cell of a log is one;
    // everything else by ReadPrefixExact. The two give the same for every text.
    struct Read;
    static std::optional<Read> ReadPrefix(std::string_view text, bool commaIsDecimal,
                                          DecimalMark columnMark = DecimalMark::None);
    // The same for any number: signs, exponents, digit groups, digits beyond 18.
    static std::optional<Read> ReadPrefixExact(std::string_view text, bool commaIsDecimal,
                                               DecimalMark columnMark = DecimalMark::None);

    // The same digits, power of ten, sign and digits beyond.
    bool operator==(const DecimalNumber&) const = default;

    bool Negative() const { return negative_ && !IsZero(); }
    bool IsZero() const { return mantissa_ == 0; }

    // The value times 10^shift, rounded to the nearest integer with halves to even. Nothing when
    // its magnitude reaches 10^13.
    std::optional<std::int64_t> RoundedTimesPowerOfTen(int shift) const;

    // Whether the value times 10^shift is a whole number.
    bool IsWholeTimesPowerOfTen(int shift) const;

private:
    // The value is (mantissa + a little more when beyond) * 10^exponent, with "a little more"
    // less than one unit of the mantissa's last digit.
    std::uint64_t mantissa_ = 0; // at most 18 digits
    std::int64_t exponent_ = 0;
    bool beyond_ = false; // a digit after the 18 kept ones is not zero
    bool negative_ = false;
};

struct DecimalNumber::Read {
    DecimalNumber number;
    std::size_t length;
    DecimalMark mark; // the decimal mark the text shows, for the column's record
    bool ambiguous;   // a point that may group thousands or mark decimals: no value
};

} // namespace fmc::convert
