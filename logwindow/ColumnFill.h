#pragma once
// A curve drawn column by column (ColumnSpans) filled into the device pixels of a painter: the
// quick way to draw a curve denser than the pixel columns on a screen or into an image.

#include "ColumnSpans.h"
#include "MinMaxColumns.h"

#include <functional>
#include <span>
#include <vector>

class QPainter;
class QPen;
class QPointF;
class QRectF;
class QTransform;

// Whether the painter fills device pixels that a curve can be drawn into column by column: an
// image or a window, drawn on unrotated. A printer or a PDF gets lines, which stay lines.
bool PaintsPixels(const QPainter& painter);

// The most columns a curve is reduced to and drawn in, for any target (a printed page at a high
// resolution).
inline constexpr double MostColumns = 16384;

// The device pixel column where `plot` begins under `toDevice` (a transformation that only
// scales and moves): the columns of LineColumnSpans are counted from it.
double FirstColumn(const QTransform& toDevice, const QRectF& plot);

// The spans of a reduced line drawn `width` device pixels wide over the device pixel columns of
// `plot`, counted from FirstColumn; `place` gives a point's place in the painter's logical units,
// which `toDevice` takes to device pixels.
std::vector<fmc::ColumnSpan>
LineColumnSpans(std::span<const fmc::LinePoint> line,
                const std::function<QPointF(const fmc::LinePoint&)>& place,
                const QTransform& toDevice, const QRectF& plot, double width);

// Fills `spans` in `pen`'s colour, columns counted from the device pixel `left`: each span's
// whole pixels as one rectangle, and the pixels it covers only in part at its top and bottom in
// the colour weighed by how much of them it covers, as an antialiased edge. Filled so, with
// antialiasing off, every rectangle takes the rasterizer's quickest way; antialiased, a column's
// rectangle would be covered scanline by scanline. A dashed pen's dashes follow the time axis:
// only the columns in its dashes are filled, the pattern's lengths counted in pen widths of
// `penWidth` device pixels. The painter's transformation only scales and moves.
void FillColumns(QPainter& painter, const std::vector<fmc::ColumnSpan>& spans, double left,
                 const QPen& pen, double penWidth);
