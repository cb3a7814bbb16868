#pragma once
// Conversion between whole numbers and the texts the user types and reads, and the user's number
// format (decimal and digit-group separator). Texts are UTF-8; every character these
// conversions accept or produce is ASCII.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace fmc {

// The two separators of the user's number format, single ASCII characters.
struct NumberFormat {
    char decimalSeparator = '.';
    char digitGroupSeparator = ',';
};

// The number format shared by the whole program (initially the defaults "." and ",").
NumberFormat GetNumberFormat();
void SetNumberFormat(NumberFormat format);

// A whole number typed by the user: leading spaces or tabs, an optional sign, an optional radix
// prefix ("$", "x", "X", "0x", "0X" hexadecimal, "%" binary, "&" octal), then digits of that
// radix. Gives no value for any other text, for a text longer than 255 characters and for a
// number outside the signed 32-bit range.
std::optional<std::int32_t> TextToInt(std::string_view text);

// Plain decimal text: "-" for a negative number, no plus sign, no blanks, no digit groups.
std::string IntToText(std::int32_t n);

// A value in hundredths as text with one decimal (rounded half away from zero) or two decimals,
// with the given decimal separator: the window passes that of the user's number format, the
// converter that of the file it writes. Reads no program-wide state, so texts for different
// formats can be made at the same time.
std::string HundredthsText(std::int32_t value, int decimals, char decimalSeparator);
// The same text appended to `text`: for the converter, which writes it for every row.
void AppendHundredthsText(std::string& text, std::int32_t value, int decimals,
                          char decimalSeparator);
// The decimal digits of `value` written at `out` (at most 20 bytes); gives the end of the text.
char* WriteDigits(char* out, std::uint64_t value);
// The same text written at `out`, which must have room for HundredthsTextRoom bytes; gives the
// end of the text written.
inline constexpr std::size_t HundredthsTextRoom = 24;
char* WriteAnyHundredthsText(char* out, std::int32_t value, int decimals, char separator);
// A number of tenths as text with its one decimal and the given separator, written at `out`
// (room for HundredthsTextRoom bytes); gives the end of the text.
char* WriteAnyTenthsText(char* out, std::int64_t tenths, char separator);
// The texts of 0.0 to 99.9, by tenths, four bytes each: the whole digits, a place for the
// separator, the tenth, and below 10.0 a fourth byte that is not part of the text.
inline constexpr auto TenthsTexts = [] {
    std::array<std::array<char, 4>, 1000> texts{};
    for (std::size_t tenths = 0; tenths < texts.size(); ++tenths) {
        auto& text = texts[tenths];
        std::size_t at = 0;
        if (tenths >= 100) {
            text[at++] = static_cast<char>('0' + tenths / 100);
        }
        text[at++] = static_cast<char>('0' + tenths / 10 % 10);
        text[at++] = '.';
        text[at] = static_cast<char>('0' + tenths % 10);
    }
    return texts;
}();
// The same: from 0 to 99.9, as the converter writes nearly every value, copied from
// TenthsTexts.
inline char* WriteTenthsText(char* out, std::int64_t tenths, char separator) {
    if (tenths < 0 || tenths >= 1000) {
        return WriteAnyTenthsText(out, tenths, separator);
    }
    std::memcpy(out, TenthsTexts[static_cast<std::size_t>(tenths)].data(), 4);
    const std::size_t length = tenths >= 100 ? 4 : 3;
    out[length - 2] = separator;
    return out + length;
}
// The same as WriteAnyHundredthsText: a value from 0 to 99.9 with one decimal inline.
inline char* WriteHundredthsText(char* out, std::int32_t value, int decimals, char separator) {
    if (decimals != 1 || value < 0 || value >= 9995) {
        return WriteAnyHundredthsText(out, value, decimals, separator);
    }
    // Halves away from zero.
    return WriteTenthsText(out, (static_cast<std::int64_t>(value) + 5) / 10, separator);
}

// Derives one separator from a regional symbol read as UTF-16 text of at most three characters.
// No value means the symbol could not be read; then, and for an unusable symbol, `fallback`.
char DeriveSeparator(std::optional<std::u16string_view> symbol, char fallback);

} // namespace fmc
