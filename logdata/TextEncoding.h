#pragma once
// The encoding of a log as Windows programs write them: UTF-8 with or without a byte-order mark,
// UTF-16 (a spreadsheet's "Unicode text") with a byte-order mark, or one of the ANSI code pages of
// the product's users where the bytes are not UTF-8: Windows-1250 (Serbian Latin, Croatian,
// Slovene) or Windows-1251 (Serbian Cyrillic). The converter works on UTF-8 throughout: the input
// is decoded (TextDecoder) and its output encoded back (TextEncoder) so that every input byte
// comes out unchanged.

#include <cstdint>
#include <optional>
#include <string_view>

namespace fmc::convert {

enum class Encoding : std::uint8_t { Utf8, Utf16Le, Utf16Be, Cp1250, Cp1251 };

// The encodings a user may name; UTF-16's byte order is then read from the file.
enum class EncodingName : std::uint8_t { Utf8, Utf16, Cp1250, Cp1251 };

struct TextEncoding {
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false; // the input starts with one (UTF-8 or UTF-16 only)

    bool operator==(const TextEncoding&) const = default;

    // The encoding of an input from its first bytes (the whole input when wholeInput; otherwise
    // at least its first few kilobytes, a character cut at their end counting as valid):
    // 1. a byte-order mark: EF BB BF is UTF-8, FF FE UTF-16 little-endian, FE FF big-endian;
    // 2. otherwise bytes that are valid UTF-8 (pure ASCII too, and nothing at all) are UTF-8;
    // 3. otherwise a code page, by the letters the high bytes (0x80-0xFF) make in each: a high
    //    byte that is a letter in Windows-1251 next to another such high byte counts for 1251
    //    (Cyrillic words are all high bytes there), and one that is a letter in Windows-1250 next
    //    to an ASCII letter counts for 1250 (Latin words are ASCII letters with an occasional
    //    letter with a diacritic). Windows-1251 when it counts more, else Windows-1250.
    // UTF-16 without a mark is not recognised (it reads as UTF-8 with NULs: the user names it),
    // nor a code-page text whose high bytes all happen to form UTF-8 ("Čš" is C8 9A, U+021A).
    static TextEncoding Detect(std::string_view firstBytes, bool wholeInput);

    // The encoding the user named, with the byte-order mark the input starts with: for UTF-16
    // the byte order of its mark, little-endian when it has none.
    static TextEncoding Named(EncodingName name, std::string_view firstBytes);

    // "utf-8", "utf-16", "cp1250" or "cp1251" (also "utf8", "utf16", "windows-1250",
    // "windows-1251"), in any case; nothing for another text.
    static std::optional<EncodingName> ParseName(std::string_view text);
    // The names ParseName reads, for messages.
    static constexpr std::string_view NamesAccepted = "utf-8, utf-16, cp1250, cp1251";

    // "utf-8", "utf-16le", "utf-16be", "cp1250", "cp1251": for messages.
    static std::string_view Name(Encoding encoding);
};

} // namespace fmc::convert
