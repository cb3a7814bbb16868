#pragma once
// The ANSI code pages of the product's users: Windows-1250 (Latin script of Central Europe) and
// Windows-1251 (Cyrillic). Bytes 0x00-0x7F are ASCII in both. Each of the 256 bytes stands for a
// character of its own: the bytes that a code page leaves undefined (0x81 0x83 0x88 0x90 0x98 in
// Windows-1250, 0x98 in Windows-1251) stand for the C1 control U+0080 + byte, which the code page
// has nowhere else, so that any byte string is decoded and encoded back unchanged.

#include "TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace fmc::convert {

class CodePage {
public:
    // The characters of the bytes 0x80-0xFF.
    using HighCharacters = std::array<char16_t, 128>;

    // Windows-1250 or Windows-1251; nothing for the UTF encodings.
    static const CodePage* Of(Encoding encoding);

    constexpr explicit CodePage(const HighCharacters& high) : high_(high) {
        for (std::size_t i = 0; i < high.size(); ++i) {
            const char32_t c = high[i];
            auto& bytes = utf8_[i];
            if (c < 0x800) {
                bytes = {2, static_cast<char>(0xC0 | (c >> 6)),
                         static_cast<char>(0x80 | (c & 0x3F))};
            } else {
                bytes = {3, static_cast<char>(0xE0 | (c >> 12)),
                         static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                         static_cast<char>(0x80 | (c & 0x3F))};
            }
            byCharacter_[i] = {high[i], static_cast<std::uint8_t>(0x80 + i)};
        }
        std::sort(byCharacter_.begin(), byCharacter_.end());
    }

    char32_t Character(unsigned char byte) const { return byte < 0x80 ? byte : high_[byte - 0x80]; }
    // The character of a high byte (0x80-0xFF) in UTF-8: 2 or 3 bytes.
    std::string_view Utf8OfHigh(unsigned char byte) const {
        const auto& bytes = utf8_[byte - 0x80];
        return {bytes.data() + 1, static_cast<std::size_t>(bytes[0])};
    }
    // The byte that stands for a character; nothing when the code page has no such character.
    std::optional<unsigned char> Byte(char32_t character) const;
    // Whether the byte stands for a letter (Latin or Cyrillic; not a sign, mark or control).
    bool IsLetter(unsigned char byte) const;

private:
    HighCharacters high_;
    // Of each high byte: the length of its character in UTF-8, then those bytes.
    std::array<std::array<char, 4>, 128> utf8_{};
    // The high bytes with their characters, by character: for Byte().
    std::array<std::pair<char16_t, std::uint8_t>, 128> byCharacter_{};
};

} // namespace fmc::convert
