#pragma once
// The chart's rows of a log: those with a time, in order; where the log has no times, or they go
// back, the rows by their number. Usually every row has a time, in order: the chart then reads the
// log's own times and curves, and its rows are the log's. Otherwise the chart's times and values
// are kept here, with the rows both ways. For a log that a logger writes, the rows added are taken
// on at the end (append), without going over the rows before.

#include "ChartSeries.h"
#include "ConvertedLog.h"

#include <cstddef>
#include <memory>
#include <vector>

class ChartRows {
public:
    // The chart's data for the whole of `log`.
    ChartData build(std::shared_ptr<const fmc::convert::ConvertedLog> log);
    // `log` (the one built) has rows added at its end: the chart's data for all of it, and whether
    // its rows before are the chart's rows before (the chart can take the data as rows added),
    // or the chart's rows are others now (times that went back: the rows by number).
    struct Appended {
        ChartData data;
        bool rowsKept = true;
    };
    Appended append();

    // The log's rows are shown by their time (else by their number).
    bool byTime() const { return byTime_; }
    // The chart's row of a log's row (-1: it has no time), and the log's row of a chart's row.
    int chartRowOfLogRow(std::size_t row) const;
    std::size_t logRowOfChartRow(std::size_t chartRow) const;
    // The log's row of each chart row; empty where they are the same rows.
    const std::vector<std::size_t>& logRowsOfChart() const { return logRowOfChartRow_; }

private:
    ChartData data() const;

    std::shared_ptr<const fmc::convert::ConvertedLog> log_;
    std::size_t rows_ = 0; // the log's rows taken
    bool byTime_ = false;
    double lastTime_ = 0;
    // The chart's own times and values, where they are not the log's; grown as rows come, and
    // handed to the chart anew after each append.
    std::shared_ptr<std::vector<double>> times_;
    std::vector<std::shared_ptr<std::vector<float>>> values_;
    // Both empty when the chart's rows are the log's.
    std::vector<std::size_t> logRowOfChartRow_;
    std::vector<int> chartRowOfLogRow_;
};
