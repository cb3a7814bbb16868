#pragma once
// Reading and writing UTF-8 one character at a time, for the encodings' decoder, encoder and
// detection.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fmc::convert::utf8 {

enum class StepKind : std::uint8_t {
    Character,  // a whole character
    Incomplete, // the text ends inside a character that is valid so far
    Invalid,    // bytes that start no character
};

struct Step {
    StepKind kind;
    char32_t codePoint; // of a Character
    // Bytes taken: the character's; of an invalid sequence, the bytes that began a valid
    // character before the one that broke it (at least 1), so that reading goes on at the byte
    // that broke it; of an incomplete one, all there are.
    std::size_t length;
};

// The character at the start of a non-empty text. Overlong forms, code points beyond U+10FFFF and
// the lead bytes C0, C1 and F5-FF are invalid; so are the surrogates U+D800-U+DFFF (ED A0-BF xx)
// unless surrogatesAllowed: UTF-16's unpaired surrogates are carried in that 3-byte form
// (generalized UTF-8, "WTF-8").
constexpr Step Read(std::string_view text, bool surrogatesAllowed) {
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return {StepKind::Character, lead, 1};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The range of the byte after the lead: narrower than 80-BF where the lead alone would allow
    // overlong forms, surrogates or code points beyond U+10FFFF.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED && !surrogatesAllowed ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return {StepKind::Invalid, 0, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) {
            return {StepKind::Incomplete, 0, i};
        }
        const unsigned next = byte(i);
        if (next < low || next > high) {
            return {StepKind::Invalid, 0, i};
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {StepKind::Character, codePoint, length};
}

// Appends a code point up to U+10FFFF in UTF-8; a surrogate in its 3-byte form.
inline void Append(std::string& out, char32_t codePoint) {
    const auto add = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
    if (codePoint < 0x80) {
        add(codePoint);
    } else if (codePoint < 0x800) {
        add(0xC0 | (codePoint >> 6));
        add(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        add(0xE0 | (codePoint >> 12));
        add(0x80 | ((codePoint >> 6) & 0x3F));
        add(0x80 | (codePoint & 0x3F));
    } else {
        add(0xF0 | (codePoint >> 18));
        add(0x80 | ((codePoint >> 12) & 0x3F));
        add(0x80 | ((codePoint >> 6) & 0x3F));
        add(0x80 | (codePoint & 0x3F));
    }
}

} // namespace fmc::convert::utf8
