/*
 * Draws a scene in three steps. The layout step fixes the legend rows, value scales, plot
 * rectangle and time ticks; the reduction step turns the series into points per device pixel
 * column; painting then maps those points through the layout's axes. The painting order is
 * backgrounds, band, grid, curves, overlay, marked row and axes, so later parts cover earlier
 * ones. Layout and reduced lines are plain values a caller can keep between repaints, and both
 * must come from the same scene and time span. Though painting is const, it writes the column
 * spans it works out into the reduced lines for reuse.
 */
#include "ChartPainter.h"

#include "ColumnFill.h"
#include "PolylinePieces.h"
#include "RegionalTexts.h"
#include "ReliableBand.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Series colours that keep a contrast of at least 3:1 (what WCAG asks of graphics) against a white
// plot and against a dark one of #1E1E1E, the band's shading on either included, so they read in
// the light and the dark palette alike: middle lightness (relative luminance 0.20 to 0.24), hues
// apart (blue, vermilion, green, purple for the probes, repeated past four).
constexpr std::array<QRgb, 4> ProbeColours = {0x3580E8, 0xE4572E, 0x26935F, 0xA66DD4};
constexpr QRgb EmcColour = 0xBF7500;      // amber
constexpr QRgb GradientColour = 0xD6409F; // magenta

// Line widths in device-independent pixels.
constexpr double ProbeWidth = 1.25;
constexpr double MeanWidth = 2.75;
constexpr double EmcWidth = 1.5;
constexpr double GradientWidth = 1.5;
constexpr double SelectionWidth = 2;

// Spacing of the layout, in device-independent pixels.
constexpr double Pad = 6;
// The layout reserves room with this length and the axes are drawn with it, as with the legend's
// sizes below; a place that used its own number would push labels into the plot or over each
// other.
constexpr double TickLength = 4;
constexpr double LegendSample = 24;
constexpr double LegendGap = 16;
// A value axis gets a tick at most every so many pixels of height.
constexpr double ValueTickSpacing = 36;

const QString MoistureTitle = QStringLiteral("vlaga (%)");
const QString GradientTitle = QStringLiteral("gradijent");

// A scene without data gets a shared empty set, so callers need no null check: their loops over
// the series run zero times. It is static because a reference to it is returned.
const ChartData& dataOf(const ChartScene& scene) {
    static const ChartData none;
    return scene.data != nullptr ? *scene.data : none;
}

// Decides which value axis a series is read against. Whatever is not the gradient, the equilibrium
// moisture included, goes on the left axis, and so would a kind added later.
bool isMoisture(SeriesKind kind) {
    return kind != SeriesKind::Gradient;
}

// The pen of the `index`-th series of `data`.
QPen penOf(const ChartData& data, std::size_t index, const QPalette& palette) {
    // The flat cap matters for the dashed kinds: a square or round cap would lengthen each dash by
    // half the pen's width at both ends and eat into the gaps.
    QPen pen(ChartPainter::seriesColour(data, index, palette));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    switch (data.series[index].kind) {
    case SeriesKind::Probe:
        pen.setWidthF(ProbeWidth);
        break;
    case SeriesKind::Mean:
        pen.setWidthF(MeanWidth);
        break;
    case SeriesKind::Emc:
        pen.setWidthF(EmcWidth);
        // Dash lengths count in pen widths, not pixels: at a width of 1.5 this is a dash of 6 and
        // a gap of 4.5. Changing the width changes the rhythm too.
        pen.setDashPattern({4, 3});
        break;
    case SeriesKind::Gradient:
        pen.setWidthF(GradientWidth);
        pen.setDashPattern({6, 2, 1.5, 2});
        break;
    }
    return pen;
}

// A line of `width` across `at`, moved so that both its edges fall on device pixel boundaries:
// grid lines and ticks stay sharp at any scale.
double snapped(double at, double width, double scale) {
    // Works in device pixels: rounds the line's near edge to a boundary, then returns to its
    // middle. For at = 10.3 and width 1, scale 1 gives round(9.8) + 0.5 = 10.5, which covers pixel
    // 10 exactly; scale 2 gives (round(19.6) + 1) / 2 = 10.5, which covers device pixels 20 and
    // 21. The transformation's offset is not considered, so the painter's origin has to lie on a
    // pixel boundary.
    const double deviceWidth = std::max(1.0, std::round(width * scale));
    return (std::round(at * scale - deviceWidth / 2) + deviceWidth / 2) / scale;
}

// The scene's font in pixels, so that a painter of any resolution (a printer's) draws it at the
// same size in the painter's logical units.
QFont pixelFont(const QFont& font) {
    QFont pixels = font;
    // QFontInfo gives the size in pixels even for a font set in points, where QFont itself reports
    // -1. The lower bound is there because setPixelSize takes only sizes above zero.
    pixels.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    return pixels;
}

} // namespace

ChartPainter::ChartPainter(const ChartScene& scene) : scene_(scene) {}

QColor ChartPainter::seriesColour(SeriesKind kind, int probe, const QPalette& palette) {
    switch (kind) {
    case SeriesKind::Probe:
        // Wraps past the last colour: probe 5 gets entry 1. The remainder is taken before the
        // absolute value, so a negative number still gives an index from 0 to 3, and the smallest
        // int does not overflow.
        return QColor(ProbeColours[static_cast<std::size_t>(std::abs(probe % 4))]);
    case SeriesKind::Mean:
        return palette.color(QPalette::Text);
    case SeriesKind::Emc:
        return QColor(EmcColour);
    case SeriesKind::Gradient:
        return QColor(GradientColour);
    }
    // Reached only by a value outside the kinds handled above. The switch has no default, which
    // lets a compiler warn when a kind is added without a colour.
    return palette.color(QPalette::Text);
}

QColor ChartPainter::bandColour(const QPalette& palette) {
    // A light tint of the highlight over the plot's background: visible, never louder than a line.
    const QColor base = palette.color(QPalette::Base).toRgb();
    const QColor tint = palette.color(QPalette::Highlight).toRgb();
    constexpr double share = 0.10;
    // Moves each channel a tenth of the way from the background to the highlight: 255 towards 55
    // gives 235. The result is opaque, so it does not depend on what was painted below.
    const auto mix = [](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()),
                  mix(base.blue(), tint.blue()));
}

QColor ChartPainter::seriesColour(const ChartData& data, std::size_t index,
                                  const QPalette& palette) {
    const SeriesKind kind = data.series[index].kind;
    // A probe's colour follows its place among the probes, not among the series: in probe, mean,
    // probe the last one is probe 1. For the other kinds the count is worked out but has no
    // effect. The index must lie within the series.
    int probe = 0;
    for (std::size_t i = 0; i < index; ++i) {
        probe += data.series[i].kind == SeriesKind::Probe ? 1 : 0;
    }
    return seriesColour(kind, probe, palette);
}

double ChartPainter::deviceScale(const QPainter& painter) {
    const QTransform transform = painter.deviceTransform();
    // The length of a horizontal logical unit once transformed, so a rotation does not disturb it:
    // scaled by 2 and turned by 90 degrees, m11 is 0 and m12 is 2, which still gives 2. A
    // degenerate transformation falls back to 1, because snapping divides by this value.
    const double scale = std::hypot(transform.m11(), transform.m12());
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// The layout and the axes both ask this, so the right margin is widened exactly when the
// gradient's labels and title are drawn there.
bool ChartPainter::hasGradient() const {
    const ChartData& data = dataOf(scene_);
    return std::any_of(data.series.begin(), data.series.end(),
                       [](const ChartSeries& series) { return !isMoisture(series.kind); });
}

double ChartPainter::Layout::y(const fmc::ValueScale& scale, double value) const {
    // The scale's low end lies on the plot's bottom and its high end on the top. A result that is
    // not finite becomes the bottom before the clamp, since clamping would let a NaN through. With
    // a plot from 100 to 300 the coordinate stays between -700 and 1100.
    const double at =
        plot.bottom() - (value - scale.low) / (scale.high - scale.low) * plot.height();
    return std::clamp(std::isfinite(at) ? at : plot.bottom(), plot.top() - 4 * plot.height(),
                      plot.bottom() + 4 * plot.height());
}

// The order of the steps carries the result: the legend's rows decide the plot's top, the height
// left over decides the number of value intervals, the scales decide how wide their labels are,
// and those widths decide the plot's sides and so how many time labels fit.
ChartPainter::Layout ChartPainter::layout(const QRectF& target) const {
    const ChartData& data = dataOf(scene_);
    Layout layout;
    layout.target = target;
    layout.font = pixelFont(scene_.font);
    const QFontMetricsF metrics(layout.font);
    layout.lineHeight = metrics.height();
    layout.ascent = metrics.ascent();
    layout.begin = scene_.begin;
    layout.end = scene_.end;

    // The legend flows in rows across the top.
    double x = target.left() + Pad;
    double y = target.top() + Pad + layout.lineHeight / 2;
    for (std::size_t i = 0; i < data.series.size(); ++i) {
        const double width =
            LegendSample + Pad + metrics.horizontalAdvance(data.series[i].name) + LegendGap;
        // Starts a new row when the entry would pass the right edge, unless it is the first of its
        // row; a name wider than the target then stays where it is instead of leaving an empty row
        // above. In a target 300 wide, entries of 120 start at 6, 126 and, as 246 + 120 is too
        // far, at 6 again one row down.
        if (x + width > target.right() && x > target.left() + Pad) {
            x = target.left() + Pad;
            y += layout.lineHeight;
        }
        layout.legend.push_back({QPointF(x, y), i});
        x += width;
    }
    // y is the middle of the last legend row, so a whole line height leaves half a line free
    // beneath it. Without series the half line still makes room for the value label centred on the
    // plot's top edge.
    const double top =
        data.series.empty() ? target.top() + Pad + layout.lineHeight / 2 : y + layout.lineHeight;
    // Below the plot: the ticks, their labels and the dates or years under them.
    const double bottom = target.bottom() - Pad - 2 * layout.lineHeight - TickLength;
    const double height = std::max(1.0, bottom - top);

    // A plot 300 high gives 300 / 36, cut to 8 intervals. The bounds keep a very low plot at 2 and
    // a tall one at 10.
    const int intervals = std::clamp(static_cast<int>(height / ValueTickSpacing), 2, 10);
    // The range asked for takes in zero and the band's upper bound even when the readings stay far
    // below it, so the shading keeps its place on the scale. The 5 % on top keeps the highest
    // value off the frame: a high of 40 asks for 42.
    layout.moisture = fmc::NiceScale(
        std::min(0.0, scene_.moistureLow),
        std::max(fmc::ReliableBandHigh / 100.0, scene_.moistureHigh) * 1.05, intervals);
    // Needs the moisture scale first: it takes over that scale's number of intervals, so that its
    // ticks meet the same grid lines. The upper end is at least 1, which keeps a flat gradient
    // from collapsing the axis.
    layout.gradient = fmc::ScaleWithIntervals(std::min(0.0, std::floor(scene_.gradientLow)),
                                              std::max(1.0, scene_.gradientHigh * 1.05),
                                              layout.moisture.intervals());

    // Measures the labels with the same formatting and font that the axes are drawn with; a change
    // to one has to be made to the other, or labels outgrow their margin.
    const auto widest = [&](const fmc::ValueScale& scale) {
        double width = 0;
        for (const double tick : scale.ticks()) {
            width = std::max(
                width, metrics.horizontalAdvance(RegionalTexts::decimal(tick, scale.decimals())));
        }
        return width;
    };
    // From the outside in: padding, the rotated title (one line height across), padding, the
    // widest label and the tick. The title and the label boxes are later placed by the same sums.
    const double left =
        target.left() + Pad + layout.lineHeight + Pad + widest(layout.moisture) + TickLength;
    // Without a gradient axis the margin only holds the right half of a time label centred on a
    // tick at the plot's edge.
    const double right =
        target.right() - Pad -
        (hasGradient() ? layout.lineHeight + Pad + widest(layout.gradient) + TickLength
                       : metrics.horizontalAdvance(QStringLiteral("00:00")) / 2);
    layout.plot = QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), top + height));

    // Time labels at least a date's width apart, so that no two of them, nor the dates under
    // them, meet.
    const double spacing = metrics.horizontalAdvance(QStringLiteral("28.12.2024.")) + 2 * Pad;
    // Clamped while still a double, so that the cast gets a small number. A plot 800 wide with a
    // spacing of 100 asks for at most 8 ticks; a very narrow one still asks for 2.
    const int maxTicks = static_cast<int>(std::clamp(layout.plot.width() / spacing, 2.0, 50.0));
    layout.timeTicks = fmc::AxisTicks(data.axis, scene_.begin, scene_.end, maxTicks);
    return layout;
}

int ChartPainter::columnsFor(const Layout& layout, double deviceScale) {
    // Rounds up so that a partly covered column counts: 400.5 units at a scale of 1.5 are 600.75
    // pixels, so 601 columns. The clamp comes before the cast, because converting a double beyond
    // int's range is undefined.
    return static_cast<int>(
        std::clamp(std::ceil(layout.plot.width() * deviceScale), 1.0, MostColumns));
}

ChartPainter::Lines ChartPainter::lines(double begin, double end, int columns) const {
    const ChartData& data = dataOf(scene_);
    const std::vector<fmc::BlockExtremes>* extremes = scene_.extremes;
    // The extremes are matched to the series by index, so they are used only when there is exactly
    // one per series; otherwise the reduction gets a null pointer in their place.
    const bool withExtremes = extremes != nullptr && extremes->size() == data.series.size();
    Lines lines{begin, end, columns, {}, {}};
    for (std::size_t i = 0; i < data.series.size(); ++i) {
        // Each series adds a list, even one without points, because painting looks the list up by
        // the series' index.
        lines.series.push_back(fmc::MinMaxColumns(data.times, data.series[i].values, begin, end,
                                                  columns,
                                                  withExtremes ? &(*extremes)[i] : nullptr));
    }
    return lines;
}

void ChartPainter::paint(QPainter& painter, const Layout& layout, const Lines& lines) const {
    const ChartData& data = dataOf(scene_);
    const QPalette& colours = scene_.palette;
    const double scale = deviceScale(painter);
    const QRectF& plot = layout.plot;
    const QColor text = colours.color(QPalette::WindowText);
    QColor grid = text;
    grid.setAlphaF(0.15f);
    QColor frame = text;
    frame.setAlphaF(0.6f);

    painter.save();
    // Intersecting keeps a clip the caller has already set, such as a window's region to be
    // repainted. The restore at the end gives the caller back its clip, font and hints.
    painter.setClipRect(layout.target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(layout.font);
    painter.fillRect(layout.target, colours.color(QPalette::Window));
    painter.fillRect(plot, colours.color(QPalette::Base));

    // The band where the meter can tell, between its bounds' heights.
    const double bandTop = layout.y(layout.moisture, fmc::ReliableBandHigh / 100.0);
    const double bandBottom = layout.y(layout.moisture, fmc::ReliableBandLow / 100.0);
    // Heights grow downwards, so the upper bound gives the rectangle's top. Cutting it to the plot
    // keeps the shading out of the margins.
    painter.fillRect(
        QRectF(QPointF(plot.left(), bandTop), QPointF(plot.right(), bandBottom)).intersected(plot),
        bandColour(colours));

    // The grid at the ticks of both axes (the gradient's share the moisture's heights).
    painter.setPen(QPen(grid, 1.0));
    for (const double tick : layout.moisture.ticks()) {
        const double y = snapped(layout.y(layout.moisture, tick), 1.0, scale);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    for (const fmc::TimeTick& tick : layout.timeTicks) {
        const double x = snapped(layout.x(tick.time), 1.0, scale);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }

    paintCurves(painter, layout, lines);

    // The target, the forecast and the markers, over the curves.
    if (scene_.overlay != nullptr && !scene_.overlay->empty()) {
        ChartOverlay::Geometry geometry;
        geometry.plot = plot;
        geometry.begin = layout.begin;
        geometry.end = layout.end;
        // These hold the layout by reference and are valid only while this call runs; the overlay
        // must not keep them. Heights go through the moisture axis, so its values are percent of
        // moisture and never the gradient's.
        geometry.x = [&layout](double time) { return layout.x(time); };
        geometry.y = [&layout](double moisture) { return layout.y(layout.moisture, moisture); };
        geometry.lineHeight = layout.lineHeight;
        geometry.columns = lines.columns;
        scene_.overlay->paint(painter, geometry, colours, data.times);
    }

    // The marked row.
    if (scene_.selectedRow >= 0 &&
        static_cast<std::size_t>(scene_.selectedRow) < data.times.size()) {
        // A negative row means none is marked, and a row past the end is ignored, as when the data
        // has become shorter than the selection. The span check below is needed because the clip
        // here is the whole target: a time outside the view would draw its line through the
        // margins.
        const double time = data.times[static_cast<std::size_t>(scene_.selectedRow)];
        if (time >= layout.begin && time <= layout.end) {
            const double x = snapped(layout.x(time), SelectionWidth, scale);
            painter.setPen(QPen(colours.color(QPalette::Highlight), SelectionWidth));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }

    // Last, so that the frame covers the ends of curves and grid lines at the plot's edges.
    paintAxes(painter, layout);
    painter.restore();
}

void ChartPainter::paint(QPainter& painter, const QRectF& target) const {
    // Works out the layout and walks the reduction anew on each call, which suits a single
    // picture. A caller that repaints the same view keeps both and uses the other overload.
    const Layout laidOut = layout(target);
    paint(painter, laidOut,
          lines(scene_.begin, scene_.end, columnsFor(laidOut, deviceScale(painter))));
}

void ChartPainter::paintCurves(QPainter& painter, const Layout& layout, const Lines& lines) const {
    const ChartData& data = dataOf(scene_);
    const QPalette& colours = scene_.palette;
    const double scale = deviceScale(painter);
    const QRectF& plot = layout.plot;
    // The curves: the moisture series, then the gradient, and the mean last, over the others.
    painter.save();
    // One unit wider than the plot, so that a curve running along an edge keeps its outer half.
    // The restore at the end brings back the target's clip for what is painted next.
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    // Holds the series' original indices, not copies in a new order, because the index also
    // selects the pen, the reduced points and the kept spans. Within each of the two passes the
    // data's order stays.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < data.series.size(); ++i) {
        if (data.series[i].kind != SeriesKind::Mean) {
            order.push_back(i);
        }
    }
    for (std::size_t i = 0; i < data.series.size(); ++i) {
        if (data.series[i].kind == SeriesKind::Mean) {
            order.push_back(i);
        }
    }
    const bool columnByColumn = PaintsPixels(painter);
    for (const std::size_t i : order) {
        // Lines reduced from fewer series than the data now has leave the extra ones undrawn
        // rather than reading past the list.
        if (i >= lines.series.size()) {
            continue;
        }
        const fmc::ValueScale& axis =
            isMoisture(data.series[i].kind) ? layout.moisture : layout.gradient;
        const QPen pen = penOf(data, i, colours);
        const std::vector<fmc::LinePoint>& reduced = lines.series[i];
        if (columnByColumn && reduced.size() > static_cast<std::size_t>(lines.columns)) {
            // Denser than the plot's columns: drawn column by column of device pixels. The
            // painter's transformation only scales and moves (PaintsPixels).
            const QTransform toDevice = painter.deviceTransform();
            // The kept spans are device coordinates, so moving the plot, scaling it or shifting
            // the painter's origin makes them useless and they are all dropped together. Value
            // axes, points and pen width are not compared here. A new colour needs no new spans,
            // since the pen is passed when they are filled.
            if (!lines.spans || lines.spans->plot != plot || lines.spans->toDevice != toDevice) {
                lines.spans =
                    Lines::Spans{plot, toDevice, FirstColumn(toDevice, plot),
                                 std::vector<std::vector<fmc::ColumnSpan>>(lines.series.size())};
            }
            const double left = lines.spans->left;
            // The spans are measured in device pixels, so the pen's width has to be too: 2.75 at a
            // scale of 2 is 5.5.
            const double width = pen.widthF() * scale;
            std::vector<fmc::ColumnSpan>& spans = lines.spans->series[i];
            // An empty list stands for not worked out yet, so each series is computed when it is
            // first drawn and the others are left alone.
            if (spans.empty()) {
                const auto place = [&layout, &axis](const fmc::LinePoint& point) {
                    return QPointF(layout.x(point.time), layout.y(axis, point.value));
                };
                spans = LineColumnSpans(reduced, place, toDevice, plot, width);
            }
            FillColumns(painter, spans, left, pen, width);
            continue;
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPolygonF line;
        // Draws the run of points gathered so far and starts the next. An empty run draws nothing,
        // so a break before the very first point does no harm.
        const auto flush = [&] {
            if (line.size() == 1) {
                // A value alone between missing ones: a dot as wide as the line.
                painter.save();
                painter.setPen(Qt::NoPen);
                painter.setBrush(pen.color());
                const double radius = std::max(pen.widthF(), 1.5);
                painter.drawEllipse(line.front(), radius, radius);
                painter.restore();
            } else if (line.size() > 1) {
                DrawPolylineInPieces(painter, pen, line);
            }
            line.clear();
        };
        for (const fmc::LinePoint& point : reduced) {
            if (point.breakBefore) {
                flush();
            }
            line.append(QPointF(layout.x(point.time), layout.y(axis, point.value)));
        }
        // Breaks only draw the run before them; without this call the last run, or the whole curve
        // when it has no gaps, would be missing.
        flush();
    }
    painter.restore();
}

void ChartPainter::paintAxes(QPainter& painter, const Layout& layout) const {
    const ChartData& data = dataOf(scene_);
    const QPalette& colours = scene_.palette;
    const double scale = deviceScale(painter);
    const QRectF& plot = layout.plot;
    const QColor text = colours.color(QPalette::WindowText);
    QColor frame = text;
    frame.setAlphaF(0.6f);
    // The frame, the ticks and their labels.
    painter.setPen(QPen(frame, 1.0));
    painter.setBrush(Qt::NoBrush);
    // Snapped in the same way as the grid lines, so that the frame, the ticks and the grid meet on
    // the same pixels.
    const double frameLeft = snapped(plot.left(), 1.0, scale);
    const double frameRight = snapped(plot.right(), 1.0, scale);
    const double frameTop = snapped(plot.top(), 1.0, scale);
    const double frameBottom = snapped(plot.bottom(), 1.0, scale);
    painter.drawRect(QRectF(QPointF(frameLeft, frameTop), QPointF(frameRight, frameBottom)));
    const double labelGap = TickLength + 2;
    const auto valueLabels = [&](const fmc::ValueScale& axis, bool onLeft) {
        for (const double tick : axis.ticks()) {
            const double y = snapped(layout.y(axis, tick), 1.0, scale);
            const double edge = onLeft ? frameLeft : frameRight;
            const double outward = onLeft ? -TickLength : TickLength;
            // Set again for each tick, because the label drawn in the round before left the text's
            // pen behind.
            painter.setPen(QPen(frame, 1.0));
            painter.drawLine(QPointF(edge, y), QPointF(edge + outward, y));
            painter.setPen(text);
            const QString label = RegionalTexts::decimal(tick, axis.decimals());
            const QRectF box =
                onLeft ? QRectF(layout.target.left(), y - layout.lineHeight / 2,
                                edge - labelGap - layout.target.left(), layout.lineHeight)
                       : QRectF(edge + labelGap, y - layout.lineHeight / 2,
                                layout.target.right() - edge - labelGap, layout.lineHeight);
            painter.drawText(box, (onLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             label);
        }
    };
    valueLabels(layout.moisture, true);
    if (hasGradient()) {
        valueLabels(layout.gradient, false);
    }

    // The axes' titles, along the axes.
    painter.setPen(text);
    // Moves the origin to the title's middle before turning, so that the text turns about its own
    // centre. The box is as wide as the plot is high, since its width runs along the axis after
    // the turn. An angle of -90 reads upwards, 90 downwards.
    const auto title = [&](const QString& name, double x, double angle) {
        painter.save();
        painter.translate(x, plot.center().y());
        painter.rotate(angle);
        painter.drawText(
            QRectF(-plot.height() / 2, -layout.lineHeight / 2, plot.height(), layout.lineHeight),
            Qt::AlignCenter, name);
        painter.restore();
    };
    title(MoistureTitle, layout.target.left() + Pad + layout.lineHeight / 2, -90);
    if (hasGradient()) {
        title(GradientTitle, layout.target.right() - Pad - layout.lineHeight / 2, 90);
    }

    // The time labels, centred under their ticks and kept inside the target.
    const QFontMetricsF metrics(layout.font);
    for (const fmc::TimeTick& tick : layout.timeTicks) {
        const double x = snapped(layout.x(tick.time), 1.0, scale);
        painter.setPen(QPen(frame, 1.0));
        painter.drawLine(QPointF(x, frameBottom), QPointF(x, frameBottom + TickLength));
        painter.setPen(text);
        double lineTop = frameBottom + TickLength + 1;
        for (const std::string& line : {tick.label, tick.context}) {
            const QString label = QString::fromStdString(line);
            const double width = metrics.horizontalAdvance(label);
            // In a target from 0 to 400, a label 60 wide under a tick at 395 would start at 365
            // and run out to 425; the clamp moves it back to 334.
            const double left = std::clamp(x - width / 2, layout.target.left() + Pad,
                                           layout.target.right() - Pad - width);
            // Text drawn at a point sits with its baseline there, so the ascent is added to the
            // line's top. The same holds for the legend's names below.
            painter.drawText(QPointF(left, lineTop + layout.ascent), label);
            lineTop += layout.lineHeight;
        }
    }

    // The legend: a sample of each series' line and its name.
    for (const Layout::LegendItem& item : layout.legend) {
        // The sample uses the curve's own pen, so it shows the same colour, width and dashes. The
        // item's index refers to the data the layout was made from, so a layout must not outlive a
        // change of the series.
        painter.setPen(penOf(data, item.series, colours));
        painter.drawLine(item.at, item.at + QPointF(LegendSample, 0));
        painter.setPen(text);
        painter.drawText(QPointF(item.at.x() + LegendSample + Pad,
                                 item.at.y() - layout.lineHeight / 2 + layout.ascent),
                         data.series[item.series].name);
    }
}
