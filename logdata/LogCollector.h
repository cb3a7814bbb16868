#pragma once
// What the converter gives while a log is loaded for the log window, kept compactly: the
// converted text up to the first data row (the header), and the values of each converted row
// (where it begins in the input, its line, its time, whether it failed, each curve's value as a
// float), taken as the converter hands them over, so that nothing need be read again. The rows'
// converted text is not kept: a row is converted again when it is shown (Converter::ConvertRow).
// Memory grows with the log; where the input's size is known, it is reserved by the share of the
// input read so far, so that it does not double past what the log needs.

#include "Converter.h"
#include "LogSeries.h"
#include "OffsetList.h"
#include "OutputSink.h"
#include "TimeLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fmc::convert {

class LogCollector : public OutputSink, public RowObserver {
public:
    // inputSize: the bytes the converter will be given, when known.
    explicit LogCollector(std::optional<std::uint64_t> inputSize);

    // The converter that writes to this collector (in UTF-8) and hands it its rows: its header
    // tells the curves a log has.
    void Attach(const Converter& converter) { converter_ = &converter; }
    // The bytes of the input converted so far (before the piece the converter is given next), for
    // the estimates of the memory needed.
    void InputRead(std::uint64_t bytes) { inputRead_ = bytes; }
    // After the converter's Finish: the end of the output.
    void Finish();

    // The converted text (in UTF-8) before the first data row, all of it when there is none: the
    // lines above the header and the header.
    const std::string& Head() const { return head_; }
    // Per converted row, in order: where it begins in the input (RowValues::inputOffset), its
    // input line, its time (seconds on the scale of TimeAxisKind(); NaN where it has none).
    OffsetList& Offsets() { return offsets_; }
    OffsetList& Lines() { return lines_; }
    std::vector<double>& Times() { return times_; }
    TimeKind TimeAxisKind() const { return timeLine_.Kind(); }
    std::vector<bool>& Failed() { return failed_; }
    // The curves, their names still empty: the probes in header order, then the mean, the EMC of
    // the air and the gradient, where the converter adds their columns.
    std::vector<LogSeries>& Series() { return series_; }
    std::uint64_t Rows() const { return lines_.Size(); }

    void Write(std::string_view bytes) override;
    void Row(const RowValues& values) override;

private:
    void layOut();
    // An estimate of a whole (rows) from `soFar`, what the input read so far gave; at least
    // `least`.
    std::size_t estimate(std::size_t soFar, std::size_t least) const;
    void reserveRows();

    const Converter* converter_ = nullptr;
    std::optional<std::uint64_t> inputSize_;
    std::uint64_t inputRead_ = 0;
    std::string head_;
    std::optional<std::uint64_t> firstRowOffset_; // in the converted text
    OffsetList offsets_;
    OffsetList lines_;
    std::vector<double> times_;
    TimeLine timeLine_;
    std::vector<bool> failed_;
    std::vector<LogSeries> series_;
    bool laidOut_ = false;
    std::size_t probes_ = 0;
    std::optional<std::size_t> mean_, emc_, gradient_; // indices in series_
};

} // namespace fmc::convert
