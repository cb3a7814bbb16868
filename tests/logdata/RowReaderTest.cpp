// Records and fields as the reader splits them, whatever pieces the input arrives in.
#include "RowReader.h"

#include "RecordFields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using fmc::convert::RowReader;

namespace {

// What the reader reported about one record.
struct SeenRecord {
    std::string bytes;     // as handed on
    std::string lineBreak; // as reported
    std::vector<std::string> cells;
    std::uint64_t line;
    std::size_t fieldCount;
    bool empty;
    bool unclosedQuote;
    bool valuesBeyond;

    bool operator==(const SeenRecord&) const = default;
};

class Recorder : public RowReader::Handler {
public:
    explicit Recorder(std::size_t slots) : slots_(slots) {}
    void RecordBytes(std::string_view bytes) override { current_.append(bytes); }
    void RecordEnd(const RowReader& reader, std::string_view lineBreak) override {
        const auto& record = reader.LastRecord();
        SeenRecord seen{current_,
                        std::string(lineBreak),
                        {},
                        record.line,
                        record.fieldCount,
                        record.empty,
                        record.unclosedQuote,
                        record.valuesBeyond};
        for (std::size_t slot = 0; slot < slots_; ++slot) {
            const auto& cell = reader.Captured(slot);
            seen.cells.push_back(cell.tooLong ? "<too long>" : std::string(cell.Text()));
        }
        records.push_back(seen);
        current_.clear();
    }

    std::vector<SeenRecord> records;

private:
    std::size_t slots_;
    std::string current_;
};

// Reads an input that arrives in pieces of the given sizes (the last one repeated).
std::vector<SeenRecord> read(const std::string& input, char separator,
                             std::vector<std::size_t> pieces = {1 << 20},
                             std::size_t fieldsExpected = 3,
                             RowReader::Scan scan = RowReader::Scan::Fastest) {
    RowReader reader(separator, {0, 1, 2}, fieldsExpected, SIZE_MAX, 1, scan);
    Recorder recorder(3);
    std::size_t at = 0;
    std::size_t piece = 0;
    while (at < input.size()) {
        const std::size_t size =
            std::min(pieces[std::min(piece++, pieces.size() - 1)], input.size() - at);
        reader.Feed(std::string_view(input).substr(at, size), recorder);
        at += size;
    }
    reader.Finish(recorder);
    return recorder.records;
}

// The input put back together from what the reader handed on.
std::string reassembled(const std::vector<SeenRecord>& records) {
    std::string text;
    for (const auto& record : records) {
        text += record.bytes + record.lineBreak;
    }
    return text;
}

constexpr RowReader::Scan BothScans[] = {RowReader::Scan::Fastest, RowReader::Scan::Portable};

} // namespace

TEST(RowReader, FieldsAsCsvReadersSplitThem) {
    struct Case {
        const char* name;
        std::string input;
        char separator;
        std::vector<std::vector<std::string>> cells; // first three fields of each record
    };
    const Case cases[] = {
        {"plain", "a,b,c\n1,2,3\n", ',', {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"semicolon", "a;b,c;d\n", ';', {{"a", "b,c", "d"}}},
        {"tab", "a\tb b\t\n", '\t', {{"a", "b b", ""}}},
        {"quoted separator", "\"1,5\",x,\"\"\n", ',', {{"1,5", "x", ""}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",2\n", ',', {{"say \"hi\"", "2", ""}}},
        {"line break in quotes",
         "\"two\nlines\",2\r\n3\n",
         ',',
         {{"two\nlines", "2", ""}, {"3", "", ""}}},
        {"quote inside a field is text", "ab\"c,d\"\n", ',', {{"ab\"c", "d\"", ""}}},
        {"text after the closing quote", "\"ab\"c,d\n", ',', {{"abc", "d", ""}}},
        {"blank before a quote: no quoting", " \"a,b\"\n", ',', {{" \"a", "b\"", ""}}},
        {"fewer fields", "1\n", ',', {{"1", "", ""}}},
        {"no line break at the end", "1,2", ',', {{"1", "2", ""}}},
        {"lone CR ends a record", "1,2\r3,4\r", ',', {{"1", "2", ""}, {"3", "4", ""}}},
        {"empty lines",
         "\n\r\n1\n\n",
         ',',
         {{"", "", ""}, {"", "", ""}, {"1", "", ""}, {"", "", ""}}},
    };
    for (const auto& c : cases) {
        for (const auto scan : BothScans) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(scan == RowReader::Scan::Fastest ? "fastest scan" : "portable scan");
            const auto records = read(c.input, c.separator, {1 << 20}, 3, scan);
            ASSERT_EQ(records.size(), c.cells.size());
            for (std::size_t i = 0; i < records.size(); ++i) {
                EXPECT_EQ(records[i].cells, c.cells[i]) << "record " << i;
            }
            EXPECT_EQ(reassembled(records), c.input);
        }
    }
}

TEST(RowReader, LineNumbersBreaksAndFlags) {
    const std::string input = "h1,h2,h3\r\n"   // line 1
                              "\"a\nb\",2\n"   // lines 2-3
                              "\n"             // line 4, empty
                              "1,2,3,4\n"      // line 5, a value beyond the header
                              "1,2,3, \t,\n"   // line 6, only blanks beyond
                              "\"open,2\n3\n"; // lines 7-8, never closed
    const auto records = read(input, ',');
    ASSERT_EQ(records.size(), 6u);
    const auto check = [](const SeenRecord& r, std::uint64_t line, std::string_view lineBreak,
                          std::size_t fields, bool empty, bool unclosed, bool beyond) {
        EXPECT_EQ(r.line, line) << r.bytes;
        EXPECT_EQ(r.lineBreak, lineBreak) << r.bytes;
        EXPECT_EQ(r.fieldCount, fields) << r.bytes;
        EXPECT_EQ(r.empty, empty) << r.bytes;
        EXPECT_EQ(r.unclosedQuote, unclosed) << r.bytes;
        EXPECT_EQ(r.valuesBeyond, beyond) << r.bytes;
    };
    check(records[0], 1, "\r\n", 3, false, false, false);
    check(records[1], 2, "\n", 2, false, false, false);
    check(records[2], 4, "\n", 0, true, false, false);
    check(records[3], 5, "\n", 4, false, false, true);
    check(records[4], 6, "\n", 5, false, false, false);
    check(records[5], 7, "", 1, false, true, false);
    EXPECT_EQ(records[5].bytes, "\"open,2\n3\n");
    EXPECT_EQ(records[5].cells[0], "open,2\n3\n");
}

TEST(RowReader, QuoteClosedAtTheVeryEnd) {
    const auto records = read("\"a\"", ',');
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].unclosedQuote);
    EXPECT_EQ(records[0].cells[0], "a");
}

TEST(RowReader, LongFieldsAreMarkedNotCut) {
    const std::string longText(RowReader::MaxCellLength + 1, '7');
    const std::string exact(RowReader::MaxCellLength, '7');
    const auto records = read(longText + "," + exact + "\n", ',');
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].cells[0], "<too long>");
    EXPECT_EQ(records[0].cells[1], exact);
    EXPECT_EQ(records[0].bytes, longText + "," + exact);
}

// The same records, whatever the pieces: split at every position into two, and byte by byte.
TEST(RowReader, PiecesDoNotMatter) {
    const std::string input = "\xEF\xBB\xBFh1;\"h;2\";h3\r\n"
                              "\"a\"\"b\r\nc\";2,5;x\r"
                              "\r\n"
                              "1;;\"\"\"\"\n"
                              "\"unterminated;\r\n";
    const auto whole = read(input, ';');
    ASSERT_EQ(reassembled(whole), input);
    for (std::size_t split = 1; split < input.size(); ++split) {
        EXPECT_EQ(read(input, ';', {split, input.size()}), whole) << "split at " << split;
    }
    EXPECT_EQ(read(input, ';', {1}), whole) << "byte by byte";
    EXPECT_EQ(read(input, ';', {2, 3}), whole);
    EXPECT_EQ(read(input, ';', {1 << 20}, 3, RowReader::Scan::Portable), whole);
}

namespace {

// A random log of short and long fields: plain ASCII, UTF-8 and other bytes above 0x7F (as the
// encodings decode or pass them), byte-order marks, NUL bytes, blanks, both separators, quotation
// marks in every place, and line breaks LF, CR LF and lone CR.
std::string randomLog(std::mt19937& random) {
    static const std::vector<std::string> pieces = {"a",
                                                    "7",
                                                    "0,5",
                                                    "2.800",
                                                    "k",
                                                    " ",
                                                    "\t",
                                                    ";",
                                                    ";",
                                                    ";",
                                                    ",",
                                                    "\"",
                                                    "\"\"",
                                                    "\n",
                                                    "\r\n",
                                                    "\r",
                                                    "\xEF\xBB\xBF",
                                                    "\xC5\xA1",
                                                    "\xFF",
                                                    "\x80",
                                                    std::string(1, '\0'),
                                                    "\xD0\x95\xD0\x9C\xD0\xA6",
                                                    "\"x;\r\ny\"",
                                                    "Otpor 1 (MOhm)"};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> runLength(0, 150);
    std::string log;
    const int count = std::uniform_int_distribution<int>(0, 300)(random);
    for (int i = 0; i < count; ++i) {
        if (random() % 8 == 0) {
            // A long run of plain bytes: over the 16-byte blocks and beyond a kept cell.
            log.append(static_cast<std::size_t>(runLength(random)),
                       static_cast<char>('A' + i % 26));
        } else {
            log += pieces[pick(random)];
        }
    }
    return log;
}

// Reads an input in random pieces: the fields from index 2 on cut from line 2 on.
std::vector<SeenRecord> readInRandomPieces(const std::string& input, RowReader::Scan scan,
                                           std::mt19937& random, bool cut) {
    RowReader reader(';', {0, 1, 2}, 3, cut ? 2 : SIZE_MAX, 2, scan);
    Recorder recorder(3);
    std::size_t at = 0;
    while (at < input.size()) {
        // Mostly short pieces, so that marks, CR LF and quotes fall on their edges.
        const std::size_t size = std::min<std::size_t>(
            random() % 4 == 0 ? random() % 200 + 1 : random() % 5 + 1, input.size() - at);
        reader.Feed(std::string_view(input).substr(at, size), recorder);
        at += size;
    }
    reader.Finish(recorder);
    return recorder.records;
}

} // namespace

// Both scans of plain bytes split random logs alike, in any pieces, and as the whole-record
// splitter does; what is handed on is the input itself.
TEST(RowReader, ScansAgreeOnRandomLogs) {
    std::mt19937 random(20240101);
    for (int round = 0; round < 3000; ++round) {
        const std::string input = randomLog(random);
        SCOPED_TRACE(::testing::PrintToString(input));
        const auto whole = read(input, ';', {1 << 20}, 3, RowReader::Scan::Portable);
        ASSERT_EQ(reassembled(whole), input);
        ASSERT_EQ(read(input, ';', {1 << 20}, 3, RowReader::Scan::Fastest), whole);
        for (const auto scan : BothScans) {
            ASSERT_EQ(readInRandomPieces(input, scan, random, false), whole);
        }
        ASSERT_EQ(readInRandomPieces(input, RowReader::Scan::Fastest, random, true),
                  readInRandomPieces(input, RowReader::Scan::Portable, random, true));
        for (const auto& record : whole) {
            const auto fields = fmc::convert::SplitRecord(record.bytes, ';', 3);
            for (std::size_t i = 0; i < 3; ++i) {
                const std::string expected = i < fields.size() ? fields[i] : std::string();
                if (expected.size() <= RowReader::MaxCellLength) {
                    ASSERT_EQ(record.cells[i], expected) << "field " << i;
                } else {
                    ASSERT_EQ(record.cells[i], "<too long>") << "field " << i;
                }
            }
        }
    }
}

// Rows a spreadsheet leaves empty are blank: nothing but separators, blanks and empty quotes.
TEST(RowReader, BlankRows) {
    struct Case {
        std::string input;
        bool blank;
    };
    const Case cases[] = {
        {";;;\n", true},        {" ; \t;\n", true},  {"\"\";\" \"\n", true},
        {"\n", true},           {";;x\n", false},    {"0;;\n", false},
        {"\"\"\"\";\n", false}, {";\"a\"\n", false}, {"; ;\"\";-\n", false},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{1} << 20}) {
            const auto records = read(c.input, ';', {piece});
            ASSERT_EQ(records.size(), 1u) << c.input;
            RowReader reader(';', {}, 3);
            struct Blank : RowReader::Handler {
                void RecordBytes(std::string_view) override {}
                void RecordEnd(const RowReader& r, std::string_view) override {
                    blank.push_back(r.LastRecord().blank);
                }
                std::vector<bool> blank;
            } handler;
            for (std::size_t at = 0; at < c.input.size(); at += piece) {
                reader.Feed(std::string_view(c.input).substr(at, piece), handler);
            }
            reader.Finish(handler);
            EXPECT_EQ(handler.blank, std::vector<bool>{c.blank})
                << '"' << c.input << "\" pieces of " << piece;
        }
    }
}

// Columns to be written anew: the fields from a given index on, with the separator before the
// first of them, are read but not handed on; the records' line breaks and captured cells stay.
TEST(RowReader, FieldsFromAnIndexOnNotHandedOn) {
    struct Case {
        std::string input;
        std::string handedOn;
        std::uint64_t firstCutLine = 1;
    };
    const Case cases[] = {
        {"a;b;vlaga;napomena\n1;2;3,4;ispod opsega\r\n", "a;b\n1;2\r\n"},
        {"1;2\n1\n;\n", "1;2\n1\n;\n"},             // rows without the dropped fields
        {"1;\"x;\ny\";3;4\n", "1;\"x;\ny\"\n"},     // a quoted field with a separator and a break
        {"1;2;\"3\n4\";5\n6;7;8", "1;2\n6;7"},      // a line break inside a dropped field
        {";;;;\n ; ;\"\";\n", ";;;;\n ; ;\"\";\n"}, // blank rows stay whole
        {";;;nema otpora\n", ";\n"},                // blank where kept, not where cut
        {"a;b;c;d\nx;;y\n1;2;3\n", "a;b;c;d\nx;\n1;2\n", 2}, // the first line is above the cut
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
            RowReader reader(';', {0}, 4, 2, c.firstCutLine);
            Recorder recorder(1);
            for (std::size_t at = 0; at < c.input.size(); at += piece) {
                reader.Feed(std::string_view(c.input).substr(at, piece), recorder);
            }
            reader.Finish(recorder);
            EXPECT_EQ(reassembled(recorder.records), c.handedOn)
                << '"' << c.input << "\" pieces of " << piece;
        }
    }
}
