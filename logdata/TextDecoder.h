#pragma once
// Decodes the bytes of a log, in any pieces, into UTF-8 such that TextEncoder gives back exactly
// the same bytes, whatever they are:
// - UTF-8: the bytes themselves, not copied nor looked at (invalid bytes too), so that UTF-8 logs
//   cost nothing;
// - Windows-1250, Windows-1251: each byte as its character (CodePage), 2 or 3 bytes of UTF-8 for
//   a high byte; the degree sign 0xB0 is U+00B0 in both;
// - UTF-16: the byte-order mark as U+FEFF (EF BB BF, kept at the start like a UTF-8 file's mark);
//   a surrogate without its other half as its own 3-byte form (ED A0-BF xx, generalized UTF-8),
//   which never stands for a character; an odd byte at the end of the input, half a code unit,
//   as the two bytes FC + (byte >> 6), 80 + (byte & 3F): FC-FF is no byte of UTF-8, and neither
//   byte is ASCII, so no field separator, quotation mark or line break is made of it.
// Cost: UTF-8, the usual case, adds nothing per byte (Decode returns its argument). A code page
// copies runs of ASCII as they are and looks each high byte up in a table of its UTF-8; UTF-16
// takes a few operations per code unit.

#include "TextEncoding.h"

#include <optional>
#include <string>
#include <string_view>

namespace fmc::convert {

class CodePage;

class TextDecoder {
public:
    explicit TextDecoder(Encoding encoding);

    // The UTF-8 of the next bytes of the input: for UTF-8 the bytes given, otherwise text that
    // stays valid until the next call. A UTF-16 code unit cut between two pieces, and a high
    // surrogate until the unit after it, are held back for the next call.
    std::string_view Decode(std::string_view bytes);
    // The end of the input: what is held back.
    std::string_view Finish();

    // Bytes of a character are held back for the next call (UTF-16).
    bool HoldsBack() const { return halfUnit_.has_value() || highSurrogate_.has_value(); }

    // All of an input at once.
    static std::string DecodeAll(Encoding encoding, std::string_view bytes);

private:
    void decodeCodePage(std::string_view bytes);
    void decodeUtf16(std::string_view bytes);
    void unit(char16_t value);

    Encoding encoding_;
    const CodePage* codePage_;
    std::string out_;
    std::optional<unsigned char> halfUnit_; // UTF-16: the first byte of a unit
    std::optional<char16_t> highSurrogate_; // UTF-16: waiting for the unit after it
};

} // namespace fmc::convert
