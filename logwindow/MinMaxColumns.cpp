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

} // namespace

std::vector<LinePoint> MinMaxColumns(std::span<const double> times, std::span<const float> values,
                                     double begin, double end, int columns,
                                     const BlockExtremes* extremes) {
    std::vector<LinePoint> points;
    if (!(begin < end) || !std::isfinite(end - begin) || columns < 1) {
        return points;
    }
    const std::size_t rows = std::min(times.size(), values.size());
    const auto valid = [&](std::size_t row) { return std::isfinite(values[row]); };
    const auto pointOf = [&](std::size_t row, bool breakBefore) {
        return LinePoint{times[row], static_cast<double>(values[row]), breakBefore};
    };
    const std::size_t first = firstRow(times, 0, rows, begin, false);
    const std::size_t last = firstRow(times, first, rows, end, true); // one past the range

    // The rows of the current column with a value: the first, the last, the lowest and the
    // highest; and whether the line into the column is broken.
    bool open = false;
    std::size_t firstIn = 0, lastIn = 0, lowest = 0, highest = 0;
    bool columnBreak = false;
    // Whether the next value starts a new line: a missing one since the last value, or no value
    // before it at all (the row before the range counts: the line comes in from it).
    const bool before = first > 0 && valid(first - 1);
    bool gap = !before;
    const auto close = [&] {
        if (!open) {
            return;
        }
        std::array<std::size_t, 4> rowsOf = {firstIn, lowest, highest, lastIn};
        std::sort(rowsOf.begin(), rowsOf.end());
        const auto unique = std::unique(rowsOf.begin(), rowsOf.end());
        for (auto row = rowsOf.begin(); row != unique; ++row) {
            points.push_back(pointOf(*row, row == rowsOf.begin() && columnBreak));
        }
        open = false;
    };
    // Takes rows `from` to `to` (inclusive) of the column, all with a value, whose lowest and
    // highest are at `low` and `high`. The first value opens the column; a value missing before
    // it, inside the column or before the column, breaks the line at the column's left edge.
    const auto take = [&](std::size_t from, std::size_t to, std::size_t low, std::size_t high) {
        if (!open) {
            open = true;
            firstIn = from;
            lowest = low;
            highest = high;
            columnBreak = gap;
        } else {
            columnBreak = columnBreak || gap;
            if (values[low] < values[lowest]) {
                lowest = low;
            }
            if (values[high] > values[highest]) {
                highest = high;
            }
        }
        lastIn = to;
        gap = false;
    };
    // Column by column: its rows are those up to the first row of a later column (times never
    // decrease), found by steps that double and then by halving, so that a column of a few rows
    // costs a few steps and one of many rows no more than twice their logarithm. Whole blocks of
    // rows with every value are taken at once where `extremes` has them.
    const auto inColumn = [&](std::size_t row, int column) {
        return columnOf(times[row], begin, end, columns) <= column;
    };
    // Takes the largest block of rows with every value that begins at `row` and ends before
    // `past`; gives its rows, 0 where there is none.
    const auto wholeBlock = [&](std::size_t row, std::size_t past) -> std::size_t {
        for (std::size_t level = BlockExtremes::Levels; extremes != nullptr && level-- > 0;) {
            const std::size_t size = BlockExtremes::BlockRows(level);
            if (row % size != 0 || size > past - row) {
                continue;
            }
            if (const auto block = extremes->At(level, row)) {
                take(row, row + size - 1, block->lowest, block->highest);
                return size;
            }
        }
        return 0;
    };
    for (std::size_t row = first; row < last;) {
        const int column = columnOf(times[row], begin, end, columns);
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
                gap = true;
            }
            ++row;
        }
        close();
    }

    // The lines from the row before the range and to the row after it, cut where they cross the
    // range's ends. The times are compared once more so that unsorted times cut nothing.
    const bool after = last < rows && valid(last) && !gap;
    if (before && !points.empty() && !points.front().breakBefore) {
        const LinePoint from = pointOf(first - 1, true);
        if (std::isfinite(from.time) && from.time < begin && points.front().time > begin) {
            points.insert(points.begin(),
                          LinePoint{begin, valueAt(from, points.front(), begin), true});
        }
    }
    if (after) {
        const LinePoint to = pointOf(last, false);
        if (points.empty()) {
            // No value in the range: the line from the row before to the row after crosses it.
            const LinePoint from = pointOf(first - 1, true);
            if (std::isfinite(from.time) && std::isfinite(to.time) && from.time < begin &&
                to.time > end) {
                points.push_back(LinePoint{begin, valueAt(from, to, begin), true});
                points.push_back(LinePoint{end, valueAt(from, to, end), false});
            }
        } else if (std::isfinite(to.time) && std::isfinite(points.back().time) &&
                   points.back().time < end && to.time > end) {
            points.push_back(LinePoint{end, valueAt(points.back(), to, end), false});
        }
    }
    // Whatever came before, the first point starts the line.
    if (!points.empty()) {
        points.front().breakBefore = true;
    }
    return points;
}

} // namespace fmc
