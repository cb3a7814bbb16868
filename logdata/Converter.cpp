/*
 * Adds computed moisture columns and a note to each data row of a log, passing the log's own text
 * through as it came. Bytes are held back until the detection window is full or the input ends;
 * start() then settles encoding, separator, header and column layout, once for the whole input.
 * After that feedRows sends decoded text either through the row reader, which calls back
 * RecordBytes and RecordEnd, or through the plain-row splitter, and both ways meet in writeRow.
 * Output gathers in out_ and goes to the sink in pieces, so Finish has to be the last call of a
 * conversion. ConvertRow borrows the same output buffer, counts and decimal marks to convert one
 * row again later.
 */
#include "Converter.h"

#include "CellReading.h"
#include "HeaderSearch.h"
#include "NumberText.h"
#include "ReliableBand.h"
#include "SerbianCyrillic.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace fmc::convert {

namespace {

using Role = HeaderColumns::Role;

// The byte-order mark that some programs write at the start of a UTF-8 file.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Converted bytes are handed to the sink in pieces of about this size.
constexpr std::size_t FlushSize = 256 * 1024;

// The beginning of a text for a message: printable ASCII and UTF-8, other bytes as "?".
std::string excerpt(std::string_view text) {
    // Counted in bytes, not characters. A first line of 50 bytes shows its first 40 and then
    // "...", one of exactly 40 is shown whole.
    constexpr std::size_t Length = 40;
    const auto end = text.find_first_of("\r\n");
    std::string shown;
    for (const char c : text.substr(0, std::min(end, Length))) {
        // As a plain char, a byte from 0x80 up may be negative and would fail the comparison with
        // 0x20, turning each UTF-8 letter into "?".
        const auto byte = static_cast<unsigned char>(c);
        shown += byte >= 0x20 && byte != 0x7F ? c : '?';
    }
    if (std::min(end, text.size()) > Length) {
        shown += "...";
    }
    return shown;
}

// True for an empty text too, so an input of no bytes gets the same message as one of blank lines.
bool onlyBlanksAndLineBreaks(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// numerator / denominator (denominator > 0) rounded to the nearest integer, halves to even.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    // Division truncates toward zero, so the correction goes away from zero. 35/10 gives 3 with
    // remainder 5, a half on an odd quotient, hence 4; -25/10 gives -2 with -5, a half on an even
    // one, and stays -2; -26/10 goes to -3.
    std::int64_t quotient = numerator / denominator;
    const std::int64_t remainder = numerator % denominator; // carries the numerator's sign
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
        quotient += remainder < 0 ? -1 : 1;
    }
    return quotient;
}

} // namespace

Converter::Converter(ConvertOptions options, OutputSink& sink)
    : options_(std::move(options)), sink_(sink) {}

// Keeps the observer's address, so the observer has to live as long as rows are still being fed.
Converter::Converter(ConvertOptions options, OutputSink& sink, RowObserver& observer)
    : options_(std::move(options)), sink_(sink), observer_(&observer) {}

Converter::~Converter() = default;

// reader_ is made only when start() has accepted the input, so its presence is what tells that
// separator, header line and encoding are settled. A refused input keeps answering with nothing,
// even where separator_ was already set.
std::optional<char> Converter::Separator() const {
    if (!reader_) {
        return std::nullopt;
    }
    return separator_;
}

std::optional<std::uint64_t> Converter::HeaderLine() const {
    if (!reader_) {
        return std::nullopt;
    }
    return headerLine_;
}

std::optional<Encoding> Converter::InputEncoding() const {
    if (!reader_) {
        return std::nullopt;
    }
    return encoding_;
}

// A problem_ that is not empty is the refused state which Feed, Finish, Flush and ConvertRow test,
// so `problem` must not be empty. Returning false lets callers write `return refuse(...)`.
bool Converter::refuse(std::string problem) {
    problem_ = std::move(problem);
    held_.clear();
    out_.Clear();
    return false;
}

bool Converter::Feed(std::string_view bytes) {
    if (!problem_.empty()) {
        return false;
    }
    if (reader_) {
        feedRows(decoder_->Decode(bytes));
        flushIfFull();
        return true;
    }
    // Nothing is decoded yet: the encoding is unknown until the window can be looked at as a
    // whole.
    held_.append(bytes);
    // The window, after a byte-order mark of up to three bytes.
    if (held_.size() >= options_.detectionWindow + ByteOrderMark.size()) {
        return start(false);
    }
    return true;
}

bool Converter::Finish() {
    if (!problem_.empty()) {
        return false;
    }
    // An input shorter than the window never started in Feed, so it is detected here from all its
    // bytes.
    if (!reader_ && !start(true)) {
        return false;
    }
    // The order matters: the decoder may still hold the start of a character, which belongs to the
    // last row; the reader then ends a row without a line break, which writes its added columns;
    // only then is the output complete enough to flush.
    feedRows(decoder_->Finish());
    reader_->Finish(*this);
    flush();
    // flush() bypasses the encoder in this case, so the encoder has nothing left to give.
    if (writeUtf8_) {
        return true;
    }
    if (const auto rest = encoder_->Finish(); !rest.empty()) {
        sink_.Write(rest);
    }
    return true;
}

// Hands out what has gathered below FlushSize. Before start() there is no encoder and no output,
// hence the test of reader_.
void Converter::Flush() {
    if (problem_.empty() && reader_) {
        flush();
    }
}

// An offset into the decoded input with its byte-order mark. The reader never sees the mark and
// counts from behind it: its 120 becomes 123 in a log with a mark.
std::optional<std::uint64_t> Converter::RecordStart() const {
    if (!reader_) {
        return std::nullopt;
    }
    return inputSkipped_ + reader_->RecordStart();
}

// `atEnd` says that held_ is the whole input. reader_ is set only after all refusals are past, so
// a false return leaves the converter looking unstarted, with problem_ set.
bool Converter::start(bool atEnd) {
    // The encoding, from the window's bytes as read (or as the user named it).
    const std::string_view raw = held_;
    const std::string_view rawWindow = raw.substr(0, options_.detectionWindow);
    const TextEncoding encoding =
        options_.encoding
            ? TextEncoding::Named(*options_.encoding, rawWindow)
            : TextEncoding::Detect(rawWindow, atEnd && rawWindow.size() == raw.size());
    encoding_ = encoding.encoding;
    // The window decoded on its own, so that what is found in it does not depend on the pieces
    // the input arrived in.
    const std::string decodedWindow = TextDecoder::DecodeAll(
        encoding_, raw.substr(0, options_.detectionWindow + ByteOrderMark.size()));
    const bool mark = std::string_view(decodedWindow).starts_with(ByteOrderMark);
    // Cutting behind the mark gives the search equally much text with or without one. For UTF-8,
    // window + 3 bytes were decoded: with a mark its 3 bytes go from the front, without one the 3
    // extra go from the end.
    const std::string_view window =
        std::string_view(decodedWindow)
            .substr(mark ? ByteOrderMark.size() : 0, options_.detectionWindow);
    // Raw bytes that fit are not enough, since decoding can lengthen the text: with a window of 64
    // KiB, 40,000 single-byte Cyrillic letters become 80,000 bytes of UTF-8. The window is then
    // cut, and its last line must not be taken for a complete one.
    const bool wholeInput =
        atEnd && raw.size() <= options_.detectionWindow + ByteOrderMark.size() &&
        window.size() + (mark ? ByteOrderMark.size() : 0) == decodedWindow.size();

    const auto search = HeaderSearch::Find(window, wholeInput, options_.separator);
    const std::string looked = " (tražene kolone: " + HeaderColumns::NamesLookedFor() + ")";
    if (!search.found) {
        if (onlyBlanksAndLineBreaks(window)) {
            return refuse("ulaz je prazan, nema zaglavlja" + looked);
        }
        // Leading line breaks are skipped because excerpt stops at the first one and would show
        // nothing.
        return refuse(
            "nije pronađeno zaglavlje (pregledano linija: " + std::to_string(search.linesLookedAt) +
            ")" + looked + "; prvi red: \"" +
            excerpt(window.substr(std::min(window.find_first_not_of("\r\n"), window.size()))) +
            "\"");
    }
    const HeaderSearch::Found& found = *search.found;
    header_ = HeaderColumns::Find(found.fields);
    if (!header_.Problem().empty()) {
        return refuse(header_.Problem());
    }
    separator_ = found.separator;
    // A comma that separates fields cannot also be a decimal mark, so such a log's numbers are
    // read with a point alone.
    commaIsDecimal_ = separator_ != ',';
    headerLine_ = found.line;
    if (!layOut(found.fields, found.fieldCount)) {
        return false;
    }
    // One text per slot. layOut has to have handed out all slots by now, those of the time columns
    // included.
    cellTexts_.resize(marksSeen_.size());

    if (commaIsDecimal_) {
        // What a point before three digits means in a column: first what the rows held back show,
        // then also every row read before it.
        noteMarksOfWindow(window, wholeInput, slotOfField_, found.fieldCount);
    }
    // The values are written with the decimal mark that the log's own numbers show; where they
    // show none or both, with a decimal comma where the fields are separated by ";".
    bool point = false;
    bool comma = false;
    for (const std::size_t slot : numberSlots_) {
        point = point || marksSeen_[slot][0];
        comma = comma || marksSeen_[slot][1];
    }
    // One mark seen alone wins over the separator: a ";" log whose cells show only "12.5" gets
    // points. With both or neither seen, ";" gives a comma and other separators a point. The
    // choice holds for the whole output, whatever later rows show.
    moistureDecimalMark_ = point != comma ? (comma ? ',' : '.') : (separator_ == ';' ? ',' : '.');

    fieldCount_ = found.fieldCount;
    reader_ = std::make_unique<RowReader>(separator_, slotOfField_, found.fieldCount,
                                          header_.AddedFrom().value_or(SIZE_MAX), headerLine_);
    // A log converted before has its added columns cut, which only RowReader does.
    if (options_.plainRows && !header_.AddedFrom()) {
        splitter_.emplace(separator_, slotOfField_, fieldCount_);
    }
    // The held bytes are decoded a second time, now by the decoder that goes on with later pieces.
    // The window's own decoding was cut at the window and cannot be continued.
    decoder_.emplace(encoding_);
    encoder_.emplace(encoding_);
    std::string held = std::move(held_);
    held_ = std::string();
    std::string_view decoded = decoder_->Decode(held);
    // The mark goes to the output but not to the reader, where it would become part of the first
    // field. inputSkipped_ makes up for it in input offsets.
    if (mark) {
        out_.Append(ByteOrderMark);
        decoded.remove_prefix(ByteOrderMark.size());
        inputSkipped_ = ByteOrderMark.size();
    }
    feedRows(decoded);
    flushIfFull();
    return true;
}

// The splitter can take a row only if the row begins at a record start and its LF lies in this
// piece; the reader takes everything else. With "1;2\n3;" and then "4\n5;6\n", the splitter gets
// the first row, the reader "3;" and "4\n", and the splitter "5;6\n".
void Converter::feedRows(std::string_view text) {
    if (!splitter_) {
        reader_->Feed(text, *this);
        return;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        // The header has to go through RecordEnd, which writes the added names and remembers the
        // log's line break. Stopping the reader at each LF lets the splitter take over as early as
        // possible.
        if (!headerDone_ || !reader_->AtRecordStart()) {
            // The reader is inside a record, or before the header: it reads up to the next LF.
            const std::size_t lineFeed = text.find('\n', at);
            const std::size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
            reader_->Feed(text.substr(at, end - at), *this);
            at = end;
            continue;
        }
        const PlainRowSplitter::Row row = splitter_->Split(text, at, cellTexts_);
        if (row.lineFeed == std::string_view::npos) {
            reader_->Feed(text.substr(at), *this); // the beginning of a row: the rest comes later
            return;
        }
        const std::size_t next = row.lineFeed + 1;
        // The reader may still be inside the record after this LF, when a quoted field holds a
        // line break. AtRecordStart then keeps the next lines with the reader.
        if (!row.plain) {
            reader_->Feed(text.substr(at, next - at), *this);
            at = next;
            continue;
        }
        // The splitter took these bytes past the reader, which has to be told of them so that its
        // line numbers and offsets go on correctly.
        const RowReader::Record record = reader_->PassRecord(next - at);
        out_.Append(row.bytes);
        writeRow(record, 0);
        out_.Append(text.substr(at + row.bytes.size(), next - at - row.bytes.size()));
        // Set after writeRow, which still gives the observer the old value as this row's own
        // start. A flush does not alter the sum: what leaves out_ is added to written_.
        recordStart_ = written_ + out_.Size();
        flushIfFull();
        at = next;
    }
}

// Gives captured columns dense numbers in order of first request, with -1 for columns not
// captured. Asking for column 3 and then 1 leaves {-1, 1, -1, 0}; asking again returns the same
// slot. marksSeen_ grows in step, so its size is the next free slot.
std::size_t Converter::slotOf(std::size_t column) {
    if (slotOfField_.size() <= column) {
        slotOfField_.resize(column + 1, -1);
    }
    if (slotOfField_[column] < 0) {
        slotOfField_[column] = static_cast<int>(marksSeen_.size());
        marksSeen_.push_back({});
    }
    return static_cast<std::size_t>(slotOfField_[column]);
}

bool Converter::layOut(const std::vector<std::string>& headerFields, std::size_t fieldCount) {
    const auto& probes = header_.Probes();
    const bool several = probes.size() > 1;
    const auto numberSlot = [this](std::size_t column) {
        const std::size_t slot = slotOf(column);
        // One column may serve several probes, such as a shared temperature or coefficient. It is
        // listed once here, so its decimal marks are looked at once per row.
        if (std::find(numberSlots_.begin(), numberSlots_.end(), slot) == numberSlots_.end()) {
            numberSlots_.push_back(slot);
        }
        return slot;
    };
    std::vector<ProbeReading::Slots> probeSlots;
    for (const auto& probe : probes) {
        ProbeReading::Slots slots;
        slots.resistance = numberSlot(probe.resistance);
        if (probe.temperature) {
            slots.temperature = numberSlot(*probe.temperature);
        } else if (!options_.temperature) {
            return refuse("nema kolone temperature (temp/temperatura/temperature)" +
                          (several ? " za \"" + probe.name + "\"" : std::string()) +
                          ", a nije data ni opcija --temperature");
        }
        probeSlots.push_back(slots);
        // A probe marked emc measures the wafer: it has a column of its own but counts neither for
        // the mean nor as wood in the gradient.
        woodProbes_ += probe.emc ? 0 : 1;
    }
    // The type matters to wood probes alone, so a log with nothing but wafer probes is accepted
    // without one.
    if (const auto column = header_.Column(Role::Type)) {
        typeSlot_ = slotOf(*column);
    } else if (woodProbes_ > 0 && !options_.type) {
        return refuse("nema kolone tipa (tip/type), a nije data ni opcija --type");
    }
    if (const auto column = header_.Column(Role::Coefficient)) {
        const std::size_t coefficientSlot = numberSlot(*column);
        for (auto& slots : probeSlots) {
            slots.coefficient = coefficientSlot;
        }
    }
    // Made only after the coefficient's slot has been filled in, so that each probe gets its
    // complete slots.
    for (std::size_t p = 0; p < probes.size(); ++p) {
        probes_.emplace_back(probes[p], probeSlots[p], options_.temperature, options_.coefficient);
    }
    const auto air = header_.Column(Role::AirTemperature);
    const auto humidity = header_.Column(Role::Humidity);
    const auto wetBulb = header_.Column(Role::WetBulb);
    if (air && (humidity || wetBulb)) {
        const std::size_t airSlot = numberSlot(*air);
        // The humidity as the log gives it comes first.
        if (humidity) {
            air_.emplace(airSlot, numberSlot(*humidity), std::nullopt);
        } else {
            air_.emplace(airSlot, std::nullopt, numberSlot(*wetBulb));
        }
    }
    // The wafer stands in for the air's EMC only where the air itself gives none; with several
    // wafers the first in header order is taken.
    for (std::size_t p = 0; p < probes.size() && !air_ && !waferProbe_; ++p) {
        if (probes[p].emc) {
            waferProbe_ = p;
        }
    }
    // The quick reading has slots for air temperature and humidity but none for a wet bulb. Where
    // the EMC comes from the wet bulb, usualReading_ stays empty and rows are read cell by cell.
    if (options_.plainRows && (!air_ || humidity)) {
        std::vector<UsualRowReading::Probe> usualProbes;
        for (std::size_t p = 0; p < probes.size(); ++p) {
            usualProbes.push_back({probeSlots[p], probes[p].unitExponent, probes[p].emc});
        }
        std::optional<UsualRowReading::AirSlots> airSlots;
        if (air_) {
            airSlots = UsualRowReading::AirSlots{slotOf(*air), slotOf(*humidity)};
        }
        usualReading_.emplace(
            std::move(usualProbes), typeSlot_, airSlots,
            UsualRowReading::Defaults{options_.type, options_.temperature, options_.coefficient},
            commaIsDecimal_);
    }
    meanColumn_ = woodProbes_ >= 2;
    gradientColumn_ = woodProbes_ > 0 && (air_ || waferProbe_);

    // What is not used, said once.
    const auto named = [&headerFields](std::size_t column) {
        // Rows can be wider than the header, so a column may have no name. It is then given by its
        // place counted from one: index 4 reads as "5.".
        return column < headerFields.size() ? "\"" + headerFields[column] + "\""
                                            : std::to_string(column + 1) + ".";
    };
    for (const std::size_t column : header_.UnusedColumns()) {
        stats_.unusedColumns.push_back("kolona " + named(column) +
                                       " se ne koristi: nijedan otpor nema tu oznaku");
    }
    if (!air && (humidity || wetBulb)) {
        stats_.unusedColumns.push_back("kolona " + named(humidity ? *humidity : *wetBulb) +
                                       " se ne koristi: nema temperature vazduha");
    } else if (humidity && wetBulb) {
        stats_.unusedColumns.push_back("kolona " + named(*wetBulb) +
                                       " se ne koristi: relativna vlažnost je data");
    }
    if (const auto from = header_.AddedFrom()) {
        for (std::size_t column = *from; column < fieldCount; ++column) {
            stats_.recomputedColumns.push_back(column < headerFields.size() ? headerFields[column]
                                                                            : std::string());
        }
    }

    // The texts of the added columns and of the notes, in the header's script.
    notes_ = RowNotes(header_, separator_);
    // The names are joined in the order in which writeRow writes the values: probes, mean, air
    // EMC, gradient, note. A change to one has to be made in the other, or values land under the
    // wrong names.
    for (const auto& probe : probes) {
        std::string name = translated(MoistureColumnName);
        if (several && !probe.label.empty()) {
            name += ' ' + probe.label;
        }
        addedNames_ += separator_ + name;
    }
    if (meanColumn_) {
        addedNames_ += separator_ + translated(MeanColumnName);
    }
    if (air_) {
        addedNames_ += separator_ + translated(AirEmcColumnName);
    }
    if (gradientColumn_) {
        addedNames_ += separator_ + translated(GradientColumnName);
    }
    addedNames_ += separator_ + translated(NoteColumnName);
    results_.resize(probes.size());
    // Room for every added value: a separator and the longest text of each (a tenth of an int64
    // is at most 23 bytes), and the separator before the note.
    addedRoom_ = (probes.size() + 3) * (1 + HundredthsTextRoom) + 1;

    if (observer_ != nullptr) {
        // The time columns among the log's own (the added ones hold no time), captured for the
        // observer.
        const std::size_t own =
            std::min(header_.AddedFrom().value_or(SIZE_MAX), headerFields.size());
        // The added columns are cut off first, so that none of them can be taken for a time
        // column. A time column that is already captured keeps its slot.
        timeColumns_ = TimeColumns::Find(std::vector<std::string>(
            headerFields.begin(), headerFields.begin() + static_cast<std::ptrdiff_t>(own)));
        if (timeColumns_.GetLayout() != TimeColumns::Layout::None) {
            timeSlot_ = slotOf(timeColumns_.Column());
            if (timeColumns_.GetLayout() == TimeColumns::Layout::DateAndTime) {
                secondTimeSlot_ = slotOf(timeColumns_.TimeColumn());
            }
        }
    }
    return true;
}

std::string Converter::translated(std::string_view latin) const {
    return header_.HeaderScript() == HeaderColumns::Script::Cyrillic ? SerbianCyrillic(latin)
                                                                     : std::string(latin);
}

// Each entry holds a row count and the marks valid from that row index on. A change found in the
// third row is stored under 3, so it applies from index 3, the fourth row; what the window shows
// is stored under 0 and applies from the first. Replacing an entry of equal count keeps the counts
// ascending, which the binary search in ConvertRow relies on.
void Converter::recordMarks() {
    // Rows counted so far include the one being read: it read its cells before the change with
    // the marks before.
    if (!marksHistory_.empty() && marksHistory_.back().first == stats_.rows) {
        marksHistory_.back().second = marksSeen_;
    } else {
        marksHistory_.emplace_back(stats_.rows, marksSeen_);
    }
}

// Works with a reader of its own, before reader_ exists, and leaves output and counts alone. It is
// called only where a comma can be a decimal mark, hence the fixed `true` in its readings.
void Converter::noteMarksOfWindow(std::string_view window, bool wholeInput,
                                  const std::vector<int>& slotOfField, std::size_t fieldCount) {
    // The cells of the data rows held back, read for the decimal marks they show only.
    class MarkProbe : public RowReader::Handler {
    public:
        explicit MarkProbe(Converter& converter) : converter_(converter) {}
        void RecordBytes(std::string_view) override {}
        void RecordEnd(const RowReader& reader, std::string_view) override {
            const auto& record = reader.LastRecord();
            if (record.line <= converter_.headerLine_ || record.blank) {
                return;
            }
            converter_.takeCells(reader);
            RowCells cells(converter_.cellTexts_, true, converter_.marksSeen_);
            for (const std::size_t slot : converter_.numberSlots_) {
                const auto read = DecimalNumber::ReadPrefix(TrimBlanks(cells.Text(slot)), true);
                cells.NoteMark(slot, read ? read->mark : DecimalMark::None);
            }
            marksChanged = marksChanged || cells.MarksChanged();
        }

        bool marksChanged = false;

    private:
        Converter& converter_;
    };
    RowReader probeReader(separator_, slotOfField, fieldCount);
    MarkProbe probe(*this);
    probeReader.Feed(window, probe);
    // If the input goes on, the last line may be cut inside a number, "12,500" at "12,5", and show
    // a mark it does not have. It is left unfinished and so not looked at.
    if (wholeInput) {
        probeReader.Finish(probe);
    }
    if (probe.marksChanged) {
        recordMarks();
    }
}

// `record` is the row's text in UTF-8 and `row` its index among the data rows, from zero. The
// index is needed because the same cell can read differently depending on the marks seen before
// it. The result is the row with its added columns and line break; it is empty if the input was
// refused or has not been started.
std::string Converter::ConvertRow(std::string_view record, std::uint64_t row) {
    if (!reader_ || !problem_.empty()) {
        return {};
    }
    // The marks the row was read with.
    const auto after =
        std::upper_bound(marksHistory_.begin(), marksHistory_.end(), row,
                         [](std::uint64_t at, const auto& change) { return at < change.first; });
    const auto seen = std::move(marksSeen_);
    if (after != marksHistory_.begin()) {
        marksSeen_ = std::prev(after)->second;
    } else {
        // No change applies to this row yet: it was read when no slot had shown a mark.
        marksSeen_.assign(seen.size(), {});
    }
    // writeRow counts the row and its failure a second time; the copy undoes that.
    const ConvertStats stats = stats_;
    OutputBuffer written;
    // Sets aside output still waiting for the sink, so that out_ holds this row alone.
    written.Swap(out_);
    // Keeps RecordBytes from flushing the row to the sink, and writeRow from recording marks or
    // calling the observer again.
    convertingAgain_ = true;
    againEnded_ = false;
    // Its fields cut as every data row's were (all of them lie below the header).
    RowReader reader(separator_, slotOfField_, fieldCount_, header_.AddedFrom().value_or(SIZE_MAX),
                     1);
    // Finish ends a record given without its line break. If Feed has ended one already,
    // againEnded_ makes the callbacks ignore whatever follows.
    reader.Feed(record, *this);
    reader.Finish(*this);
    convertingAgain_ = false;
    againEnded_ = false;
    std::string converted(out_.View());
    out_.Swap(written);
    stats_ = stats;
    marksSeen_ = seen;
    return converted;
}

void Converter::flushIfFull() {
    if (out_.Size() >= FlushSize) {
        flush();
    }
}

void Converter::flush() {
    if (!out_.Empty()) {
        sink_.Write(writeUtf8_ ? out_.View() : encoder_->Encode(out_.View()));
        // Counted in UTF-8 bytes before encoding, so the output offsets built on written_ refer to
        // the UTF-8 text, whatever encoding the sink receives.
        written_ += out_.Size();
        out_.Clear();
    }
}

void Converter::RecordBytes(std::string_view bytes) {
    if (againEnded_) {
        return;
    }
    out_.Append(bytes);
    if (!convertingAgain_) {
        flushIfFull();
    }
}

void Converter::RecordEnd(const RowReader& reader, std::string_view lineBreak) {
    if (againEnded_) {
        return;
    }
    againEnded_ = convertingAgain_;
    // A last line without a line break gets the first one seen in the log: "a;b\r\n1;2" ends in CR
    // LF. "\n" serves where the whole input has none.
    if (lineBreak.empty()) {
        lineBreak = lineBreak_.empty() ? std::string_view("\n") : std::string_view(lineBreak_);
    } else if (lineBreak_.empty()) {
        lineBreak_ = lineBreak;
    }
    const auto& record = reader.LastRecord();
    // Lines above the header, empty lines and the blank rows a spreadsheet leaves stay as they are.
    const bool aboveHeader = !headerDone_ && record.line < headerLine_;
    // A blank record with an unclosed quote is still a data row, because the quote may have
    // swallowed lines that need a note.
    if (record.empty || aboveHeader || (headerDone_ && record.blank && !record.unclosedQuote)) {
        out_.Append(lineBreak);
    } else {
        if (record.unclosedQuote) {
            out_.Append('"'); // so that the added columns are read as columns
        }
        if (!headerDone_) {
            headerDone_ = true;
            headerOffset_ = recordStart_;
            out_.Append(addedNames_);
        } else {
            // The cells have to be taken first, since writeRow reads them from cellTexts_ and not
            // from the reader.
            takeCells(reader);
            writeRow(record, reader.QuoteLine());
        }
        out_.Append(lineBreak);
    }
    recordStart_ = written_ + out_.Size();
}

// The quotient must already be in tenths and the denominator positive, as roundedQuotient
// requires. A denominator of 1 means a value in tenths that needs no rounding.
char* Converter::writeTenths(char* at, std::int64_t numerator, std::int64_t denominator) const {
    // numerator / denominator in tenths, rounded with halves to even.
    const std::int64_t tenths =
        denominator == 1 ? numerator : roundedQuotient(numerator, denominator);
    return WriteTenthsText(at, tenths, moistureDecimalMark_);
}

void Converter::takeCells(const RowReader& reader) {
    for (std::size_t slot = 0; slot < cellTexts_.size(); ++slot) {
        const RowReader::Cell& cell = reader.Captured(slot);
        // A cell too long to be kept becomes "?", so that it counts as present but unreadable and
        // not as blank, which could let a default step in.
        cellTexts_[slot] = cell.tooLong ? std::string_view("?") : cell.Text();
    }
}

void Converter::readValues(RowCells& cells) {
    // The row's calibration type, for its wood probes.
    CellValue<std::uint8_t> rowType;
    // A type in the row wins over the option. With neither, the blank text goes to ReadType, and
    // what comes of it is passed on to the probes.
    if (cells.Present(typeSlot_) || !options_.type) {
        rowType = ReadType(cells.Text(typeSlot_));
    } else {
        rowType.value = *options_.type;
    }
    for (std::size_t p = 0; p < probes_.size(); ++p) {
        results_[p] = probes_[p].Read(cells, rowType);
    }
    if (air_) {
        airResult_ = air_->Read(cells);
    }
}

// Expects the row's own bytes in out_ and its cells in cellTexts_; the caller appends the line
// break. Each path writes the same number of separators, so the note stays in its column even if
// values are missing.
void Converter::writeRow(const RowReader::Record& record, std::uint64_t quoteLine) {
    // Comes before the cells are read, because recordMarks relies on the count including this row.
    ++stats_.rows;
    RowCells cells(cellTexts_, commaIsDecimal_, marksSeen_);
    notes_.Clear();
    bool failed = false;
    const auto fail = [&](std::size_t probe, RowProblem problem) {
        failed = true;
        notes_.AddProblem(probe, problem);
    };
    constexpr std::size_t WholeRow = RowNotes::WholeRow;

    std::int64_t woodSum = 0;
    std::int64_t woodCount = 0;
    std::optional<std::int32_t> emc; // hundredths of a percent
    RowProblem rowProblem = RowProblem::None;
    if (record.unclosedQuote) {
        rowProblem = RowProblem::UnclosedQuote;
        stats_.unclosedQuoteLine = quoteLine;
    } else if (record.valuesBeyond) {
        rowProblem = RowProblem::ExtraFields;
    }

    // The added values are written straight into the output's room for all of them.
    char* at = out_.Room(addedRoom_);
    // Fields may have shifted, so no value is computed and the columns stay blank. Three wood
    // probes with air give 3 + 1 + 1 + 1 = 6 separators here; the one before the note follows
    // below.
    if (rowProblem != RowProblem::None) {
        fail(WholeRow, rowProblem);
        const std::size_t added = probes_.size() + meanColumn_ + (air_ ? 1 : 0) + gradientColumn_;
        for (std::size_t i = 0; i < added; ++i) {
            *at++ = separator_;
        }
    } else {
        // Each probe's moisture and the air's EMC: read at once where the cells have the usual
        // shape, else cell by cell.
        if (!usualReading_ || !usualReading_->Read(cells, probes_, results_, airResult_)) {
            readValues(cells);
        }
        // The sum of the wood's moisture for the mean.
        for (std::size_t p = 0; p < probes_.size(); ++p) {
            *at++ = separator_;
            // The separator is already written, so a failed probe leaves a blank column; skipping
            // the rest keeps it out of the mean.
            if (results_[p].problem != RowProblem::None) {
                fail(p, results_[p].problem);
                continue;
            }
            at = WriteHundredthsText(at, results_[p].moisture, 1, moistureDecimalMark_);
            notes_.AddBand(p, ReliableBand(results_[p].moisture));
            if (!header_.Probes()[p].emc) {
                woodSum += results_[p].moisture;
                ++woodCount;
            }
        }
        if (meanColumn_) {
            *at++ = separator_;
            if (woodCount > 0) {
                // Hundredths over ten times the count give tenths: 12.15 and 12.30 sum to 2445,
                // and 2445 / 20 = 122.25 rounds to 122, written 12.2.
                at = writeTenths(at, woodSum, woodCount * 10);
            }
        }
        if (air_) {
            emc = airResult_.hundredths;
            *at++ = separator_;
            if (emc) {
                // Takes the reading's own tenths instead of rounding the hundredths again, which
                // could differ: 8.346 would go to 8.35 and then 8.4, but straight to 8.3.
                at = writeTenths(at, airResult_.tenths, 1);
            } else {
                fail(WholeRow, airResult_.problem);
            }
        } else if (waferProbe_ && results_[*waferProbe_].problem == RowProblem::None) {
            emc = results_[*waferProbe_].moisture;
        }
        if (gradientColumn_) {
            // The wood's moisture (the mean of the converted wood probes) over the EMC.
            *at++ = separator_;
            // Without wood or EMC the column stays blank with no problem of its own, since the
            // failed probe or air reading has already been noted.
            if (woodCount > 0 && emc) {
                if (*emc == 0) {
                    fail(WholeRow, RowProblem::GradientEmcZero);
                } else {
                    // The hundredths cancel out, and the factor 10 gives tenths: a wood sum of
                    // 2445 from two probes over an EMC of 8.15 is 24450 / 1630 = 15, written 1.5.
                    // A negative EMC passes its sign to the numerator, to keep the denominator
                    // positive.
                    const std::int64_t denominator = woodCount * *emc;
                    at = writeTenths(at, denominator < 0 ? -10 * woodSum : 10 * woodSum,
                                     denominator < 0 ? -denominator : denominator);
                }
            }
        }
    }
    *at++ = separator_;
    // Has to precede the note, which is appended behind the committed end.
    out_.Commit(at);
    notes_.WriteTo(out_);
    if (cells.MarksChanged() && !convertingAgain_) {
        recordMarks();
    }
    if (failed) {
        ++stats_.failed;
        if (stats_.firstFailedLines.size() < ConvertStats::FailedLinesKept) {
            stats_.firstFailedLines.push_back(record.line);
        }
    }
    // values_ is reused from row to row, so what this row lacks must be cleared, or the observer
    // would get an earlier row's numbers.
    if (observer_ != nullptr && !convertingAgain_) {
        values_.line = record.line;
        values_.offset = recordStart_;
        values_.inputOffset = inputSkipped_ + record.offset;
        values_.time = timeColumns_.Read(cells.Text(timeSlot_), cells.Text(secondTimeSlot_));
        values_.failed = failed;
        values_.probes.assign(probes_.size(), std::nullopt);
        values_.mean.reset();
        values_.emc.reset();
        values_.gradient.reset();
        if (rowProblem == RowProblem::None) {
            for (std::size_t p = 0; p < probes_.size(); ++p) {
                if (results_[p].problem == RowProblem::None) {
                    // Probes are passed in hundredths of a percent, while mean and EMC below are
                    // in percent.
                    values_.probes[p] = results_[p].moisture;
                }
            }
            const auto percent = [](double hundredths) { return hundredths / 100; };
            if (meanColumn_ && woodCount > 0) {
                // Not rounded, unlike the text: a sum of 2445 from two probes gives 12.225 here
                // and 12.2 in the output.
                values_.mean =
                    percent(static_cast<double>(woodSum) / static_cast<double>(woodCount));
            }
            if (emc) {
                values_.emc = percent(*emc);
                if (woodCount > 0 && *emc != 0 && gradientColumn_) {
                    values_.gradient =
                        static_cast<double>(woodSum) / (static_cast<double>(woodCount) * *emc);
                }
            }
        }
        observer_->Row(values_);
    }
}

} // namespace fmc::convert
