#pragma once
// A series reduced to what can be seen of it at a given width: for each pixel column its first
// and last value and its minimum and maximum, in the order of their rows. Drawn as one line, these
// points give the same picture as every row would, column for column, but their number depends on
// the width and not on the length of the log, so drawing them costs the same for a thousand rows
// as for a million.

#include "BlockExtremes.h"

#include <cstddef>
#include <span>
#include <vector>

namespace fmc {

// One point of the reduced line, at the time and value of a row (or, at the ends of the visible
// range, where the line between two rows crosses that end).
struct LinePoint {
    double time = 0;
    double value = 0;
    bool breakBefore = false; // the line is not drawn from the point before to this one
};

// The points that draw `values` against `times` between `begin` and `end` at `columns` equal
// columns (of device pixels, as the caller decides). Rows past the shorter of the two spans and
// values that are not finite are missing; a missing value breaks the line. A break that falls
// inside a column is moved to that column's left edge: the column's own points stay joined, and
// the line from the previous point to it is not drawn. The rows just outside the range join the
// line to the range's ends, cut where they cross `begin` and `end`, so every point lies within
// [begin, end]. At most 4 points per column, plus 2 at the ends.
//
// `times` are expected finite and never decreasing; for other times the result is some line with
// at most 4 points per row and no undefined behaviour. Gives no points where `begin < end` does
// not hold or `columns` is less than 1.
//
// With `extremes` of the same values, a block of rows that lies whole in one column is taken at
// once; the points are the same as without.
std::vector<LinePoint> MinMaxColumns(std::span<const double> times, std::span<const float> values,
                                     double begin, double end, int columns,
                                     const BlockExtremes* extremes = nullptr);

// `points` are MinMaxColumns of the first `rowsBefore` rows of `times` and `values` (the shorter
// of the two then) for the same range and columns; rows were added since (a log that a logger
// writes). Makes them MinMaxColumns of all rows, working out anew only the columns from the one of
// the last row before on: rows added inside the range cost by the rows of the columns they touch,
// not by the rows in the range. Gives whether the points changed.
bool ExtendMinMaxColumns(std::vector<LinePoint>& points, std::size_t rowsBefore,
                         std::span<const double> times, std::span<const float> values, double begin,
                         double end, int columns, const BlockExtremes* extremes = nullptr);

} // namespace fmc
