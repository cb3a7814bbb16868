#include "NumberText.h"

#include <array>

namespace fmc {

namespace {

NumberFormat currentFormat;

// Longest text that is read as a number at all.
constexpr std::size_t MaxTextLength = 255;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Value of c as a digit of the radix, or -1.
int digitValue(char c, int radix) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (radix == 16 && c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (radix == 16 && c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < radix ? value : -1;
}

// Decimal digits of a magnitude, without leading zeros ("0" for zero), appended to text.
void appendDigits(std::string& text, std::uint64_t magnitude) {
    std::array<char, 20> buffer;
    const char* const end = WriteDigits(buffer.data(), magnitude);
    text.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

// The exact magnitude of a signed value, also of the most negative one.
std::uint64_t magnitudeOf(std::int64_t value) {
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                     : static_cast<std::uint64_t>(value);
}

} // namespace

NumberFormat GetNumberFormat() {
    return currentFormat;
}

void SetNumberFormat(NumberFormat format) {
    currentFormat = format;
}

std::optional<std::int32_t> TextToInt(std::string_view text) {
    if (text.size() > MaxTextLength) {
        return std::nullopt;
    }
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }

    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    int radix = 10;
    if (i < text.size()) {
        const char c = text[i];
        if (c == '$' || c == 'x' || c == 'X') {
            radix = 16;
            ++i;
        } else if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            radix = 16;
            i += 2;
        } else if (c == '%') {
            radix = 2;
            ++i;
        } else if (c == '&') {
            radix = 8;
            ++i;
        }
    }

    // Leading zeros need no skipping: they add nothing to the magnitude.
    if (i == text.size()) {
        return std::nullopt;
    }
    // The largest magnitude that still fits a signed 32-bit number with this sign.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], radix);
        if (digit < 0) {
            return std::nullopt;
        }
        magnitude =
            magnitude * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string IntToText(std::int32_t n) {
    std::string text = n < 0 ? "-" : "";
    appendDigits(text, magnitudeOf(n));
    return text;
}

std::string HundredthsText(std::int32_t value, int decimals, char separator) {
    std::string text;
    AppendHundredthsText(text, value, decimals, separator);
    return text;
}

void AppendHundredthsText(std::string& text, std::int32_t value, int decimals, char separator) {
    std::array<char, HundredthsTextRoom> buffer;
    const char* const end = WriteHundredthsText(buffer.data(), value, decimals, separator);
    text.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

char* WriteDigits(char* out, std::uint64_t value) {
    if (value < 100) { // a moisture's whole part: one or two digits
        if (value >= 10) {
            *out++ = static_cast<char>('0' + value / 10);
        }
        *out++ = static_cast<char>('0' + value % 10);
        return out;
    }
    std::size_t digits = 1;
    for (std::uint64_t rest = value / 10; rest != 0; rest /= 10) {
        ++digits;
    }
    char* const end = out + digits;
    char* digit = end;
    do {
        *--digit = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

char* WriteAnyTenthsText(char* out, std::int64_t tenths, char separator) {
    const std::uint64_t magnitude =
        tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
    // Written forward: the sign, the whole digits, the separator, the tenth.
    if (tenths < 0) {
        *out++ = '-';
    }
    out = WriteDigits(out, magnitude / 10);
    *out++ = separator;
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

char* WriteAnyHundredthsText(char* out, std::int32_t value, int decimals, char separator) {
    const std::uint64_t magnitude = magnitudeOf(value);
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0; // the decimals as a number
    bool minus = value < 0;
    if (decimals == 1) {
        // Tenths, halves rounded away from zero; a negative value that rounds to zero has no sign.
        const std::uint64_t tenths = (magnitude + 5) / 10;
        minus = minus && tenths != 0;
        whole = tenths / 10;
        fraction = tenths % 10;
    } else {
        whole = magnitude / 100;
        fraction = magnitude % 100;
    }
    // Written forward: the sign, the whole digits, the separator, the decimals.
    char* at = out;
    if (minus) {
        *at++ = '-';
    }
    at = WriteDigits(at, whole);
    *at++ = separator;
    if (decimals == 1) {
        *at++ = static_cast<char>('0' + fraction);
    } else {
        *at++ = static_cast<char>('0' + fraction / 10);
        *at++ = static_cast<char>('0' + fraction % 10);
    }
    return at;
}

char DeriveSeparator(std::optional<std::u16string_view> symbol, char fallback) {
    if (!symbol || symbol->empty() || symbol->size() > 3) {
        return fallback;
    }
    const auto isSpace = [](char16_t c) {
        return c == 0x0020 || c == 0x00A0 || c == 0x2002 || c == 0x2003 || c == 0x2009 ||
               c == 0x202F;
    };
    // The first character that is not a space; a control character also ends the search; the
    // last character when all before it are spaces.
    char16_t taken = symbol->back();
    for (const char16_t c : *symbol) {
        if (c < 0x0020 || !isSpace(c)) {
            taken = c;
            break;
        }
    }
    if (taken <= 0x007F) {
        return static_cast<char>(taken);
    }
    if (isSpace(taken)) {
        return ' ';
    }
    switch (taken) {
    case 0x00B7: // middle dot
        return '.';
    case 0x066B: // Arabic decimal separator
        return ',';
    case 0x02D9: // dot above
    case 0x066C: // Arabic thousands separator
    case 0x2396: // decimal separator key symbol
        return '\'';
    case 0x2014: // em dash
        return '-';
    default:
        return fallback;
    }
}

} // namespace fmc
