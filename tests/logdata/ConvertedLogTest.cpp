// A kiln log loaded for the log window: the same output as fmc-convert, the table's header and
// rows, the curves, the time axis and the summary of the run, and the files it cannot load.
#include "ConvertedLog.h"
#include "ConvertInPieces.h"
#include "HeaderColumns.h"
#include "OffsetList.h"
#include "RecordFields.h"
#include "RowReader.h"
#include "SystemError.h"
#include "TextDecoder.h"

#include "Moisture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace fmc::convert;

namespace {

std::string readLog(const std::string& name) {
    std::ifstream file(std::string(FMC_TEST_LOGS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string logPath(const std::string& name) {
    return std::string(FMC_TEST_LOGS_DIR) + "/" + name;
}

ConvertOptions withType(std::uint8_t type) {
    ConvertOptions options;
    options.type = type;
    return options;
}

ConvertedLog load(std::string_view bytes, const ConvertOptions& options = {}) {
    auto loaded = ConvertedLog::FromBytes(bytes, options);
    EXPECT_TRUE(loaded.log) << loaded.problem;
    if (!loaded.log) {
        throw std::runtime_error(loaded.problem);
    }
    return std::move(*loaded.log);
}

// The lines of a text, without their line breaks (the fixtures have none inside quotes).
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// A line's fields: split at each separator outside quotes, the quotes kept (the fixtures quote
// only notes, which are compared as they are).
std::vector<std::string> fieldsOf(const std::string& line, char separator) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char c : line) {
        quoted = c == '"' ? !quoted : quoted;
        if (c == separator && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// A temporary file, removed at the end of the test; named at random, as the tests of several builds
// may run at once.
class TemporaryFile {
public:
    TemporaryFile(const std::string& name, std::string_view content)
        : path_(std::filesystem::temp_directory_path() /
                ("fmc-convertedlog-" + std::to_string(std::random_device()()) + "-" + name)) {
        std::ofstream file(path_, std::ios::binary);
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
        EXPECT_TRUE(file.good());
    }
    ~TemporaryFile() {
        std::error_code error;
        std::filesystem::remove(path_, error);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

struct Fixture {
    const char* input;
    const char* expected;
    ConvertOptions options;
    Encoding encoding;
};

const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = {
        {"sheet-1250.csv", "sheet-1250.expected.csv", {}, Encoding::Cp1250},
        {"sheet-1251.csv", "sheet-1251.expected.csv", {}, Encoding::Cp1251},
        {"unicode-text.txt", "unicode-text.expected.txt", {}, Encoding::Utf16Le},
        {"logger-title.csv", "logger-title.expected.csv", {}, Encoding::Utf8},
        {"sep-line.csv", "sep-line.expected.csv", {}, Encoding::Utf8},
        {"kiln-3-probes.csv", "kiln-3-probes.expected.csv", {}, Encoding::Utf8},
        {"dry-wet-bulb.csv", "dry-wet-bulb.expected.csv", {}, Encoding::Utf8},
        {"converted-again.csv", "converted-again.expected.csv", withType(3), Encoding::Utf8},
    };
    return all;
}

} // namespace

// Loaded from its file, each log's output is what fmc-convert writes, byte for byte: the
// expected file, and the converter run directly; saved in pieces it is the same.
TEST(ConvertedLog, OutputIsTheConvertersByteForByte) {
    for (const auto& fixture : fixtures()) {
        SCOPED_TRACE(fixture.input);
        const auto loaded = ConvertedLog::Load(logPath(fixture.input), fixture.options);
        ASSERT_TRUE(loaded.log) << loaded.problem;
        const ConvertedLog& log = *loaded.log;
        const std::string expected = readLog(fixture.expected);
        EXPECT_EQ(log.Output(), expected);
        const auto direct = fmc::test::ConvertInPieces(readLog(fixture.input), fixture.options);
        EXPECT_EQ(log.Output(), direct.output);
        StringSink saved;
        log.WriteOutput(saved);
        EXPECT_EQ(saved.text, expected);
        EXPECT_EQ(log.InputEncoding(), fixture.encoding);
        EXPECT_EQ(log.Stats().rows, direct.stats.rows);
        EXPECT_EQ(log.Stats().failed, direct.stats.failed);
        EXPECT_EQ(log.Stats().recomputedColumns, direct.stats.recomputedColumns);
        EXPECT_EQ(log.RowCount(), log.Stats().rows);
    }
}

// Each row as the table shows it, converted again from the input, is the converter's text of that
// row where it wrote it the first time: in every fixture and in rows that quotes, blank rows,
// line breaks of every kind, fields beyond the header and an open quote make hard to find, also
// in logs made at random; saved, each is what the converter writes.
TEST(ConvertedLog, RowsShownAreTheRowsConverted) {
    std::vector<std::pair<std::string, ConvertOptions>> inputs;
    for (const auto& fixture : fixtures()) {
        inputs.emplace_back(readLog(fixture.input), fixture.options);
    }
    inputs.emplace_back(
        "Otpor;Temp;Tip;Opis\r5;20;2;\"two\rlines\"\r;;;\r\r\n"
        "7;20;2;\"said \"\"dry\"\"\"\n\n9;20;2;x;y\r\n1.500;20;2;\"open\r8;20;2;x\r",
        ConvertOptions{});
    inputs.emplace_back("\xEF\xBB\xBFOtpor,Temp,Tip\n5,20,2\n6,21,2", ConvertOptions{});
    // Logs made at random (the same each run) of such cells and line breaks. In the larger ones the
    // cells that show a decimal mark come only after the rows held back to find the header, so
    // that the columns' marks change while the rows are converted.
    std::mt19937 random(20261215);
    const std::vector<std::string> unmarked = {"5",  "1.500",   "",         "kvar",
                                               " ",  "\"q;x\"", "1.234",    "\"a\r\nb\"",
                                               "20", "7 M",     "\"\"\"\"", "1.500"};
    std::vector<std::string> any = unmarked;
    any.insert(any.end(), {"2,5", "2.5", "0,85", "\"unclosed"});
    const char* const breaks[] = {"\n", "\r\n", "\r"};
    for (int log = 0; log < 24; ++log) {
        std::string input = "Otpor;Temp;Tip;Opis\n";
        const bool large = log % 6 == 5;
        const int rows = large ? 6000 : 40;
        for (int row = 0; row < rows; ++row) {
            const auto& from = large && row < 4000 ? unmarked : any;
            const int fields = 4 + static_cast<int>(random() % 8 == 0);
            for (int field = 0; field < fields; ++field) {
                // The unclosed quote only now and then, since it takes the rest of the log.
                std::string cell = from[random() % from.size()];
                if (cell == "\"unclosed" && random() % 50 != 0) {
                    cell = "5";
                }
                input += (field > 0 ? ";" : "") + cell;
            }
            input += breaks[random() % std::size(breaks)];
            if (random() % 10 == 0) {
                input += breaks[random() % std::size(breaks)]; // a blank line
            }
        }
        inputs.emplace_back(std::move(input), ConvertOptions{});
    }
    for (const auto& [input, options] : inputs) {
        SCOPED_TRACE(input.substr(0, 40));
        struct Places : RowObserver {
            void Row(const RowValues& values) override { offsets.push_back(values.offset); }
            std::vector<std::uint64_t> offsets;
        } places;
        StringSink text;
        Converter converter(options, text, places);
        converter.WriteUtf8();
        ASSERT_TRUE(converter.Feed(input));
        ASSERT_TRUE(converter.Finish());
        const ConvertedLog log = load(input, options);
        EXPECT_EQ(log.Output(), fmc::test::ConvertInPieces(input, options).output);
        ASSERT_EQ(log.RowCount(), places.offsets.size());
        for (std::size_t row = 0; row < log.RowCount(); ++row) {
            EXPECT_EQ(log.RowFields(row),
                      SplitRecord(std::string_view(text.text).substr(places.offsets[row]),
                                  log.Separator()))
                << row;
        }
    }
}

// Every byte the code pages have, and UTF-16's unpaired surrogate and odd last byte, come back
// as they were when the log is saved; the table shows the code pages' bytes as their letters.
TEST(ConvertedLog, OutputKeepsEveryByteOfTheEncodings) {
    std::string high;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        high += static_cast<char>(byte);
    }
    for (const auto& [name, encoding] : {std::pair{EncodingName::Cp1250, Encoding::Cp1250},
                                         std::pair{EncodingName::Cp1251, Encoding::Cp1251}}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        const std::string input = "Otpor;Temp;Tip;Opis\r\n5;20;2;" + high + "\r\n";
        ConvertOptions options;
        options.encoding = name;
        const ConvertedLog log = load(input, options);
        EXPECT_EQ(log.Output(), fmc::test::ConvertInPieces(input, options).output);
        ASSERT_EQ(log.RowCount(), 1u);
        const auto fields = log.RowFields(0);
        ASSERT_GE(fields.size(), 4u);
        EXPECT_EQ(fields[3], TextDecoder::DecodeAll(encoding, high));
    }

    // UTF-16 little-endian: the mark, a lone high surrogate in the column Opis, an odd byte last.
    const auto utf16 = [](std::string_view ascii) {
        std::string bytes;
        for (const char c : ascii) {
            bytes += c;
            bytes += '\0';
        }
        return bytes;
    };
    const std::string input = std::string("\xFF\xFE") +
                              utf16("Otpor\tTemp\tTip\tOpis\r\n5\t20\t2\tx") +
                              std::string("\x00\xD8", 2) + utf16("y\r\n7\t20\t2\tz") + "\x41";
    const ConvertedLog log = load(input);
    EXPECT_EQ(log.InputEncoding(), Encoding::Utf16Le);
    EXPECT_EQ(log.Output(), fmc::test::ConvertInPieces(input, {}).output);
    EXPECT_EQ(log.HeaderFields().front(), "Otpor"); // without the byte-order mark
    ASSERT_EQ(log.RowCount(), 2u);
    EXPECT_EQ(log.RowFields(0)[3], "x\xED\xA0\x80y");
}

// The table's header and rows as UTF-8 text, each row with the line it came from.
TEST(ConvertedLog, TableFieldsAndLines) {
    struct RowCase {
        std::size_t row;
        std::uint64_t line;
        bool failed;
        std::vector<std::string> fields;
    };
    struct TableCase {
        const char* input;
        std::vector<std::string> header;
        std::vector<RowCase> rows;
    };
    const TableCase cases[] = {
        // Cyrillic in Windows-1251, decoded; the converter's columns named in Cyrillic.
        {"sheet-1251.csv",
         {"Датум", "Отпор (MOhm)", "Температура", "Тип", "Опис", "влага", "напомена"},
         {{0, 2, false, {"01.03.2024.", "0,8", "45", "2", "Храст, шаржа 3", "20,1", ""}},
          {2, 4, true, {"02.03.2024.", "", "47", "2", "Ђурђев дан", "", "нема отпора"}}}},
        // Serbian Latin in Windows-1250; the blank row (line 4) is no row; a row with a field
        // beyond the header keeps it.
        {"sheet-1250.csv",
         {"Datum", "Otpor (MOhm)", "Temperatura (°C)", "Tip", "Opis", "vlaga", "napomena"},
         {{1, 3, false, {"01.03.2024.", "6", "46", "3", "Čišćenje komore", "16,2", ""}},
          {2, 5, true, {"02.03.2024.", "nema", "47", "3", "Žuta oznaka", "", "otpor nije broj"}},
          {4,
           7,
           true,
           {"02.03.2024.", "95", "48", "3", "kraj", "višak", "", "više polja nego u zaglavlju"}}}},
        // UTF-16 with tabs, its byte-order mark not in the first field.
        {"unicode-text.txt",
         {"Vreme", "Otpor (MOhm)", "Temp (°C)", "Tip", "vlaga", "napomena"},
         {{2, 4, false, {"2024-03-01 18:00", "350", "47", "1", "6,2", "ispod opsega"}}}},
        // A quoted note holding the separator is one field, its quotes removed.
        {"kiln-3-probes.csv",
         {"Vreme", "Otpor 1 (MOhm)", "Otpor 2 (MOhm)", "Otpor 3 (MOhm)", "Otpor EMC (MOhm)", "Temp",
          "T vazduha", "RH", "Tip", "vlaga 1", "vlaga 2", "vlaga 3", "vlaga EMC", "prosek",
          "ravnotežna vlaga", "gradijent", "napomena"},
         {{3,
           5,
           false,
           {"2024-03-02 00:00", "400", "520", "350", "3500", "61", "72", "55", "2", "6,7", "6,4",
            "6,9", "7,7", "6,7", "7,7", "0,9",
            "Otpor 1: ispod opsega; Otpor 2: ispod opsega; Otpor 3: ispod opsega"}}}},
        // The logger's title lines are no rows.
        {"logger-title.csv",
         {"Vreme", "Otpor (MOhm)", "Temp", "Tip", "vlaga", "napomena"},
         {{0, 5, false, {"2024-03-01 06:00", "1.5", "62", "3", "16.5", ""}}}},
        // The line "sep=;" is none either.
        {"sep-line.csv",
         {"Otpor", "Temp", "Tip", "vlaga", "napomena"},
         {{2, 5, false, {"410", "22", "4", "42.8", "iznad opsega"}}}},
    };
    for (const auto& table : cases) {
        SCOPED_TRACE(table.input);
        const ConvertedLog log = load(readLog(table.input));
        EXPECT_EQ(log.HeaderFields(), table.header);
        for (const auto& row : table.rows) {
            SCOPED_TRACE(row.row);
            EXPECT_EQ(log.RowFields(row.row), row.fields);
            EXPECT_EQ(log.RowLine(row.row), row.line);
            EXPECT_EQ(log.RowFailed(row.row), row.failed);
        }
        // Beyond the last row: nothing, not another row.
        EXPECT_TRUE(log.RowFields(log.RowCount()).empty());
        EXPECT_EQ(log.RowLine(log.RowCount()), 0u);
        EXPECT_FALSE(log.RowFailed(log.RowCount()));
    }
}

// Rows that a quoted field spans, blank rows, a lone CR as the line break and a quote left open:
// each table row is the row the converter converted, on its line.
TEST(ConvertedLog, RowsFollowTheConvertersRecords) {
    const std::string input = "Otpor;Temp;Tip;Opis\r"
                              "5;20;2;\"two\rlines\"\r"
                              ";;;\r"
                              "\r"
                              "7;20;2;\"said \"\"dry\"\"\"\r"
                              "9;20;2;\"open\r8;20;2;x\r";
    const ConvertedLog log = load(input);
    EXPECT_EQ(log.Output(), fmc::test::ConvertInPieces(input, {}).output);
    ASSERT_EQ(log.RowCount(), 3u);
    EXPECT_EQ(log.RowFields(0)[3], "two\rlines");
    EXPECT_EQ(log.RowLine(1), 5u); // a CR inside quotes ends no line
    EXPECT_EQ(log.RowFields(1)[3], "said \"dry\"");
    // The open quote runs to the end: one row, failed, whose field holds the rest.
    EXPECT_EQ(log.RowLine(2), 6u);
    EXPECT_TRUE(log.RowFailed(2));
    EXPECT_EQ(log.RowFields(2)[3], "open\r8;20;2;x\r");
}

// Each row's place in the text and its time are taken as the converter writes the row, not read
// back from the text: over a log whose output is written in many pieces, in UTF-8 and in
// Windows-1251, where the note about a field beyond the header loses its "š" when the log is
// saved ("vise polja"), each table row is still the row of its line, with its time.
TEST(ConvertedLog, RowsAndTimesAsConverted) {
    constexpr std::size_t Rows = 30000;
    std::string input = "Proteklo (min);Otpor;Temp;Tip;Opis\r\n";
    for (std::size_t i = 0; i < Rows; ++i) {
        const std::string number = std::to_string(i);
        input += number + ";" + std::to_string(5 + i % 50) + ";20;2;\"row " + number + "\"" +
                 (i % 7 == 3 ? ";extra" : "") + "\r\n";
    }
    for (const auto encoding :
         {std::optional<EncodingName>(), std::optional(EncodingName::Cp1251)}) {
        SCOPED_TRACE(encoding ? "Windows-1251" : "UTF-8");
        ConvertOptions options;
        options.encoding = encoding;
        const ConvertedLog log = load(input, options);
        const std::string output = fmc::test::ConvertInPieces(input, options).output;
        ASSERT_GT(output.size(), 1024u * 1024);
        EXPECT_EQ(log.Output(), output);
        ASSERT_EQ(log.RowCount(), Rows);
        EXPECT_EQ(log.TimeAxisKind(), TimeKind::Elapsed);
        for (std::size_t row = 0; row < Rows; ++row) {
            const auto fields = log.RowFields(row);
            ASSERT_GE(fields.size(), 7u) << row;
            ASSERT_EQ(fields[0], std::to_string(row));
            ASSERT_EQ(fields[4], "row " + std::to_string(row));
            ASSERT_EQ(log.RowLine(row), row + 2);
            ASSERT_EQ(log.Times()[row], static_cast<double>(row) * 60) << row;
            const bool beyond = row % 7 == 3;
            ASSERT_EQ(log.RowFailed(row), beyond) << row;
            if (beyond) {
                ASSERT_EQ(fields.back(), "više polja nego u zaglavlju") << row;
            }
        }
    }
}

// A row shown in the table is converted again, and reads as the converter read it the first time:
// with the decimal marks that the rows before it had shown. Past the rows held back to find the
// header, "1.500" in a column that has shown no mark is ambiguous; after a "2,5" it is 1500; after
// a "2.5" as well, the column tells nothing again.
TEST(ConvertedLog, RowsConvertedAgainReadAsBefore) {
    std::string input = "Otpor;Temp;Tip\n";
    const std::size_t filler = 12000; // rows beyond the 64 KiB held back
    for (std::size_t i = 0; i < filler; ++i) {
        input += "5;20;2\n";
    }
    const char* const later[] = {"1.500", "2,5", "1.500", "2.5", "1.500"};
    for (const char* resistance : later) {
        input += std::string(resistance) + ";20;2\n";
    }
    const ConvertedLog log = load(input);
    const std::string output = fmc::test::ConvertInPieces(input, {}).output;
    EXPECT_EQ(log.Output(), output);
    const auto lines = linesOf(output);
    ASSERT_EQ(log.RowCount(), filler + std::size(later));
    ASSERT_EQ(lines.size(), log.RowCount() + 1);
    for (std::size_t row = filler - 2; row < log.RowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(log.RowFields(row), SplitRecord(lines[row + 1], ';'));
    }
    // The three "1.500": refused, read as thousands, refused.
    EXPECT_TRUE(log.RowFailed(filler));
    EXPECT_FALSE(log.RowFailed(filler + 2));
    EXPECT_TRUE(log.RowFailed(filler + 4));
    EXPECT_NE(log.RowFields(filler)[3], log.RowFields(filler + 2)[3]);
}

// The curves: their names and kinds as the converter's columns, their values those of the
// expected output's columns to its one decimal, NaN where its cell is empty.
TEST(ConvertedLog, SeriesAgreeWithTheExpectedColumns) {
    struct Curve {
        std::string name;
        SeriesKind kind;
        std::string column; // a probe's resistance column, as the log names it
    };
    struct Named {
        const char* input;
        std::vector<Curve> series;
        const char* wood; // the wood's curve
    };
    const Named names[] = {
        {"kiln-3-probes.csv",
         {{"vlaga 1", SeriesKind::Probe, "Otpor 1"},
          {"vlaga 2", SeriesKind::Probe, "Otpor 2"},
          {"vlaga 3", SeriesKind::Probe, "Otpor 3"},
          {"vlaga EMC", SeriesKind::Wafer, "Otpor EMC"},
          {"prosek", SeriesKind::Mean, ""},
          {"ravnotežna vlaga", SeriesKind::Emc, ""},
          {"gradijent", SeriesKind::Gradient, ""}},
         "prosek"},
        {"dry-wet-bulb.csv",
         {{"vlaga 1", SeriesKind::Probe, "R1"},
          {"vlaga 2", SeriesKind::Probe, "R2"},
          {"prosek", SeriesKind::Mean, ""},
          {"ravnotežna vlaga", SeriesKind::Emc, ""},
          {"gradijent", SeriesKind::Gradient, ""}},
         "prosek"},
        {"sheet-1251.csv", {{"влага", SeriesKind::Probe, "Отпор"}}, "влага"},
        {"sheet-1250.csv", {{"vlaga", SeriesKind::Probe, "Otpor"}}, "vlaga"},
        {"unicode-text.txt", {{"vlaga", SeriesKind::Probe, "Otpor"}}, "vlaga"},
    };
    for (const auto& named : names) {
        SCOPED_TRACE(named.input);
        const ConvertedLog log = load(readLog(named.input));
        ASSERT_EQ(log.Series().size(), named.series.size());
        for (std::size_t i = 0; i < named.series.size(); ++i) {
            EXPECT_EQ(log.Series()[i].name, named.series[i].name);
            EXPECT_EQ(log.Series()[i].kind, named.series[i].kind);
            EXPECT_EQ(log.ProbeColumn(i), named.series[i].column);
        }
        EXPECT_EQ(log.ProbeColumn(named.series.size()), "");
        ASSERT_NE(log.WoodSeries(), nullptr);
        EXPECT_EQ(log.WoodSeries()->name, named.wood);
    }

    for (const auto& fixture : fixtures()) {
        SCOPED_TRACE(fixture.input);
        const auto loaded = ConvertedLog::Load(logPath(fixture.input), fixture.options);
        ASSERT_TRUE(loaded.log) << loaded.problem;
        const ConvertedLog& log = *loaded.log;
        const auto lines =
            linesOf(TextDecoder::DecodeAll(fixture.encoding, readLog(fixture.expected)));
        const char separator = log.Separator();
        // The expected header is on the line before the first row here (no blank rows above).
        const auto header = fieldsOf(lines.at(log.RowLine(0) - 2), separator);
        ASSERT_FALSE(log.Series().empty());
        for (const auto& series : log.Series()) {
            SCOPED_TRACE(series.name);
            const auto column = std::find(header.begin(), header.end(), series.name);
            ASSERT_NE(column, header.end());
            // Counted from the end: the added columns end each row, after a field beyond the
            // header too.
            const auto fromEnd = static_cast<std::size_t>(header.end() - column);
            ASSERT_EQ(series.values.size(), log.RowCount());
            for (std::size_t row = 0; row < log.RowCount(); ++row) {
                SCOPED_TRACE(row);
                const auto cells = fieldsOf(lines.at(log.RowLine(row) - 1), separator);
                ASSERT_GE(cells.size(), fromEnd);
                std::string cell = cells[cells.size() - fromEnd];
                if (cell.empty()) {
                    EXPECT_TRUE(std::isnan(series.values[row])) << series.values[row];
                    continue;
                }
                std::replace(cell.begin(), cell.end(), ',', '.');
                EXPECT_NEAR(series.values[row], std::stod(cell), 0.05 + 1e-4);
            }
        }
    }
}

// The time axis: dates and times as written, dates alone, times alone over midnight, time since
// the start, and none.
TEST(ConvertedLog, TimeAxis) {
    constexpr double March1 = 1709251200; // 2024-03-01 00:00
    constexpr double Hour = 3600;
    const double NoTime = std::nan("");
    struct TimeCase {
        const char* what;
        std::string input;
        TimeKind kind;
        std::vector<double> times;
    };
    const TimeCase cases[] = {
        {"dates and times",
         readLog("kiln-3-probes.csv"),
         TimeKind::Absolute,
         {March1 + 6 * Hour, March1 + 12 * Hour, March1 + 18 * Hour, March1 + 24 * Hour,
          March1 + 30 * Hour}},
        {"dates alone",
         readLog("sheet-1250.csv"),
         TimeKind::Absolute,
         {March1, March1, March1 + 24 * Hour, March1 + 24 * Hour, March1 + 24 * Hour}},
        {"times alone past midnight",
         "Vreme;Otpor;Temp;Tip\n22:00;5;20;2\n23:30;6;20;2\nkvar;7;20;2\n01:00;8;20;2\n",
         TimeKind::TimeOfDay,
         {22 * Hour, 23.5 * Hour, NoTime, 25 * Hour}},
        {"a date column and a time column",
         "Datum,Vreme,Otpor,Temp,Tip\n01.03.2024.,23:00,5,20,2\n,01:00,6,20,2\n",
         TimeKind::Absolute,
         {March1 + 23 * Hour, March1 + 25 * Hour}},
        {"hours since the start",
         "Proteklo (h);Otpor;Temp;Tip\n0;5;20;2\n1,5;6;20;2\n;7;20;2\n26;8;20;2\n",
         TimeKind::Elapsed,
         {0, 1.5 * Hour, NoTime, 26 * Hour}},
        {"a quoted time column after the others",
         "Otpor;Temp;Tip;\"Vreme\"\n5;20;2;\"2024-03-01 06:00\"\n6;20;2\n",
         TimeKind::Absolute,
         {March1 + 6 * Hour, NoTime}},
        {"a log converted before, its added columns written anew",
         "Vreme;Otpor;Temp;Tip;vlaga;napomena\n2024-03-01 06:00;5;20;2;9,9;\n"
         "2024-03-01 07:00;6;20;2;;kvar\n",
         TimeKind::Absolute,
         {March1 + 6 * Hour, March1 + 7 * Hour}},
        {"none", readLog("sep-line.csv"), TimeKind::None, {NoTime, NoTime, NoTime}},
    };
    for (const auto& time : cases) {
        SCOPED_TRACE(time.what);
        const ConvertedLog log = load(time.input);
        EXPECT_EQ(log.TimeAxisKind(), time.kind);
        ASSERT_EQ(log.Times().size(), time.times.size());
        for (std::size_t row = 0; row < time.times.size(); ++row) {
            if (std::isnan(time.times[row])) {
                EXPECT_TRUE(std::isnan(log.Times()[row])) << row;
            } else {
                EXPECT_EQ(log.Times()[row], time.times[row]) << row;
            }
        }
    }
}

namespace {

// A resistance in kilo-ohms for which a wood probe of group 2 at 20 °C reads `percent`, found by
// halving (the moisture falls as the resistance rises), the nearest in hundredths; the moisture it
// gives, in `reads`.
std::int32_t resistanceFor(double percent, double& reads) {
    std::int32_t low = 1;              // reads more than wanted
    std::int32_t high = 1'000'000'000; // reads less
    while (high - low > 1) {
        const std::int32_t middle = low + (high - low) / 2;
        (fmc::CalcMC(20, middle, 2, 0) > percent * 100 ? low : high) = middle;
    }
    // The nearer of the two.
    const double lowReads = fmc::CalcMC(20, low, 2, 0) / 100.0;
    const double highReads = fmc::CalcMC(20, high, 2, 0) / 100.0;
    const bool lowNearer = lowReads - percent < percent - highReads;
    reads = lowNearer ? lowReads : highReads;
    return lowNearer ? low : high;
}

} // namespace

TEST(ConvertedLog, SummaryOfTheRun) {
    // Two wood probes read alike every hour for two days: their mean falls 5 points a day, then
    // 2.4 a day over the last 24 hours.
    std::string input = "Datum i vreme;Otpor 1;Otpor 2;Temp;Tip\n";
    double first = 0, last = 0; // the moisture read first and last
    for (int hour = 0; hour <= 48; ++hour) {
        const double percent = hour <= 24 ? 20 - 5.0 * hour / 24 : 15 - 2.4 * (hour - 24) / 24;
        double reads = 0;
        const std::string resistance = std::to_string(resistanceFor(percent, reads));
        ASSERT_NEAR(reads, percent, 0.01); // in megaohms a kilo-ohm moves it a hundredth at most
        first = hour == 0 ? reads : first;
        last = reads;
        char time[32];
        std::snprintf(time, sizeof time, "%02d.03.2024. %02d:00", 1 + hour / 24, hour % 24);
        input += std::string(time) + ";" + resistance + ";" + resistance + ";20;2\n";
    }
    input += "03.03.2024. 01:00;;;20;2\n"; // the last time, without a moisture
    const ConvertedLog log = load(input);
    ASSERT_EQ(log.WoodSeries()->kind, SeriesKind::Mean);
    auto summary = log.Summarise();
    EXPECT_EQ(summary.start, 1709251200);
    EXPECT_EQ(summary.end, 1709251200 + 49 * 3600);
    ASSERT_TRUE(summary.firstMoisture && summary.lastMoisture);
    EXPECT_NEAR(*summary.firstMoisture, first, 1e-5);
    EXPECT_NEAR(*summary.lastMoisture, last, 1e-5);
    // Over the 24 hours before 01:00 of the third day: 00:00 of the second day is out.
    ASSERT_TRUE(summary.dryingRatePerDay);
    EXPECT_NEAR(*summary.dryingRatePerDay, 2.4, 0.02);
    EXPECT_EQ(summary.rows, 50u);
    EXPECT_EQ(summary.failed, 1u);

    // A fixture: the first and last mean and its times; the whole run lies within a day.
    summary = load(readLog("kiln-3-probes.csv")).Summarise();
    EXPECT_EQ(summary.start, 1709251200 + 6 * 3600);
    EXPECT_EQ(summary.end, 1709251200 + 30 * 3600);
    ASSERT_TRUE(summary.firstMoisture && summary.lastMoisture && summary.dryingRatePerDay);
    EXPECT_NEAR(*summary.firstMoisture, 18.4, 0.05);
    EXPECT_NEAR(*summary.lastMoisture, 4.8, 0.05);
    EXPECT_GT(*summary.dryingRatePerDay, 0);
    EXPECT_EQ(summary.rows, 5u);
    EXPECT_EQ(summary.failed, 1u);

    // Without times: the moisture, but no start, end or rate; the one probe is the wood's.
    summary = load(readLog("sep-line.csv")).Summarise();
    EXPECT_FALSE(summary.start || summary.end || summary.dryingRatePerDay);
    ASSERT_TRUE(summary.firstMoisture && summary.lastMoisture);
    EXPECT_NEAR(*summary.firstMoisture, 17.6, 0.05);
    EXPECT_NEAR(*summary.lastMoisture, 42.8, 0.05);

    // Too few rows with a moisture in the last day for a rate: one, or two at the same time.
    for (const std::string rows : {"01.03.2024. 06:00;400;20;2\n",
                                   "01.03.2024. 06:00;400;20;2\n01.03.2024. 06:00;500;20;2\n",
                                   "01.03.2024. 06:00;400;20;2\n03.03.2024. 06:00;500;20;2\n"}) {
        SCOPED_TRACE(rows);
        summary = load("Datum i vreme;Otpor;Temp;Tip\n" + rows).Summarise();
        EXPECT_TRUE(summary.firstMoisture && summary.end);
        EXPECT_FALSE(summary.dryingRatePerDay);
    }

    // Only the kiln's EMC wafer: no wood, so no moisture of the wood.
    const ConvertedLog wafer = load("Vreme;Otpor EMC;Temp\n06:00;400;20\n07:00;500;20\n");
    ASSERT_EQ(wafer.Series().size(), 1u);
    EXPECT_EQ(wafer.Series()[0].kind, SeriesKind::Wafer);
    EXPECT_FALSE(std::isnan(wafer.Series()[0].values[1]));
    EXPECT_EQ(wafer.WoodSeries(), nullptr);
    summary = wafer.Summarise();
    EXPECT_FALSE(summary.firstMoisture || summary.dryingRatePerDay);
    EXPECT_EQ(summary.end, 7 * 3600);
}

namespace {

// A kiln log of `rows` rows a minute apart, in the given line breaks, with two wood probes, the
// kiln air and a note column; from row `markFrom` on, the air's humidity shows a decimal comma.
std::string kilnLog(int rows, const char* lineBreak, int markFrom = 1 << 30,
                    std::string_view note = "ok", const char* mark = ",5") {
    std::string log =
        std::string("Datum i vreme;Otpor 1;Otpor 2;Temp;T vazduha;RH;Tip;Opis") + lineBreak;
    for (int row = 0; row < rows; ++row) {
        char line[160];
        std::snprintf(line, sizeof line, "%02d.03.2024. %02d:%02d;%d;%d;%d;60;%d%s;2;",
                      1 + row / 1440, row / 60 % 24, row % 60, 300 + row % 900, 320 + row % 700,
                      20 + row % 30, 40 + row % 50, row >= markFrom ? mark : "");
        log += line;
        log += note;
        log += lineBreak;
    }
    return log;
}

// The text in UTF-16 little-endian with its byte-order mark (ASCII only).
std::string utf16Of(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// What a file holds in whole lines: up to its last line break, a CR at the very end not counted
// (its LF may follow). In code units of two bytes for UTF-16.
std::string_view wholeLinesOf(std::string_view bytes, bool utf16) {
    const std::size_t unit = utf16 ? 2 : 1;
    const std::size_t units = bytes.size() / unit;
    for (std::size_t at = units; at > 0; --at) {
        const char c = bytes[(at - 1) * unit];
        const bool ascii = !utf16 || bytes[(at - 1) * unit + 1] == '\0';
        if (ascii && (c == '\n' || (c == '\r' && at < units))) {
            return bytes.substr(0, at * unit);
        }
    }
    return {};
}

// Two logs hold the same rows, curves, texts and summary, and are saved alike.
void expectSameLog(const ConvertedLog& log, const ConvertedLog& expected) {
    ASSERT_EQ(log.RowCount(), expected.RowCount());
    EXPECT_EQ(log.Output(), expected.Output());
    EXPECT_EQ(log.HeaderFields(), expected.HeaderFields());
    EXPECT_EQ(log.TimeAxisKind(), expected.TimeAxisKind());
    ASSERT_EQ(log.Series().size(), expected.Series().size());
    for (std::size_t row = 0; row < log.RowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(log.RowFields(row), expected.RowFields(row));
        EXPECT_EQ(log.RowLine(row), expected.RowLine(row));
        EXPECT_EQ(log.RowFailed(row), expected.RowFailed(row));
        const double time = log.Times()[row];
        EXPECT_TRUE(time == expected.Times()[row] ||
                    (std::isnan(time) && std::isnan(expected.Times()[row])));
        for (std::size_t s = 0; s < log.Series().size(); ++s) {
            const float value = log.Series()[s].values[row];
            const float other = expected.Series()[s].values[row];
            EXPECT_TRUE(value == other || (std::isnan(value) && std::isnan(other))) << s;
        }
    }
    const auto summary = log.Summarise();
    const auto other = expected.Summarise();
    EXPECT_EQ(summary.start, other.start);
    EXPECT_EQ(summary.end, other.end);
    EXPECT_EQ(summary.firstMoisture, other.firstMoisture);
    EXPECT_EQ(summary.lastMoisture, other.lastMoisture);
    EXPECT_EQ(summary.dryingRatePerDay, other.dryingRatePerDay);
    EXPECT_EQ(summary.rows, other.rows);
    EXPECT_EQ(summary.failed, other.failed);
}

struct FollowCase {
    const char* name;
    std::string input;
    ConvertOptions options;
    bool utf16 = false;
    std::size_t loadedBytes = 0; // the file's size when it was opened
    // Pieces appended: of random sizes up to this many bytes, byte by byte over the last
    // `byteByByte` bytes, and now and then ending just after a CR.
    std::size_t largestPiece = 200;
    std::size_t byteByByte = 0;
    // Some append reads the rows before otherwise (and says so).
    bool rowsReadAnew = false;
};

} // namespace

// A log followed while a logger writes it, in pieces of any size: half rows, a CR LF cut between
// two appends, a row byte by byte, and the detection window filled on the way. After every append
// the log is what fmc-convert makes of the file's whole lines, the rows it adds are told, the
// line written in part is held back; finished, it is the whole file as a finished log reads it.
TEST(ConvertedLog, FollowsALogAsItIsWritten) {
    std::vector<FollowCase> cases;
    cases.push_back({"short, CR LF", kilnLog(40, "\r\n"), {}, false, 200, 37, 150});
    // The moisture written with a decimal point once a row shows one: the rows before read
    // otherwise from then on.
    cases.push_back({"short, a decimal point late",
                     kilnLog(60, "\n", 30, "ok", ".5"),
                     {},
                     false,
                     200,
                     90,
                     0,
                     true});
    cases.push_back(
        {"past the window, LF, marks late", kilnLog(1800, "\n", 1500), {}, false, 300, 1500, 300});
    cases.push_back({"opened past the window", kilnLog(1800, "\r\n"), {}, false, 90'000, 150, 200});
    cases.push_back({"lone CRs", kilnLog(30, "\r"), {}, false, 120, 41, 100});
    // Windows-1250: "č" and "ž" in the notes.
    cases.push_back({"Windows-1250",
                     kilnLog(1700, "\r\n", 1 << 30,
                             "su\xE8"
                             "enje \x9E"),
                     {},
                     false,
                     500,
                     1200,
                     120});
    cases.push_back({"UTF-16", utf16Of(kilnLog(800, "\r\n")), {}, true, 1001, 1201, 180});
    // Quoted line breaks, blank rows and an unclosed quote, followed to the end: a line cut inside
    // quotes reads otherwise once the quote closes.
    cases.push_back({"quotes",
                     "Otpor;Temp;Tip;Opis\r5;20;2;\"two\rlines\"\r;;;\r\r\n"
                     "7;20;2;\"said \"\"dry\"\"\"\n\n9;20;2;x;y\r\n1.500;20;2;\"open\r8;20;2;x",
                     {},
                     false,
                     24,
                     5,
                     200,
                     true});

    std::mt19937 random(20261217);
    for (const FollowCase& follow : cases) {
        SCOPED_TRACE(follow.name);
        const std::string& input = follow.input;
        auto loaded = ConvertedLog::FromBytes(std::string_view(input).substr(0, follow.loadedBytes),
                                              follow.options, LoadEnd::Open);
        ASSERT_TRUE(loaded.log) << loaded.problem;
        ConvertedLog& log = *loaded.log;
        EXPECT_TRUE(log.IsOpen());
        std::size_t fed = follow.loadedBytes;
        std::size_t shown = log.RowCount();
        std::size_t appends = 0;
        bool rowsReadAnew = false;
        while (fed < input.size()) {
            std::size_t piece = 1 + random() % follow.largestPiece;
            if (fed + follow.byteByByte >= input.size()) {
                piece = 1;
            }
            const std::size_t cr = input.find('\r', fed);
            if (cr != std::string::npos && cr < fed + piece && random() % 4 == 0) {
                piece = cr + 1 - fed; // a CR LF cut between two appends
            }
            piece = std::min(piece, input.size() - fed);
            const std::size_t rowsBefore = log.RowCount();
            const auto appended = log.Append(std::string_view(input).substr(fed, piece));
            fed += piece;
            ++appends;
            ASSERT_TRUE(appended.problem.empty()) << appended.problem;
            shown = appended.rowsChanged ? log.RowCount() : shown + appended.rows;
            rowsReadAnew = rowsReadAnew || appended.rowsChanged;
            ASSERT_EQ(shown, log.RowCount()) << fed;
            EXPECT_EQ(log.InputBytes(), fed);
            const std::string_view whole =
                wholeLinesOf(std::string_view(input).substr(0, fed), follow.utf16);
            // The quoted line breaks are no ends of rows: that log is compared finished only.
            if (std::string_view(follow.name) != "quotes") {
                EXPECT_EQ(log.HoldsBackLine(), whole.size() < fed) << fed;
                // Every append about where the whole lines fill the detection window, then now
                // and then, and over the last bytes where a row ends.
                const bool aboutWindow = fed + 3000 > 64 * 1024 && fed < 64 * 1024 + 3000;
                const bool rowEnded = log.RowCount() != rowsBefore;
                if (fed < 4000 || aboutWindow || appends % 50 == 0 ||
                    (fed + follow.byteByByte >= input.size() && rowEnded)) {
                    const ConvertedLog expected = load(whole, follow.options);
                    expectSameLog(log, expected);
                }
            }
        }
        EXPECT_EQ(rowsReadAnew, follow.rowsReadAnew);
        const auto finished = log.Finish();
        EXPECT_TRUE(finished.problem.empty());
        shown = finished.rowsChanged ? log.RowCount() : shown + finished.rows;
        EXPECT_EQ(shown, log.RowCount());
        EXPECT_FALSE(log.IsOpen());
        EXPECT_FALSE(log.HoldsBackLine());
        expectSameLog(log, load(input, follow.options));
        EXPECT_EQ(log.Output(), fmc::test::ConvertInPieces(input, follow.options).output);
    }
}

// An open log of a file whose last line is written in part: that line is no row, and is told;
// finishing the log makes it the last row. An open log without a whole line is refused as an
// empty one is.
TEST(ConvertedLog, OpenLogHoldsBackAHalfWrittenLine) {
    const std::string input = "Vreme;Otpor;Temp;Tip\r\n06:00;400;20;2\r\n07:00;5";
    auto open = ConvertedLog::FromBytes(input, {}, LoadEnd::Open);
    ASSERT_TRUE(open.log) << open.problem;
    EXPECT_EQ(open.log->RowCount(), 1u);
    EXPECT_TRUE(open.log->HoldsBackLine());
    EXPECT_EQ(open.log->InputBytes(), input.size());
    EXPECT_EQ(open.log->InputHead(), input);
    const auto finished = open.log->Finish();
    EXPECT_EQ(open.log->RowCount(), 2u);
    EXPECT_EQ(finished.rows, 1u);
    EXPECT_FALSE(finished.rowsChanged);
    expectSameLog(*open.log, load(input));

    // The same at a log opened past the detection window.
    const std::string longer = kilnLog(2000, "\r\n") + "02.03.2024. 10:00;40";
    open = ConvertedLog::FromBytes(longer, {}, LoadEnd::Open);
    ASSERT_TRUE(open.log) << open.problem;
    EXPECT_EQ(open.log->RowCount(), 2000u);
    EXPECT_TRUE(open.log->HoldsBackLine());
    EXPECT_EQ(open.log->Output(), load(kilnLog(2000, "\r\n")).Output());
    EXPECT_EQ(open.log->Finish().rows, 1u);
    expectSameLog(*open.log, load(longer));

    const auto headerOnly = ConvertedLog::FromBytes("Vreme;Otpor;Temp;T", {}, LoadEnd::Open);
    EXPECT_FALSE(headerOnly.log);
    EXPECT_EQ(headerOnly.problem.rfind("ulaz je prazan", 0), 0u) << headerOnly.problem;
}

// The summary of a log whose times go back somewhere (a logger's clock set back): the rows of the
// last day found wherever they are, as a reading of every row finds them.
TEST(ConvertedLog, SummaryWhereTimesGoBack) {
    // Hours of the rows, in order.
    const std::vector<std::vector<int>> runs = {
        {0, 10, 20, 30, 40, 50, 60},        // in order: the last day is 36 to 60
        {0, 10, 50, 20, 30, 40, 55, 60},    // 50 earlier, then back to 20
        {0, 70, 10, 20, 30, 40, 50, 60},    // a time past the end, early on
        {0, 40, 45, 5, 10, 15, 20, 59, 60}, // the last day's rows before a step back
    };
    for (const auto& hours : runs) {
        std::string input = "Datum i vreme;Otpor;Temp;Tip\n";
        for (std::size_t i = 0; i < hours.size(); ++i) {
            char line[80];
            std::snprintf(line, sizeof line, "%02d.03.2024. %02d:00;%zu;20;2\n", 1 + hours[i] / 24,
                          hours[i] % 24, 300 + 97 * i);
            input += line;
        }
        SCOPED_TRACE(input);
        const ConvertedLog log = load(input);
        // Every row read: those at most a day before the last row's time, not after it.
        const auto& times = log.Times();
        const auto& wood = log.WoodSeries()->values;
        const double end = times.back();
        std::vector<std::size_t> inDay;
        for (std::size_t row = 0; row < times.size(); ++row) {
            if (times[row] <= end && end - times[row] <= 86400) {
                inDay.push_back(row);
            }
        }
        double meanDays = 0, meanMoisture = 0;
        for (const std::size_t row : inDay) {
            meanDays += (times[row] - end) / 86400 / static_cast<double>(inDay.size());
            meanMoisture += wood[row] / static_cast<double>(inDay.size());
        }
        double spread = 0, together = 0;
        for (const std::size_t row : inDay) {
            const double days = (times[row] - end) / 86400 - meanDays;
            spread += days * days;
            together += days * (wood[row] - meanMoisture);
        }
        const auto summary = log.Summarise();
        ASSERT_TRUE(summary.dryingRatePerDay);
        EXPECT_NEAR(*summary.dryingRatePerDay, -together / spread, 1e-9);
        EXPECT_EQ(summary.end, static_cast<std::int64_t>(end));
        EXPECT_EQ(summary.start, static_cast<std::int64_t>(times.front()));
    }
}

// Loading a file: the progress after every piece, and stopping when told to, which keeps nothing.
TEST(ConvertedLog, ProgressAndCancellation) {
    std::string content = "Vreme;Otpor;Temp;Tip\n";
    while (content.size() < 2'500'000) {
        content += "2024-03-01 06:00;1200;45;2;\n";
    }
    const TemporaryFile file("large.csv", content);

    std::vector<LoadProgress> seen;
    const auto whole = ConvertedLog::Load(file.Path(), {}, [&seen](const LoadProgress& progress) {
        seen.push_back(progress);
        return true;
    });
    ASSERT_TRUE(whole.log) << whole.problem;
    ASSERT_EQ(seen.size(), 3u); // 1 MiB, 1 MiB and the rest
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].totalBytes, content.size());
        EXPECT_EQ(seen[i].bytesRead,
                  std::min<std::uint64_t>((i + 1) * 1024 * 1024, content.size()));
        EXPECT_TRUE(i == 0 || seen[i].rows > seen[i - 1].rows);
    }
    EXPECT_EQ(whole.log->Output(), fmc::test::ConvertInPieces(content, {}).output);

    int calls = 0;
    const auto stopped =
        ConvertedLog::Load(file.Path(), {}, [&calls](const LoadProgress&) { return ++calls < 2; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.log);
    EXPECT_TRUE(stopped.problem.empty());
    EXPECT_EQ(calls, 2);
}

// Files that give no log, each with why in one line.
TEST(ConvertedLog, FilesThatAreRefused) {
    // No header: what was looked for is named.
    auto loaded = ConvertedLog::FromBytes("a;b;c\n1;2;3\n", {});
    EXPECT_FALSE(loaded.log);
    EXPECT_FALSE(loaded.cancelled);
    EXPECT_NE(loaded.problem.find("nije pronađeno zaglavlje"), std::string::npos) << loaded.problem;
    EXPECT_NE(loaded.problem.find(HeaderColumns::NamesLookedFor()), std::string::npos);

    // A missing file: its name and the system's reason.
    const std::string missing =
        (std::filesystem::temp_directory_path() / "fmc-no-such-folder" / "zapis.csv").string();
    loaded = ConvertedLog::Load(missing, {});
    EXPECT_FALSE(loaded.log);
    EXPECT_EQ(loaded.problem, "ne mogu da otvorim \"" + missing + "\": " + SystemErrorText(ENOENT));

    // A folder.
    const std::string folder = std::filesystem::temp_directory_path().string();
    loaded = ConvertedLog::Load(folder, {});
    EXPECT_FALSE(loaded.log);
    EXPECT_EQ(loaded.problem, "ne mogu da otvorim \"" + folder + "\": " + SystemErrorText(EISDIR));

    // An empty file.
    const TemporaryFile empty("empty.csv", "");
    loaded = ConvertedLog::Load(empty.Path(), {});
    EXPECT_FALSE(loaded.log);
    EXPECT_EQ(loaded.problem.rfind("ulaz je prazan", 0), 0u) << loaded.problem;

    // A header the converter cannot use: its refusal.
    loaded = ConvertedLog::FromBytes("Otpor;Tip\n5;2\n", {});
    EXPECT_FALSE(loaded.log);
    EXPECT_EQ(loaded.problem, fmc::test::ConvertInPieces("Otpor;Tip\n5;2\n", {}).problem);
}

// A row's fields split for the table are those RowReader reads, for every way of quoting.
TEST(ConvertedLog, RecordFieldsAsRowReaderReadsThem) {
    class Capture : public RowReader::Handler {
    public:
        void RecordBytes(std::string_view) override {}
        void RecordEnd(const RowReader& reader, std::string_view) override {
            if (records.empty()) {
                records.emplace_back();
                for (std::size_t i = 0; i < reader.LastRecord().fieldCount; ++i) {
                    records.back().emplace_back(reader.Captured(i).Text());
                }
            }
        }
        std::vector<std::vector<std::string>> records;
    };
    const std::string_view records[] = {
        "a;b;c",
        "",
        ";;",
        "\"a;b\";c",
        "\"say \"\"so\"\"\";x",
        "\"closed\"after;x",
        "in\"side;x",
        "\"two\r\nlines\";x\r\nnext;row",
        "a;b\rnext",
        "\"never closed;x\nmore",
        "\"\";\"\"\"\"",
        "\"a\"\"",
    };
    for (const std::string_view record : records) {
        SCOPED_TRACE(std::string(record));
        Capture capture;
        RowReader reader(';', {0, 1, 2, 3}, 4);
        reader.Feed(record, capture);
        reader.Finish(capture);
        const std::vector<std::string> read =
            capture.records.empty() ? std::vector<std::string>{""} : capture.records.front();
        EXPECT_EQ(SplitRecord(record, ';'), read);
    }
    // Only the fields asked for.
    EXPECT_EQ(SplitRecord("a;\"b;c\";d;e", ';', 2), (std::vector<std::string>{"a", "b;c"}));
}

// Offsets and lines kept in 4 bytes each until one needs 8: then every one is kept, widened.
TEST(ConvertedLog, OffsetListWidens) {
    OffsetList list;
    const std::uint64_t values[] = {0, 7, 0xFFFF'FFFF, 0x1'0000'0000, 3, 0xFFFF'FFFF'FFFF'FFFF};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        list.PushBack(values[i]);
        EXPECT_EQ(list.Wide(), i >= 3) << i; // from the first value beyond 32 bits on
        ASSERT_EQ(list.Size(), i + 1);
        for (std::size_t j = 0; j <= i; ++j) {
            EXPECT_EQ(list[j], values[j]) << i << " " << j;
        }
    }
    OffsetList wideFirst;
    wideFirst.PushBack(0x1'0000'0000);
    EXPECT_EQ(wideFirst[0], 0x1'0000'0000u);
}

// Numbers that go up by one each (the lines of a log without blank rows) are kept as a run, until
// one does not: then they are all there, in 4 bytes or, where one needs them, 8; also at the top of
// the range, where a run's next number would wrap.
TEST(ConvertedLog, OffsetListKeepsARun) {
    constexpr std::uint64_t Top = 0xFFFF'FFFF'FFFF'FFFF;
    const struct {
        const char* what;
        std::vector<std::uint64_t> values;
        std::size_t run; // the values kept as a run
        bool wide;
    } cases[] = {
        {"one by one", {2, 3, 4, 5}, 4, false},
        {"a gap", {2, 3, 4, 6, 7}, 3, false},
        {"back", {2, 3, 1}, 2, false},
        {"the same again", {2, 2}, 1, false},
        {"across 32 bits", {0xFFFF'FFFE, 0xFFFF'FFFF, 0x1'0000'0000, 0x1'0000'0002}, 3, true},
        {"beyond 32 bits, then small", {0x1'0000'0000, 0x1'0000'0001, 4}, 2, true},
        {"at the top", {Top - 1, Top, 0}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OffsetList list;
        list.Reserve(16);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            list.PushBack(c.values[i]);
            EXPECT_EQ(list.Run(), i < c.run) << i;
            ASSERT_EQ(list.Size(), i + 1);
            for (std::size_t j = 0; j <= i; ++j) {
                EXPECT_EQ(list[j], c.values[j]) << i << " " << j;
            }
        }
        EXPECT_EQ(list.Wide(), c.wide);
        EXPECT_GE(list.Capacity(), c.values.size());
        EXPECT_EQ(list.BytesHeld() == 0, list.Run());
    }
}
