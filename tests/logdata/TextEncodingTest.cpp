// The encodings of logs: which one the first bytes show, and decoding to UTF-8 and encoding back
// to exactly the same bytes, whatever they are and whatever pieces they arrive in.
#include "TextEncoding.h"
#include "TextDecoder.h"
#include "TextEncoder.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using fmc::convert::Encoding;
using fmc::convert::EncodingName;
using fmc::convert::TextDecoder;
using fmc::convert::TextEncoder;
using fmc::convert::TextEncoding;

namespace {

constexpr Encoding AllEncodings[] = {Encoding::Utf8, Encoding::Utf16Le, Encoding::Utf16Be,
                                     Encoding::Cp1250, Encoding::Cp1251};

// The pieces of a text at the given cut places (in order, any may repeat).
std::vector<std::string_view> cut(std::string_view text, std::vector<std::size_t> places) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (const std::size_t place : places) {
        pieces.push_back(text.substr(from, place - from));
        from = place;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

// Up to 4 cut places anywhere in a text of the given size, empty pieces included.
std::vector<std::size_t> randomPlaces(std::mt19937& random, std::size_t size) {
    std::vector<std::size_t> places(random() % 5);
    for (auto& place : places) {
        place = random() % (size + 1);
    }
    std::sort(places.begin(), places.end());
    return places;
}

std::string decodeInPieces(Encoding encoding, const std::vector<std::string_view>& pieces) {
    TextDecoder decoder(encoding);
    std::string text;
    for (const auto piece : pieces) {
        text += decoder.Decode(piece);
    }
    return text + std::string(decoder.Finish());
}

std::string encodeInPieces(Encoding encoding, const std::vector<std::string_view>& pieces) {
    TextEncoder encoder(encoding);
    std::string bytes;
    for (const auto piece : pieces) {
        bytes += encoder.Encode(piece);
    }
    return bytes + std::string(encoder.Finish());
}

// --- Detection ---

struct DetectionCase {
    const char* name;
    std::string_view bytes;
    bool wholeInput;
    TextEncoding expected;
};

void PrintTo(const DetectionCase& c, std::ostream* out) {
    *out << c.name;
}

class Detection : public testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, ShowsTheEncoding) {
    const auto& c = GetParam();
    EXPECT_EQ(TextEncoding::Detect(c.bytes, c.wholeInput), c.expected)
        << "got " << TextEncoding::Name(TextEncoding::Detect(c.bytes, c.wholeInput).encoding);
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    Logs, Detection,
    testing::Values(
        // Serbian Latin in Windows-1250: Čačak, Šabac, Niš, Đurđevo, Užice, Koće.
        DetectionCase{"SerbianLatin1250",
                      "mesto;otpor\n\xC8"
                      "a\xE8"
                      "ak;12\n\x8A"
                      "abac;15\nNi\x9A;20\n\xD0ur\xF0"
                      "evo;18\nU\x9Eice;9\nKo\xE6"
                      "e;1\n",
                      true,
                      {Encoding::Cp1250, false}},
        // Initials stand alone: a letter with a diacritic between no ASCII letters counts for
        // neither code page. Đ. Ćosić, Ž. Šarić.
        DetectionCase{"InitialsAndSurnames1250",
                      "ime;otpor\n\xD0. \xC6osi\xE6;12\n\x8E. \x8A"
                      "ari\xE6;15\n",
                      true,
                      {Encoding::Cp1250, false}},
        // Latin text with the degree sign (no letter in either code page) and one š.
        DetectionCase{"DegreeSignAndOneCaron1250",
                      "otpor;temp (\xB0"
                      "C);napomena\n12;20;suvo, ali ne sasvim\n8;-3;ledeno\n5;22;\x9Auma\n",
                      true,
                      {Encoding::Cp1250, false}},
        // Serbian Cyrillic in Windows-1251: место;отпор, Чачак, Ђурђево, Љубовија, Његош,
        // Ћуприја, Џеп (Ђ Љ Њ Ћ Џ ђ ј at 0x80-0x9F and 0xBC).
        DetectionCase{"SerbianCyrillic1251",
                      "\xEC\xE5\xF1\xF2\xEE;\xEE\xF2\xEF\xEE\xF0\n\xD7\xE0\xF7\xE0\xEA;12\n\x80\xF3"
                      "\xF0\x90\xE5\xE2\xEE;18\n\x8A\xF3\xE1\xEE\xE2\xE8\xBC\xE0;7\n\x8C\xE5\xE3"
                      "\xEE\xF8;3\n\x8E\xF3\xEF\xF0\xE8\xBC\xE0;4\n\x8F\xE5\xEF;1\n",
                      true,
                      {Encoding::Cp1251, false}},
        // A Latin header and one Cyrillic word in the rows: Храст.
        DetectionCase{"LatinHeaderCyrillicRows1251",
                      "otpor;temp;tip;drvo\n12;20;1;\xD5\xF0\xE0\xF1\xF2\n",
                      true,
                      {Encoding::Cp1251, false}},
        DetectionCase{"Utf8WithMark",
                      "\xEF\xBB\xBFotpor;vlaga\n\xC4\x8C"
                      "a\xC4\x8D"
                      "ak;12\n",
                      true,
                      {Encoding::Utf8, true}},
        // Cyrillic in UTF-8 is all high bytes next to high bytes too: "отпор".
        DetectionCase{"Utf8Cyrillic",
                      "\xD0\xBE\xD1\x82\xD0\xBF\xD0\xBE\xD1\x80;temp\n12;20\n",
                      true,
                      {Encoding::Utf8, false}},
        DetectionCase{"PureAscii", "otpor,temp,tip\n12,20,1\n", true, {Encoding::Utf8, false}},
        DetectionCase{"Empty", "", true, {Encoding::Utf8, false}},
        DetectionCase{
            "Utf16LeWithMark", "\xFF\xFEo\0t\0p\0o\0r\0\t\0"sv, true, {Encoding::Utf16Le, true}},
        DetectionCase{
            "Utf16BeWithMark", "\xFE\xFF\0o\0t\0p\0o\0r\0\t"sv, true, {Encoding::Utf16Be, true}},
        // No byte that is a letter next to a letter: the degree sign and a lone euro sign.
        DetectionCase{"InvalidUtf8NothingTelling",
                      "otpor;temp\n12;20\xB0\n\x80\n",
                      true,
                      {Encoding::Cp1250, false}},
        // The window ends inside č (C4 8D) or € (E2 82 AC): valid so far.
        DetectionCase{"CutTwoByteAtWindowEnd", "otpor;Ca\xC4", false, {Encoding::Utf8, false}},
        DetectionCase{"CutThreeByteAtWindowEnd", "cena \xE2\x82", false, {Encoding::Utf8, false}},
        // The same bytes as the whole input: cut characters, so a code page.
        DetectionCase{"CutTwoByteAtInputEnd", "otpor;Ca\xC4", true, {Encoding::Cp1250, false}},
        // Cut at the window's end, but invalid before it.
        DetectionCase{"InvalidBeforeCutAtWindowEnd",
                      "\xC4"
                      "a;\xC4",
                      false,
                      {Encoding::Cp1250, false}}),
    [](const testing::TestParamInfo<DetectionCase>& info) { return info.param.name; });

// The edges of valid UTF-8, each between ASCII text: a log is UTF-8 only if every sequence is
// valid.
TEST(DetectionOfUtf8, TellsValidFromInvalid) {
    const std::string_view valid[] = {
        "\xC2\x80",         // U+0080
        "\xDF\xBF",         // U+07FF
        "\xE0\xA0\x80",     // U+0800, the first without an overlong form
        "\xED\x9F\xBF",     // U+D7FF, before the surrogates
        "\xEE\x80\x80",     // U+E000, after them
        "\xF0\x90\x80\x80", // U+10000
        "\xF4\x8F\xBF\xBF", // U+10FFFF
    };
    const std::string_view invalid[] = {
        "\xC0\xAF",         // overlong "/"
        "\xC1\xBF",         // overlong
        "\xE0\x9F\xBF",     // overlong
        "\xF0\x8F\xBF\xBF", // overlong
        "\xED\xA0\x80",     // a surrogate
        "\xED\xBF\xBF",     // a surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xF5\x80\x80\x80", // beyond U+10FFFF
        "\x80",             // a continuation byte alone
        "\xC4"
        "a", // a lead byte alone
        "\xE2\x82"
        "a", // broken off
        "\xFE",
        "\xFF",
    };
    for (const auto sequence : valid) {
        const std::string text = "otpor " + std::string(sequence) + " temp\n";
        EXPECT_EQ(TextEncoding::Detect(text, true), (TextEncoding{Encoding::Utf8, false}))
            << testing::PrintToString(text);
    }
    for (const auto sequence : invalid) {
        const std::string text = "otpor " + std::string(sequence) + " temp\n";
        EXPECT_NE(TextEncoding::Detect(text, true).encoding, Encoding::Utf8)
            << testing::PrintToString(text);
        EXPECT_NE(TextEncoding::Detect(text, false).encoding, Encoding::Utf8)
            << testing::PrintToString(text);
    }
}

TEST(Named, TakesTheByteOrderFromTheMark) {
    EXPECT_EQ(TextEncoding::Named(EncodingName::Utf16, "\xFE\xFF\0a"sv),
              (TextEncoding{Encoding::Utf16Be, true}));
    EXPECT_EQ(TextEncoding::Named(EncodingName::Utf16, "\xFF\xFE"
                                                       "a\0"sv),
              (TextEncoding{Encoding::Utf16Le, true}));
    EXPECT_EQ(TextEncoding::Named(EncodingName::Utf16, "\0a\0b"sv),
              (TextEncoding{Encoding::Utf16Le, false}));
    EXPECT_EQ(TextEncoding::Named(EncodingName::Utf8, "\xEF\xBB\xBF"
                                                      "a"),
              (TextEncoding{Encoding::Utf8, true}));
    // In a code page the same bytes are letters: ď ť ż.
    EXPECT_EQ(TextEncoding::Named(EncodingName::Cp1250, "\xEF\xBB\xBF"
                                                        "a"),
              (TextEncoding{Encoding::Cp1250, false}));
    // A named code page wins over what the bytes look like.
    EXPECT_EQ(TextEncoding::Named(EncodingName::Cp1251, "plain ASCII"),
              (TextEncoding{Encoding::Cp1251, false}));
}

TEST(ParseName, ReadsTheFourNamesInAnyCaseAndTheirOtherSpellings) {
    EXPECT_EQ(TextEncoding::ParseName("utf-8"), EncodingName::Utf8);
    EXPECT_EQ(TextEncoding::ParseName("UTF-16"), EncodingName::Utf16);
    EXPECT_EQ(TextEncoding::ParseName("Cp1250"), EncodingName::Cp1250);
    EXPECT_EQ(TextEncoding::ParseName("cp1251"), EncodingName::Cp1251);
    EXPECT_EQ(TextEncoding::ParseName("UTF8"), EncodingName::Utf8);
    EXPECT_EQ(TextEncoding::ParseName("utf16"), EncodingName::Utf16);
    EXPECT_EQ(TextEncoding::ParseName("Windows-1250"), EncodingName::Cp1250);
    EXPECT_EQ(TextEncoding::ParseName("windows-1251"), EncodingName::Cp1251);
    for (const auto other :
         {"", "utf-16le", "cp1252", "cp125", "cp12501", "utf-8 ", "windows1250"}) {
        EXPECT_FALSE(TextEncoding::ParseName(other).has_value()) << other;
    }
}

// --- Characters of the code pages ---

struct CharacterCase {
    Encoding encoding;
    unsigned char byte;
    std::string_view utf8;
};

TEST(CodePages, DecodeAndEncodeTheLettersOfTheirUsers) {
    const CharacterCase cases[] = {
        // Serbian Latin, Croatian, Slovene in Windows-1250.
        {Encoding::Cp1250, 0xE8, "č"},
        {Encoding::Cp1250, 0xE6, "ć"},
        {Encoding::Cp1250, 0x9A, "š"},
        {Encoding::Cp1250, 0x9E, "ž"},
        {Encoding::Cp1250, 0xF0, "đ"},
        {Encoding::Cp1250, 0xC8, "Č"},
        {Encoding::Cp1250, 0xC6, "Ć"},
        {Encoding::Cp1250, 0x8A, "Š"},
        {Encoding::Cp1250, 0x8E, "Ž"},
        {Encoding::Cp1250, 0xD0, "Đ"},
        {Encoding::Cp1250, 0xB0, "°"},
        {Encoding::Cp1250, 0x80, "€"},
        {Encoding::Cp1250, 0x9F, "ź"},
        // The bytes Windows-1250 leaves undefined: their C1 controls.
        {Encoding::Cp1250, 0x81, "\xC2\x81"},
        {Encoding::Cp1250, 0x83, "\xC2\x83"},
        {Encoding::Cp1250, 0x88, "\xC2\x88"},
        {Encoding::Cp1250, 0x90, "\xC2\x90"},
        {Encoding::Cp1250, 0x98, "\xC2\x98"},
        // Serbian Cyrillic in Windows-1251.
        {Encoding::Cp1251, 0xE0, "а"},
        {Encoding::Cp1251, 0xFF, "я"},
        {Encoding::Cp1251, 0xC0, "А"},
        {Encoding::Cp1251, 0xDF, "Я"},
        {Encoding::Cp1251, 0x90, "ђ"},
        {Encoding::Cp1251, 0xBC, "ј"},
        {Encoding::Cp1251, 0x9A, "љ"},
        {Encoding::Cp1251, 0x9C, "њ"},
        {Encoding::Cp1251, 0x9E, "ћ"},
        {Encoding::Cp1251, 0x9F, "џ"},
        {Encoding::Cp1251, 0x80, "Ђ"},
        {Encoding::Cp1251, 0xA3, "Ј"},
        {Encoding::Cp1251, 0x8A, "Љ"},
        {Encoding::Cp1251, 0x8C, "Њ"},
        {Encoding::Cp1251, 0x8E, "Ћ"},
        {Encoding::Cp1251, 0x8F, "Џ"},
        {Encoding::Cp1251, 0xB0, "°"},
        {Encoding::Cp1251, 0x88, "€"},
        {Encoding::Cp1251, 0xB9, "№"},
        {Encoding::Cp1251, 0x98, "\xC2\x98"}, // undefined in Windows-1251
    };
    for (const auto& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        SCOPED_TRACE(TextEncoding::Name(c.encoding));
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(TextDecoder::DecodeAll(c.encoding, byte), c.utf8);
        EXPECT_EQ(TextEncoder::EncodeAll(c.encoding, c.utf8), byte);
    }
}

TEST(CodePages, EveryByteIsACharacterOfItsOwnInStrictUtf8) {
    for (const auto encoding : {Encoding::Cp1250, Encoding::Cp1251}) {
        SCOPED_TRACE(TextEncoding::Name(encoding));
        std::set<std::string> seen;
        for (int byte = 0; byte < 256; ++byte) {
            const std::string decoded =
                TextDecoder::DecodeAll(encoding, std::string(1, static_cast<char>(byte)));
            if (byte < 0x80) {
                EXPECT_EQ(decoded, std::string(1, static_cast<char>(byte)));
            } else {
                // One character, not ASCII.
                const auto step = fmc::convert::utf8::Read(decoded, false);
                EXPECT_EQ(step.kind, fmc::convert::utf8::StepKind::Character) << byte;
                EXPECT_EQ(step.length, decoded.size()) << byte;
                EXPECT_GE(step.codePoint, 0x80U) << byte;
            }
            seen.insert(decoded);
        }
        EXPECT_EQ(seen.size(), 256U);
    }
}

// --- UTF-16 ---

struct Utf16Case {
    const char* what;
    Encoding encoding;
    std::string_view bytes;
    std::string_view utf8;
};

TEST(Utf16, DecodesCharactersAndKeepsWhatIsNone) {
    const Utf16Case cases[] = {
        {"mark and text", Encoding::Utf16Le,
         "\xFF\xFE"
         "a\0\t\0"sv,
         "\xEF\xBB\xBF"
         "a\t"},
        {"mark and text", Encoding::Utf16Be, "\xFE\xFF\0a\0\t"sv,
         "\xEF\xBB\xBF"
         "a\t"},
        {"Cyrillic and degree sign", Encoding::Utf16Le, "\x32\x04\xB0\x00"sv, "в°"},
        {"Cyrillic and degree sign", Encoding::Utf16Be, "\x04\x32\x00\xB0"sv, "в°"},
        {"surrogate pair", Encoding::Utf16Le, "\x3D\xD8\x00\xDE"sv, "\xF0\x9F\x98\x80"},
        {"surrogate pair", Encoding::Utf16Be, "\xD8\x3D\xDE\x00"sv, "\xF0\x9F\x98\x80"},
        {"lone high surrogate before a character", Encoding::Utf16Le,
         "\x3D\xD8"
         "a\0"sv,
         "\xED\xA0\xBD"
         "a"},
        {"lone high surrogate at the end", Encoding::Utf16Be, "\xD8\x3D"sv, "\xED\xA0\xBD"},
        {"two high surrogates", Encoding::Utf16Le, "\x00\xD8\x01\xD8"sv,
         "\xED\xA0\x80\xED\xA0\x81"},
        {"lone low surrogate", Encoding::Utf16Le, "\x00\xDCz\0"sv,
         "\xED\xB0\x80"
         "z"},
        // The odd byte 0x0A: FC + 0, 80 + 0x0A; no line break among them.
        {"odd byte at the end", Encoding::Utf16Le, "a\0\x0A"sv, "a\xFC\x8A"},
        {"odd byte 0xFF after a lone high surrogate", Encoding::Utf16Be, "\xD8\x00\xFF"sv,
         "\xED\xA0\x80\xFF\xBF"},
        {"nul characters", Encoding::Utf16Be, "\0\0\0a"sv, "\0a"sv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(TextEncoding::Name(c.encoding));
        EXPECT_EQ(TextDecoder::DecodeAll(c.encoding, c.bytes), c.utf8);
        EXPECT_EQ(TextEncoder::EncodeAll(c.encoding, c.utf8), c.bytes);
        // Every cut place of the input, and every one of the text.
        for (std::size_t at = 0; at <= c.bytes.size(); ++at) {
            EXPECT_EQ(decodeInPieces(c.encoding, cut(c.bytes, {at})), c.utf8) << at;
        }
        for (std::size_t at = 0; at <= c.utf8.size(); ++at) {
            EXPECT_EQ(encodeInPieces(c.encoding, cut(c.utf8, {at})), c.bytes) << at;
        }
    }
}

TEST(Utf16, EveryCodeUnitAndOddByteComesBack) {
    for (const auto encoding : {Encoding::Utf16Le, Encoding::Utf16Be}) {
        SCOPED_TRACE(TextEncoding::Name(encoding));
        for (unsigned value = 0; value < 0x10000; ++value) {
            const std::string bytes = {static_cast<char>(value >> 8), static_cast<char>(value)};
            const std::string decoded = TextDecoder::DecodeAll(encoding, bytes);
            ASSERT_EQ(TextEncoder::EncodeAll(encoding, decoded), bytes) << value;
        }
        for (int byte = 0; byte < 256; ++byte) {
            const std::string bytes(1, static_cast<char>(byte));
            const std::string decoded = TextDecoder::DecodeAll(encoding, bytes);
            ASSERT_EQ(TextEncoder::EncodeAll(encoding, decoded), bytes) << byte;
            // No ASCII (separator, quotation mark, line break) made of half a unit.
            EXPECT_EQ(decoded.size(), 2U);
            EXPECT_GE(static_cast<unsigned char>(decoded[0]), 0x80);
            EXPECT_GE(static_cast<unsigned char>(decoded[1]), 0x80);
        }
    }
}

// --- Round trips in every encoding ---

TEST(RoundTrip, EverySingleByte) {
    for (const auto encoding : AllEncodings) {
        SCOPED_TRACE(TextEncoding::Name(encoding));
        for (int byte = 0; byte < 256; ++byte) {
            const std::string bytes(1, static_cast<char>(byte));
            EXPECT_EQ(TextEncoder::EncodeAll(encoding, TextDecoder::DecodeAll(encoding, bytes)),
                      bytes)
                << byte;
        }
    }
}

// Random byte strings, some random through and through, some ASCII with high bytes and NULs here
// and there, decoded in random pieces and encoded back in other random pieces.
TEST(RoundTrip, RandomBytesInRandomPieces) {
    std::mt19937 random(20240611);
    for (const auto encoding : AllEncodings) {
        SCOPED_TRACE(TextEncoding::Name(encoding));
        for (int round = 0; round < 400; ++round) {
            std::string bytes(random() % 200, '\0');
            const bool mostlyAscii = round % 2 == 0;
            for (auto& byte : bytes) {
                const unsigned value = random() % 256;
                byte =
                    static_cast<char>(mostlyAscii && value % 4 != 0 ? 0x20 + value % 0x5F : value);
            }
            const std::string whole = TextDecoder::DecodeAll(encoding, bytes);
            const std::string decoded =
                decodeInPieces(encoding, cut(bytes, randomPlaces(random, bytes.size())));
            ASSERT_EQ(decoded, whole) << "round " << round;
            const std::string encoded =
                encodeInPieces(encoding, cut(decoded, randomPlaces(random, decoded.size())));
            ASSERT_EQ(encoded, bytes) << "round " << round;
        }
    }
}

TEST(RoundTrip, Utf8IsNeitherCopiedNorChanged) {
    const std::string bytes = "otpor;\xC4\x8D\xFF\xC0\n\xE2\x82";
    TextDecoder decoder(Encoding::Utf8);
    TextEncoder encoder(Encoding::Utf8);
    EXPECT_EQ(decoder.Decode(bytes).data(), bytes.data());
    EXPECT_EQ(decoder.Decode(bytes).size(), bytes.size());
    EXPECT_TRUE(decoder.Finish().empty());
    EXPECT_EQ(encoder.Encode(bytes).data(), bytes.data());
    EXPECT_EQ(encoder.Encode(bytes).size(), bytes.size());
    EXPECT_TRUE(encoder.Finish().empty());
}

// --- The program's own texts ---

struct OwnTextCase {
    Encoding encoding;
    std::string_view text;
    std::string_view bytes;
};

TEST(OwnTexts, AreWrittenInTheFileEncodingOrItsFallback) {
    const OwnTextCase cases[] = {
        {Encoding::Cp1250, "vlaga", "vlaga"},
        {Encoding::Cp1250, "12,3", "12,3"},
        {Encoding::Cp1250, "otpor nije jednoznačan",
         "otpor nije jednozna\xE8"
         "an"},
        {Encoding::Cp1250, "Đurđevac, više",
         "\xD0ur\xF0"
         "evac, vi\x9A"
         "e"},
        // Cyrillic has no place in Windows-1250.
        {Encoding::Cp1250, "влага", "?????"},
        {Encoding::Cp1251, "влага", "\xE2\xEB\xE0\xE3\xE0"},
        {Encoding::Cp1251, "напомена", "\xED\xE0\xEF\xEE\xEC\xE5\xED\xE0"},
        {Encoding::Cp1251, "ispod opsega", "ispod opsega"},
        // Serbian Latin letters with diacritics: their ASCII base letters, đ as dj.
        {Encoding::Cp1251, "otpor nije jednoznačan", "otpor nije jednoznacan"},
        {Encoding::Cp1251, "više polja, Ćuprija, ćošak, Žiča, Šid",
         "vise polja, Cuprija, cosak, "
         "Zica, Sid"},
        {Encoding::Cp1251, "Đurđevac, đak", "Djurdjevac, djak"},
        // Other Latin letters with diacritics, and a character neither code page has.
        {Encoding::Cp1251, "ä ő kΩ", "? ? k?"},
        {Encoding::Cp1250, "kΩ \xF0\x9F\x98\x80", "k? ?"},
        // U+0080 is no undefined byte of Windows-1250 (0x80 is the euro sign there).
        {Encoding::Cp1250, "\xC2\x80", "?"},
        // Surrogates in their 3-byte form are no characters of a code page.
        {Encoding::Cp1251,
         "a\xED\xA0\x80"
         "b",
         "a?b"},
        {Encoding::Utf16Le, "влага 12,3",
         "\x32\x04\x3B\x04\x30\x04\x33\x04\x30\x04 \0"
         "1\0"
         "2\0,\0"
         "3\0"sv},
        {Encoding::Utf16Be, "š\xF0\x9F\x98\x80", "\x01\x61\xD8\x3D\xDE\x00"sv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(TextEncoding::Name(c.encoding));
        EXPECT_EQ(TextEncoder::EncodeAll(c.encoding, c.text), c.bytes);
    }
}

// Bytes that are not UTF-8 reaching the encoder: "?" for each sequence that begins a character
// and breaks off, and for each byte that begins none, whatever the pieces.
TEST(OwnTexts, InvalidUtf8BecomesQuestionMarks) {
    const OwnTextCase cases[] = {
        {Encoding::Cp1250,
         "a\xC4"
         "b",
         "a?b"},
        {Encoding::Cp1250,
         "a\xE2\x82"
         "b",
         "a?b"},
        {Encoding::Cp1250, "a\xC4", "a?"},         // broken off at the end
        {Encoding::Cp1251, "\xE2\x82", "?"},       // broken off at the end
        {Encoding::Cp1251, "\xC0\xAF", "??"},      // overlong: neither byte begins a character
        {Encoding::Cp1251, "\xE0\x80\x80", "???"}, // overlong
        {Encoding::Cp1250, "\xFC\x8A", "??"},      // the odd-byte form means nothing here
        {Encoding::Cp1250, "\xC4\xC4\x8D", "?\xE8"},
        {Encoding::Utf16Le, "\xFC", "?\0"sv},
        {Encoding::Utf16Le,
         "\xFC"
         "a",
         "?\0a\0"sv},
        {Encoding::Utf16Be, "\xF4\x90\x80\x80", "\0?\0?\0?\0?"sv},
        {Encoding::Utf16Be, "\xF0\x9F\x98", "\0?"sv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        SCOPED_TRACE(TextEncoding::Name(c.encoding));
        EXPECT_EQ(TextEncoder::EncodeAll(c.encoding, c.text), c.bytes);
        for (std::size_t at = 0; at <= c.text.size(); ++at) {
            for (std::size_t second = at; second <= c.text.size(); ++second) {
                EXPECT_EQ(encodeInPieces(c.encoding, cut(c.text, {at, second})), c.bytes)
                    << at << " " << second;
            }
        }
    }
}

// Random texts of any bytes give the same in any pieces: the characters held back at the end of
// a piece are finished, or replaced, exactly as in one piece.
TEST(OwnTexts, AnyBytesEncodeAlikeInAnyPieces) {
    std::mt19937 random(7);
    // Pieces that make characters, broken ones and odd-byte forms often.
    const std::string_view parts[] = {"a",    ";",    "\xC4", "\x8D", "\xE2", "\x82", "\xAC",
                                      "\xF0", "\x9F", "\xED", "\xA0", "\xFC", "\xBF", "\xFF"};
    for (const auto encoding : AllEncodings) {
        SCOPED_TRACE(TextEncoding::Name(encoding));
        for (int round = 0; round < 400; ++round) {
            std::string text;
            for (std::size_t i = random() % 24; i > 0; --i) {
                text += parts[random() % std::size(parts)];
            }
            ASSERT_EQ(encodeInPieces(encoding, cut(text, randomPlaces(random, text.size()))),
                      TextEncoder::EncodeAll(encoding, text))
                << testing::PrintToString(text);
        }
    }
}

} // namespace
