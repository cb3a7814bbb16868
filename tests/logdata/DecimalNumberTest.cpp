// The plain decimals read directly against the general reader: the same number, length and marks
// for every text, whatever the decimal mark and the column's marks.
#include "DecimalNumber.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using fmc::convert::DecimalMark;
using fmc::convert::DecimalNumber;

namespace {

void expectSameRead(const std::string& text) {
    for (const bool commaIsDecimal : {false, true}) {
        for (const auto columnMark : {DecimalMark::None, DecimalMark::Point, DecimalMark::Comma}) {
            const auto fast = DecimalNumber::ReadPrefix(text, commaIsDecimal, columnMark);
            const auto exact = DecimalNumber::ReadPrefixExact(text, commaIsDecimal, columnMark);
            SCOPED_TRACE("\"" + text + "\", comma " + (commaIsDecimal ? "decimal" : "not decimal") +
                         ", column mark " + std::to_string(static_cast<int>(columnMark)));
            ASSERT_EQ(fast.has_value(), exact.has_value());
            if (!fast) {
                continue;
            }
            EXPECT_EQ(fast->number, exact->number);
            EXPECT_EQ(fast->length, exact->length);
            EXPECT_EQ(fast->mark, exact->mark);
            EXPECT_EQ(fast->ambiguous, exact->ambiguous);
            // The same values rounded, as the cells take them.
            for (const int shift : {-6, -3, 0, 2, 3, 6}) {
                EXPECT_EQ(fast->number.RoundedTimesPowerOfTen(shift),
                          exact->number.RoundedTimesPowerOfTen(shift))
                    << "shift " << shift;
            }
        }
    }
}

} // namespace

TEST(DecimalNumber, PlainDecimalsReadAsTheGeneralReaderReadsThem) {
    const std::vector<std::string> texts = {
        // Plain decimals and their halves, with either mark and units after them.
        "0", "5", "2,5", "2.5", "3,5", "0,05", "0.005", "20351", "52,8 G", "44,3", "84%", "1,01;",
        "0,65", "999,9", "12.", ".5", ",5", "007", "000,000", "0.0", "-0", "+1,5", "10 k",
        // Eighteen digits and more, where digits are dropped; halfway cases among them.
        "123456789012345678", "1234567890123456789", "12345678901234567,5", "1234567890123456.75",
        "0,000000000000000005", "000000000000000000001,5", "99999999999999999,95",
        "5000000000000000000000", "0,5000000000000000001",
        // A point that may group thousands, groups, exponents, second marks.
        "1.500", "1.500,5", "1.500.000", "2.800 M", "0.500", "1.5000", "12.345", "1234.567", "1e3",
        "2,8E-2", "2.8e", "1,2,3", "1.2.3", "1,5.", "5,,", "..", ".", ",", "", "e5", "-", "+", " 5",
        "5 ",
        "\xEF\xBB\xBF"
        "5"};
    for (const auto& text : texts) {
        expectSameRead(text);
    }
}

TEST(DecimalNumber, RandomTextsReadAsTheGeneralReaderReadsThem) {
    std::mt19937 random(20240505);
    const std::string alphabet = "0000123456789999...,,,,eE+- kM%";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 40000; ++round) {
        std::string text;
        if (round % 2 == 0) {
            // Digits with a mark somewhere, as logs write them: many long enough to drop digits.
            const int digits = std::uniform_int_distribution<int>(1, 24)(random);
            const int markAt = std::uniform_int_distribution<int>(-1, digits)(random);
            for (int d = 0; d < digits; ++d) {
                if (d == markAt) {
                    text += random() % 2 == 0 ? ',' : '.';
                }
                text += static_cast<char>('0' + random() % 10);
            }
            if (random() % 4 == 0) {
                text += alphabet[pick(random)];
            }
        } else {
            const int length = std::uniform_int_distribution<int>(0, 12)(random);
            for (int c = 0; c < length; ++c) {
                text += alphabet[pick(random)];
            }
        }
        expectSameRead(text);
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
}
