#pragma once
// A kiln log loaded for the log window: converted as fmc-convert converts it, with its rows for a
// table, the time of each row and the curves for a chart, and a summary of the run.
//
// Memory: the input is kept, decoded into UTF-8 (for a UTF-8 log the input itself); the converted
// text is not: a row is converted again when it is shown, and the whole log when it is saved, byte
// for byte as fmc-convert writes it. Per data row besides: where it begins in the input and its
// input line (4 bytes each while they fit in 32 bits, else 8; the lines nothing while each row is
// on the line after the one before), whether it failed (a bit), its time (a double) and a float
// for each curve.

#include "Converter.h"
#include "LogSeries.h"
#include "LogTime.h"
#include "OffsetList.h"
#include "OutputSink.h"
#include "TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fmc::convert {

struct LoadProgress {
    std::uint64_t bytesRead = 0;
    std::optional<std::uint64_t> totalBytes; // the file's size, when it is a regular file
    std::uint64_t rows = 0;                  // data rows converted so far
};

struct LoadedLog;

class ConvertedLog {
public:
    // The log, or why there is none (below).
    using Loaded = LoadedLog;

    // Reads and converts the file named `path` (UTF-8; "-" is a file of that name, not standard
    // input). keepGoing is called after every piece read (1 MiB) with the progress; returning
    // false cancels. Runs on any thread: touches nothing shared.
    static Loaded Load(const std::string& path, const ConvertOptions& options,
                       const std::function<bool(const LoadProgress&)>& keepGoing = {});
    // Converts a log given whole.
    static Loaded FromBytes(std::string_view bytes, const ConvertOptions& options);

    ~ConvertedLog();
    ConvertedLog(ConvertedLog&&) noexcept;
    ConvertedLog& operator=(ConvertedLog&&) noexcept;

    // What fmc-convert writes for the same input and options, byte for byte: the input converted
    // again, whole. WriteOutput saves without holding it.
    std::string Output() const;
    // Converts the input again, writing the output to `sink` in pieces (a file: OutputFile).
    void WriteOutput(OutputSink& sink) const;

    Encoding InputEncoding() const { return encoding_; }
    char Separator() const { return separator_; }
    const ConvertStats& Stats() const { return stats_; }

    // The table. The header's fields and each data row's fields as UTF-8 text, quotes removed, the
    // added columns included (a byte of the log that is no UTF-8 stays as it is). Data rows only:
    // not the lines above the header, nor empty or blank rows.
    const std::vector<std::string>& HeaderFields() const { return headerFields_; }
    std::size_t RowCount() const { return rowOffsets_.Size(); }
    // The row converted again when asked for (a table asks for the rows in view). Empty beyond
    // the last row. Not from two threads at once: the converter it uses is the log's.
    std::vector<std::string> RowFields(std::size_t row) const;
    // The input's line where the row begins (0 beyond the last row).
    std::uint64_t RowLine(std::size_t row) const;
    // Some value of the row could not be given; its note says why.
    bool RowFailed(std::size_t row) const;

    // The time axis (TimeColumns, TimeLine): None when no row has a time (the window then numbers
    // the rows).
    TimeKind TimeAxisKind() const { return timeKind_; }
    // Seconds per data row on the scale of TimeAxisKind() (LogTime.h); NaN where the row has no
    // time, and in every row when there is none.
    const std::vector<double>& Times() const { return times_; }
    // The probes' moisture (in header order), then the mean, the EMC of the air and the gradient,
    // where the log has their columns.
    const std::vector<LogSeries>& Series() const { return series_; }
    // The curve of the wood's moisture: the mean, else the one wood probe; none with no wood probe.
    const LogSeries* WoodSeries() const;
    // For the curve of a probe or of the wafer (by its place in Series()): the name of its
    // resistance column as the log writes it, without the unit ("Otpor 3", "R2"); empty for the
    // other curves.
    const std::string& ProbeColumn(std::size_t series) const;

    struct Summary {
        std::optional<std::int64_t> start, end; // the first and the last row's time
        // The wood's moisture (WoodSeries) of the first and the last row that has one, percent.
        std::optional<double> firstMoisture, lastMoisture;
        // Percentage points a day the wood lost over the last 24 hours of the run (those before
        // the last row's time): the least-squares slope of its moisture against time over the
        // rows in them, positive while it dries. None without times, or with fewer than two such
        // rows at different times.
        std::optional<double> dryingRatePerDay;
        std::uint64_t rows = 0, failed = 0;
    };
    Summary Summarise() const;

    // Bytes held for the log, for a benchmark or a window's note of memory.
    std::size_t BytesHeld() const;

private:
    struct Conversion;

    ConvertedLog();

    // The input given in pieces: `next` gives each piece, an empty one at the end.
    static Loaded convert(const ConvertOptions& options, std::optional<std::uint64_t> size,
                          const std::function<std::string_view()>& next,
                          const std::function<bool()>& readFailed, const std::string& readProblem,
                          const std::function<bool(const LoadProgress&)>& keepGoing);
    std::string nameSeries(const HeaderColumns& header);

    Encoding encoding_ = Encoding::Utf8;
    char separator_ = ',';
    ConvertStats stats_;
    ConvertOptions options_;
    std::string input_; // the input decoded into UTF-8: for a UTF-8 log the input itself
    std::unique_ptr<Conversion> conversion_;
    std::vector<std::string> headerFields_;
    OffsetList rowOffsets_; // in input_
    OffsetList rowLines_;
    std::vector<bool> failed_;
    TimeKind timeKind_ = TimeKind::None;
    std::vector<double> times_;
    std::vector<LogSeries> series_;
    std::vector<std::string> probeColumns_; // one per curve
    std::optional<std::size_t> woodSeries_;
};

struct LoadedLog {
    std::optional<ConvertedLog> log;
    // Why there is no log, in one line in Serbian as fmc-convert says it: the converter's
    // refusal, the file that cannot be opened or read with the system's reason.
    std::string problem;
    bool cancelled = false; // keepGoing said to stop: nothing is kept, no problem is said
};

} // namespace fmc::convert
