// Records and fields as the reader splits them, whatever pieces the input arrives in.
#include "RowReader.h"

#include <gtest/gtest.h>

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
                             std::size_t fieldsExpected = 3) {
    RowReader reader(separator, {0, 1, 2}, fieldsExpected);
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
        SCOPED_TRACE(c.name);
        const auto records = read(c.input, c.separator);
        ASSERT_EQ(records.size(), c.cells.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].cells, c.cells[i]) << "record " << i;
        }
        EXPECT_EQ(reassembled(records), c.input);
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
