#include "NumberText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

using namespace fmc;

namespace {

// Restores the program's number format after a test that changes it.
class NumberTextTest : public testing::Test {
protected:
    void SetUp() override { SetNumberFormat({}); }
    void TearDown() override { SetNumberFormat({}); }
};

} // namespace

TEST_F(NumberTextTest, TextToIntAcceptsTheNumberSyntax) {
    struct Case {
        std::string text;
        std::int32_t number;
    };
    const Case cases[] = {
        {"12", 12},
        {"-12", -12},
        {"+12", 12},
        {"   12", 12},
        {"\t12", 12},
        {" \t 12", 12},
        {"007", 7},
        {"-0", 0},
        {"0", 0},
        {"000", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"0x1F", 31},
        {"0X1F", 31},
        {"x1F", 31},
        {"X1F", 31},
        {"&17", 15},
        {"%101", 5},
        {"-$10", -16},
        {"$0", 0},
        {"$0001", 1},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$7FFFFFFF", 2147483647},
        {"-$80000000", std::numeric_limits<std::int32_t>::min()},
        {"%1111111111111111111111111111111", 2147483647},
        {"&17777777777", 2147483647},
        {"00000000000000000000000000000002147483647", 2147483647},
        {std::string(254, ' ') + "7", 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToInt(c.text), std::optional<std::int32_t>(c.number)) << '"' << c.text << '"';
    }
}

// A number outside the signed 32-bit range is not accepted (it would otherwise wrap around and
// turn, say, a typed 4294967316 degrees into 20 degrees).
TEST_F(NumberTextTest, TextToIntRejectsTextsThatAreNoNumberOrOutOfRange) {
    const std::string rejected[] = {
        "",
        "   ",
        "\t",
        "12 ",
        "- 12",
        "+-12",
        "--12",
        "-",
        "+",
        "$",
        "&",
        "%",
        "0x",
        "0X",
        "x",
        "-$",
        "&8",
        "%2",
        "1e3",
        "1.5",
        "12a",
        "$G",
        "$$1",
        "0x0x1",
        "$0x1",
        "00x1",
        "\n12",
        "1 2",
        "12\t",
        "\xc2\xa0"
        "12",                       // a no-break space is not a blank
        "\xef\xbc\x91\xef\xbc\x92", // full-width digits
        "2147483648",
        "-2147483649",
        "4294967296",
        "4294967316",
        "9223372036854775807",
        "-9223372036854775808",
        "9223372036854775808",
        "-9223372036854775809",
        "$FFFFFFFF",
        "$80000000",
        "-$80000001",
        "$FFFFFFFFFFFFFFFF",
        "$10000000000000000",
        "99999999999999999999999999",
        std::string(255, ' ') + "7",
        std::string(256, '1'),
    };
    for (const auto& text : rejected) {
        EXPECT_EQ(TextToInt(text), std::nullopt) << '"' << text << '"';
    }
}

TEST_F(NumberTextTest, TextToIntRoundTripsEveryNumberIntToTextWrites) {
    std::mt19937 random(3);
    for (int n = 0; n < 100000; ++n) {
        const auto value = static_cast<std::int32_t>(random());
        ASSERT_EQ(TextToInt(IntToText(value)), value);
    }
    for (std::int32_t value : {std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                               std::numeric_limits<std::int32_t>::max()}) {
        EXPECT_EQ(TextToInt(IntToText(value)), value);
    }
}

TEST_F(NumberTextTest, IntToTextIsPlainDecimal) {
    EXPECT_EQ(IntToText(-20), "-20");
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(1000), "1000");
    EXPECT_EQ(IntToText(2147483647), "2147483647");
    EXPECT_EQ(IntToText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    // The format's digit-group separator is never written.
    SetNumberFormat({',', '.'});
    EXPECT_EQ(IntToText(1234567), "1234567");
}

TEST_F(NumberTextTest, HundredthsTextWithOneAndTwoDecimals) {
    struct Case {
        std::int32_t hundredths;
        const char* oneDecimal;
        const char* twoDecimals;
    };
    const Case cases[] = {
        {1235, "12.4", "12.35"},
        {1234, "12.3", "12.34"},
        {25, "0.3", "0.25"},
        {5, "0.1", "0.05"},
        {145, "1.5", "1.45"},
        {65, "0.7", "0.65"},
        {-5, "-0.1", "-0.05"},
        {-4, "0.0", "-0.04"},
        {0, "0.0", "0.00"},
        {-20, "-0.2", "-0.20"},
        {9820, "98.2", "98.20"},
        // Where the whole part gains a digit, and the last value of the one-decimal shortcut.
        {994, "9.9", "9.94"},
        {995, "10.0", "9.95"},
        {9994, "99.9", "99.94"},
        {9995, "100.0", "99.95"},
        {-8652, "-86.5", "-86.52"},
        {-128, "-1.3", "-1.28"},
        {255, "2.6", "2.55"},
        {2147483647, "21474836.5", "21474836.47"},
        {std::numeric_limits<std::int32_t>::min(), "-21474836.5", "-21474836.48"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HundredthsText(c.hundredths, 1, '.'), c.oneDecimal) << c.hundredths;
        EXPECT_EQ(HundredthsText(c.hundredths, 2, '.'), c.twoDecimals) << c.hundredths;
        // Appended after what the text holds, as the converter writes a row.
        std::string row = "1;";
        AppendHundredthsText(row, c.hundredths, 1, '.');
        AppendHundredthsText(row, c.hundredths, 2, '.');
        EXPECT_EQ(row, std::string("1;") + c.oneDecimal + c.twoDecimals) << c.hundredths;
    }
}

// Tenths as the converter writes a mean, an EMC or a gradient: inline up to 99.9, the rest by
// the general writer.
TEST(WriteTenthsText, OneDecimalAtEveryWidth) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0,0"},
        {7, "0,7"},
        {99, "9,9"},
        {100, "10,0"},
        {999, "99,9"},
        {1000, "100,0"},
        {-1, "-0,1"},
        {-999, "-99,9"},
        {std::numeric_limits<std::int64_t>::max(), "922337203685477580,7"},
        {std::numeric_limits<std::int64_t>::min(), "-922337203685477580,8"},
    };
    for (const auto& [tenths, text] : cases) {
        std::array<char, HundredthsTextRoom> buffer{};
        const char* const end = WriteTenthsText(buffer.data(), tenths, ',');
        EXPECT_EQ(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())),
                  text)
            << tenths;
    }
    // Every value the inline way writes, and those around it, as the general writers write them.
    const auto text = [](auto write) {
        std::array<char, HundredthsTextRoom> buffer{};
        const char* const end = write(buffer.data());
        return std::string(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    };
    for (std::int32_t value = -11000; value <= 11000; ++value) {
        ASSERT_EQ(text([&](char* out) { return WriteTenthsText(out, value, ','); }),
                  text([&](char* out) { return WriteAnyTenthsText(out, value, ','); }))
            << value;
        ASSERT_EQ(text([&](char* out) { return WriteHundredthsText(out, value, 1, '.'); }),
                  text([&](char* out) { return WriteAnyHundredthsText(out, value, 1, '.'); }))
            << value;
    }
}

// The separator is the caller's, whatever the program-wide format says: the converter writes a
// file's decimal comma while the window shows the user's point.
TEST_F(NumberTextTest, HundredthsTextUsesTheGivenDecimalSeparator) {
    SetNumberFormat({'.', ','});
    EXPECT_EQ(HundredthsText(1235, 1, ','), "12,4");
    EXPECT_EQ(HundredthsText(1235, 2, ','), "12,35");
    EXPECT_EQ(HundredthsText(-4, 2, ','), "-0,04");
    SetNumberFormat({',', '.'});
    EXPECT_EQ(HundredthsText(9820, 1, '.'), "98.2");
    EXPECT_EQ(HundredthsText(9820, 1, '\''), "98'2");
    EXPECT_EQ(GetNumberFormat().decimalSeparator, ',');
    EXPECT_EQ(GetNumberFormat().digitGroupSeparator, '.');
}

TEST(DeriveSeparator, FromTheUsersRegionalSymbol) {
    struct Case {
        std::optional<std::u16string> symbol;
        char fallback;
        char expected;
    };
    const Case cases[] = {
        {std::nullopt, '.', '.'}, // unreadable
        {std::nullopt, ',', ','},
        {u"", '.', '.'},     // empty
        {u"1234", '.', '.'}, // longer than three characters
        {u",", '.', ','},
        {u".", ',', '.'},
        {u"'", ',', '\''},
        {u" ", ',', ' '},
        {u"\u00A0", ',', ' '}, // no-break space
        {u"\u202F", ',', ' '}, // narrow no-break space
        {u"\u2009", ',', ' '},
        {u"\u2002", ',', ' '},
        {u"\u2003", ',', ' '},
        {u"\u00B7", ',', '.'},  // middle dot
        {u"\u066B", '.', ','},  // Arabic decimal separator
        {u"\u066C", ',', '\''}, // Arabic thousands separator
        {u"\u02D9", ',', '\''},
        {u"\u2396", '.', '\''},
        {u"\u2014", ',', '-'}, // em dash
        {u"\u20AC", '.', '.'}, // any other character: the default
        {u"\u20AC", ',', ','},
        {u"\u00A0,", '.', ','}, // spaces before the character are skipped
        {u" \u00A0.", ',', '.'},
        {u"\u00A0\u00A0", ',', ' '}, // all spaces: the last one
        {u"  \u2009", ',', ' '},
        {u",.", '.', ','},           // the first character that is not a space
        {u"\u00A0\t.", '.', '\t'},   // a control character ends the search
        {u"\u00A0\u20AC", '.', '.'}, // the character taken is unknown: the default
        {u"\u00B7 ", ',', '.'},
    };
    for (const auto& c : cases) {
        const std::optional<std::u16string_view> symbol =
            c.symbol ? std::optional<std::u16string_view>(*c.symbol) : std::nullopt;
        EXPECT_EQ(DeriveSeparator(symbol, c.fallback), c.expected)
            << "symbol of " << (c.symbol ? c.symbol->size() : 0) << " characters, first "
            << (c.symbol && !c.symbol->empty() ? int((*c.symbol)[0]) : -1);
    }
}
