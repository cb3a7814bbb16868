#include "ConvertedLog.h"

#include "FileInput.h"
#include "HeaderColumns.h"
#include "LogCollector.h"
#include "RecordFields.h"
#include "SerbianCyrillic.h"
#include "TextDecoder.h"
#include "TextEncoder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace fmc::convert {

namespace {

// Pieces read from a file, as fmc-convert reads them, and written when the log is saved.
constexpr std::size_t PieceSize = 1024 * 1024;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

ConvertedLog::Loaded refused(std::string problem) {
    ConvertedLog::Loaded loaded;
    loaded.problem = std::move(problem);
    return loaded;
}

// The end of the whole lines of an input that a logger is still writing: after its last line
// break, where a CR at the very end does not count (the LF of a CR LF may follow). UTF-16 is
// looked at in code units.
std::size_t wholeLinesEnd(std::string_view raw, const ConvertOptions& options) {
    const std::string_view window = raw.substr(0, options.detectionWindow);
    const Encoding encoding =
        (options.encoding ? TextEncoding::Named(*options.encoding, window)
                          : TextEncoding::Detect(window, window.size() == raw.size()))
            .encoding;
    if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be) {
        const std::size_t units = raw.size() / 2;
        const std::size_t low = encoding == Encoding::Utf16Le ? 0 : 1;
        for (std::size_t unit = units; unit > 0; --unit) {
            const std::size_t at = (unit - 1) * 2;
            if (raw[at + 1 - low] != '\0') {
                continue;
            }
            const char c = raw[at + low];
            if (c == '\n' || (c == '\r' && unit < units)) {
                return at + 2;
            }
        }
        return 0;
    }
    for (std::size_t at = raw.size(); at > 0; --at) {
        const char c = raw[at - 1];
        if (c == '\n' || (c == '\r' && at < raw.size())) {
            return at;
        }
    }
    return 0;
}

// Whether the room a list was given beyond what it holds is much: more than an eighth.
bool muchSpare(std::size_t capacity, std::size_t size) {
    return capacity - size > size / 8;
}

// Gives back the room a container was given beyond what it holds, where that is much.
template <typename Container> void trim(Container& container) {
    if (muchSpare(container.capacity(), container.size())) {
        container.shrink_to_fit();
    }
}

void trim(OffsetList& list) {
    if (muchSpare(list.Capacity(), list.Size())) {
        list.ShrinkToFit();
    }
}

} // namespace

// The converter that converted the log, kept to convert its rows again when they are shown, with
// the collector it wrote to.
struct ConvertedLog::Conversion {
    Conversion(const ConvertOptions& options, std::optional<std::uint64_t> size)
        : collector(size), converter(options, collector, collector) {}
    LogCollector collector;
    Converter converter;
};

ConvertedLog::ConvertedLog() = default;
ConvertedLog::~ConvertedLog() = default;
ConvertedLog::ConvertedLog(ConvertedLog&&) noexcept = default;
ConvertedLog& ConvertedLog::operator=(ConvertedLog&&) noexcept = default;

ConvertedLog::Loaded ConvertedLog::Load(const std::string& path, const ConvertOptions& options,
                                        const std::function<bool(const LoadProgress&)>& keepGoing,
                                        LoadEnd end) {
    // FileInput reads standard input for "-"; here it is the name of a file in the current folder.
    FileInput input(path == "-" ? "./-" : path);
    if (!input.IsOpen()) {
        return refused("ne mogu da otvorim \"" + path + "\": " + input.Error());
    }
    std::vector<char> buffer(PieceSize);
    const auto next = [&input, &buffer]() {
        return std::string_view(buffer.data(), input.Read(buffer.data(), buffer.size()));
    };
    Loaded loaded = convert(
        options, input.Size(), next, [&input]() { return input.Failed(); },
        "greška pri čitanju \"" + path + "\"", keepGoing, end);
    if (loaded.log) {
        loaded.log->sourceFile_ = input.Identity();
    }
    return loaded;
}

ConvertedLog::Loaded ConvertedLog::FromBytes(std::string_view bytes, const ConvertOptions& options,
                                             LoadEnd end) {
    // In pieces as a file is read, so that memory is reserved as for a file.
    const auto next = [&bytes]() {
        const std::string_view piece = bytes.substr(0, PieceSize);
        bytes.remove_prefix(piece.size());
        return piece;
    };
    return convert(
        options, bytes.size(), next, []() { return false; }, {}, {}, end);
}

ConvertedLog::Loaded ConvertedLog::openFrom(std::string_view bytes, const ConvertOptions& options) {
    const std::size_t whole = wholeLinesEnd(bytes, options);
    if (whole >= options.detectionWindow + ByteOrderMark.size()) {
        return FromBytes(bytes, options, LoadEnd::Open);
    }
    // The whole lines as fmc-convert converts a file of them; kept to be converted again with the
    // lines that come, until they fill the detection window.
    Loaded loaded = FromBytes(bytes.substr(0, whole), options, LoadEnd::Finished);
    if (loaded.log) {
        ConvertedLog& log = *loaded.log;
        log.open_ = true;
        log.early_ = true;
        log.earlyInput_ = bytes;
        log.earlyWhole_ = whole;
        log.startInput(bytes);
    }
    return loaded;
}

void ConvertedLog::startInput(std::string_view bytes) {
    inputBytes_ = bytes.size();
    inputHead_ = bytes.substr(0, InputHeadSize);
}

ConvertedLog::Loaded
ConvertedLog::convert(const ConvertOptions& options, std::optional<std::uint64_t> size,
                      const std::function<std::string_view()>& next,
                      const std::function<bool()>& readFailed, const std::string& readProblem,
                      const std::function<bool(const LoadProgress&)>& keepGoing, LoadEnd end) {
    auto conversion = std::make_unique<Conversion>(options, size);
    LogCollector& collector = conversion->collector;
    Converter& converter = conversion->converter;
    converter.WriteUtf8();
    collector.Attach(converter);
    // The input is kept, its rows converted again when they are shown: about half the converted
    // text's size.
    std::string input;
    input.reserve(size.value_or(0));
    std::uint64_t read = 0;
    for (std::string_view piece = next(); !piece.empty(); piece = next()) {
        // What the collector has while the piece is converted comes from the input before it and
        // from the piece's bytes converted so far: scaled by the input before it, its estimates
        // err on the side of room, which costs address space and no memory until it is written.
        collector.InputRead(read);
        read += piece.size();
        input.append(piece);
        if (!converter.Feed(piece)) {
            return refused(converter.Problem());
        }
        if (keepGoing && !keepGoing(LoadProgress{read, size, converter.Stats().rows})) {
            Loaded loaded;
            loaded.cancelled = true;
            return loaded;
        }
    }
    if (readFailed()) {
        return refused(readProblem);
    }
    const bool open = end == LoadEnd::Open;
    if (open && (!converter.InputEncoding() ||
                 wholeLinesEnd(input, options) < options.detectionWindow + ByteOrderMark.size())) {
        // The whole lines do not fill the detection window yet.
        return openFrom(input, options);
    }
    if (open) {
        converter.Flush();
    } else if (!converter.Finish()) {
        return refused(converter.Problem());
    }
    collector.Finish();

    ConvertedLog log;
    log.options_ = options;
    log.encoding_ = converter.InputEncoding().value_or(Encoding::Utf8);
    log.separator_ = converter.Separator().value_or(',');
    log.stats_ = converter.Stats();
    log.startInput(input);
    // The rows are found in the input as the converter read it: decoded into UTF-8.
    if (log.encoding_ == Encoding::Utf8) {
        log.input_ = std::move(input);
    } else if (!open) {
        log.input_ = TextDecoder::DecodeAll(log.encoding_, input);
    } else {
        // Decoded on by the same decoder as bytes are appended (a character may be cut between).
        log.inputDecoder_.emplace(log.encoding_);
        for (std::string_view rest = input; !rest.empty();) {
            const std::string_view piece = rest.substr(0, PieceSize);
            rest.remove_prefix(piece.size());
            log.input_.append(log.inputDecoder_->Decode(piece));
        }
    }
    trim(log.input_);
    const std::string& head = collector.Head();
    const auto headerOffset = converter.HeaderOffset();
    if (!headerOffset || *headerOffset > head.size() || collector.Rows() != log.stats_.rows) {
        return refused("redovi pretvorenog zapisa se ne mogu pouzdano odrediti");
    }
    log.rowOffsets_ = std::move(collector.Offsets());
    log.rowLines_ = std::move(collector.Lines());
    trim(log.rowOffsets_);
    trim(log.rowLines_);
    log.failed_ = std::move(collector.Failed());
    trim(log.failed_);
    log.timeKind_ = collector.TimeAxisKind();
    log.times_ = std::move(collector.Times());
    trim(log.times_);
    log.series_ = std::move(collector.Series());
    for (auto& series : log.series_) {
        trim(series.values);
    }

    std::string_view header = std::string_view(head).substr(*headerOffset);
    if (*headerOffset == 0 && header.starts_with(ByteOrderMark)) {
        header.remove_prefix(ByteOrderMark.size());
    }
    log.headerFields_ = SplitRecord(header, log.separator_);
    if (auto problem = log.nameSeries(converter.Header()); !problem.empty()) {
        return refused(std::move(problem));
    }
    log.conversion_ = std::move(conversion);
    log.indexRows(0);
    if (open) {
        log.open_ = true;
        log.reserveForAppends();
    }

    Loaded loaded;
    loaded.log = std::move(log);
    return loaded;
}

void ConvertedLog::reserveForAppends() {
    // Room for a sixteenth more, so that the rows a logger appends do not move a long log's lists
    // at once; address space, no memory until written.
    const std::size_t rows = RowCount() + RowCount() / 16 + 64;
    rowOffsets_.Reserve(rows);
    rowLines_.Reserve(rows);
    times_.reserve(rows);
    failed_.reserve(rows);
    for (auto& series : series_) {
        series.values.reserve(rows);
    }
    input_.reserve(input_.size() + input_.size() / 16 + 64 * 1024);
}

void ConvertedLog::feedConverter(const std::function<void(Converter&)>& step) {
    // The lists go back to the collector while the converter adds to them.
    LogCollector& collector = conversion_->collector;
    collector.Offsets() = std::move(rowOffsets_);
    collector.Lines() = std::move(rowLines_);
    collector.Failed() = std::move(failed_);
    collector.Times() = std::move(times_);
    collector.Series() = std::move(series_);
    collector.InputRead(inputBytes_);
    step(conversion_->converter);
    rowOffsets_ = std::move(collector.Offsets());
    rowLines_ = std::move(collector.Lines());
    failed_ = std::move(collector.Failed());
    times_ = std::move(collector.Times());
    series_ = std::move(collector.Series());
    stats_ = conversion_->converter.Stats();
}

ConvertedLog::Appended ConvertedLog::Append(std::string_view bytes) {
    if (!open_ || bytes.empty()) {
        return {};
    }
    if (early_) {
        std::string input = earlyInput_;
        input.append(bytes);
        Loaded loaded = openFrom(input, options_);
        if (!loaded.log) {
            earlyInput_ = std::move(input);
            inputBytes_ = earlyInput_.size();
            Appended refusal;
            refusal.problem = std::move(loaded.problem);
            return refusal;
        }
        return takeOver(std::move(*loaded.log));
    }
    const std::size_t before = RowCount();
    inputBytes_ += bytes.size();
    if (inputHead_.size() < InputHeadSize) {
        inputHead_.append(bytes.substr(0, InputHeadSize - inputHead_.size()));
    }
    const std::string_view decoded = inputDecoder_ ? inputDecoder_->Decode(bytes) : bytes;
    if (input_.capacity() - input_.size() < decoded.size()) {
        input_.reserve(input_.size() + decoded.size() + input_.size() / 16 + 64 * 1024);
    }
    input_.append(decoded);
    feedConverter([bytes](Converter& converter) {
        converter.Feed(bytes);
        converter.Flush();
    });
    indexRows(before);
    Appended appended;
    appended.rows = RowCount() - before;
    return appended;
}

ConvertedLog::Appended ConvertedLog::Finish() {
    if (!open_) {
        return {};
    }
    if (early_) {
        Loaded loaded = FromBytes(earlyInput_, options_);
        if (!loaded.log) {
            Appended refusal;
            refusal.problem = std::move(loaded.problem);
            return refusal;
        }
        return takeOver(std::move(*loaded.log));
    }
    const std::size_t before = RowCount();
    if (inputDecoder_) {
        input_.append(inputDecoder_->Finish());
        inputDecoder_.reset();
    }
    feedConverter([](Converter& converter) { converter.Finish(); });
    conversion_->collector.Finish();
    open_ = false;
    indexRows(before);
    Appended appended;
    appended.rows = RowCount() - before;
    return appended;
}

ConvertedLog::Appended ConvertedLog::takeOver(ConvertedLog&& newer) {
    const std::size_t before = RowCount();
    Appended appended;
    appended.rowsChanged = !sameRows(newer);
    std::optional<FileIdentity> source = sourceFile_;
    *this = std::move(newer);
    sourceFile_ = source;
    appended.rows = appended.rowsChanged ? RowCount() : RowCount() - before;
    return appended;
}

bool ConvertedLog::sameRows(const ConvertedLog& newer) const {
    // Only while the whole lines are shorter than the detection window: a few hundred rows.
    const std::size_t rows = RowCount();
    if (newer.RowCount() < rows || newer.encoding_ != encoding_ || newer.separator_ != separator_ ||
        newer.headerFields_ != headerFields_ || newer.timeKind_ != timeKind_ ||
        newer.series_.size() != series_.size()) {
        return false;
    }
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (std::size_t row = 0; row < rows; ++row) {
        if (newer.rowOffsets_[row] != rowOffsets_[row] || newer.rowLines_[row] != rowLines_[row] ||
            newer.failed_[row] != failed_[row] || !same(newer.times_[row], times_[row])) {
            return false;
        }
        for (std::size_t s = 0; s < series_.size(); ++s) {
            if (!same(newer.series_[s].values[row], series_[s].values[row])) {
                return false;
            }
        }
    }
    // The texts too: the decimal mark of the values written, found for the whole log, shows in
    // any row (a row's own numbers read otherwise show in its values, compared above).
    return rows == 0 ||
           (newer.RowFields(0) == RowFields(0) && newer.RowFields(rows - 1) == RowFields(rows - 1));
}

std::size_t ConvertedLog::completeInputSize() const {
    if (!open_ || early_) {
        return input_.size();
    }
    const auto start = conversion_->converter.RecordStart();
    return start ? static_cast<std::size_t>(std::min<std::uint64_t>(*start, input_.size()))
                 : input_.size();
}

bool ConvertedLog::HoldsBackLine() const {
    if (!open_) {
        return false;
    }
    if (early_) {
        return earlyWhole_ < earlyInput_.size();
    }
    return completeInputSize() < input_.size() || (inputDecoder_ && inputDecoder_->HoldsBack());
}

void ConvertedLog::indexRows(std::size_t from) {
    for (std::size_t row = from; row < times_.size(); ++row) {
        const double time = times_[row];
        if (std::isnan(time)) {
            continue;
        }
        if (!firstTimedRow_) {
            firstTimedRow_ = row;
        }
        lastTimedRow_ = row;
        if (anyTime_ && time < latestTime_) {
            lastTimeDecrease_ = row;
        } else {
            latestTime_ = time;
        }
        anyTime_ = true;
    }
    if (const LogSeries* wood = WoodSeries()) {
        for (std::size_t row = from; row < wood->values.size(); ++row) {
            if (std::isfinite(wood->values[row])) {
                if (!firstWoodRow_) {
                    firstWoodRow_ = row;
                }
                lastWoodRow_ = row;
            }
        }
    }
}

std::string ConvertedLog::nameSeries(const HeaderColumns& header) {
    // The converter's columns end the header: a moisture column per probe, the mean, the air's
    // EMC and the gradient where the log has them, and the note. Their names as the converter
    // writes them are checked against the header read back, so that a curve is never drawn under
    // another column's name.
    const auto translated = [&header](std::string_view latin) {
        return header.HeaderScript() == HeaderColumns::Script::Cyrillic ? SerbianCyrillic(latin)
                                                                        : std::string(latin);
    };
    const auto& probes = header.Probes();
    std::vector<std::string> names;
    probeColumns_.assign(series_.size(), std::string());
    for (const auto& series : series_) {
        switch (series.kind) {
        case SeriesKind::Probe:
        case SeriesKind::Wafer: {
            const auto& probe = probes[names.size()];
            probeColumns_[names.size()] = probe.name;
            std::string name = translated(MoistureColumnName);
            if (probes.size() > 1 && !probe.label.empty()) {
                name += ' ' + probe.label;
            }
            names.push_back(std::move(name));
            break;
        }
        case SeriesKind::Mean:
            names.push_back(translated(MeanColumnName));
            break;
        case SeriesKind::Emc:
            names.push_back(translated(AirEmcColumnName));
            break;
        case SeriesKind::Gradient:
            names.push_back(translated(GradientColumnName));
            break;
        }
    }
    names.push_back(translated(NoteColumnName));
    const bool agree = headerFields_.size() >= names.size() &&
                       std::equal(names.begin(), names.end(),
                                  headerFields_.end() - static_cast<std::ptrdiff_t>(names.size()));
    if (!agree) {
        return "kolone koje je program dodao ne mogu se pouzdano pronaći u zaglavlju";
    }
    // The wood's moisture: the mean of several wood probes, else the one wood probe's.
    std::vector<std::size_t> wood;
    for (std::size_t i = 0; i < series_.size(); ++i) {
        series_[i].name = std::move(names[i]);
        if (series_[i].kind == SeriesKind::Mean) {
            woodSeries_ = i;
        } else if (series_[i].kind == SeriesKind::Probe) {
            wood.push_back(i);
        }
    }
    if (!woodSeries_ && wood.size() == 1) {
        woodSeries_ = wood.front();
    }
    return {};
}

std::string ConvertedLog::Output() const {
    StringSink sink;
    WriteOutput(sink);
    return std::move(sink.text);
}

void ConvertedLog::WriteOutput(OutputSink& sink) const {
    // Converted again as it was loaded, from the input as it was read: for a log in another
    // encoding than UTF-8, its text encoded back, byte for byte the input (TextDecoder).
    Converter converter(options_, sink);
    std::optional<TextEncoder> encoder;
    if (encoding_ != Encoding::Utf8) {
        encoder.emplace(encoding_);
    }
    // An open log: its whole rows, as fmc-convert converts a file of them.
    for (std::string_view rest = std::string_view(input_).substr(0, completeInputSize());
         !rest.empty();) {
        const std::string_view piece = rest.substr(0, PieceSize);
        rest.remove_prefix(piece.size());
        converter.Feed(encoder ? encoder->Encode(piece) : piece);
    }
    if (encoder) {
        converter.Feed(encoder->Finish());
    }
    // The same input with the same options: converted as before, not refused.
    converter.Finish();
}

std::vector<std::string> ConvertedLog::RowFields(std::size_t row) const {
    if (row >= RowCount()) {
        return {};
    }
    // The row's bytes up to the next row's (blank lines between them are read no further).
    const auto begin = static_cast<std::size_t>(rowOffsets_[row]);
    const auto end =
        row + 1 < RowCount() ? static_cast<std::size_t>(rowOffsets_[row + 1]) : input_.size();
    if (begin > end || end > input_.size()) {
        return {};
    }
    const std::string converted =
        conversion_->converter.ConvertRow(std::string_view(input_).substr(begin, end - begin), row);
    return SplitRecord(converted, separator_);
}

std::uint64_t ConvertedLog::RowLine(std::size_t row) const {
    return row < rowLines_.Size() ? rowLines_[row] : 0;
}

bool ConvertedLog::RowFailed(std::size_t row) const {
    return row < failed_.size() && failed_[row];
}

const LogSeries* ConvertedLog::WoodSeries() const {
    return woodSeries_ ? &series_[*woodSeries_] : nullptr;
}

const std::string& ConvertedLog::ProbeColumn(std::size_t series) const {
    static const std::string none;
    return series < probeColumns_.size() ? probeColumns_[series] : none;
}

ConvertedLog::Summary ConvertedLog::Summarise() const {
    // From what indexRows keeps and the rows of the last day: the same for a long log as for a
    // short one.
    Summary summary;
    summary.rows = stats_.rows;
    summary.failed = stats_.failed;
    // Whole seconds that a TimeLine gave: exact in a double, and back.
    if (firstTimedRow_ && lastTimedRow_) {
        summary.start = static_cast<std::int64_t>(times_[*firstTimedRow_]);
        summary.end = static_cast<std::int64_t>(times_[*lastTimedRow_]);
    }
    const LogSeries* wood = WoodSeries();
    if (wood == nullptr) {
        return summary;
    }
    if (firstWoodRow_ && lastWoodRow_) {
        summary.firstMoisture = wood->values[*firstWoodRow_];
        summary.lastMoisture = wood->values[*lastWoodRow_];
    }
    if (!summary.end) {
        return summary;
    }
    // The least-squares line through the rows of the last day, in days before the last time.
    const double end = static_cast<double>(*summary.end);
    const auto inLastDay = [&](std::size_t row) {
        const double time = times_[row];
        return !std::isnan(time) && time <= end && end - time <= SecondsPerDay &&
               std::isfinite(wood->values[row]);
    };
    // The first row that may be in the last day. After the last time that went back, each row's
    // time is the latest so far: a row there more than a day before the end has none of the last
    // day before it.
    std::size_t first = *lastTimedRow_;
    while (first > 0) {
        const std::size_t row = first - 1;
        const double time = times_[row];
        if (!std::isnan(time) && end - time > SecondsPerDay && row > lastTimeDecrease_) {
            break;
        }
        first = row;
    }
    const std::size_t past = *lastTimedRow_ + 1;
    double count = 0, sumDays = 0, sumMoisture = 0;
    for (std::size_t row = first; row < past; ++row) {
        if (inLastDay(row)) {
            count += 1;
            sumDays += (times_[row] - end) / SecondsPerDay;
            sumMoisture += wood->values[row];
        }
    }
    if (count < 2) {
        return summary;
    }
    const double meanDays = sumDays / count;
    const double meanMoisture = sumMoisture / count;
    double spread = 0, together = 0;
    for (std::size_t row = first; row < past; ++row) {
        if (inLastDay(row)) {
            const double days = (times_[row] - end) / SecondsPerDay - meanDays;
            spread += days * days;
            together += days * (wood->values[row] - meanMoisture);
        }
    }
    if (spread > 0) {
        summary.dryingRatePerDay = -together / spread; // moisture falls as the wood dries
    }
    return summary;
}

std::size_t ConvertedLog::BytesHeld() const {
    std::size_t bytes = input_.capacity() + rowOffsets_.BytesHeld() + rowLines_.BytesHeld() +
                        failed_.capacity() / 8 + times_.capacity() * sizeof(double);
    for (const auto& field : headerFields_) {
        bytes += field.capacity();
    }
    for (const auto& series : series_) {
        bytes += series.values.capacity() * sizeof(float) + series.name.capacity();
    }
    return bytes;
}

} // namespace fmc::convert
