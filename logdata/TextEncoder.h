#pragma once
// Encodes UTF-8 text, in any pieces, into the bytes of a log's encoding: the inverse of
// TextDecoder for whatever it gives, and the converter's own texts (column names, notes, numbers)
// between them.
// - UTF-8: the text itself, not copied nor looked at.
// - Windows-1250, Windows-1251: each character as its byte. A character the code page has not
//   (only the program's own texts can hold one) is never written as UTF-8 into the file: in
//   Windows-1251 the Serbian Latin letters with diacritics are written as their ASCII base letter
//   (č ć → c, š → s, ž → z, đ → dj, and the capitals alike: Đ → Dj), any other such character as
//   "?".
// - UTF-16: each character as its code unit or surrogate pair, an unpaired surrogate (ED A0-BF xx)
//   as its unit, the two bytes FC-FF, 80-BF of TextDecoder as the odd byte they carry.
// Bytes that are not UTF-8 (again only from the program's own texts) come out as "?" in the code
// pages and UTF-16: one for each sequence that begins a character and breaks off, or each byte
// that begins none.

#include "TextEncoding.h"

#include <string>
#include <string_view>

namespace fmc::convert {

class CodePage;

class TextEncoder {
public:
    explicit TextEncoder(Encoding encoding);

    // The bytes of the next piece of text: for UTF-8 the text given, otherwise bytes that stay
    // valid until the next call. A character cut between two pieces is held back for the next.
    std::string_view Encode(std::string_view text);
    // The end of the text: what is held back, as "?" (a character that never came whole).
    std::string_view Finish();

    // All of a text at once.
    static std::string EncodeAll(Encoding encoding, std::string_view text);

private:
    struct Step;
    Step read(std::string_view text) const;
    void write(const Step& step);
    void character(char32_t codePoint);
    void fallback(char32_t codePoint);
    void unit(char16_t value);

    Encoding encoding_;
    const CodePage* codePage_;
    std::string out_;
    std::string held_; // the beginning of a character that the last piece ended inside
};

} // namespace fmc::convert
