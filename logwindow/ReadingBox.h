#pragma once
// The box of readings that the drying chart shows beside the mouse: a row's time, then each
// series' name and value with a swatch of its colour.

#include "ChartPainter.h"

#include <QColor>
#include <QPointF>
#include <QStringList>

#include <vector>

class QPainter;
class QPalette;

// Paints `lines` (the time, then one line per series) in a box beside `mouse`, below and to the
// right of it where there is room in `layout`'s target, else above or to the left; the lines after
// the first with a swatch of `swatches` (one per series), in `palette`'s tooltip colours.
void PaintReadingBox(QPainter& painter, const ChartPainter::Layout& layout, QPointF mouse,
                     const QStringList& lines, const std::vector<QColor>& swatches,
                     const QPalette& palette);
