/*
 * Settles which encoding a log's bytes are in, from the bytes themselves or from a name the user
 * gave. Detection goes from the surest evidence to the weakest: a byte-order mark, then validity
 * as UTF-8, then a count of letters in two code pages, which gives an answer for whatever is left.
 * A named encoding skips the guessing and looks at the bytes just for their mark. ParseName yields
 * the value that Named takes, and no state is kept between calls.
 */
#include "TextEncoding.h"

#include "CodePage.h"
#include "Utf8.h"

#include <cstddef>
#include <utility>

namespace fmc::convert {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

// Whether the bytes are valid UTF-8; a character that the bytes end inside counts as valid
// unless they are the whole input.
bool IsUtf8(std::string_view bytes, bool wholeInput) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Runs of ASCII, the most of any log, a byte at a time without the general step.
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const auto step = utf8::Read(bytes.substr(at), false);
        if (step.kind == utf8::StepKind::Invalid) {
            return false;
        }
        if (step.kind == utf8::StepKind::Incomplete) {
            // A piece that ends in C4, the first byte of a two-byte character, passes while more
            // input may follow; as the whole input it fails, and Detect goes on to the code pages.
            return !wholeInput;
        }
        at += step.length;
    }
    return true;
}

bool IsAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Windows-1251 or Windows-1250 for bytes that are not UTF-8, by the rule of TextEncoding::Detect.
Encoding CodePageOf(std::string_view bytes) {
    const CodePage& latin = *CodePage::Of(Encoding::Cp1250);
    const CodePage& cyrillic = *CodePage::Of(Encoding::Cp1251);
    const auto at = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t latinScore = 0;
    std::size_t cyrillicScore = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = at(i);
        if (byte < 0x80) {
            continue;
        }
        // The bytes before and after (0, no letter in either code page, at the ends).
        const unsigned char before = i > 0 ? at(i - 1) : 0;
        const unsigned char after = i + 1 < bytes.size() ? at(i + 1) : 0;
        // "Čas" in Windows-1250 is C8 61 73: C8 has "a" beside it, so Latin gets 1 and Cyrillic 0.
        // "Датум" in Windows-1251 is C4 E0 F2 F3 EC: each byte has a high neighbour and none an
        // ASCII one, so Cyrillic gets 5 and Latin 0.
        if (latin.IsLetter(byte) && (IsAsciiLetter(before) || IsAsciiLetter(after))) {
            ++latinScore;
        }
        // Without the lower bound an ASCII letter beside a high byte could pass as a Cyrillic
        // neighbour.
        const auto highCyrillicLetter = [&cyrillic](unsigned char b) {
            return b >= 0x80 && cyrillic.IsLetter(b);
        };
        if (highCyrillicLetter(byte) && (highCyrillicLetter(before) || highCyrillicLetter(after))) {
            ++cyrillicScore;
        }
    }
    // A tie goes to Windows-1250, also at 0 to 0: in "23°C" the degree sign B0 is a letter in
    // neither page, and it decodes alike in both.
    return cyrillicScore > latinScore ? Encoding::Cp1251 : Encoding::Cp1250;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

TextEncoding TextEncoding::Detect(std::string_view firstBytes, bool wholeInput) {
    // Tested before IsUtf8 because EF BB BF is itself valid UTF-8: the later test would give the
    // right encoding but report no mark.
    if (firstBytes.starts_with(Utf8Mark)) {
        return {Encoding::Utf8, true};
    }
    if (firstBytes.starts_with(Utf16LeMark)) {
        return {Encoding::Utf16Le, true};
    }
    if (firstBytes.starts_with(Utf16BeMark)) {
        return {Encoding::Utf16Be, true};
    }
    if (IsUtf8(firstBytes, wholeInput)) {
        return {Encoding::Utf8, false};
    }
    return {CodePageOf(firstBytes), false};
}

// The name wins over the bytes: with Utf8 named, an input that starts with FF FE is still taken as
// UTF-8, without a mark.
TextEncoding TextEncoding::Named(EncodingName name, std::string_view firstBytes) {
    switch (name) {
    case EncodingName::Utf8:
        return {Encoding::Utf8, firstBytes.starts_with(Utf8Mark)};
    case EncodingName::Utf16:
        if (firstBytes.starts_with(Utf16BeMark)) {
            return {Encoding::Utf16Be, true};
        }
        return {Encoding::Utf16Le, firstBytes.starts_with(Utf16LeMark)};
    case EncodingName::Cp1250:
        return {Encoding::Cp1250, false};
    case EncodingName::Cp1251:
        return {Encoding::Cp1251, false};
    }
    return {};
}

// The whole text must match, blanks included, so " utf-8" gives nothing. "utf-16le", which Name
// writes, is not read back either.
std::optional<EncodingName> TextEncoding::ParseName(std::string_view text) {
    constexpr std::pair<std::string_view, EncodingName> Names[] = {
        {"utf-8", EncodingName::Utf8},
        {"utf-16", EncodingName::Utf16},
        {"cp1250", EncodingName::Cp1250},
        {"cp1251", EncodingName::Cp1251},
        // The other spellings of the same names that programs and users write.
        {"utf8", EncodingName::Utf8},
        {"utf16", EncodingName::Utf16},
        {"windows-1250", EncodingName::Cp1250},
        {"windows-1251", EncodingName::Cp1251},
    };
    for (const auto& [known, name] : Names) {
        if (EqualIgnoringAsciiCase(text, known)) {
            return name;
        }
    }
    return std::nullopt;
}

std::string_view TextEncoding::Name(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return "utf-8";
    case Encoding::Utf16Le:
        return "utf-16le";
    case Encoding::Utf16Be:
        return "utf-16be";
    case Encoding::Cp1250:
        return "cp1250";
    case Encoding::Cp1251:
        return "cp1251";
    }
    return "?";
}

} // namespace fmc::convert
