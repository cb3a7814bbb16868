#include "ColumnSpans.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fmc {

std::vector<ColumnSpan> ColumnSpans(std::span<const PlotPoint> points, int columns, double width) {
    std::vector<ColumnSpan> spans;
    if (columns < 1) {
        return spans;
    }
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const auto count = static_cast<std::size_t>(columns);
    std::vector<double> tops(count, Infinity);
    std::vector<double> bottoms(count, -Infinity);
    // The column of a finite x, clamped into the columns as a double so that the conversion to
    // int is always defined.
    const auto columnOf = [columns](double x) {
        const double column = std::floor(x);
        if (!(column >= 0)) {
            return 0;
        }
        return column >= columns - 1 ? columns - 1 : static_cast<int>(column);
    };
    const auto mark = [&](int column, double y0, double y1) {
        const auto at = static_cast<std::size_t>(column);
        tops[at] = std::min({tops[at], y0, y1});
        bottoms[at] = std::max({bottoms[at], y0, y1});
    };

    // The point the line has got to, and whether it began the line and no segment left it yet.
    const PlotPoint* previous = nullptr;
    bool alone = false;
    const auto endLine = [&] {
        if (previous != nullptr && alone) {
            mark(columnOf(previous->x), previous->y, previous->y);
        }
        previous = nullptr;
    };
    for (const PlotPoint& point : points) {
        const bool finite = std::isfinite(point.x) && std::isfinite(point.y);
        if (!finite || point.breakBefore) {
            endLine();
            if (!finite) {
                continue;
            }
        }
        if (previous == nullptr) {
            previous = &point;
            alone = true;
            continue;
        }
        // The segment from the point before, column by column: in each, the heights where it
        // enters and leaves (at the segment's ends, the ends themselves).
        PlotPoint a = *previous;
        PlotPoint b = point;
        if (b.x < a.x) {
            std::swap(a, b);
        }
        const int first = columnOf(a.x);
        const int last = columnOf(b.x);
        const double run = b.x - a.x;
        const auto heightAt = [&](double x) {
            return run > 0 ? a.y + (b.y - a.y) * ((x - a.x) / run) : a.y;
        };
        for (int column = first; column <= last; ++column) {
            const double from = column == first ? a.x : column;
            const double to = column == last ? b.x : column + 1.0;
            mark(column, column == first ? a.y : heightAt(from),
                 column == last ? b.y : heightAt(to));
        }
        previous = &point;
        alone = false;
    }
    endLine();

    // Widened by half the line's width, and spread to the columns beside within its reach.
    const double half = std::isfinite(width) && width > 0 ? width / 2 : 0;
    // As many columns on either side as make the width nearest, the narrower on a tie.
    const double spread = std::ceil((2 * half - 1) / 2 - 0.5);
    const int reach = spread > 0 ? static_cast<int>(std::min<double>(spread, columns)) : 0;
    for (int column = 0; column < columns; ++column) {
        const auto at = static_cast<std::size_t>(column);
        if (!(tops[at] <= bottoms[at])) {
            continue;
        }
        double top = tops[at];
        double bottom = bottoms[at];
        for (int beside = std::max(0, column - reach);
             beside <= std::min(columns - 1, column + reach); ++beside) {
            const auto other = static_cast<std::size_t>(beside);
            if (tops[other] <= bottoms[other]) {
                top = std::min(top, tops[other]);
                bottom = std::max(bottom, bottoms[other]);
            }
        }
        spans.push_back(ColumnSpan{column, top - half, bottom + half});
    }
    return spans;
}

} // namespace fmc
