/*
 * Converts a stream of bytes to UTF-8 piece by piece. UTF-8 input comes back as the caller's own
 * view; other results are views of out_, valid until the next Decode or Finish. A UTF-16 unit or
 * surrogate pair split between pieces waits in the object, so Finish must follow the last piece to
 * release what is left.
 */
#include "TextDecoder.h"

#include "CodePage.h"
#include "Utf8.h"

#include <cstddef>

namespace fmc::convert {

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

TextDecoder::TextDecoder(Encoding encoding)
    : encoding_(encoding), codePage_(CodePage::Of(encoding)) {}

std::string_view TextDecoder::Decode(std::string_view bytes) {
    if (encoding_ == Encoding::Utf8) {
        return bytes;
    }
    out_.clear();
    if (codePage_ != nullptr) {
        decodeCodePage(bytes);
    } else {
        decodeUtf16(bytes);
    }
    return out_;
}

std::string_view TextDecoder::Finish() {
    out_.clear();
    if (highSurrogate_) {
        utf8::Append(out_, *highSurrogate_);
        highSurrogate_.reset();
    }
    if (halfUnit_) {
        // An odd last byte keeps its eight bits in two bytes: 0x41 becomes 0xFD 0x81. Valid UTF-8
        // has no byte from 0xFC up, so this cannot be mistaken for decoded text.
        out_.push_back(static_cast<char>(0xFC | (*halfUnit_ >> 6)));
        out_.push_back(static_cast<char>(0x80 | (*halfUnit_ & 0x3F)));
        halfUnit_.reset();
    }
    return out_;
}

std::string TextDecoder::DecodeAll(Encoding encoding, std::string_view bytes) {
    TextDecoder decoder(encoding);
    // The copy must be made before Finish, which clears the buffer that the view may point into.
    std::string text(decoder.Decode(bytes));
    text += decoder.Finish();
    return text;
}

void TextDecoder::decodeCodePage(std::string_view bytes) {
    out_.reserve(bytes.size() * 3);
    std::size_t at = 0;
    while (at < bytes.size()) {
        // ASCII, the most of any log, in runs.
        std::size_t end = at;
        while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80) {
            ++end;
        }
        out_.append(bytes.substr(at, end - at));
        if (end < bytes.size()) {
            out_.append(codePage_->Utf8OfHigh(static_cast<unsigned char>(bytes[end])));
            ++end;
        }
        at = end;
    }
}

void TextDecoder::decodeUtf16(std::string_view bytes) {
    // A unit takes at most three bytes; the 6 leaves room for a high surrogate and a half unit
    // carried over.
    out_.reserve(bytes.size() / 2 * 3 + 6);
    const bool littleEndian = encoding_ == Encoding::Utf16Le;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!halfUnit_) {
            halfUnit_ = byte;
            continue;
        }
        const unsigned first = *halfUnit_;
        halfUnit_.reset();
        // The bytes 0x0D 0x01 in little-endian order give 0x010D, the letter č.
        unit(static_cast<char16_t>(littleEndian ? first | (byte << 8) : (first << 8) | byte));
    }
}

void TextDecoder::unit(char16_t value) {
    if (highSurrogate_) {
        const char16_t high = *highSurrogate_;
        highSurrogate_.reset();
        if (IsLowSurrogate(value)) {
            // The pair 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            utf8::Append(out_, 0x10000 + ((char32_t{high} - 0xD800) << 10) + (value - 0xDC00));
            return;
        }
        utf8::Append(out_, high); // unpaired
    }
    if (IsHighSurrogate(value)) {
        highSurrogate_ = value;
        return;
    }
    utf8::Append(out_, value); // a character, or an unpaired low surrogate
}

} // namespace fmc::convert
