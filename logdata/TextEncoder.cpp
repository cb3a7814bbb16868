#include "TextEncoder.h"

#include "CodePage.h"
#include "Utf8.h"

#include <array>
#include <cstddef>
#include <utility>

namespace fmc::convert {

namespace {

constexpr char32_t Replacement = '?';

// The Serbian Latin letters with diacritics as Windows-1251 writes them: without.
constexpr std::array<std::pair<char32_t, std::string_view>, 10> LatinWithoutDiacritics = {{
    {U'č', "c"},
    {U'ć', "c"},
    {U'š', "s"},
    {U'ž', "z"},
    {U'đ', "dj"},
    {U'Č', "C"},
    {U'Ć', "C"},
    {U'Š', "S"},
    {U'Ž', "Z"},
    {U'Đ', "Dj"},
}};

} // namespace

// What the text at some place holds: a character, the odd byte of a UTF-16 input, bytes that are
// not UTF-8, or the beginning of one of those that the text ends inside.
struct TextEncoder::Step {
    enum class Kind { Character, OddByte, Invalid, Incomplete } kind;
    char32_t value; // the code point; the odd byte
    std::size_t length;
};

TextEncoder::TextEncoder(Encoding encoding)
    : encoding_(encoding), codePage_(CodePage::Of(encoding)) {}

TextEncoder::Step TextEncoder::read(std::string_view text) const {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0xFC && codePage_ == nullptr) {
        if (text.size() == 1) {
            return {Step::Kind::Incomplete, 0, 1};
        }
        const auto trail = static_cast<unsigned char>(text[1]);
        if (trail < 0x80 || trail > 0xBF) {
            return {Step::Kind::Invalid, 0, 1};
        }
        return {Step::Kind::OddByte, static_cast<char32_t>(((lead & 3) << 6) | (trail & 0x3F)), 2};
    }
    const auto step = utf8::Read(text, true);
    switch (step.kind) {
    case utf8::StepKind::Character:
        return {Step::Kind::Character, step.codePoint, step.length};
    case utf8::StepKind::Incomplete:
        return {Step::Kind::Incomplete, 0, step.length};
    case utf8::StepKind::Invalid:
        break;
    }
    return {Step::Kind::Invalid, 0, step.length};
}

void TextEncoder::write(const Step& step) {
    switch (step.kind) {
    case Step::Kind::Character:
        character(step.value);
        break;
    case Step::Kind::OddByte:
        out_.push_back(static_cast<char>(step.value));
        break;
    case Step::Kind::Invalid:
    case Step::Kind::Incomplete:
        character(Replacement);
        break;
    }
}

std::string_view TextEncoder::Encode(std::string_view text) {
    if (encoding_ == Encoding::Utf8) {
        return text;
    }
    out_.clear();
    out_.reserve(text.size() * 2 + 8);
    std::size_t at = 0;
    // A character begun in the last piece: completed a byte at a time from this one.
    while (!held_.empty() && at < text.size()) {
        held_.push_back(text[at]);
        ++at;
        const Step step = read(held_);
        if (step.kind == Step::Kind::Incomplete) {
            continue;
        }
        write(step);
        // An invalid sequence ends before the byte that broke it, the byte just added: read on
        // from that byte.
        at -= held_.size() - step.length;
        held_.clear();
    }
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (codePage_ != nullptr) {
                out_.push_back(static_cast<char>(byte));
            } else {
                unit(byte);
            }
            ++at;
            continue;
        }
        const Step step = read(text.substr(at));
        if (step.kind == Step::Kind::Incomplete) {
            held_.assign(text.substr(at));
            break;
        }
        write(step);
        at += step.length;
    }
    return out_;
}

std::string_view TextEncoder::Finish() {
    out_.clear();
    if (!held_.empty()) {
        // A beginning that never came whole; held_ is at most one character's beginning, so
        // nothing after it is left to read.
        write({Step::Kind::Incomplete, 0, held_.size()});
        held_.clear();
    }
    return out_;
}

std::string TextEncoder::EncodeAll(Encoding encoding, std::string_view text) {
    TextEncoder encoder(encoding);
    std::string bytes(encoder.Encode(text));
    bytes += encoder.Finish();
    return bytes;
}

void TextEncoder::character(char32_t codePoint) {
    if (codePage_ != nullptr) {
        if (const auto byte = codePage_->Byte(codePoint)) {
            out_.push_back(static_cast<char>(*byte));
        } else {
            fallback(codePoint);
        }
        return;
    }
    if (codePoint < 0x10000) {
        unit(static_cast<char16_t>(codePoint)); // also an unpaired surrogate
        return;
    }
    const char32_t above = codePoint - 0x10000;
    unit(static_cast<char16_t>(0xD800 + (above >> 10)));
    unit(static_cast<char16_t>(0xDC00 + (above & 0x3FF)));
}

void TextEncoder::fallback(char32_t codePoint) {
    if (encoding_ == Encoding::Cp1251) {
        for (const auto& [letter, without] : LatinWithoutDiacritics) {
            if (letter == codePoint) {
                out_.append(without);
                return;
            }
        }
    }
    out_.push_back(static_cast<char>(Replacement));
}

void TextEncoder::unit(char16_t value) {
    const auto low = static_cast<char>(value & 0xFF);
    const auto high = static_cast<char>(value >> 8);
    if (encoding_ == Encoding::Utf16Le) {
        out_.push_back(low);
        out_.push_back(high);
    } else {
        out_.push_back(high);
        out_.push_back(low);
    }
}

} // namespace fmc::convert
