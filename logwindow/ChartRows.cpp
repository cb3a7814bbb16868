/*
 * Turns a converted log into the times and series a chart can take, and maps row numbers between
 * the two. build() resets the state, scans the times once to choose between time and row number,
 * then lets append() take in the rows from zero; for a growing log append() is called alone and
 * goes on from rows_. The result comes from data(), which picks the log's own arrays or the lists
 * kept here. build() must come first, since log_ is dereferenced without a check.
 */
#include "ChartRows.h"

#include <cmath>
#include <limits>

namespace {

SeriesKind chartKind(fmc::convert::SeriesKind kind) {
    switch (kind) {
    case fmc::convert::SeriesKind::Probe:
    // Wafer has no kind of its own in the chart, so it is shown as a probe.
    case fmc::convert::SeriesKind::Wafer:
        return SeriesKind::Probe;
    case fmc::convert::SeriesKind::Mean:
        return SeriesKind::Mean;
    case fmc::convert::SeriesKind::Emc:
        return SeriesKind::Emc;
    case fmc::convert::SeriesKind::Gradient:
        return SeriesKind::Gradient;
    }
    return SeriesKind::Probe;
}

} // namespace

ChartData ChartRows::build(std::shared_ptr<const fmc::convert::ConvertedLog> log) {
    log_ = std::move(log);
    rows_ = 0;
    times_.reset();
    values_.clear();
    logRowOfChartRow_.clear();
    chartRowOfLogRow_.clear();
    const auto& times = log_->Times();
    const std::size_t rows = log_->RowCount();
    byTime_ = log_->TimeAxisKind() != fmc::convert::TimeKind::None;
    bool everyRow = true; // every row has a time
    double last = -std::numeric_limits<double>::infinity();
    // The scan ends at the first time that goes back, as byTime_ is part of the condition. Equal
    // times are accepted.
    for (std::size_t row = 0; byTime_ && row < rows; ++row) {
        if (!std::isfinite(times[row])) {
            everyRow = false;
        } else if (times[row] < last) {
            byTime_ = false;
        } else {
            last = times[row];
        }
    }
    // append() compares the first row with this, so it must be below any finite time before the
    // call at the end.
    lastTime_ = -std::numeric_limits<double>::infinity();
    if (!byTime_ || !everyRow) {
        // The chart's own times (the rows with one, or the rows' numbers), and for rows with a
        // time, their values and the rows both ways.
        times_ = std::make_shared<std::vector<double>>();
        // Shown by number, the chart's rows are the log's, so values_ stays empty and data() pairs
        // the log's curves with times_ 0, 1, 2.
        if (byTime_) {
            for (std::size_t s = 0; s < log_->Series().size(); ++s) {
                values_.push_back(std::make_shared<std::vector<float>>());
            }
        }
    }
    return append().data;
}

ChartRows::Appended ChartRows::append() {
    Appended appended;
    const auto& times = log_->Times();
    const std::size_t rows = log_->RowCount();
    if (byTime_) {
        for (std::size_t row = rows_; row < rows; ++row) {
            // build() scans again, meets the backward step and clears byTime_, so the append()
            // inside it takes the number branch and cannot come back here. That inner call has
            // already set rows_, hence the early return.
            if (std::isfinite(times[row]) && times[row] < lastTime_) {
                // A time went back: the rows by their number from now on.
                appended.data = build(log_);
                appended.rowsKept = false;
                return appended;
            }
            // Where build() met a gap, times_ exists already; this copy is for a gap that first
            // shows in added rows. Until then both maps were empty, so the rows before are entered
            // as themselves.
            if (!std::isfinite(times[row]) && !times_) {
                // The first row without a time: the chart's rows are no longer all the log's.
                times_ = std::make_shared<std::vector<double>>(
                    times.begin(), times.begin() + static_cast<std::ptrdiff_t>(row));
                for (const auto& series : log_->Series()) {
                    values_.push_back(std::make_shared<std::vector<float>>(
                        series.values.begin(),
                        series.values.begin() + static_cast<std::ptrdiff_t>(row)));
                }
                for (std::size_t before = 0; before < row; ++before) {
                    chartRowOfLogRow_.push_back(static_cast<int>(before));
                    logRowOfChartRow_.push_back(before);
                }
            }
            if (std::isfinite(times[row])) {
                lastTime_ = times[row];
            }
            // Times 10, NaN, 20 give times_ {10, 20}, chartRowOfLogRow_ {0, -1, 1} and
            // logRowOfChartRow_ {0, 2}.
            if (times_) {
                if (std::isfinite(times[row])) {
                    chartRowOfLogRow_.push_back(static_cast<int>(times_->size()));
                    logRowOfChartRow_.push_back(row);
                    times_->push_back(times[row]);
                    for (std::size_t s = 0; s < values_.size(); ++s) {
                        values_[s]->push_back(log_->Series()[s].values[row]);
                    }
                } else {
                    chartRowOfLogRow_.push_back(-1);
                }
            }
        }
    } else {
        for (std::size_t row = rows_; row < rows; ++row) {
            times_->push_back(static_cast<double>(row));
        }
    }
    rows_ = rows;
    appended.data = data();
    return appended;
}

ChartData ChartRows::data() const {
    // Views of the lists as they are now: a list that grows may move, so the chart is given new
    // views after each append, before it reads them again.
    ChartData data;
    if (times_) {
        data.times = SharedArray<double>(times_, *times_);
    } else {
        data.times = SharedArray<double>(log_, log_->Times());
    }
    const auto& series = log_->Series();
    for (std::size_t s = 0; s < series.size(); ++s) {
        ChartSeries shown;
        shown.kind = chartKind(series[s].kind);
        shown.name = QString::fromStdString(series[s].name);
        if (!values_.empty()) {
            shown.values = SharedArray<float>(values_[s], *values_[s]);
        } else {
            shown.values = SharedArray<float>(log_, series[s].values);
        }
        data.series.push_back(std::move(shown));
    }
    data.axis = byTime_ ? (log_->TimeAxisKind() == fmc::convert::TimeKind::Absolute
                               ? fmc::TimeAxis::DateTime
                               : fmc::TimeAxis::Duration)
                        : fmc::TimeAxis::RowNumber;
    return data;
}

int ChartRows::chartRowOfLogRow(std::size_t row) const {
    // Both lists are tested because a log whose rows all lack a time has -1 entries here but an
    // empty logRowOfChartRow_. With both empty the row comes back without a range check.
    if (chartRowOfLogRow_.empty() && logRowOfChartRow_.empty()) {
        return static_cast<int>(row);
    }
    return row < chartRowOfLogRow_.size() ? chartRowOfLogRow_[row] : -1;
}

std::size_t ChartRows::logRowOfChartRow(std::size_t chartRow) const {
    if (logRowOfChartRow_.empty() && chartRowOfLogRow_.empty()) {
        return chartRow;
    }
    // A chart row past the end comes back unchanged, not as -1.
    return chartRow < logRowOfChartRow_.size() ? logRowOfChartRow_[chartRow] : chartRow;
}
