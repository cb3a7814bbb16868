// Real-looking kiln logs, as spreadsheets, loggers and kiln monitors write them, through the
// converter: each against the output expected of it, byte for byte (tests/logdata/logs/).
#include "ConvertInPieces.h"
#include "Converter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace fmc::convert;

namespace {

std::string readFile(const std::string& name) {
    std::ifstream file(std::string(FMC_TEST_LOGS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct KilnLog {
    const char* input;    // in tests/logdata/logs/
    const char* expected; // the same folder
    ConvertOptions options;
    Encoding encoding;
    std::uint64_t rows;
    std::uint64_t failed;
    std::vector<std::string> recomputed;
};

ConvertOptions withType(std::uint8_t type) {
    ConvertOptions options;
    options.type = type;
    return options;
}

} // namespace

TEST(KilnLogs, ConvertedByteForByte) {
    const KilnLog logs[] = {
        // A Serbian Latin sheet in Windows-1250: notes with diacritics in 1250, a blank row kept.
        {"sheet-1250.csv", "sheet-1250.expected.csv", {}, Encoding::Cp1250, 5, 2, {}},
        // A Cyrillic sheet in Windows-1251: the added columns and the notes in Cyrillic.
        {"sheet-1251.csv", "sheet-1251.expected.csv", {}, Encoding::Cp1251, 4, 1, {}},
        // A spreadsheet's "Unicode text": UTF-16 with its mark, tabs and decimal commas.
        {"unicode-text.txt", "unicode-text.expected.txt", {}, Encoding::Utf16Le, 3, 0, {}},
        // A logger's three title lines above the header.
        {"logger-title.csv", "logger-title.expected.csv", {}, Encoding::Utf8, 3, 0, {}},
        // "sep=;" names the separator; the numbers' decimal points are the moisture's too.
        {"sep-line.csv", "sep-line.expected.csv", {}, Encoding::Utf8, 3, 0, {}},
        // Three wood probes, the kiln's EMC wafer and the air's temperature and humidity.
        {"kiln-3-probes.csv", "kiln-3-probes.expected.csv", {}, Encoding::Utf8, 5, 1, {}},
        // Two probes and a dry and a wet bulb instead of the humidity.
        {"dry-wet-bulb.csv", "dry-wet-bulb.expected.csv", {}, Encoding::Utf8, 4, 1, {}},
        // A log converted with the wrong wood group, converted again with the right one.
        {"converted-again.csv",
         "converted-again.expected.csv",
         withType(3),
         Encoding::Utf8,
         3,
         0,
         {"vlaga", "napomena"}},
    };
    for (const auto& log : logs) {
        SCOPED_TRACE(log.input);
        const std::string input = readFile(log.input);
        const std::string expected = readFile(log.expected);
        for (const std::size_t piece : {std::string_view::npos, std::size_t{1}, std::size_t{7}}) {
            const auto result = fmc::test::ConvertInPieces(input, log.options, piece);
            ASSERT_TRUE(result.accepted) << result.problem;
            EXPECT_EQ(result.output, expected) << "pieces of " << piece;
            EXPECT_EQ(result.encoding, log.encoding);
            EXPECT_EQ(result.stats.rows, log.rows);
            EXPECT_EQ(result.stats.failed, log.failed);
            EXPECT_EQ(result.stats.recomputedColumns, log.recomputed);
        }
        // The output converted again is the output: its added columns are written anew in
        // place, the same (the 1250 sheet's row with values beyond the header aside, whose
        // surplus field stands where the moisture is written anew).
        if (std::string_view(log.input) != "sheet-1250.csv") {
            const auto again = fmc::test::ConvertInPieces(expected, log.options);
            EXPECT_EQ(again.output, expected) << "converted again";
            EXPECT_FALSE(again.stats.recomputedColumns.empty());
        }
    }
}

// The values a window draws are those the converter writes: each probe's moisture, the mean, the
// EMC and the gradient of each row, unrounded where the text rounds them.
TEST(KilnLogs, ObserverGetsTheRowsValues) {
    struct Collector : RowObserver {
        void Row(const RowValues& values) override { rows.push_back(values); }
        std::vector<RowValues> rows;
    } collector;
    StringSink sink;
    Converter converter({}, sink, collector);
    ASSERT_TRUE(converter.Feed(readFile("kiln-3-probes.csv")));
    ASSERT_TRUE(converter.Finish());
    EXPECT_EQ(sink.text, readFile("kiln-3-probes.expected.csv"));
    ASSERT_EQ(collector.rows.size(), 5u);

    // 2024-03-01 06:00: 18,5 14,7 22,0 and the wafer's 10,9; mean 18,4; EMC 13,6; gradient 1,4.
    const RowValues& first = collector.rows[0];
    EXPECT_EQ(first.line, 2u);
    ASSERT_EQ(first.probes.size(), 4u);
    ASSERT_TRUE(first.probes[0] && first.probes[1] && first.probes[2] && first.probes[3]);
    const double wood = (*first.probes[0] + *first.probes[1] + *first.probes[2]) / 300.0;
    ASSERT_TRUE(first.mean && first.emc && first.gradient);
    EXPECT_DOUBLE_EQ(*first.mean, wood);
    EXPECT_NEAR(*first.mean, 18.4, 0.05);
    EXPECT_NEAR(*first.emc, 13.57, 0.005);
    EXPECT_NEAR(*first.gradient, wood / *first.emc, 1e-9);
    EXPECT_FALSE(first.failed);

    // 2024-03-01 18:00: probe 2 reads "kvar"; the mean is that of probes 1 and 3.
    const RowValues& third = collector.rows[2];
    EXPECT_EQ(third.line, 4u);
    EXPECT_FALSE(third.probes[1]);
    ASSERT_TRUE(third.probes[0] && third.probes[2] && third.mean);
    EXPECT_DOUBLE_EQ(*third.mean, (*third.probes[0] + *third.probes[2]) / 200.0);
    EXPECT_TRUE(third.failed);
}
