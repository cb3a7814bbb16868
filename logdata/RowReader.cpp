/*
 * Runs a state machine over the input's bytes that survives from one Feed to the next, so a piece
 * may end anywhere, even between two quotation marks or between CR and LF. Feed classifies a byte,
 * jumps over runs of text, copies wanted text into cells and hands the record's raw bytes to the
 * handler. At a line break the record's facts are published, the handler is called and the state
 * is cleared, so captured cells must be read or copied during RecordEnd. Finish comes after the
 * last Feed and closes a record still open.
 */
#include "RowReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fmc::convert {

namespace {

// Only space and tab count as blank. A line break inside quotes is therefore content, and a row
// that holds one is not a blank row.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool allBlank(const char* bytes, std::size_t count) {
    return std::all_of(bytes, bytes + count, isBlank);
}

} // namespace

const RowReader::Cell RowReader::NoCell;

RowReader::RowReader(char separator, std::vector<int> slotOfField, std::size_t fieldsExpected,
                     std::size_t fieldsPassed, std::uint64_t firstCutLine, Scan scan)
    : separator_(separator), scan_(scan), slotOfField_(std::move(slotOfField)),
      fieldsExpected_(fieldsExpected), fieldsPassed_(fieldsPassed), firstCutLine_(firstCutLine) {
    classOf_.fill(Plain);
    classOf_[static_cast<unsigned char>(separator)] = Separator;
    // The cast keeps a separator above 0x7F from being sign-extended. A semicolon, 0x3B, gives
    // 0x3B3B3B3B3B3B3B3B.
    separatorPattern_ = 0x0101010101010101u * static_cast<unsigned char>(separator);
    classOf_[static_cast<unsigned char>('"')] = Quote;
    classOf_[static_cast<unsigned char>('\n')] = LineFeed;
    classOf_[static_cast<unsigned char>('\r')] = CarriageReturn;
    int slots = 0;
    // One cell up to the highest slot named: {-1, 2, 0} gives three cells, and slot 1 stays empty.
    // The vector is not resized later, so cell_ may point into it.
    for (const int slot : slotOfField_) {
        slots = std::max(slots, slot + 1);
    }
    cells_.resize(static_cast<std::size_t>(slots));
    startField();
}

void RowReader::startField() {
    cell_ = nullptr;
    if (fieldIndex_ < slotOfField_.size() && slotOfField_[fieldIndex_] >= 0) {
        cell_ = &cells_[static_cast<std::size_t>(slotOfField_[fieldIndex_])];
    }
    fieldStart_ = true;
}

// Takes text of the current field in any number of runs. The two flags are updated before the
// return for uncaptured fields, because they concern the whole record.
void RowReader::append(const char* bytes, std::size_t count) {
    if (fieldIndex_ >= fieldsExpected_ && !valuesBeyond_) {
        valuesBeyond_ = !allBlank(bytes, count);
    }
    if (!contentSeen_) {
        contentSeen_ = !allBlank(bytes, count);
    }
    if (cell_ == nullptr) {
        return;
    }
    const std::size_t room = cell_->bytes.size() - cell_->length;
    // A cell that holds 120 bytes takes 8 of a run of 20 and is marked; exactly 128 bytes still
    // fit. The cut counts bytes and may split a UTF-8 character.
    if (count > room) {
        cell_->tooLong = true;
        count = room;
    }
    std::memcpy(cell_->bytes.data() + cell_->length, bytes, count);
    cell_->length += count;
}

std::size_t RowReader::plainEnd(const char* data, std::size_t from, std::size_t size,
                                [[maybe_unused]] ScannedBlock& block) const {
#if defined(__SSE2__)
    if (scan_ == Scan::Fastest) {
        // Sixteen bytes at a time: each byte equal to one of the four marks sets its bit in
        // `marks`; the lowest bit set from `from` on is the first mark.
        for (;;) {
            // The shift discards marks before `from`. With a block at 32 and marks at 34 and 39, a
            // start at 35 shifts by 3, leaves bit 4 lowest and gives 39.
            if (from >= block.at && from < block.end) {
                const std::uint32_t after = block.marks >> (from - block.at);
                if (after != 0) {
                    return from + static_cast<std::size_t>(std::countr_zero(after));
                }
                from = block.end;
            }
            if (from + 16 > size) {
                break; // the last bytes of the piece, fewer than sixteen: below
            }
            const __m128i separator = _mm_set1_epi8(separator_);
            const __m128i quote = _mm_set1_epi8('"');
            const __m128i lineFeed = _mm_set1_epi8('\n');
            const __m128i carriageReturn = _mm_set1_epi8('\r');
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
            const __m128i marks = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, separator), _mm_cmpeq_epi8(bytes, quote)),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed),
                             _mm_cmpeq_epi8(bytes, carriageReturn)));
            block.at = from;
            block.end = from + 16;
            block.marks = static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
        }
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time: a byte equal to one of the four marks has its high bit set in
        // `found` (bytes above the first one may be marked wrongly; only the first one counts).
        constexpr std::uint64_t Ones = 0x0101010101010101u;
        constexpr std::uint64_t Highs = 0x8080808080808080u;
        // A matching byte becomes 0 in x, and subtracting 1 sets its high bit; ~x rules out bytes
        // that had it already. A borrow can only disturb bytes above a match, so the lowest mark
        // stays right even after the four results are combined.
        const auto equal = [](std::uint64_t word, std::uint64_t pattern) {
            const std::uint64_t x = word ^ pattern;
            return (x - Ones) & ~x & Highs;
        };
        for (; from + 8 <= size; from += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + from, 8);
            const std::uint64_t found = equal(word, separatorPattern_) | equal(word, Ones * '"') |
                                        equal(word, Ones * '\n') | equal(word, Ones * '\r');
            if (found != 0) {
                // The mark is the top bit of its byte: a match in the third byte is bit 23, and 23
                // / 8 gives 2.
                return from + static_cast<std::size_t>(std::countr_zero(found)) / 8;
            }
        }
    }
    while (from < size && classOf_[static_cast<unsigned char>(data[from])] == Plain) {
        ++from;
    }
    return from;
}

void RowReader::endField() {
    ++fieldIndex_;
    startField();
}

// Publishes the record, calls the handler while the cells are still filled, then resets for the
// next record. Held blank bytes must go out before RecordEnd, or they would land in the next
// record.
void RowReader::endRecord(Handler& handler, std::string_view lineBreak) {
    record_.line = recordLine_;
    record_.empty = recordBytes_ == 0;
    record_.fieldCount = record_.empty ? 0 : fieldIndex_ + 1;
    // When the input ends right after a closing quotation mark, inQuotes_ is still set because no
    // further byte has confirmed the closing; quoteSeen_ tells this case apart.
    record_.unclosedQuote = inQuotes_ && !quoteSeen_;
    record_.valuesBeyond = valuesBeyond_;
    record_.blank = !contentSeen_;
    record_.offset = recordStart_;
    if (holding_ && record_.blank && !heldBlank_.empty()) {
        handler.RecordBytes(heldBlank_); // a blank record stays as it is
    }
    handler.RecordEnd(*this, lineBreak);

    for (Cell& cell : cells_) {
        cell.length = 0;
        cell.tooLong = false;
    }
    fieldIndex_ = 0;
    inQuotes_ = false;
    quoteSeen_ = false;
    valuesBeyond_ = false;
    contentSeen_ = false;
    dropping_ = false;
    holding_ = false;
    heldBlank_.clear();
    recordStart_ += recordBytes_ + lineBreak.size();
    recordBytes_ = 0;
    if (!lineBreak.empty()) {
        ++line_;
    }
    recordLine_ = line_;
    startField();
}

// Requires AtRecordStart(). The line count moves by one, so the record must hold no line break
// inside quotes. fieldCount stays 0, and LastRecord still gives the record read before.
RowReader::Record RowReader::PassRecord(std::uint64_t bytes) {
    Record record;
    record.line = line_;
    record.empty = false;
    record.blank = false;
    record.offset = recordStart_;
    recordStart_ += bytes;
    ++line_;
    recordLine_ = line_;
    return record;
}

void RowReader::Feed(std::string_view bytes, Handler& handler) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    if (size == 0) {
        return;
    }
    std::size_t i = 0;
    if (pendingCr_) {
        pendingCr_ = false;
        if (data[0] == '\n') {
            endRecord(handler, "\r\n");
            i = 1;
        } else {
            endRecord(handler, "\r");
        }
    }
    ScannedBlock block;
    std::size_t recordFrom = i; // bytes of the current record in this piece not yet handed on
    // Hands on, holds back or drops the bytes up to `end`. Dropped bytes are counted too, since
    // recordBytes_ feeds the offset of the next record.
    const auto handOn = [&](std::size_t end) {
        if (end > recordFrom) {
            const std::string_view bytes(data + recordFrom, end - recordFrom);
            if (!dropping_) {
                handler.RecordBytes(bytes);
            } else if (holding_) {
                if (contentSeen_) {
                    holding_ = false; // not blank: the cut fields go
                    heldBlank_.clear();
                } else if (heldBlank_.size() + bytes.size() > MaxBlankHeld) {
                    handler.RecordBytes(heldBlank_); // too long to hold: handed on whole
                    handler.RecordBytes(bytes);
                    heldBlank_.clear();
                    holding_ = false;
                    dropping_ = false;
                } else {
                    heldBlank_.append(bytes);
                }
            }
            recordBytes_ += end - recordFrom;
            recordFrom = end;
        }
    };

    while (i < size) {
        const char c = data[i];
        if (inQuotes_) {
            // In "a""b" the second mark sets quoteSeen_, the third adds one mark to the text, and
            // the cell ends as a"b. The flag lives in the object because the pair may be split
            // between pieces.
            if (quoteSeen_) {
                quoteSeen_ = false;
                if (c == '"') { // a doubled quotation mark: one of them is text
                    append(data + i, 1);
                    ++i;
                    continue;
                }
                inQuotes_ = false; // the field's closing quotation mark; c is read outside quotes
            } else {
                // Up to the next quotation mark everything is text.
                const char* end = static_cast<const char*>(std::memchr(data + i, '"', size - i));
                const std::size_t stop =
                    end == nullptr ? size : static_cast<std::size_t>(end - data);
                // Counting LF alone makes a CR LF inside quotes one line.
                line_ += static_cast<std::uint64_t>(std::count(data + i, data + stop, '\n'));
                append(data + i, stop - i);
                i = stop;
                if (i < size) {
                    quoteSeen_ = true;
                    ++i;
                }
                continue;
            }
        }
        switch (classOf_[static_cast<unsigned char>(c)]) {
        case Plain: {
            const std::size_t end = plainEnd(data, i + 1, size, block);
            // Skips the copy when the text is not captured and neither flag could still change.
            if (cell_ != nullptr || fieldIndex_ >= fieldsExpected_ || !contentSeen_) {
                append(data + i, end - i);
            }
            fieldStart_ = false;
            i = end;
            break;
        }
        case Separator:
            // With fieldsPassed_ at 2, the second separator of a;b;c matches: a;b is handed on and
            // ;c is cut. handOn must run before dropping_ is set, or a;b would be cut as well.
            if (fieldIndex_ + 1 == fieldsPassed_ && recordLine_ >= firstCutLine_) {
                handOn(i); // the record's bytes up to the first field not handed on
                dropping_ = true;
                holding_ = !contentSeen_;
            }
            endField();
            ++i;
            break;
        case Quote:
            if (fieldStart_) {
                inQuotes_ = true;
                quoteLine_ = line_;
            } else {
                append(data + i, 1);
            }
            fieldStart_ = false;
            ++i;
            break;
        case LineFeed:
            handOn(i);
            endRecord(handler, "\n");
            recordFrom = ++i;
            break;
        case CarriageReturn:
            handOn(i);
            if (i + 1 == size) {
                pendingCr_ = true; // the next piece tells whether a LF follows
                recordFrom = ++i;
            } else if (data[i + 1] == '\n') {
                endRecord(handler, "\r\n");
                i += 2;
                recordFrom = i;
            } else {
                endRecord(handler, "\r");
                recordFrom = ++i;
            }
            break;
        }
    }
    // The views point into the caller's piece, so what is left of it must be handed on before Feed
    // returns.
    handOn(size);
}

void RowReader::Finish(Handler& handler) {
    if (pendingCr_) {
        pendingCr_ = false;
        endRecord(handler, "\r");
    } else if (recordBytes_ != 0) {
        endRecord(handler, "");
    }
}

} // namespace fmc::convert
