#include "HeaderName.h"

#include "CellReading.h"

namespace fmc::convert {

namespace {

bool isBlankOrJoiner(char c) {
    return c == ' ' || c == '\t' || c == '_' || c == '-';
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The code point of a two-byte UTF-8 sequence at `at`, or 0 when there is none there.
char32_t twoByteCodePoint(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (lead < 0xC2 || lead > 0xDF || !isContinuation(next)) {
        return 0;
    }
    return static_cast<char32_t>(((lead & 0x1F) << 6) | (next & 0x3F));
}

// The lower-case letter of a two-byte code point: Cyrillic capitals, and the Serbian Latin ones
// with diacritics (Č, Ć, Đ, Š, Ž), whose small letter follows them.
char32_t lowerTwoByte(char32_t code) {
    if (code >= 0x410 && code <= 0x42F) {
        return code + 0x20;
    }
    if (code >= 0x400 && code <= 0x40F) {
        return code + 0x50;
    }
    switch (code) {
    case 0x10C: // Č
    case 0x106: // Ć
    case 0x110: // Đ
    case 0x160: // Š
    case 0x17D: // Ž
        return code + 1;
    default:
        return code;
    }
}

void appendTwoByte(std::string& text, char32_t code) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
}

// Appends the character at `at` lowercased and returns how many bytes of the text it took: a
// two-byte letter both, any other byte alone (so text that is not UTF-8 passes through as is).
std::size_t appendLower(std::string& out, std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c >= 'A' && c <= 'Z') {
        out += static_cast<char>(c - 'A' + 'a');
        return 1;
    }
    if (const char32_t code = twoByteCodePoint(text, at); code != 0) {
        appendTwoByte(out, lowerTwoByte(code));
        return 2;
    }
    out += c;
    return 1;
}

// Splits "Name (unit)" or "Name [unit]" into the trimmed name and unit; a name without a unit in
// brackets has an empty unit.
void splitUnit(std::string_view cell, std::string_view& name, std::string_view& unit) {
    name = TrimBlanks(cell);
    unit = {};
    if (name.empty()) {
        return;
    }
    const char close = name.back();
    const char open = close == ')' ? '(' : close == ']' ? '[' : '\0';
    if (open == '\0') {
        return;
    }
    const auto at = name.rfind(open);
    if (at == std::string_view::npos) {
        return;
    }
    unit = TrimBlanks(name.substr(at + 1, name.size() - at - 2));
    name = TrimBlanks(name.substr(0, at));
}

} // namespace

HeaderName::HeaderName(std::string_view field) {
    splitUnit(field, written_, unit_);
    bool blankBefore = false;
    for (std::size_t at = 0; at < written_.size();) {
        if (isBlankOrJoiner(written_[at])) {
            blankBefore = !compared_.empty();
            ++at;
            continue;
        }
        if (blankBefore) {
            compared_ += ' ';
            origin_.push_back(at - 1);
            blankBefore = false;
        }
        const std::size_t taken = appendLower(compared_, written_, at);
        for (std::size_t i = 0; i < taken; ++i) {
            origin_.push_back(at + i);
        }
        at += taken;
    }
}

std::string_view HeaderName::WrittenFrom(std::size_t from) const {
    if (from >= origin_.size()) {
        return {};
    }
    const std::size_t begin = origin_[from];
    return written_.substr(begin, origin_.back() + 1 - begin);
}

std::string LowerCase(std::string_view text) {
    std::string lowered;
    lowered.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        at += appendLower(lowered, text, at);
    }
    return lowered;
}

bool HasCyrillic(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char32_t code = twoByteCodePoint(text, at);
        if (code >= 0x400 && code <= 0x45F) {
            return true;
        }
    }
    return false;
}

bool IsLabel(std::string_view compared) {
    constexpr std::size_t MaxLetters = 8;
    std::size_t letters = 0;
    for (std::size_t at = 0; at < compared.size(); ++letters) {
        const char c = compared[at];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            ++at;
            continue;
        }
        const char32_t code = twoByteCodePoint(compared, at);
        if (code < 0x400 || code > 0x45F) {
            return false;
        }
        at += 2;
    }
    return letters >= 1 && letters <= MaxLetters;
}

} // namespace fmc::convert
