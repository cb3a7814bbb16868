#pragma once
// A line drawn column by column of device pixels: for each column that the line passes through,
// the height from the highest to the lowest place of its ink there. Filled as one narrow
// rectangle each, these spans give the picture of the line where it is dense (many rows to a
// column, as in a long log's curve), at a cost of one rectangle a column, however much the line
// zigzags inside it; stroking the same line as a path costs by its length and its joins.

#include <span>
#include <vector>

namespace fmc {

// A point of the line in device pixels: x from the left edge of the first column, y downwards.
struct PlotPoint {
    double x = 0;
    double y = 0;
    bool breakBefore = false; // the line is not drawn from the point before to this one
};

// One column's ink, from `top` to `bottom` (device pixels, top <= bottom).
struct ColumnSpan {
    int column = 0;
    double top = 0;
    double bottom = 0;
};

// The spans of `points` drawn as a line `width` device pixels wide over `columns` columns, in
// column order, at most one a column. Each column gets the heights at which the line's segments
// enter and leave it (a point alone between breaks, its own height), widened by half the width up
// and down. A line wider than two pixels also spreads each column's height to the inked columns
// beside it, as many on either side as make the line's width in columns nearest to `width` (an
// odd number; 2.75 pixels: one on either side), so that a steep line is as wide as a flat one; a
// column without ink of its own stays without, so breaks keep their width. Points left of 0 or
// right of `columns` are drawn into the first or the last column; points that are not finite are
// left out, breaking the line. No spans where `columns` is less than 1.
std::vector<ColumnSpan> ColumnSpans(std::span<const PlotPoint> points, int columns, double width);

} // namespace fmc
