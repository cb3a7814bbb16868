/*
 * Draws a dense curve straight into device pixels, one narrow column at a time. PaintsPixels tells
 * whether a painter suits this, as the rest uses only the scale and shift of the transformation.
 * LineColumnSpans turns points into spans, with x counted from FirstColumn and y left in device
 * pixels; FillColumns needs that same first column as `left` to put them back in place.
 */
#include "ColumnFill.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Whether a dash of `pen` covers the place `along` device pixels from the start of its pattern,
// the pattern's lengths counted in pen widths of `penWidth` device pixels.
bool inDash(const QPen& pen, double penWidth, double along) {
    const QList<qreal> pattern = pen.dashPattern();
    double period = 0;
    for (const qreal length : pattern) {
        period += std::max<qreal>(length, 0) * penWidth;
    }
    if (!(period > 0)) {
        return true;
    }
    // With pattern {4, 2} and a pen 1.5 pixels wide the period is 9: place 10.5 wraps to 1.5,
    // inside the dash of 6, while 7.5 falls in the gap of 3. Even entries are dashes, odd ones
    // gaps.
    double at = std::fmod(along, period);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        at -= std::max<qreal>(pattern[i], 0) * penWidth;
        if (at < 0) {
            return i % 2 == 0;
        }
    }
    return true;
}

} // namespace

bool PaintsPixels(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    // Qt orders transformation types by complexity, so this admits moving and scaling and refuses
    // rotation and beyond.
    return engine != nullptr && engine->type() == QPaintEngine::Raster &&
           painter.deviceTransform().type() <= QTransform::TxScale;
}

double FirstColumn(const QTransform& toDevice, const QRectF& plot) {
    return std::floor(toDevice.m11() * plot.left() + toDevice.dx());
}

std::vector<fmc::ColumnSpan>
LineColumnSpans(std::span<const fmc::LinePoint> line,
                const std::function<QPointF(const fmc::LinePoint&)>& place,
                const QTransform& toDevice, const QRectF& plot, double width) {
    const double left = FirstColumn(toDevice, plot);
    const double right = std::ceil(toDevice.m11() * plot.right() + toDevice.dx());
    std::vector<fmc::PlotPoint> points;
    points.reserve(line.size());
    for (const fmc::LinePoint& point : line) {
        const QPointF at = place(point);
        points.push_back({toDevice.m11() * at.x() + toDevice.dx() - left,
                          toDevice.m22() * at.y() + toDevice.dy(), point.breakBefore});
    }
    // Floor and ceil keep the partly covered columns at both ends: a plot from 15.75 to 150 gets
    // 135 columns, counted from 15.
    const int columns = static_cast<int>(std::clamp(right - left, 1.0, MostColumns));
    return fmc::ColumnSpans(points, columns, width);
}

void FillColumns(QPainter& painter, const std::vector<fmc::ColumnSpan>& spans, double left,
                 const QPen& pen, double penWidth) {
    // fillRect takes logical units, so rectangles worked out in device pixels are mapped back and
    // land on the pixel grid.
    const QTransform toLogical = painter.deviceTransform().inverted();
    const bool dashed = pen.style() != Qt::SolidLine;
    const QColor colour = pen.color();
    const auto fill = [&](double column, double top, double height, double share) {
        QColor shaded = colour;
        shaded.setAlpha(
            static_cast<int>(std::lround(colour.alpha() * std::clamp(share, 0.0, 1.0))));
        painter.fillRect(toLogical.mapRect(QRectF(left + column, top, 1, height)), shaded);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const fmc::ColumnSpan& span : spans) {
        if (dashed && !inDash(pen, penWidth, span.column + 0.5)) {
            continue;
        }
        // A span from 10.25 to 13.5 gives pixel row 10 a share of 0.75, rows 11 and 12 the full
        // colour, and row 13 a share of 0.5.
        const double top = std::floor(span.top);
        const double bottom = std::floor(span.bottom);
        if (top == bottom) {
            // Within one pixel.
            fill(span.column, top, 1, span.bottom - span.top);
            continue;
        }
        fill(span.column, top, 1, top + 1 - span.top);
        if (bottom > top + 1) {
            painter.fillRect(
                toLogical.mapRect(QRectF(left + span.column, top + 1, 1, bottom - top - 1)),
                colour);
        }
        fill(span.column, bottom, 1, span.bottom - bottom);
    }
    painter.restore();
}
