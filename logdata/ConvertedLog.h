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
//
// A log that a logger still writes is loaded open (LoadEnd::Open) and takes the bytes appended to
// the file (Append): only the new bytes are decoded and converted, the rows they end are added to
// the lists, and the summary looks only at the last day's rows, so that an appended row costs the
// same in a long log as in a short one. A last line without its line break is no row until the
// line break comes (or the input is finished). While the log's whole lines are shorter than the
// converter's detection window (64 KiB), they are converted again whole at each append, as
// fmc-convert converts a file of those lines: the encoding, the header and the decimal marks found
// depend on all of the window. Once the window is filled with whole lines, what the converter found
// in it stays, and appending converts the same as fmc-convert converts the longer file.

#include "Converter.h"
#include "FileIdentity.h"
#include "LogSeries.h"
#include "LogTime.h"
#include "OffsetList.h"
#include "OutputSink.h"
#include "TextDecoder.h"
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

// How a load ends.
enum class LoadEnd : std::uint8_t {
    Finished, // the input is whole: a last line without a line break is a row, as fmc-convert reads
    Open,     // the input grows (a logger writes it): a last line without a line break is held back
              // until its line break comes, and more input may be appended (ConvertedLog::Append)
};

class ConvertedLog {
public:
    // The log, or why there is none (below).
    using Loaded = LoadedLog;

    // Reads and converts the file named `path` (UTF-8; "-" is a file of that name, not standard
    // input). keepGoing is called after every piece read (1 MiB) with the progress; returning
    // false cancels. Runs on any thread: touches nothing shared.
    static Loaded Load(const std::string& path, const ConvertOptions& options,
                       const std::function<bool(const LoadProgress&)>& keepGoing = {},
                       LoadEnd end = LoadEnd::Finished);
    // Converts a log given whole (or, open, as far as it has been written).
    static Loaded FromBytes(std::string_view bytes, const ConvertOptions& options,
                            LoadEnd end = LoadEnd::Finished);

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

    // An open log: loaded with LoadEnd::Open and not finished yet.
    bool IsOpen() const { return open_; }
    // What appending or finishing did to the rows.
    struct Appended {
        std::size_t rows = 0; // rows added at the end
        // The rows before read otherwise now (while the whole lines were shorter than the
        // detection window, the encoding, the header or a decimal mark found anew): the rows are
        // to be shown again, all of them.
        bool rowsChanged = false;
        std::string problem; // the input as it is now is refused; the log stays as it was
    };
    // An open log: the next bytes of the input, in any pieces (half a line, half a character, a CR
    // without the LF that follows it). Does nothing to a log that is not open. The lists the log
    // gives (Times, Series) may move, with rows added or without: a view of them is taken anew
    // after each Append and Finish.
    Appended Append(std::string_view bytes);
    // An open log: the end of the input; a last line without a line break becomes the last row,
    // as a finished log reads it.
    Appended Finish();
    // The bytes of the input given so far, as read from the file (where reading goes on).
    std::uint64_t InputBytes() const { return inputBytes_; }
    // The first bytes of the input as read (up to 4 KiB): a file written anew begins otherwise.
    const std::string& InputHead() const { return inputHead_; }
    static constexpr std::size_t InputHeadSize = 4096;
    // An open log: its input ends in a line that is no row yet (written in part, or a row ended by
    // a lone CR, which may be the first half of a CR LF).
    bool HoldsBackLine() const;
    // The file the log was read from (Load), where the system tells.
    const std::optional<FileIdentity>& SourceFile() const { return sourceFile_; }

private:
    struct Conversion;

    ConvertedLog();

    // The log of an open input as far as it goes: while its whole lines are shorter than the
    // detection window, those lines converted as a finished input, else the input converted open.
    static Loaded openFrom(std::string_view bytes, const ConvertOptions& options);
    void startInput(std::string_view bytes);
    // Keeps in step what Summarise finds quickly, for the rows from `from` on.
    void indexRows(std::size_t from);
    // Takes the state of `newer` (the same input converted again, more of it): whether the rows
    // this log had are the same rows there.
    Appended takeOver(ConvertedLog&& newer);
    bool sameRows(const ConvertedLog& newer) const;
    void reserveForAppends();
    // Gives the converter the row lists to add to while `step` feeds it.
    void feedConverter(const std::function<void(Converter&)>& step);
    // The end of the input's rows that are whole: where the converter's next record begins.
    std::size_t completeInputSize() const;

    // The input given in pieces: `next` gives each piece, an empty one at the end.
    static Loaded convert(const ConvertOptions& options, std::optional<std::uint64_t> size,
                          const std::function<std::string_view()>& next,
                          const std::function<bool()>& readFailed, const std::string& readProblem,
                          const std::function<bool(const LoadProgress&)>& keepGoing, LoadEnd end);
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

    // What Summarise would otherwise look for through all rows (indexRows).
    std::optional<std::size_t> firstTimedRow_, lastTimedRow_, firstWoodRow_, lastWoodRow_;
    // The last row whose time is earlier than a time before it (0 when none): after it, every
    // row's time is the latest so far.
    std::size_t lastTimeDecrease_ = 0;
    double latestTime_ = 0;
    bool anyTime_ = false;

    // Open logs.
    bool open_ = false;
    // While the whole lines are shorter than the detection window: the input as read, converted
    // again whole at each append.
    std::string earlyInput_;
    bool early_ = false;
    std::size_t earlyWhole_ = 0;              // the bytes of earlyInput_ in whole lines
    std::optional<TextDecoder> inputDecoder_; // another encoding than UTF-8: the appended bytes
    std::uint64_t inputBytes_ = 0;
    std::string inputHead_;
    std::optional<FileIdentity> sourceFile_;
};

struct LoadedLog {
    std::optional<ConvertedLog> log;
    // Why there is no log, in one line in Serbian as fmc-convert says it: the converter's
    // refusal, the file that cannot be opened or read with the system's reason.
    std::string problem;
    bool cancelled = false; // keepGoing said to stop: nothing is kept, no problem is said
};

} // namespace fmc::convert
