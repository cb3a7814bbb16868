#pragma once
// Splits a CSV text into records and fields as it streams past (RFC 4180): a field that begins
// with a quotation mark runs to the next lone quotation mark and may hold separators and line
// breaks, a doubled quotation mark inside it stands for one. A record ends at a line break outside
// quotes: LF, CR LF or a lone CR. Lenient where the standard is strict, as common readers are: a
// quotation mark inside an unquoted field is text, and text after a closing quotation mark belongs
// to the field.
//
// The reader keeps no record: it hands the bytes of each record on as they pass, unchanged and
// without the line break, and keeps only the texts of the few fields it is asked to capture, each
// up to a fixed length. Its memory does not depend on the input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fmc::convert {

class RowReader {
public:
    // Bytes of a captured field that are kept; a longer field is marked as too long.
    static constexpr std::size_t MaxCellLength = 128;

    // The text of a captured field: with its quotes removed and doubled quotes made single.
    struct Cell {
        std::array<char, MaxCellLength> bytes{};
        std::size_t length = 0;
        bool tooLong = false;
        std::string_view Text() const { return {bytes.data(), length}; }
    };

    // The record that has just ended.
    struct Record {
        std::uint64_t line = 1;     // the input's line where it begins, from 1
        std::size_t fieldCount = 0; // 0 for an empty line
        bool empty = true;          // no byte between its line breaks
        bool blank = true;          // nothing but separators, blanks and quotation marks around
                                    // blanks: a row a spreadsheet leaves empty
        bool unclosedQuote = false; // the input ended inside a quoted field
        bool valuesBeyond = false;  // a field from the expected count on holds more than blanks
        std::uint64_t offset = 0;   // where it begins: the bytes fed before it
    };

    class Handler {
    public:
        // The next bytes of the current record, as read, without its line break.
        virtual void RecordBytes(std::string_view bytes) = 0;
        // The end of a record: its line break as read, or empty at the end of the input.
        virtual void RecordEnd(const RowReader& reader, std::string_view lineBreak) = 0;

    protected:
        ~Handler() = default;
    };

    // Fields are split at `separator`. The field with index i is captured in slot slotOfField[i]
    // (-1: not captured; fields beyond the vector are not captured). Fields from index
    // `fieldsExpected` on are checked for values. In the records that begin at line
    // `firstCutLine` or later, fields from index `fieldsPassed` on are not handed on, nor is the
    // separator before the first of them (columns to be written anew), unless the record is
    // blank: a blank record is handed on whole (up to MaxBlankHeld bytes of what would be cut).
    // How runs of plain bytes are scanned for the next separator, quotation mark or line break:
    // sixteen bytes at a time with SSE2 where the build has it, else eight at a time in a 64-bit
    // word. The results are the same; Portable is there to test the other path on a machine
    // that has SSE2.
    enum class Scan : std::uint8_t { Fastest, Portable };

    RowReader(char separator, std::vector<int> slotOfField, std::size_t fieldsExpected,
              std::size_t fieldsPassed = SIZE_MAX, std::uint64_t firstCutLine = 1,
              Scan scan = Scan::Fastest);

    // Bytes of a blank record's cut fields kept until the record's end tells that it is blank;
    // beyond them the record is handed on whole.
    static constexpr std::size_t MaxBlankHeld = 64 * 1024;

    // The next bytes of the input, in any pieces.
    void Feed(std::string_view bytes, Handler& handler);
    // The end of the input: ends a last record that has no line break.
    void Finish(Handler& handler);

    // During RecordEnd: the record and its captured fields (empty for a field it does not have).
    // Slots are those named in slotOfField.
    const Record& LastRecord() const { return record_; }
    // The input's line where the last quoted field began: for a record with an unclosed quote,
    // where the rest of the input turned into one field.
    std::uint64_t QuoteLine() const { return quoteLine_; }
    const Cell& Captured(std::size_t slot) const {
        return slot < cells_.size() ? cells_[slot] : NoCell;
    }
    // Where the record being read begins: the bytes fed before it. A record whose line break
    // has not come yet (nor the LF that may follow a CR) is still being read.
    std::uint64_t RecordStart() const { return recordStart_; }

    // Whether the reader stands between records: nothing of the next record read yet, and no CR
    // at the end of the last piece waiting for the LF that may follow it.
    bool AtRecordStart() const { return recordBytes_ == 0 && !pendingCr_; }
    // Between records: a record of `bytes` bytes, its line break included, that was split
    // elsewhere (its line break ends a line). Counted as if it had been read, without being handed
    // on; gives what LastRecord would have said of it.
    Record PassRecord(std::uint64_t bytes);

private:
    enum ByteClass : std::uint8_t { Plain, Separator, Quote, LineFeed, CarriageReturn };

    void append(const char* bytes, std::size_t count);
    // The marks (separators, quotation marks, line breaks) found in the sixteen bytes of a piece
    // scanned last, a bit for each from `at` on: a record's short fields share one scan.
    struct ScannedBlock {
        std::size_t at = 0;
        std::size_t end = 0; // no block scanned yet
        std::uint32_t marks = 0;
    };
    // Where a run of plain bytes that starts before `from` ends: at the first separator,
    // quotation mark or line break from `from` on, or at `size`. `block` belongs to the piece.
    std::size_t plainEnd(const char* data, std::size_t from, std::size_t size,
                         ScannedBlock& block) const;
    void endField();
    void endRecord(Handler& handler, std::string_view lineBreak);
    void startField();

    std::array<ByteClass, 256> classOf_{};
    char separator_;
    std::uint64_t separatorPattern_ = 0; // the separator in each byte
    [[maybe_unused]] Scan scan_;         // read only where the build has SSE2
    std::vector<int> slotOfField_;
    std::size_t fieldsExpected_;
    std::vector<Cell> cells_; // by slot, emptied at each record's end
    static const Cell NoCell; // what a slot that is not captured holds

    // Where the reader stands.
    std::size_t fieldIndex_ = 0;
    Cell* cell_ = nullptr;   // where the current field is captured, if it is
    bool fieldStart_ = true; // nothing of the current field read yet
    bool inQuotes_ = false;  // inside a quoted field
    bool quoteSeen_ =
        false; // inside a quoted field, a quotation mark just read: closing or doubled
    bool pendingCr_ = false; // a CR outside quotes ended the last piece: LF may follow
    bool valuesBeyond_ = false;
    bool contentSeen_ = false; // a byte of the record other than a separator, blank or quote
    std::size_t fieldsPassed_;
    std::uint64_t firstCutLine_;
    bool dropping_ = false; // the record's fields from fieldsPassed_ on are being read
    bool holding_ = false;  // ... and held back while the record is blank
    std::string heldBlank_;
    std::uint64_t recordBytes_ = 0; // bytes of the record read, handed on or not
    std::uint64_t recordStart_ = 0; // bytes fed before the record
    std::uint64_t line_ = 1;
    std::uint64_t recordLine_ = 1;
    std::uint64_t quoteLine_ = 1;
    Record record_;
};

} // namespace fmc::convert
