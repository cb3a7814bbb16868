#pragma once
// Converts a log of resistance readings, given as CSV bytes in any pieces, into the same log with
// more columns: the moisture of each probe with one decimal, with several wood probes their mean,
// where the log has the kiln air's readings its equilibrium moisture (EMC), with an EMC the drying
// gradient, and a note (empty, below or above the band where resistance measurement is reliable,
// or why a value could not be given). Every row is written back unchanged and in its place; the
// memory used does not depend on the input.
//
// The first 64 KiB (or the whole input when shorter) are held back until the encoding
// (TextEncoding), the header row and the field separator (HeaderSearch) are known. The converter
// reads and writes UTF-8: the input is decoded from its encoding, and the output encoded back into
// it, byte for byte what was read. Lines above the header and blank rows are written
// back as they are. Where the header already ends with the columns this program adds (a log it
// converted before), those columns are computed anew in place.

#include "AirReading.h"
#include "CellReading.h"
#include "DecimalNumber.h"
#include "HeaderColumns.h"
#include "OutputBuffer.h"
#include "OutputSink.h"
#include "PlainRowSplitter.h"
#include "ProbeReading.h"
#include "RowCells.h"
#include "RowNotes.h"
#include "RowProblem.h"
#include "RowReader.h"
#include "TextDecoder.h"
#include "TextEncoder.h"
#include "TextEncoding.h"
#include "TimeColumns.h"
#include "UsualRowReading.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fmc::convert {

struct ConvertOptions {
    std::optional<char> separator; // detected when not given
    // Values for rows that have none: where the file has no such column or the cell is empty.
    std::optional<std::uint8_t> type;
    std::optional<std::int32_t> temperature; // degrees Celsius
    std::optional<std::int16_t> coefficient; // hundredths
    // The input's encoding, named by the user; detected when not given.
    std::optional<EncodingName> encoding;
    // Bytes looked at to find the encoding, the header and the separator.
    std::size_t detectionWindow = 64 * 1024;
    // Data rows of the usual shape are split in one pass (PlainRowSplitter) and their values read
    // at once (UsualRowReading), the rest by RowReader and cell by cell; false: every row the
    // general way. The output is the same: false is there to test that it is.
    bool plainRows = true;
};

struct ConvertStats {
    static constexpr std::size_t FailedLinesKept = 5;

    std::uint64_t rows = 0;                      // data rows read (empty and blank rows are none)
    std::uint64_t failed = 0;                    // rows with a value that could not be given
    std::vector<std::uint64_t> firstFailedLines; // input lines where the first failed rows begin
    // The line where a quoted field begins that is never closed: the rest of the input is that
    // one field, and the rows in it are no rows of their own.
    std::optional<std::uint64_t> unclosedQuoteLine;
    // The columns that this program added to the log before, computed anew: their names.
    std::vector<std::string> recomputedColumns;
    // Header columns that are not used, with why: for a warning.
    std::vector<std::string> unusedColumns;
};

// The names of the two columns added to the header row of a log with one probe.
inline constexpr std::string_view MoistureColumnName = "vlaga";
inline constexpr std::string_view NoteColumnName = "napomena";
// The names of the columns added where the log has more.
inline constexpr std::string_view MeanColumnName = "prosek";
inline constexpr std::string_view AirEmcColumnName = "ravnotežna vlaga";
inline constexpr std::string_view GradientColumnName = "gradijent";

// The values of one converted row as the converter computed them, for a program that draws or
// lists them (the log window) rather than reading them back from the text.
struct RowValues {
    std::uint64_t line = 0; // the input's line where the row begins
    // Where the row begins in the converted text: its bytes of UTF-8 before it, as the converter
    // writes them before encoding them back (Converter::WriteUtf8).
    std::uint64_t offset = 0;
    // Where the row begins in the input decoded into UTF-8 (a byte-order mark included, as
    // TextDecoder gives it): the bytes before it. For a UTF-8 input, in the input itself.
    std::uint64_t inputOffset = 0;
    // The time read from the row's time columns (TimeColumns of the header); none where the log
    // has none or the cells hold no time. A cell longer than RowReader keeps (128 bytes) holds
    // no time.
    CellTime time;
    // Each probe's moisture in hundredths of a percent, in the order of the header's probes;
    // none where it could not be given.
    std::vector<std::optional<std::int32_t>> probes;
    std::optional<double> mean;     // the wood probes' mean, percent (unrounded)
    std::optional<double> emc;      // the EMC: the air's, else the wafer's, percent
    std::optional<double> gradient; // unrounded
    bool failed = false;            // some value could not be given
};

class RowObserver {
public:
    virtual void Row(const RowValues& values) = 0;

protected:
    ~RowObserver() = default;
};

class Converter : private RowReader::Handler {
public:
    Converter(ConvertOptions options, OutputSink& sink);
    // Also hands the values of every converted row to `observer`, as the row is written.
    Converter(ConvertOptions options, OutputSink& sink, RowObserver& observer);
    // Before the first Feed: the sink is given the converted text in UTF-8, not encoded back
    // into the input's encoding, for a program that reads the text where RowValues::offset and
    // HeaderOffset say (TextEncoder, in any pieces, would give the bytes written otherwise).
    void WriteUtf8() { writeUtf8_ = true; }
    // The probes, the columns and the names found in the header, once it has been found.
    const HeaderColumns& Header() const { return header_; }
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The next bytes of the input. False once the input is refused (no usable header row):
    // Problem() then says why, in one line.
    bool Feed(std::string_view bytes);
    // The end of the input; writes out what is left. False when the input is refused.
    bool Finish();
    // An input that goes on later (a log a logger still writes): hands the sink what has been
    // converted so far, without waiting for more.
    void Flush();
    // Once the header row has been found: where the record being read begins in the input decoded
    // into UTF-8 (as RowValues::inputOffset counts), the end of the records whole so far.
    std::optional<std::uint64_t> RecordStart() const;

    const std::string& Problem() const { return problem_; }
    const ConvertStats& Stats() const { return stats_; }
    // The field separator, once the header row has been found.
    std::optional<char> Separator() const;
    // The input's encoding, once the header row has been found.
    std::optional<Encoding> InputEncoding() const;
    // In a log this program converted before, once the header row has been found: the column
    // where the added columns begin, which are written anew (the fields from it on are not
    // written back).
    std::optional<std::size_t> AddedColumnsFrom() const { return header_.AddedFrom(); }
    // The input's line where the header row begins, once it has been found.
    std::optional<std::uint64_t> HeaderLine() const;
    // Where the header row begins in the converted text (in UTF-8, before any encoding), once it
    // has been written; a byte-order mark at the start of the text is part of it.
    std::optional<std::uint64_t> HeaderOffset() const { return headerOffset_; }

    // After Finish: the converted text of one data row of the input again, as it was written, in
    // UTF-8 and with its line break. `record` is the input decoded into UTF-8 from where the row
    // begins (RowValues::inputOffset); only its first record is read. `row` is its index among the
    // data rows: how the row's numbers read depends on the decimal marks the rows before it showed.
    // Hands nothing to the sink nor the observer, and leaves the statistics as they were.
    std::string ConvertRow(std::string_view record, std::uint64_t row);

private:
    void RecordBytes(std::string_view bytes) override;
    void RecordEnd(const RowReader& reader, std::string_view lineBreak) override;

    bool start(bool atEnd);
    void feedRows(std::string_view text);
    bool refuse(std::string problem);
    bool layOut(const std::vector<std::string>& headerFields, std::size_t fieldCount);
    std::size_t slotOf(std::size_t column);
    void writeAddedNames();
    void takeCells(const RowReader& reader);
    // Each probe's moisture and the air's EMC of the row, read cell by cell.
    void readValues(RowCells& cells);
    // `quoteLine`: where the last quoted field began, for a record with an unclosed quote.
    void writeRow(const RowReader::Record& record, std::uint64_t quoteLine);
    // numerator / denominator in tenths, written at `at`: gives the end of the text.
    char* writeTenths(char* at, std::int64_t numerator, std::int64_t denominator) const;
    std::string translated(std::string_view latin) const;
    void recordMarks();
    void noteMarksOfWindow(std::string_view window, bool wholeInput,
                           const std::vector<int>& slotOfField, std::size_t fieldCount);
    void flushIfFull();
    void flush();

    ConvertOptions options_;
    OutputSink& sink_;
    OutputBuffer out_; // converted bytes not yet written to the sink
    std::string held_; // the beginning of the input as read, until the header is known
    // Between the input's encoding and the UTF-8 that the converter reads and writes.
    std::optional<TextDecoder> decoder_;
    std::optional<TextEncoder> encoder_;
    Encoding encoding_ = Encoding::Utf8;
    std::unique_ptr<RowReader> reader_;
    std::optional<PlainRowSplitter> splitter_;
    std::vector<std::string_view> cellTexts_; // of the row being written, by slot
    HeaderColumns header_;
    char separator_ = ',';
    bool commaIsDecimal_ = false;
    char moistureDecimalMark_ = '.'; // of the values written

    // The layout of a data row: the slot each used column is captured in.
    std::vector<int> slotOfField_;
    std::vector<ProbeReading> probes_; // in the order of the header's probes
    std::optional<std::size_t> typeSlot_;
    // The air's temperature with its humidity or wet bulb: its EMC is written.
    std::optional<AirReading> air_;
    std::vector<std::size_t> numberSlots_;  // slots whose cells show a decimal mark
    std::size_t woodProbes_ = 0;            // probes that are not the kiln's EMC wafer
    bool meanColumn_ = false;               // two or more wood probes
    bool gradientColumn_ = false;           // an EMC and a wood probe
    std::optional<std::size_t> waferProbe_; // the EMC where the log has no air columns
    RowCells::Marks marksSeen_;

    // The texts written, in the script of the header.
    std::string addedNames_;    // the header's added columns, each after a separator
    std::size_t addedRoom_ = 0; // the most bytes a row's added values take
    RowNotes notes_;            // of the row being written

    std::uint64_t headerLine_ = 1; // the lines above it are written back as they are
    bool headerDone_ = false;      // the header row has been written
    std::string lineBreak_;        // the input's first line break: for a last row without one
    std::vector<ProbeReading::Result> results_;
    AirReading::Result airResult_; // of the row being written, where the log has the air
    std::optional<UsualRowReading> usualReading_;
    RowObserver* observer_ = nullptr;
    RowValues values_; // of the row being written, for the observer
    // The time columns, captured for the observer only: the date (or only) column's slot and the
    // time column's of a date and time layout.
    TimeColumns timeColumns_;
    std::optional<std::size_t> timeSlot_, secondTimeSlot_;

    // The marks seen after each change (recordMarks), with the rows begun when it came: the marks a
    // row was read with are those of the last change before it began. A slot's marks only ever
    // turn on, so there are few.
    std::vector<std::pair<std::uint64_t, RowCells::Marks>> marksHistory_;
    std::size_t fieldCount_ = 0;     // of the header row: fields beyond it are checked for values
    std::uint64_t inputSkipped_ = 0; // a byte-order mark, not given to the reader
    bool convertingAgain_ = false;   // ConvertRow: converting a row again
    bool againEnded_ = false;        // ... and its record has ended

    bool writeUtf8_ = false;
    std::uint64_t written_ = 0;     // bytes of UTF-8 given to the sink (before any encoding)
    std::uint64_t recordStart_ = 0; // where the record being read begins in the converted text
    std::optional<std::uint64_t> headerOffset_;
    std::string problem_;
    ConvertStats stats_;
};

} // namespace fmc::convert
