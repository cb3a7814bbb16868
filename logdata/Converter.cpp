#include "Converter.h"

#include "AirEmc.h"
#include "CellReading.h"
#include "HeaderSearch.h"
#include "Moisture.h"
#include "NumberText.h"
#include "Psychrometrics.h"
#include "ReliableBand.h"
#include "SerbianCyrillic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace fmc::convert {

namespace {

using Role = HeaderColumns::Role;

// The byte-order mark that some programs write at the start of a UTF-8 file.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Converted bytes are handed to the sink in pieces of about this size.
constexpr std::size_t FlushSize = 256 * 1024;

// Between the notes of one row.
constexpr std::string_view NoteJoint = "; ";

constexpr AirCellProblems AirTemperatureCell = {RowProblem::AirTemperatureMissing,
                                                RowProblem::AirTemperatureNotNumber,
                                                RowProblem::AirTemperatureAmbiguous};
constexpr AirCellProblems HumidityCell = {
    RowProblem::HumidityMissing, RowProblem::HumidityNotNumber, RowProblem::HumidityAmbiguous};
constexpr AirCellProblems WetBulbCell = {RowProblem::WetBulbMissing, RowProblem::WetBulbNotNumber,
                                         RowProblem::WetBulbAmbiguous};

// The beginning of a text for a message: printable ASCII and UTF-8, other bytes as "?".
std::string excerpt(std::string_view text) {
    constexpr std::size_t Length = 40;
    const auto end = text.find_first_of("\r\n");
    std::string shown;
    for (const char c : text.substr(0, std::min(end, Length))) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte >= 0x20 && byte != 0x7F ? c : '?';
    }
    if (std::min(end, text.size()) > Length) {
        shown += "...";
    }
    return shown;
}

bool onlyBlanksAndLineBreaks(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The reason an air value could not be given, as a row's problem.
RowProblem airProblem(AirFault fault) {
    switch (fault) {
    case AirFault::None:
        return RowProblem::None;
    case AirFault::NotFinite:
    case AirFault::TemperatureOutOfRange:
        return RowProblem::AirTemperatureOutOfRange;
    case AirFault::HumidityOutOfRange:
        return RowProblem::HumidityOutOfRange;
    case AirFault::WetBulbAboveDryBulb:
        return RowProblem::WetBulbAboveDryBulb;
    case AirFault::DepressionTooLarge:
        return RowProblem::WetBulbTooLow;
    }
    return RowProblem::AirTemperatureOutOfRange;
}

// numerator / denominator (denominator > 0) rounded to the nearest integer, halves to even.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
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

Converter::Converter(ConvertOptions options, OutputSink& sink, RowObserver& observer)
    : options_(std::move(options)), sink_(sink), observer_(&observer) {}

Converter::~Converter() = default;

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

bool Converter::refuse(std::string problem) {
    problem_ = std::move(problem);
    held_.clear();
    out_.clear();
    return false;
}

bool Converter::Feed(std::string_view bytes) {
    if (!problem_.empty()) {
        return false;
    }
    if (reader_) {
        reader_->Feed(decoder_->Decode(bytes), *this);
        flushIfFull();
        return true;
    }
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
    if (!reader_ && !start(true)) {
        return false;
    }
    reader_->Feed(decoder_->Finish(), *this);
    reader_->Finish(*this);
    flush();
    if (writeUtf8_) {
        return true;
    }
    if (const auto rest = encoder_->Finish(); !rest.empty()) {
        sink_.Write(rest);
    }
    return true;
}

void Converter::Flush() {
    if (problem_.empty() && reader_) {
        flush();
    }
}

std::optional<std::uint64_t> Converter::RecordStart() const {
    if (!reader_) {
        return std::nullopt;
    }
    return inputSkipped_ + reader_->RecordStart();
}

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
    const std::string_view window =
        std::string_view(decodedWindow)
            .substr(mark ? ByteOrderMark.size() : 0, options_.detectionWindow);
    const bool wholeInput =
        atEnd && raw.size() <= options_.detectionWindow + ByteOrderMark.size() &&
        window.size() + (mark ? ByteOrderMark.size() : 0) == decodedWindow.size();

    const auto search = HeaderSearch::Find(window, wholeInput, options_.separator);
    const std::string looked = " (tražene kolone: " + HeaderColumns::NamesLookedFor() + ")";
    if (!search.found) {
        if (onlyBlanksAndLineBreaks(window)) {
            return refuse("ulaz je prazan, nema zaglavlja" + looked);
        }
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
    commaIsDecimal_ = separator_ != ',';
    headerLine_ = found.line;
    if (!layOut(found.fields, found.fieldCount)) {
        return false;
    }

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
    moistureDecimalMark_ = point != comma ? (comma ? ',' : '.') : (separator_ == ';' ? ',' : '.');

    fieldCount_ = found.fieldCount;
    reader_ = std::make_unique<RowReader>(separator_, slotOfField_, found.fieldCount,
                                          header_.AddedFrom().value_or(SIZE_MAX), headerLine_);
    decoder_.emplace(encoding_);
    encoder_.emplace(encoding_);
    std::string held = std::move(held_);
    held_ = std::string();
    std::string_view decoded = decoder_->Decode(held);
    if (mark) {
        out_.append(ByteOrderMark);
        decoded.remove_prefix(ByteOrderMark.size());
        inputSkipped_ = ByteOrderMark.size();
    }
    reader_->Feed(decoded, *this);
    flushIfFull();
    return true;
}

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
        if (std::find(numberSlots_.begin(), numberSlots_.end(), slot) == numberSlots_.end()) {
            numberSlots_.push_back(slot);
        }
        return slot;
    };
    for (const auto& probe : probes) {
        ProbeSlots slots;
        slots.resistance = numberSlot(probe.resistance);
        if (probe.temperature) {
            slots.temperature = numberSlot(*probe.temperature);
        } else if (!options_.temperature) {
            return refuse("nema kolone temperature (temp/temperatura/temperature)" +
                          (several ? " za \"" + probe.name + "\"" : std::string()) +
                          ", a nije data ni opcija --temperature");
        }
        probeSlots_.push_back(slots);
        woodProbes_ += probe.emc ? 0 : 1;
    }
    if (const auto column = header_.Column(Role::Type)) {
        typeSlot_ = slotOf(*column);
    } else if (woodProbes_ > 0 && !options_.type) {
        return refuse("nema kolone tipa (tip/type), a nije data ni opcija --type");
    }
    if (const auto column = header_.Column(Role::Coefficient)) {
        coefficientSlot_ = numberSlot(*column);
    }
    const auto air = header_.Column(Role::AirTemperature);
    const auto humidity = header_.Column(Role::Humidity);
    const auto wetBulb = header_.Column(Role::WetBulb);
    airColumn_ = air && (humidity || wetBulb);
    if (airColumn_) {
        airSlot_ = numberSlot(*air);
        if (humidity) {
            humiditySlot_ = numberSlot(*humidity); // the humidity as the log gives it comes first
        } else {
            wetBulbSlot_ = numberSlot(*wetBulb);
        }
    }
    for (std::size_t p = 0; p < probes.size() && !airColumn_ && !waferProbe_; ++p) {
        if (probes[p].emc) {
            waferProbe_ = p;
        }
    }
    meanColumn_ = woodProbes_ >= 2;
    gradientColumn_ = woodProbes_ > 0 && (airColumn_ || waferProbe_);

    // What is not used, said once.
    const auto named = [&headerFields](std::size_t column) {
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
    for (std::size_t p = 0; p < problemNotes_.size(); ++p) {
        problemNotes_[p] = translated(ProblemNote(static_cast<RowProblem>(p)));
    }
    belowBandNote_ = translated(BelowBandNote);
    aboveBandNote_ = translated(AboveBandNote);
    for (const auto& probe : probes) {
        std::string name = translated(MoistureColumnName);
        if (several && !probe.label.empty()) {
            name += ' ' + probe.label;
        }
        addedNames_ += separator_ + name;
        probePrefix_.push_back(several ? probe.name + ": " : std::string());
    }
    if (meanColumn_) {
        addedNames_ += separator_ + translated(MeanColumnName);
    }
    if (airColumn_) {
        addedNames_ += separator_ + translated(AirEmcColumnName);
    }
    if (gradientColumn_) {
        addedNames_ += separator_ + translated(GradientColumnName);
    }
    addedNames_ += separator_ + translated(NoteColumnName);
    results_.resize(probes.size());

    if (observer_ != nullptr) {
        // The time columns among the log's own (the added ones hold no time), captured for the
        // observer.
        const std::size_t own =
            std::min(header_.AddedFrom().value_or(SIZE_MAX), headerFields.size());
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

void Converter::noteMark(std::size_t slot, DecimalMark mark) {
    // Every number cell comes here; a mark new to its column, rarely.
    if (mark == DecimalMark::None) {
        return;
    }
    const std::size_t which = mark == DecimalMark::Point ? 0 : 1;
    if (!marksSeen_[slot][which]) {
        newMark(slot, which);
    }
}

void Converter::newMark(std::size_t slot, std::size_t which) {
    marksSeen_[slot][which] = true;
    if (convertingAgain_) {
        return;
    }
    // Rows counted so far include the one being read: it read its cells before this one with the
    // marks before.
    if (!marksHistory_.empty() && marksHistory_.back().first == stats_.rows) {
        marksHistory_.back().second = marksSeen_;
    } else {
        marksHistory_.emplace_back(stats_.rows, marksSeen_);
    }
}

DecimalMark Converter::columnMark(std::size_t slot) const {
    const bool point = marksSeen_[slot][0];
    const bool comma = marksSeen_[slot][1];
    if (point == comma) {
        return DecimalMark::None; // neither shown, or both: the column does not tell
    }
    return point ? DecimalMark::Point : DecimalMark::Comma;
}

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
            for (const std::size_t slot : converter_.numberSlots_) {
                const auto read =
                    DecimalNumber::ReadPrefix(TrimBlanks(reader.Captured(slot).Text()), true);
                converter_.noteMark(slot, read ? read->mark : DecimalMark::None);
            }
        }

    private:
        Converter& converter_;
    };
    RowReader probeReader(separator_, slotOfField, fieldCount);
    MarkProbe probe(*this);
    probeReader.Feed(window, probe);
    if (wholeInput) {
        probeReader.Finish(probe);
    }
}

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
        marksSeen_.assign(seen.size(), {});
    }
    const ConvertStats stats = stats_;
    std::string written = std::move(out_);
    out_.clear();
    convertingAgain_ = true;
    againEnded_ = false;
    // Its fields cut as every data row's were (all of them lie below the header).
    RowReader reader(separator_, slotOfField_, fieldCount_, header_.AddedFrom().value_or(SIZE_MAX),
                     1);
    reader.Feed(record, *this);
    reader.Finish(*this);
    convertingAgain_ = false;
    againEnded_ = false;
    std::string converted = std::move(out_);
    out_ = std::move(written);
    stats_ = stats;
    marksSeen_ = seen;
    return converted;
}

void Converter::flushIfFull() {
    if (out_.size() >= FlushSize) {
        flush();
    }
}

void Converter::flush() {
    if (!out_.empty()) {
        sink_.Write(writeUtf8_ ? std::string_view(out_) : encoder_->Encode(out_));
        written_ += out_.size();
        out_.clear();
    }
}

void Converter::RecordBytes(std::string_view bytes) {
    if (againEnded_) {
        return;
    }
    out_.append(bytes);
    if (!convertingAgain_) {
        flushIfFull();
    }
}

void Converter::RecordEnd(const RowReader& reader, std::string_view lineBreak) {
    if (againEnded_) {
        return;
    }
    againEnded_ = convertingAgain_;
    if (lineBreak.empty()) {
        lineBreak = lineBreak_.empty() ? std::string_view("\n") : std::string_view(lineBreak_);
    } else if (lineBreak_.empty()) {
        lineBreak_ = lineBreak;
    }
    const auto& record = reader.LastRecord();
    // Lines above the header, empty lines and the blank rows a spreadsheet leaves stay as they are.
    const bool aboveHeader = !headerDone_ && record.line < headerLine_;
    if (record.empty || aboveHeader || (headerDone_ && record.blank && !record.unclosedQuote)) {
        out_.append(lineBreak);
    } else {
        if (record.unclosedQuote) {
            out_ += '"'; // so that the added columns are read as columns
        }
        if (!headerDone_) {
            headerDone_ = true;
            headerOffset_ = recordStart_;
            out_.append(addedNames_);
        } else {
            writeRow(reader);
        }
        out_.append(lineBreak);
    }
    recordStart_ = written_ + out_.size();
}

std::string_view Converter::cell(const RowReader& reader, std::optional<std::size_t> slot) const {
    if (!slot) {
        return {};
    }
    // A cell too long to keep reads as no number.
    const auto& captured = reader.Captured(*slot);
    return captured.tooLong ? std::string_view("?") : captured.Text();
}

Converter::ProbeResult Converter::readProbe(const RowReader& reader, std::size_t probe,
                                            const CellValue<std::uint8_t>& rowType) {
    const auto& layout = header_.Probes()[probe];
    const ProbeSlots& slots = probeSlots_[probe];
    const auto present = [&](std::optional<std::size_t> slot) {
        return !TrimBlanks(cell(reader, slot)).empty();
    };

    const auto resistance = ReadResistance(cell(reader, slots.resistance), commaIsDecimal_,
                                           layout.unitExponent, columnMark(slots.resistance));
    noteMark(slots.resistance, resistance.mark);
    if (resistance.problem != RowProblem::None) {
        return {0, resistance.problem};
    }

    std::int32_t temperature = 0;
    if (present(slots.temperature) || !options_.temperature) {
        const auto read =
            ReadTemperature(cell(reader, slots.temperature), commaIsDecimal_,
                            slots.temperature ? columnMark(*slots.temperature) : DecimalMark::None);
        if (slots.temperature) {
            noteMark(*slots.temperature, read.mark);
        }
        if (read.problem != RowProblem::None) {
            return {0, read.problem};
        }
        temperature = read.value;
    } else {
        temperature = *options_.temperature;
    }

    // The kiln's EMC wafer is read with the type EMC, whatever the row's type.
    std::uint8_t type = 0;
    if (!layout.emc) {
        if (rowType.problem != RowProblem::None) {
            return {0, rowType.problem};
        }
        type = rowType.value;
    }

    std::int16_t coefficient = CoefficientRangeOf(type).initial;
    // The row's coefficient is for the row's type; a wafer in a row of wood keeps EMC's own.
    if (!layout.emc || (rowType.problem == RowProblem::None && rowType.value == 0)) {
        if (present(coefficientSlot_)) {
            const auto read = ReadCoefficient(cell(reader, coefficientSlot_), commaIsDecimal_, type,
                                              columnMark(*coefficientSlot_));
            noteMark(*coefficientSlot_, read.mark);
            if (read.problem != RowProblem::None) {
                return {0, read.problem};
            }
            coefficient = read.value;
        } else if (options_.coefficient) {
            if (const auto problem = CoefficientProblem(type, *options_.coefficient);
                problem != RowProblem::None) {
                return {0, problem};
            }
            coefficient = *options_.coefficient;
        }
    }
    return {CalcMC(temperature, resistance.value, type, coefficient), RowProblem::None};
}

std::optional<std::int32_t> Converter::airEmc(const RowReader& reader, RowProblem& problem) {
    const auto readAir = [&](std::size_t slot, bool humidity, const AirCellProblems& problems) {
        const auto read =
            ReadAirValue(cell(reader, slot), commaIsDecimal_, humidity, problems, columnMark(slot));
        noteMark(slot, read.mark);
        return read;
    };
    const auto air = readAir(*airSlot_, false, AirTemperatureCell);
    if (air.problem != RowProblem::None) {
        problem = air.problem;
        return std::nullopt;
    }
    const double temperature = static_cast<double>(air.value) / 100;
    double humidity = 0;
    if (humiditySlot_) {
        const auto read = readAir(*humiditySlot_, true, HumidityCell);
        if (read.problem != RowProblem::None) {
            problem = read.problem;
            return std::nullopt;
        }
        humidity = static_cast<double>(read.value) / 100;
    } else {
        const auto wet = readAir(*wetBulbSlot_, false, WetBulbCell);
        if (wet.problem != RowProblem::None) {
            problem = wet.problem;
            return std::nullopt;
        }
        const double wetBulb = static_cast<double>(wet.value) / 100;
        const AirPercent fromBulbs = HumidityFromBulbs(temperature, wetBulb);
        if (!fromBulbs.percent) {
            const bool airInRange =
                temperature >= AirEmcLowestTemperature && temperature <= AirEmcHighestTemperature;
            problem =
                fromBulbs.fault == AirFault::TemperatureOutOfRange && airInRange && wetBulb < 0
                    ? RowProblem::WetBulbBelowFreezing
                    : airProblem(fromBulbs.fault);
            return std::nullopt;
        }
        humidity = *fromBulbs.percent;
    }
    const AirPercent emc = EmcOfAir(temperature, humidity);
    const auto hundredths = emc.Hundredths();
    if (!hundredths) {
        problem = airProblem(emc.fault == AirFault::None ? AirFault::NotFinite : emc.fault);
        return std::nullopt;
    }
    // Written in tenths rounded from the value itself, halves to even, not from the hundredths:
    // one rounding only.
    emcTenths_ = static_cast<std::int64_t>(std::nearbyint(*emc.percent * 10));
    return hundredths;
}

void Converter::writeHundredths(std::int32_t hundredths) {
    out_.append(HundredthsText(hundredths, 1, moistureDecimalMark_));
}

void Converter::writeTenths(std::int64_t numerator, std::int64_t denominator) {
    // numerator / denominator in tenths, rounded with halves to even.
    const std::int64_t tenths = roundedQuotient(numerator, denominator);
    const std::uint64_t magnitude =
        tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
    if (tenths < 0) {
        out_ += '-';
    }
    out_.append(std::to_string(magnitude / 10));
    out_ += moistureDecimalMark_;
    out_ += static_cast<char>('0' + magnitude % 10);
}

void Converter::writeNote() {
    // Several notes are joined by "; ", a note may quote a range with decimal commas, and a probe's
    // name is the header's: where the note holds the separator or a quotation mark, it is quoted
    // as CSV quotes a field, so that it stays one field.
    if (note_.find(separator_) == std::string::npos && note_.find('"') == std::string::npos) {
        out_.append(note_);
        return;
    }
    out_ += '"';
    for (const char c : note_) {
        out_ += c;
        if (c == '"') {
            out_ += '"';
        }
    }
    out_ += '"';
}

void Converter::addNote(std::size_t probe, std::string_view note) {
    if (!note_.empty()) {
        note_.append(NoteJoint);
    }
    if (probe < probePrefix_.size()) {
        note_.append(probePrefix_[probe]);
    }
    note_.append(note);
}

void Converter::writeRow(const RowReader& reader) {
    const auto& record = reader.LastRecord();
    ++stats_.rows;
    note_.clear();
    bool failed = false;
    const auto fail = [&](std::size_t probe, RowProblem problem) {
        failed = true;
        addNote(probe, problemNotes_[static_cast<std::size_t>(problem)]);
    };
    constexpr std::size_t WholeRow = SIZE_MAX; // a note of no one probe

    std::int64_t woodSum = 0;
    std::int64_t woodCount = 0;
    std::optional<std::int32_t> emc; // hundredths of a percent
    RowProblem rowProblem = RowProblem::None;
    if (record.unclosedQuote) {
        rowProblem = RowProblem::UnclosedQuote;
        stats_.unclosedQuoteLine = reader.QuoteLine();
    } else if (record.valuesBeyond) {
        rowProblem = RowProblem::ExtraFields;
    }

    if (rowProblem != RowProblem::None) {
        fail(WholeRow, rowProblem);
        for (std::size_t i = 0; i < probeSlots_.size() + meanColumn_ + airColumn_ + gradientColumn_;
             ++i) {
            out_ += separator_;
        }
    } else {
        // The row's calibration type, for its wood probes.
        CellValue<std::uint8_t> rowType;
        if (!TrimBlanks(cell(reader, typeSlot_)).empty() || !options_.type) {
            rowType = ReadType(cell(reader, typeSlot_));
        } else {
            rowType.value = *options_.type;
        }
        // Each probe's moisture, the sum of the wood's for the mean.
        for (std::size_t p = 0; p < probeSlots_.size(); ++p) {
            results_[p] = readProbe(reader, p, rowType);
            out_ += separator_;
            if (results_[p].problem != RowProblem::None) {
                fail(p, results_[p].problem);
                continue;
            }
            writeHundredths(results_[p].moisture);
            switch (ReliableBand(results_[p].moisture)) {
            case BandPosition::Below:
                addNote(p, belowBandNote_);
                break;
            case BandPosition::Above:
                addNote(p, aboveBandNote_);
                break;
            case BandPosition::Inside:
                break;
            }
            if (!header_.Probes()[p].emc) {
                woodSum += results_[p].moisture;
                ++woodCount;
            }
        }
        if (meanColumn_) {
            out_ += separator_;
            if (woodCount > 0) {
                writeTenths(woodSum, woodCount * 10);
            }
        }
        if (airColumn_) {
            RowProblem problem = RowProblem::None;
            emc = airEmc(reader, problem);
            out_ += separator_;
            if (emc) {
                writeTenths(emcTenths_, 1);
            } else {
                fail(WholeRow, problem);
            }
        } else if (waferProbe_ && results_[*waferProbe_].problem == RowProblem::None) {
            emc = results_[*waferProbe_].moisture;
        }
        if (gradientColumn_) {
            // The wood's moisture (the mean of the converted wood probes) over the EMC.
            out_ += separator_;
            if (woodCount > 0 && emc) {
                if (*emc == 0) {
                    fail(WholeRow, RowProblem::GradientEmcZero);
                } else {
                    const std::int64_t denominator = woodCount * *emc;
                    writeTenths(denominator < 0 ? -10 * woodSum : 10 * woodSum,
                                denominator < 0 ? -denominator : denominator);
                }
            }
        }
    }
    out_ += separator_;
    writeNote();
    if (failed) {
        ++stats_.failed;
        if (stats_.firstFailedLines.size() < ConvertStats::FailedLinesKept) {
            stats_.firstFailedLines.push_back(record.line);
        }
    }
    if (observer_ != nullptr && !convertingAgain_) {
        values_.line = record.line;
        values_.offset = recordStart_;
        values_.inputOffset = inputSkipped_ + record.offset;
        values_.time = timeColumns_.Read(cell(reader, timeSlot_), cell(reader, secondTimeSlot_));
        values_.failed = failed;
        values_.probes.assign(probeSlots_.size(), std::nullopt);
        values_.mean.reset();
        values_.emc.reset();
        values_.gradient.reset();
        if (rowProblem == RowProblem::None) {
            for (std::size_t p = 0; p < probeSlots_.size(); ++p) {
                if (results_[p].problem == RowProblem::None) {
                    values_.probes[p] = results_[p].moisture;
                }
            }
            const auto percent = [](double hundredths) { return hundredths / 100; };
            if (meanColumn_ && woodCount > 0) {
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
