// Rows of the usual shape split in one pass: the splitter's own answers, and whole random logs
// converted with it and with the general reader alone, which must agree byte for byte, in their
// statistics and in the values handed to an observer.
#include "PlainRowSplitter.h"
#include "Converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace fmc::convert;

TEST(PlainRowSplitter, UsualRowsSplitOthersLeftToTheReader) {
    // Five fields; the second, third and fifth captured in slots 0, 1, 2.
    const PlainRowSplitter splitter(';', {-1, 0, 1, -1, 2}, 5);
    struct Case {
        std::string_view text;
        bool plain;
        std::string_view bytes;         // of a plain row
        std::vector<std::string> cells; // of a plain row, by slot
    };
    const std::string longCell(RowReader::MaxCellLength + 1, '7');
    const std::string longRow = "t;" + longCell + ";20;1;\n";
    const std::string longestRow = "t;" + longCell.substr(1) + ";20;1;\n";
    const Case cases[] = {
        {"2024-01-01 00:00;52,8 G;10;1;\nnext",
         true,
         "2024-01-01 00:00;52,8 G;10;1;",
         {"52,8 G", "10", ""}},
        {"a;1;2;3;4\r\nnext", true, "a;1;2;3;4", {"1", "2", "4"}},
        {"a;1\n", true, "a;1", {"1", "", ""}}, // fields the row lacks are empty
        {";;;;x\n", true, ";;;;x", {"", "", "x"}},
        {"a;1;2;3;4;5\n", false, "", {}}, // more fields than the header
        {"a;\"1\";2;3;4\n", false, "", {}},
        {"a;1\r2;3;4\n", false, "", {}}, // a lone CR ends a record of its own
        {";; ;\t;\n", false, "", {}},    // a row a spreadsheet leaves empty
        {"\n", false, "", {}},
        {"\r\n", false, "", {}},
        {longRow, false, "", {}},
        {longestRow,
         true,
         std::string_view(longestRow).substr(0, longestRow.size() - 1),
         {longCell.substr(1), "20", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> texts(3, "stale");
        const auto row = splitter.Split(c.text, 0, texts);
        EXPECT_EQ(row.lineFeed, c.text.find('\n')) << c.text;
        EXPECT_EQ(row.plain, c.plain) << c.text;
        if (c.plain && row.plain) {
            EXPECT_EQ(row.bytes, c.bytes);
            EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end()), c.cells) << c.text;
        }
    }
    // A row whose line break has not come yet.
    std::vector<std::string_view> texts(3);
    EXPECT_EQ(splitter.Split("a;1;2;3", 0, texts).lineFeed, std::string_view::npos);
    EXPECT_EQ(splitter.Split("a;1;2;3\r", 0, texts).lineFeed, std::string_view::npos);
    // From the middle of a text, past sixteen-byte blocks.
    const std::string text = "header\n" + std::string(40, 'x') + ";123456789012345678;9\n";
    const auto row = splitter.Split(text, 7, texts);
    EXPECT_TRUE(row.plain);
    EXPECT_EQ(row.lineFeed, text.size() - 1);
    EXPECT_EQ(texts[0], "123456789012345678");
    EXPECT_EQ(texts[1], "9");
}

namespace {

// Every value handed to the observer, as text.
class ValueLog : public RowObserver {
public:
    void Row(const RowValues& v) override {
        text += std::to_string(v.line) + ' ' + std::to_string(v.offset) + ' ' +
                std::to_string(v.inputOffset) + ' ' + std::to_string(v.failed) + ' ' +
                std::to_string(static_cast<int>(v.time.kind)) + ' ' +
                std::to_string(v.time.seconds) + ' ';
        for (const auto& probe : v.probes) {
            text += probe ? std::to_string(*probe) : "-";
            text += ' ';
        }
        for (const auto& value : {v.mean, v.emc, v.gradient}) {
            text += value ? std::to_string(*value) : "-";
            text += ' ';
        }
        text += '\n';
        inputOffsets.push_back(v.inputOffset);
    }
    std::string text;
    std::vector<std::uint64_t> inputOffsets;
};

struct Result {
    bool accepted = false;
    std::string output;
    std::string values;
    ConvertStats stats;
};

Result convert(std::string_view input, ConvertOptions options, bool plainRows,
               const std::vector<std::size_t>& pieces, bool observed) {
    options.plainRows = plainRows;
    StringSink sink;
    ValueLog values;
    Converter converter = observed ? Converter(options, sink, values) : Converter(options, sink);
    Result result;
    result.accepted = true;
    std::size_t at = 0;
    for (std::size_t piece = 0; at < input.size() && result.accepted; ++piece) {
        const std::size_t size = pieces[piece % pieces.size()];
        result.accepted = converter.Feed(input.substr(at, size));
        at += size;
    }
    result.accepted = result.accepted && converter.Finish();
    // Rows converted again read their numbers with the decimal marks seen before them.
    for (std::size_t row = 0; row < values.inputOffsets.size(); row += 7) {
        values.text += converter.ConvertRow(input.substr(values.inputOffsets[row]), row);
    }
    result.output = std::move(sink.text);
    result.values = std::move(values.text);
    result.stats = converter.Stats();
    return result;
}

// A random log: one of the header layouts fmc-convert reads (one probe, a kiln's probes with the
// air, a comma-separated one, one converted before), then rows mostly of the usual shape, and
// among them every shape the general reader handles otherwise.
struct RandomLog {
    std::string text;
    ConvertOptions options;
};

RandomLog randomLog(std::mt19937& random) {
    const auto pick = [&random](const auto& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, std::size(from) - 1)(random)];
    };
    const std::string_view headers[] = {
        "Vreme;Otpor;Temp;Tip;Koef",
        "Vreme;Otpor 1 (MOhm);Otpor 2 (MOhm);Otpor EMC (MOhm);Temp;T vazduha;RH;Tip",
        "Vreme;Otpor 1;Otpor 2 (MOhm);Otpor EMC (MOhm);Temp;Tip;Koef",
        "Time,Resistance,Temperature,Type",
        "Vreme\tOtpor\tTemp",
        "Vreme;Otpor;Temp;Tip;vlaga;napomena",
    };
    const std::string_view cells[] = {
        "52,8 G", "20351", "367,2 M", "0,05",        "3,47",     "1.5",  "1.500", "10",
        "-3",     "44,3",  "EMC",     "1",           "4",        "0,65", "",      " 12 ",
        "x",      "1e3",   "5 MΩ",    "99999999999", "84",       "9",    "-0,5",  "2,",
        ",5",     "12,5%", "\"3,4\"", "\"a;b\"",     "\"x\ny\"",
    };
    RandomLog log;
    // A small window: the decimal marks of the rows beyond it are learnt row by row.
    log.options.detectionWindow = 200 + random() % 2000;
    const std::string_view header = pick(headers);
    const char separator = header.find(';') != std::string_view::npos   ? ';'
                           : header.find(',') != std::string_view::npos ? ','
                                                                        : '\t';
    if (header.find("Tip") == std::string_view::npos &&
        header.find("Type") == std::string_view::npos) {
        log.options.type = 2;
    }
    if (random() % 3 == 0) {
        log.options.temperature = 20;
        log.options.coefficient = static_cast<std::int16_t>(random() % 3 == 0 ? 300 : 10);
    }
    const auto fields =
        static_cast<std::size_t>(std::count(header.begin(), header.end(), separator)) + 1;
    const std::string_view breaks[] = {"\n", "\n", "\n", "\r\n", "\r"};
    const std::string_view lineBreak = random() % 2 == 0 ? "\n" : "\r\n";
    if (random() % 4 == 0) {
        log.text += "\xEF\xBB\xBF";
    }
    if (random() % 4 == 0) {
        log.text += "Sušara 3, zapis\n";
    }
    log.text += header;
    log.text += lineBreak;
    const int rows = std::uniform_int_distribution<int>(0, 400)(random);
    for (int row = 0; row < rows; ++row) {
        std::size_t count = fields;
        switch (random() % 16) {
        case 0:
            count = fields + 1 + random() % 2;
            break;
        case 1:
            count = random() % fields;
            break;
        default:
            break;
        }
        const bool usual = random() % 3 != 0;
        for (std::size_t field = 0; field < count; ++field) {
            if (field > 0) {
                log.text += separator;
            }
            if (field == 0) {
                log.text += "2024-01-01 00:" + std::to_string(10 + row % 50);
            } else if (usual) {
                log.text += pick(cells).substr(0, 6);
            } else {
                log.text += random() % 40 == 0 ? std::string(200, '5') : std::string(pick(cells));
            }
        }
        log.text += random() % 10 == 0 ? pick(breaks) : lineBreak;
    }
    if (random() % 3 == 0) {
        log.text.pop_back(); // a last row without its line break, or a CR LF cut to a CR
    }
    return log;
}

} // namespace

// Whatever the rows, the pieces and the observer: the same bytes, statistics and values as a
// conversion where the general reader splits every row.
TEST(PlainRowSplitter, ConversionAsTheGeneralReaderGivesIt) {
    std::mt19937 random(20261218);
    for (int i = 0; i < 1500; ++i) {
        const RandomLog log = randomLog(random);
        std::vector<std::size_t> pieces;
        for (int p = 0; p < 5; ++p) {
            pieces.push_back(random() % 3 == 0 ? 1 + random() % 7 : 1 + random() % 3000);
        }
        const bool observed = random() % 2 == 0;
        const Result plain = convert(log.text, log.options, true, pieces, observed);
        const Result general =
            convert(log.text, log.options, false, {log.text.size() + 1}, observed);
        ASSERT_EQ(plain.accepted, general.accepted) << log.text;
        ASSERT_EQ(plain.output, general.output) << log.text;
        ASSERT_EQ(plain.values, general.values) << log.text;
        ASSERT_EQ(plain.stats.rows, general.stats.rows);
        ASSERT_EQ(plain.stats.failed, general.stats.failed);
        ASSERT_EQ(plain.stats.firstFailedLines, general.stats.firstFailedLines);
        ASSERT_EQ(plain.stats.unclosedQuoteLine, general.stats.unclosedQuoteLine);
    }
}
