#include "MinMaxColumns.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fmc {

namespace {

// The first row in [from, to) whose time is not before `time` (with "after" for `after`), by
// halving: for sorted times the usual lower (upper) bound, for others some row in the range.
std::size_t firstRow(std::span<const double> times, std::size_t from, std::size_t to, double time,
                     bool after) {
    while (from < to) {
        const std::size_t middle = from + (to - from) / 2;
        const bool before = after ? !(times[middle] > time) : times[middle] < time;
        if (before) {
            from = middle + 1;
        } else {
            to = middle;
        }
    }
    return from;
}

// The column of a time, clamped into [0, columns - 1]; a time that is not a number goes to the
// first column. Clamped as a double so that the conversion to int is always defined.
int columnOf(double time, double begin, double end, int columns) {
    const double x = std::floor((time - begin) / (end - begin) * columns);
    if (!(x >= 0)) {
        return 0;
    }
    return x >= columns - 1 ? columns - 1 : static_cast<int>(x);
}

// The value where the straight line from a to b crosses `time`; a and b are in time order and at
// finite times.
double valueAt(const LinePoint& a, const LinePoint& b, double time) {
    return a.value + (b.value - a.value) * ((time - a.time) / (b.time - a.time));
}

// Reduces the rows of a range to the points of its columns, column by column: what MinMaxColumns
// does, split so that it can start again at any column's first row (ExtendMinMaxColumns).
class ColumnReducer {
public:
    ColumnReducer(std::span<const double> times, std::span<const float> values, double begin,
                  double end, int columns, const BlockExtremes* extremes,
                  std::vector<LinePoint>& points)
        : times_(times), values_(values), rows_(std::min(times.size(), values.size())),
          begin_(begin), end_(end), columns_(columns), extremes_(extremes), points_(points) {}

    std::size_t rows() const { return rows_; }
    // The first row in [from, to) whose time is not before `time` (with "after" for `after`).
    std::size_t firstRow(std::size_t from, std::size_t to, double time, bool after) const {
        return fmc::firstRow(times_, from, to, time, after);
    }
    int columnOf(double time) const { return fmc::columnOf(time, begin_, end_, columns_); }
    bool valid(std::size_t row) const { return std::isfinite(values_[row]); }
    LinePoint pointOf(std::size_t row, bool breakBefore) const {
        return LinePoint{times_[row], static_cast<double>(values_[row]), breakBefore};
    }

    // Adds the points of the columns of rows `from` to `last` (one past the range's rows), `from`
    // the first row of its column; the line is broken before `from` where the row before it has
    // no value (or there is none). Gives whether the line is broken at the end (a missing value
    // since the last one, or no value at all).
    bool reduce(std::size_t from, std::size_t last) {
        gap_ = !(from > 0 && valid(from - 1));
        // Column by column: its rows are those up to the first row of a later column (times
        // never decrease), found by steps that double and then by halving, so that a column of a
        // few rows costs a few steps and one of many rows no more than twice their logarithm.
        // Whole blocks of rows with every value are taken at once where the extremes have them.
        for (std::size_t row = from; row < last;) {
            const int column = columnOf(times_[row]);
            std::size_t known = row; // in the column
            std::size_t past = last; // past the column, or the end of the range
            for (std::size_t step = 1;; step *= 2) {
                const std::size_t probe = step < last - known ? known + step : last;
                if (probe == last || !inColumn(probe, column)) {
                    past = probe;
                    break;
                }
                known = probe;
            }
            for (std::size_t low = known + 1; low < past;) {
                const std::size_t middle = low + (past - low) / 2;
                if (inColumn(middle, column)) {
                    low = middle + 1;
                } else {
                    past = middle;
                }
            }
            while (row < past) {
                if (const std::size_t size = wholeBlock(row, past)) {
                    row += size;
                    continue;
                }
                if (valid(row)) {
                    take(row, row, row, row);
                } else {
                    gap_ = true;
                }
                ++row;
            }
            close();
        }
        return gap_;
    }

    // The line to the row after the range (`last`), cut where it crosses the range's end; `gap`
    // as reduce gave it. The times are compared once more so that unsorted times cut nothing.
    void joinToTheRowAfter(std::size_t first, std::size_t last, bool gap) {
        if (!(last < rows_ && valid(last) && !gap)) {
            return;
        }
        const LinePoint to = pointOf(last, false);
        if (points_.empty()) {
            // No value in the range: the line from the row before to the row after crosses it.
            if (first == 0 || !valid(first - 1)) {
                return;
            }
            const LinePoint from = pointOf(first - 1, true);
            if (std::isfinite(from.time) && std::isfinite(to.time) && from.time < begin_ &&
                to.time > end_) {
                points_.push_back(LinePoint{begin_, valueAt(from, to, begin_), true});
                points_.push_back(LinePoint{end_, valueAt(from, to, end_), false});
            }
        } else if (std::isfinite(to.time) && std::isfinite(points_.back().time) &&
                   points_.back().time < end_ && to.time > end_) {
            points_.push_back(LinePoint{end_, valueAt(points_.back(), to, end_), false});
        }
    }

private:
    bool inColumn(std::size_t row, int column) const { return columnOf(times_[row]) <= column; }

    // Ends the current column: its first, lowest, highest and last row, in row order, each once.
    void close() {
        if (!open_) {
            return;
        }
        std::array<std::size_t, 4> rowsOf = {firstIn_, lowest_, highest_, lastIn_};
        std::sort(rowsOf.begin(), rowsOf.end());
        const auto unique = std::unique(rowsOf.begin(), rowsOf.end());
        for (auto row = rowsOf.begin(); row != unique; ++row) {
            points_.push_back(pointOf(*row, row == rowsOf.begin() && columnBreak_));
        }
        open_ = false;
    }

    // Takes rows `from` to `to` (inclusive) of the column, all with a value, whose lowest and
    // highest are at `low` and `high`. The first value opens the column; a value missing before
    // it, inside the column or before the column, breaks the line at the column's left edge.
    void take(std::size_t from, std::size_t to, std::size_t low, std::size_t high) {
        if (!open_) {
            open_ = true;
            firstIn_ = from;
            lowest_ = low;
            highest_ = high;
            columnBreak_ = gap_;
        } else {
            columnBreak_ = columnBreak_ || gap_;
            if (values_[low] < values_[lowest_]) {
                lowest_ = low;
            }
            if (values_[high] > values_[highest_]) {
                highest_ = high;
            }
        }
        lastIn_ = to;
        gap_ = false;
    }

    // Takes the largest block of rows with every value that begins at `row` and ends before
    // `past`; gives its rows, 0 where there is none.
    std::size_t wholeBlock(std::size_t row, std::size_t past) {
        for (std::size_t level = BlockExtremes::Levels; extremes_ != nullptr && level-- > 0;) {
            const std::size_t size = BlockExtremes::BlockRows(level);
            if (row % size != 0 || size > past - row) {
                continue;
            }
            if (const auto block = extremes_->At(level, row)) {
                take(row, row + size - 1, block->lowest, block->highest);
                return size;
            }
        }
        return 0;
    }

    std::span<const double> times_;
    std::span<const float> values_;
    std::size_t rows_;
    double begin_;
    double end_;
    int columns_;
    const BlockExtremes* extremes_;
    std::vector<LinePoint>& points_;

    // The rows of the current column with a value: the first, the last, the lowest and the
    // highest; and whether the line into the column is broken.
    bool open_ = false;
    std::size_t firstIn_ = 0, lastIn_ = 0, lowest_ = 0, highest_ = 0;
    bool columnBreak_ = false;
    // Whether the next value starts a new line: a missing one since the last value, or no value
    // before it at all (the row before the range counts: the line comes in from it).
    bool gap_ = false;
};

bool validRange(double begin, double end, int columns) {
    return begin < end && std::isfinite(end - begin) && columns >= 1;
}

} // namespace

std::vector<LinePoint> MinMaxColumns(std::span<const double> times, std::span<const float> values,
                                     double begin, double end, int columns,
                                     const BlockExtremes* extremes) {
    std::vector<LinePoint> points;
    if (!validRange(begin, end, columns)) {
        return points;
    }
    ColumnReducer reducer(times, values, begin, end, columns, extremes, points);
    const std::size_t rows = reducer.rows();
    const std::size_t first = reducer.firstRow(0, rows, begin, false);
    const std::size_t last = reducer.firstRow(first, rows, end, true); // one past the range
    const bool gap = reducer.reduce(first, last);

    // The line from the row before the range, cut where it crosses the range's start.
    const bool before = first > 0 && reducer.valid(first - 1);
    if (before && !points.empty() && !points.front().breakBefore) {
        const LinePoint from = reducer.pointOf(first - 1, true);
        if (std::isfinite(from.time) && from.time < begin && points.front().time > begin) {
            points.insert(points.begin(),
                          LinePoint{begin, valueAt(from, points.front(), begin), true});
        }
    }
    reducer.joinToTheRowAfter(first, last, gap);
    // Whatever came before, the first point starts the line.
    if (!points.empty()) {
        points.front().breakBefore = true;
    }
    return points;
}

bool ExtendMinMaxColumns(std::vector<LinePoint>& points, std::size_t rowsBefore,
                         std::span<const double> times, std::span<const float> values, double begin,
                         double end, int columns, const BlockExtremes* extremes) {
    if (!validRange(begin, end, columns)) {
        const bool changed = !points.empty();
        points.clear();
        return changed;
    }
    ColumnReducer reducer(times, values, begin, end, columns, extremes, points);
    const std::size_t rows = reducer.rows();
    const auto fromScratch = [&] {
        points = MinMaxColumns(times, values, begin, end, columns, extremes);
        return true;
    };
    if (rowsBefore == rows) {
        return false;
    }
    if (rowsBefore == 0 || rowsBefore > rows) {
        return fromScratch();
    }
    const double lastTime = times[rowsBefore - 1];
    if (lastTime > end) {
        // The row after the range was there before: the rows added lie past it.
        return false;
    }
    if (!(lastTime >= begin)) {
        // No row was in the range: what is there now is the rows added, few to work out.
        return fromScratch();
    }
    // The columns from the last row's on are worked out anew, from that column's first row; the
    // columns before it stay as they were. Where they held no point, or only the one that the
    // line from the row before the range puts at its start, all are worked out anew.
    const int column = reducer.columnOf(lastTime);
    while (!points.empty() && reducer.columnOf(points.back().time) >= column) {
        points.pop_back();
    }
    if (points.size() <= 1) {
        return fromScratch();
    }
    const std::size_t first = reducer.firstRow(0, rows, begin, false);
    // The first row of the column: the first whose time lies in it or later, by halving.
    std::size_t from = first;
    for (std::size_t to = rowsBefore - 1; from < to;) {
        const std::size_t middle = from + (to - from) / 2;
        if (reducer.columnOf(times[middle]) < column) {
            from = middle + 1;
        } else {
            to = middle;
        }
    }
    const std::size_t last = reducer.firstRow(from, rows, end, true);
    const bool gap = reducer.reduce(from, last);
    reducer.joinToTheRowAfter(first, last, gap);
    return true;
}

} // namespace fmc
