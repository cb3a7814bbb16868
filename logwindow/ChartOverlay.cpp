#include "ChartOverlay.h"

#include "ColumnFill.h"

#include "MinMaxColumns.h"
#include "PolylinePieces.h"
#include "RegionalTexts.h"

#include <QPainter>
#include <QPalette>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Widths in device-independent pixels.
constexpr double TargetWidth = 1.5;
constexpr double ContinuationWidth = 2.25;
constexpr double CountingWidth = 1.25;
// The continuation is drawn through this many points along the law's curve.
constexpr int ContinuationPoints = 48;
// The whole run's view shows this share of the run beyond the prediction's band.
constexpr double ViewMargin = 0.05;
// ...but reaches at most this many run lengths past the data (a prediction far off would squeeze
// the run into a sliver); the continuation then leaves the plot on the right.
constexpr double MostRunsBeyond = 2.0;

QColor withAlpha(QColor colour, float alpha) {
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

bool ChartOverlay::empty() const {
    return !target && !continuation && markers.empty() && counting_.empty();
}

void ChartOverlay::setCountingCurve(SharedArray<float> values) {
    counting_ = std::move(values);
    extremes_ = fmc::BlockExtremes(std::span<const float>(counting_.data(), counting_.size()));
}

void ChartOverlay::extendCountingCurve(SharedArray<float> values) {
    counting_ = std::move(values);
    extremes_.Extend(std::span<const float>(counting_.data(), counting_.size()));
}

double ChartOverlay::runEnd(double runBegin, double dataEnd) const {
    if (!continuation) {
        return dataEnd;
    }
    const double last = std::max(continuation->at, continuation->latest);
    if (!std::isfinite(last) || last <= dataEnd) {
        return dataEnd;
    }
    const double run = std::max(dataEnd - runBegin, 3600.0);
    return std::min(last + (last - runBegin) * ViewMargin, dataEnd + MostRunsBeyond * run);
}

QString ChartOverlay::targetLabel(double target) {
    return QStringLiteral("cilj ") + RegionalTexts::decimal(target, 1) + QStringLiteral(" %");
}

QColor ChartOverlay::markerColour() {
    // The chart's vermilion: it reads on a light and a dark plot alike.
    return QColor(0xE4572E);
}

void ChartOverlay::paint(QPainter& painter, const Geometry& geometry, const QPalette& palette,
                         std::span<const double> times) const {
    const QRectF& plot = geometry.plot;
    const double span = geometry.end - geometry.begin;
    if (!(span > 0) || plot.isEmpty()) {
        return;
    }
    const QColor text = palette.color(QPalette::Text);
    const QColor highlight = palette.color(QPalette::Highlight);
    painter.save();
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // The band of the prediction, over the plot and as a strip on the time axis.
    if (continuation && continuation->latest > continuation->earliest) {
        const double left =
            std::clamp(geometry.x(continuation->earliest), plot.left(), plot.right());
        const double right =
            std::clamp(geometry.x(continuation->latest), plot.left(), plot.right());
        if (right > left) {
            painter.fillRect(QRectF(left, plot.top(), right - left, plot.height()),
                             withAlpha(highlight, 0.12f));
            const double strip = std::max(3.0, geometry.lineHeight / 4);
            painter.fillRect(QRectF(left, plot.bottom() - strip, right - left, strip),
                             withAlpha(highlight, 0.55f));
        }
    }

    // The curve that counts, where the chart has none of its own for it.
    if (!counting_.empty() && !times.empty()) {
        QPen pen(withAlpha(text, 0.85f), CountingWidth);
        pen.setDashPattern({3, 2});
        pen.setCapStyle(Qt::FlatCap);
        const auto reduced = fmc::MinMaxColumns(
            times, std::span<const float>(counting_.data(), counting_.size()), geometry.begin,
            geometry.end, std::max(1, geometry.columns), &extremes_);
        if (PaintsPixels(painter) && reduced.size() > static_cast<std::size_t>(geometry.columns)) {
            // Denser than the plot's columns (a long log): filled column by column of device
            // pixels, its dashes along the time axis, as the chart draws its own dense curves;
            // stroking a dashed line that zigzags in every column costs many times more.
            const QTransform toDevice = painter.deviceTransform();
            const double width = CountingWidth * toDevice.m11();
            const auto place = [&geometry](const fmc::LinePoint& point) {
                return QPointF(geometry.x(point.time), geometry.y(point.value));
            };
            FillColumns(painter, LineColumnSpans(reduced, place, toDevice, plot, width),
                        FirstColumn(toDevice, plot), pen, width);
        } else {
            QPolygonF line;
            const auto flush = [&] {
                if (line.size() > 1) {
                    DrawPolylineInPieces(painter, pen, line);
                }
                line.clear();
            };
            for (const fmc::LinePoint& point : reduced) {
                if (point.breakBefore) {
                    flush();
                }
                line.append(QPointF(geometry.x(point.time), geometry.y(point.value)));
            }
            flush();
        }
    }

    // The target's level, labelled at its left end, where a drying curve is still high above it.
    if (target) {
        const double y = geometry.y(*target);
        QPen pen(withAlpha(text, 0.8f), TargetWidth);
        pen.setDashPattern({6, 3});
        painter.setPen(pen);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // Above the line, or below it where the plot's top leaves no room.
        const double top =
            y - geometry.lineHeight - 1 >= plot.top() ? y - geometry.lineHeight - 1 : y + 1;
        painter.setPen(text);
        painter.drawText(QRectF(plot.left() + 6, top, plot.width() - 12, geometry.lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, targetLabel(*target));
    }

    // The forecast: from the last row used to the target, along the law's curve where the numbers
    // give one (the wood above the target, the target above the EMC), else straight.
    // Drawn only as far as the view reaches: a prediction far off stays a coordinate the
    // rasteriser can take.
    if (continuation && target && continuation->at > continuation->fromTime &&
        continuation->fromTime < geometry.end) {
        const Continuation& way = *continuation;
        const double duration = way.at - way.fromTime;
        const double shown = std::min(way.at, geometry.end) - way.fromTime;
        const double above = way.fromMoisture - way.emc;
        const double left = *target - way.emc;
        const bool lawful = above > left && left > 0;
        const double rate = lawful ? std::log(above / left) / duration : 0;
        QPolygonF curve;
        for (int i = 0; i <= ContinuationPoints; ++i) {
            const double t = shown * i / ContinuationPoints;
            const double moisture =
                lawful ? way.emc + above * std::exp(-rate * t)
                       : way.fromMoisture + (*target - way.fromMoisture) * t / duration;
            curve.append(QPointF(geometry.x(way.fromTime + t), geometry.y(moisture)));
        }
        painter.setPen(QPen(text, ContinuationWidth, Qt::DotLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(curve);
        if (way.at <= geometry.end) {
            // The predicted point itself.
            painter.setPen(QPen(text, 1.5));
            painter.setBrush(palette.color(QPalette::Base));
            painter.drawEllipse(curve.back(), 3.5, 3.5);
        }
    }

    // The markers: small triangles standing on the time axis.
    const double size = std::max(5.0, geometry.lineHeight * 0.45);
    painter.setPen(QPen(palette.color(QPalette::Base), 1.0));
    painter.setBrush(markerColour());
    for (const Marker& marker : markers) {
        if (marker.time < geometry.begin || marker.time > geometry.end) {
            continue;
        }
        const double x = geometry.x(marker.time);
        const QPointF tip(x, plot.bottom() - size * 1.4);
        painter.drawPolygon(QPolygonF(
            {tip, QPointF(x - size * 0.7, plot.bottom()), QPointF(x + size * 0.7, plot.bottom())}));
    }
    painter.restore();
}
