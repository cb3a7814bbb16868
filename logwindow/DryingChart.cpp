#include "DryingChart.h"

#include "AxisTicks.h"
#include "ColumnSpans.h"
#include "PolylinePieces.h"
#include "RegionalTexts.h"
#include "ReliableBand.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <span>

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

// The narrowest visible span, in seconds: closer than a minute a log has nothing more to show.
constexpr double MinimumSpan = 60;
// A run of a single time is shown an hour wide around it.
constexpr double SingleTimeSpan = 3600;
// One notch of the wheel, and one press of + or -, zooms by these factors; an arrow key pans by
// this part of the visible span.
constexpr double WheelZoom = 0.8;
constexpr double KeyZoom = 2.0 / 3.0;
constexpr double KeyPan = 0.1;
// The most columns a curve is reduced to, for any target (a printed page at a high resolution).
constexpr double MaxColumns = 16384;
// A drag narrower than this, in device-independent pixels, is a click.
constexpr double MinimumDragWidth = 3;

// Spacing of the layout, in device-independent pixels.
constexpr double Pad = 6;
constexpr double TickLength = 4;
constexpr double LegendSample = 24;
constexpr double LegendGap = 16;
// A value axis gets a tick at most every so many pixels of height.
constexpr double ValueTickSpacing = 36;

const QString MoistureTitle = QStringLiteral("vlaga (%)");
const QString GradientTitle = QStringLiteral("gradijent");
const QString Missing = QString::fromUtf8("—");

bool isMoisture(SeriesKind kind) {
    return kind != SeriesKind::Gradient;
}

// Screen readers meet the chart as a chart; Qt gives a widget of a class of its own the role of a
// plain client area. The name and the description are the widget's own.
QAccessibleInterface* chartInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("DryingChart") && object != nullptr && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    }
    return nullptr;
}

// Where the mouse reaches the plot: its area and a few pixels around, so that a click on the
// pixel at either end still reaches the first or the last row.
constexpr double MouseReach = 3;
bool onPlot(const QRectF& plot, QPointF at) {
    return plot.adjusted(-MouseReach, -MouseReach, MouseReach, MouseReach).contains(at);
}

QString valueText(SeriesKind kind, float value) {
    if (!std::isfinite(value)) {
        return Missing;
    }
    return kind == SeriesKind::Gradient ? RegionalTexts::decimal(value, 2)
                                        : RegionalTexts::decimal(value, 1) + QStringLiteral(" %");
}

// The colour of each series and its pen. The mean is drawn in the palette's text colour, which
// reads on the plot's background by the palette's own design.
QColor colourOf(const ChartData& data, std::size_t index, const QPalette& palette) {
    const SeriesKind kind = data.series[index].kind;
    int probe = 0;
    for (std::size_t i = 0; i < index; ++i) {
        probe += data.series[i].kind == SeriesKind::Probe ? 1 : 0;
    }
    return DryingChart::seriesColour(kind, probe, palette);
}

QPen penOf(const ChartData& data, std::size_t index, const QPalette& palette) {
    QPen pen(colourOf(data, index, palette));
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
        pen.setDashPattern({4, 3});
        break;
    case SeriesKind::Gradient:
        pen.setWidthF(GradientWidth);
        pen.setDashPattern({6, 2, 1.5, 2});
        break;
    }
    return pen;
}

// How many device pixels one logical unit of the painter covers.
double deviceScale(const QPainter& painter) {
    const QTransform transform = painter.deviceTransform();
    const double scale = std::hypot(transform.m11(), transform.m12());
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// A line of `width` across `at`, moved so that both its edges fall on device pixel boundaries:
// grid lines and ticks stay sharp at any scale.
double snapped(double at, double width, double scale) {
    const double deviceWidth = std::max(1.0, std::round(width * scale));
    return (std::round(at * scale - deviceWidth / 2) + deviceWidth / 2) / scale;
}

// Whether the painter fills device pixels that a curve can be drawn into column by column: an
// image or a window, drawn on unrotated. A printer or a PDF gets lines, which stay lines.
bool paintsPixels(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster &&
           painter.deviceTransform().type() <= QTransform::TxScale;
}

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
    double at = std::fmod(along, period);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        at -= std::max<qreal>(pattern[i], 0) * penWidth;
        if (at < 0) {
            return i % 2 == 0;
        }
    }
    return true;
}

// Fills `spans` (ColumnSpans) in `colour`, columns counted from the device pixel `left`: each
// span's whole pixels as one rectangle, and the pixels it covers only in part at its top and
// bottom in the colour weighed by how much of them it covers, as an antialiased edge. Filled so,
// with antialiasing off, every rectangle takes the rasterizer's quickest way; antialiased, a
// column's rectangle would be covered scanline by scanline. A dashed pen's dashes follow the time
// axis: only the columns in its dashes are filled.
void fillColumns(QPainter& painter, const std::vector<fmc::ColumnSpan>& spans, double left,
                 const QPen& pen, double penWidth) {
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

// The widget's font in pixels, so that a painter of any resolution (a printer's) draws it at the
// same size in the painter's logical units.
QFont pixelFont(const QFont& font) {
    QFont pixels = font;
    pixels.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    return pixels;
}

} // namespace

// Where everything goes in a target rectangle, worked out from the widget's font and the data's
// extent; nothing here walks the rows.
struct DryingChart::Layout {
    QRectF target;
    QRectF plot;
    QFont font;
    double lineHeight = 0;
    double ascent = 0;
    fmc::ValueScale moisture;
    fmc::ValueScale gradient;
    std::vector<fmc::TimeTick> timeTicks;
    struct LegendItem {
        QPointF at; // the left end of the sample line, on the middle of the text
        std::size_t series;
    };
    std::vector<LegendItem> legend;
    double begin = 0;
    double end = 1;

    double x(double time) const {
        return plot.left() + (time - begin) / (end - begin) * plot.width();
    }
    // A value's height, kept within a few plot heights of the plot so that a value far off the
    // scale stays a coordinate the rasteriser can take.
    double y(const fmc::ValueScale& scale, double value) const {
        const double at =
            plot.bottom() - (value - scale.low) / (scale.high - scale.low) * plot.height();
        return std::clamp(std::isfinite(at) ? at : plot.bottom(), plot.top() - 4 * plot.height(),
                          plot.bottom() + 4 * plot.height());
    }
};

DryingChart::DryingChart(QWidget* parent) : QWidget(parent) {
    // Once, before a screen reader can first ask for a chart.
    static const bool accessible = [] {
        QAccessible::installFactory(&chartInterface);
        return true;
    }();
    (void)accessible;
    // Tab reaches the chart, and its keys work once it has the focus (a frame shows it).
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QString::fromUtf8("Kriva sušenja"));
    dataChanged();
}

QColor DryingChart::seriesColour(SeriesKind kind, int probe, const QPalette& palette) {
    switch (kind) {
    case SeriesKind::Probe:
        return QColor(ProbeColours[static_cast<std::size_t>(std::abs(probe % 4))]);
    case SeriesKind::Mean:
        return palette.color(QPalette::Text);
    case SeriesKind::Emc:
        return QColor(EmcColour);
    case SeriesKind::Gradient:
        return QColor(GradientColour);
    }
    return palette.color(QPalette::Text);
}

QColor DryingChart::bandColour(const QPalette& palette) {
    // A light tint of the highlight over the plot's background: visible, never louder than a line.
    const QColor base = palette.color(QPalette::Base).toRgb();
    const QColor tint = palette.color(QPalette::Highlight).toRgb();
    constexpr double share = 0.10;
    const auto mix = [](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()),
                  mix(base.blue(), tint.blue()));
}

bool DryingChart::setData(ChartData data) {
    if (data.times.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    for (std::size_t i = 0; i < data.times.size(); ++i) {
        if (!std::isfinite(data.times[i]) || (i > 0 && data.times[i] < data.times[i - 1])) {
            return false;
        }
    }
    data_ = std::move(data);
    dataChanged();
    return true;
}

void DryingChart::dataChanged() {
    takeRunExtent();
    moistureLow_ = moistureHigh_ = 0;
    gradientLow_ = gradientHigh_ = 0;
    hasGradient_ = false;
    extremes_.clear();
    for (const ChartSeries& series : data_.series) {
        extremes_.emplace_back(series.values);
        hasGradient_ = hasGradient_ || !isMoisture(series.kind);
    }
    takeValueRange(0);
    begin_ = runBegin_;
    end_ = runEnd_;
    selectedRow_ = -1;
    hoverRow_ = -1;
    linesValid_ = false;
    setAccessibleDescription(summaryText());
    update();
    emit visibleRangeChanged(begin_, end_);
}

void DryingChart::takeRunExtent() {
    const auto& times = data_.times;
    if (times.empty()) {
        runBegin_ = 0;
        runEnd_ = SingleTimeSpan;
    } else if (times.back() - times.front() < MinimumSpan) {
        const double middle = times.front() + (times.back() - times.front()) / 2;
        runBegin_ = middle - SingleTimeSpan / 2;
        runEnd_ = middle + SingleTimeSpan / 2;
    } else {
        runBegin_ = times.front();
        runEnd_ = times.back();
    }
    dataRunEnd_ = runEnd_;
    runEnd_ = overlay_.runEnd(runBegin_, dataRunEnd_);
}

void DryingChart::takeValueRange(std::size_t from) {
    for (const ChartSeries& series : data_.series) {
        const bool moisture = isMoisture(series.kind);
        double& low = moisture ? moistureLow_ : gradientLow_;
        double& high = moisture ? moistureHigh_ : gradientHigh_;
        for (std::size_t row = from; row < series.values.size(); ++row) {
            const float value = series.values[row];
            if (std::isfinite(value)) {
                low = std::min(low, static_cast<double>(value));
                high = std::max(high, static_cast<double>(value));
            }
        }
    }
}

bool DryingChart::appendRows(ChartData data) {
    const std::size_t before = data_.times.size();
    if (data.times.size() < before || data.times.size() > static_cast<std::size_t>(INT_MAX) ||
        data.series.size() != data_.series.size()) {
        return false;
    }
    for (std::size_t i = before; i < data.times.size(); ++i) {
        if (!std::isfinite(data.times[i]) || (i > 0 && data.times[i] < data.times[i - 1])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < data.series.size(); ++i) {
        if (data.series[i].kind != data_.series[i].kind) {
            return false;
        }
    }
    // The end of the run in view: the whole run, or a span that reaches its end.
    const bool wholeRun = begin_ <= runBegin_ && end_ >= runEnd_;
    const bool atEnd = end_ >= dataRunEnd_; // the last row in view (the forecast beyond it or not)
    const double span = end_ - begin_;
    // A span that ends before the last row stays as it was drawn: the rows after it are not in
    // it, nor is the row its line goes on to. (The rows before are read from the new data: the
    // lists a view showed may have moved.)
    const bool pastOnly = !atEnd && before > 0 && end_ < data.times[before - 1];
    data_ = std::move(data);
    takeRunExtent();
    for (std::size_t i = 0; i < data_.series.size(); ++i) {
        extremes_[i].Extend(data_.series[i].values);
    }
    const double moistureLow = moistureLow_, moistureHigh = moistureHigh_;
    const double gradientLow = gradientLow_, gradientHigh = gradientHigh_;
    takeValueRange(before);
    const bool sameAxes = moistureLow == moistureLow_ && moistureHigh == moistureHigh_ &&
                          gradientLow == gradientLow_ && gradientHigh == gradientHigh_;
    linesValid_ = linesValid_ && pastOnly && sameAxes;
    if (wholeRun) {
        begin_ = runBegin_;
        end_ = runEnd_;
    } else if (atEnd) {
        end_ = runEnd_;
        begin_ = std::max(runBegin_, runEnd_ - span);
    }
    setAccessibleDescription(summaryText());
    update();
    if (wholeRun || atEnd) {
        emit visibleRangeChanged(begin_, end_);
    }
    return true;
}

void DryingChart::setOverlay(ChartOverlay overlay) {
    const bool wholeRun = begin_ == runBegin_ && end_ == runEnd_;
    overlay_ = std::move(overlay);
    runEnd_ = overlay_.runEnd(runBegin_, dataRunEnd_);
    if (wholeRun) {
        begin_ = runBegin_;
        end_ = runEnd_;
        emit visibleRangeChanged(begin_, end_);
    } else {
        setRange(begin_, end_); // kept inside the run as it is now
    }
    update();
}

void DryingChart::setVisibleRange(double begin, double end) {
    if (!std::isfinite(begin) || !std::isfinite(end)) {
        return;
    }
    setRange(std::min(begin, end), std::max(begin, end));
}

void DryingChart::setRange(double begin, double end) {
    const double run = runEnd_ - runBegin_;
    double span = end - begin;
    if (!(span >= MinimumSpan)) {
        const double middle = begin + span / 2;
        span = std::min(MinimumSpan, run);
        begin = middle - span / 2;
    }
    if (span >= run) {
        begin = runBegin_;
        span = run;
    }
    begin = std::clamp(begin, runBegin_, runEnd_ - span);
    end = begin + span;
    if (begin == begin_ && end == end_) {
        return;
    }
    begin_ = begin;
    end_ = end;
    // The mouse still over the plot now points at another time: the reading box follows it.
    if (hoverRow_ >= 0) {
        hoverRow_ = rowUnderMouse();
    }
    update();
    emit visibleRangeChanged(begin_, end_);
}

int DryingChart::rowUnderMouse() const {
    return onPlot(plotRect(), QPointF(hoverPos_)) ? nearestRow(timeAtX(hoverPos_.x())) : -1;
}

void DryingChart::showAll() {
    setRange(runBegin_, runEnd_);
}

void DryingChart::zoom(double factor, double time) {
    if (!(factor > 0) || !std::isfinite(factor) || !std::isfinite(time)) {
        return;
    }
    time = std::clamp(time, begin_, end_);
    setRange(time - (time - begin_) * factor, time + (end_ - time) * factor);
}

void DryingChart::pan(double fraction) {
    const double shift = (end_ - begin_) * fraction;
    setRange(begin_ + shift, end_ + shift);
}

void DryingChart::selectRow(int row) {
    const int selected = row >= 0 && static_cast<std::size_t>(row) < data_.times.size() ? row : -1;
    if (selected >= 0) {
        // A row chosen elsewhere (in the table) is marked where the user sees it.
        const double time = data_.times[static_cast<std::size_t>(selected)];
        if (time < begin_ || time > end_) {
            const double span = end_ - begin_;
            setRange(time - span / 2, time + span / 2);
        }
    }
    if (selected != selectedRow_) {
        selectedRow_ = selected;
        update();
    }
}

void DryingChart::step(int rows) {
    const auto& times = data_.times;
    if (times.empty()) {
        return;
    }
    const int last = static_cast<int>(times.size() - 1);
    int row = 0;
    if (selectedRow_ >= 0) {
        row = std::clamp(selectedRow_ + rows, 0, last);
        if (row == selectedRow_) {
            return;
        }
    } else {
        // Without a mark, forward starts at the first row in view, back at the last one (the
        // nearest row where none is in view).
        const auto first = std::lower_bound(times.begin(), times.end(), begin_) - times.begin();
        const auto past = std::upper_bound(times.begin(), times.end(), end_) - times.begin();
        row = static_cast<int>(rows > 0 ? first : past - 1);
    }
    emit rowChosen(std::clamp(row, 0, last));
}

int DryingChart::nearestRow(double time) const {
    const auto& times = data_.times;
    if (times.empty() || std::isnan(time)) {
        return -1;
    }
    const auto after = std::lower_bound(times.begin(), times.end(), time);
    if (after == times.begin()) {
        return 0;
    }
    if (after == times.end()) {
        return static_cast<int>(times.size() - 1);
    }
    const auto before = after - 1;
    const auto nearest = time - *before <= *after - time ? before : after;
    return static_cast<int>(nearest - times.begin());
}

QStringList DryingChart::readingText(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= data_.times.size()) {
        return {};
    }
    const auto at = static_cast<std::size_t>(row);
    QStringList lines{RegionalTexts::axisPoint(data_.axis, data_.times[at])};
    for (const ChartSeries& series : data_.series) {
        const float value =
            at < series.values.size() ? series.values[at] : std::numeric_limits<float>::quiet_NaN();
        lines << series.name + QStringLiteral(": ") + valueText(series.kind, value);
    }
    return lines;
}

QRectF DryingChart::plotRect() const {
    return layoutFor(QRectF(rect())).plot;
}

double DryingChart::xOfTime(double time) const {
    const QRectF plot = plotRect();
    return plot.left() + (time - begin_) / (end_ - begin_) * plot.width();
}

double DryingChart::timeAtX(double x) const {
    const QRectF plot = plotRect();
    return begin_ + (x - plot.left()) / plot.width() * (end_ - begin_);
}

double DryingChart::yOfMoisture(double moisture) const {
    const Layout layout = layoutFor(QRectF(rect()));
    return layout.y(layout.moisture, moisture);
}

QString DryingChart::summaryText() const {
    if (data_.times.empty()) {
        return QString::fromUtf8("Nema očitavanja.");
    }
    QString text = QString::fromUtf8("Sušenje od %1 do %2")
                       .arg(RegionalTexts::axisPoint(data_.axis, data_.times.front()),
                            RegionalTexts::axisPoint(data_.axis, data_.times.back()));
    const auto mean =
        std::find_if(data_.series.begin(), data_.series.end(),
                     [](const ChartSeries& series) { return series.kind == SeriesKind::Mean; });
    if (mean == data_.series.end()) {
        return text + QString::fromUtf8(", bez prosečne vlage.");
    }
    // The first and the last value of the mean, looked for from either end: a copy of the finite
    // values of a million rows would cost more than the rest of the summary.
    const auto values = std::span<const float>(mean->values)
                            .first(std::min(mean->values.size(), data_.times.size()));
    const auto finite = [](float value) { return std::isfinite(value); };
    const auto first = std::find_if(values.begin(), values.end(), finite);
    if (first == values.end()) {
        return text + QString::fromUtf8(", bez prosečne vlage.");
    }
    const auto last = std::find_if(values.rbegin(), values.rend(), finite);
    return text + QString::fromUtf8("; prosečna vlaga od %1 do %2.")
                      .arg(valueText(SeriesKind::Mean, *first), valueText(SeriesKind::Mean, *last));
}

DryingChart::Layout DryingChart::layoutFor(const QRectF& target) const {
    Layout layout;
    layout.target = target;
    layout.font = pixelFont(font());
    const QFontMetricsF metrics(layout.font);
    layout.lineHeight = metrics.height();
    layout.ascent = metrics.ascent();
    layout.begin = begin_;
    layout.end = end_;

    // The legend flows in rows across the top.
    double x = target.left() + Pad;
    double y = target.top() + Pad + layout.lineHeight / 2;
    for (std::size_t i = 0; i < data_.series.size(); ++i) {
        const double width =
            LegendSample + Pad + metrics.horizontalAdvance(data_.series[i].name) + LegendGap;
        if (x + width > target.right() && x > target.left() + Pad) {
            x = target.left() + Pad;
            y += layout.lineHeight;
        }
        layout.legend.push_back({QPointF(x, y), i});
        x += width;
    }
    const double top =
        data_.series.empty() ? target.top() + Pad + layout.lineHeight / 2 : y + layout.lineHeight;
    // Below the plot: the ticks, their labels and the dates or years under them.
    const double bottom = target.bottom() - Pad - 2 * layout.lineHeight - TickLength;
    const double height = std::max(1.0, bottom - top);

    const int intervals = std::clamp(static_cast<int>(height / ValueTickSpacing), 2, 10);
    layout.moisture =
        fmc::NiceScale(std::min(0.0, moistureLow_),
                       std::max(fmc::ReliableBandHigh / 100.0, moistureHigh_) * 1.05, intervals);
    layout.gradient =
        fmc::ScaleWithIntervals(std::min(0.0, std::floor(gradientLow_)),
                                std::max(1.0, gradientHigh_ * 1.05), layout.moisture.intervals());

    const auto widest = [&](const fmc::ValueScale& scale) {
        double width = 0;
        for (const double tick : scale.ticks()) {
            width = std::max(
                width, metrics.horizontalAdvance(RegionalTexts::decimal(tick, scale.decimals())));
        }
        return width;
    };
    const double left =
        target.left() + Pad + layout.lineHeight + Pad + widest(layout.moisture) + TickLength;
    const double right =
        target.right() - Pad -
        (hasGradient_ ? layout.lineHeight + Pad + widest(layout.gradient) + TickLength
                      : metrics.horizontalAdvance(QStringLiteral("00:00")) / 2);
    layout.plot = QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), top + height));

    // Time labels at least a date's width apart, so that no two of them, nor the dates under
    // them, meet.
    const double spacing = metrics.horizontalAdvance(QStringLiteral("28.12.2024.")) + 2 * Pad;
    const int maxTicks = static_cast<int>(std::clamp(layout.plot.width() / spacing, 2.0, 50.0));
    layout.timeTicks = fmc::AxisTicks(data_.axis, begin_, end_, maxTicks);
    return layout;
}

DryingChart::Lines DryingChart::linesFor(double begin, double end, int columns) const {
    Lines lines{begin, end, columns, {}, {}};
    for (std::size_t i = 0; i < data_.series.size(); ++i) {
        lines.series.push_back(fmc::MinMaxColumns(data_.times, data_.series[i].values, begin, end,
                                                  columns, &extremes_[i]));
    }
    return lines;
}

const DryingChart::Lines& DryingChart::screenLines(const Layout& layout) {
    const int columns = static_cast<int>(
        std::clamp(std::ceil(layout.plot.width() * devicePixelRatioF()), 1.0, MaxColumns));
    if (!linesValid_ || lines_.begin != begin_ || lines_.end != end_ || lines_.columns != columns) {
        lines_ = linesFor(begin_, end_, columns);
        linesValid_ = true;
    }
    return lines_;
}

void DryingChart::paintChart(QPainter& painter, const Layout& layout, const Lines& lines) const {
    const QPalette& colours = palette();
    const double scale = deviceScale(painter);
    const QRectF& plot = layout.plot;
    const QColor text = colours.color(QPalette::WindowText);
    QColor grid = text;
    grid.setAlphaF(0.15f);
    QColor frame = text;
    frame.setAlphaF(0.6f);

    painter.save();
    painter.setClipRect(layout.target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(layout.font);
    painter.fillRect(layout.target, colours.color(QPalette::Window));
    painter.fillRect(plot, colours.color(QPalette::Base));

    // The band where the meter can tell, between its bounds' heights.
    const double bandTop = layout.y(layout.moisture, fmc::ReliableBandHigh / 100.0);
    const double bandBottom = layout.y(layout.moisture, fmc::ReliableBandLow / 100.0);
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

    // The curves: the moisture series, then the gradient, and the mean last, over the others.
    painter.save();
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < data_.series.size(); ++i) {
        if (data_.series[i].kind != SeriesKind::Mean) {
            order.push_back(i);
        }
    }
    for (std::size_t i = 0; i < data_.series.size(); ++i) {
        if (data_.series[i].kind == SeriesKind::Mean) {
            order.push_back(i);
        }
    }
    const bool columnByColumn = paintsPixels(painter);
    for (const std::size_t i : order) {
        if (i >= lines.series.size()) {
            continue;
        }
        const fmc::ValueScale& axis =
            isMoisture(data_.series[i].kind) ? layout.moisture : layout.gradient;
        const QPen pen = penOf(data_, i, colours);
        const std::vector<fmc::LinePoint>& reduced = lines.series[i];
        if (columnByColumn && reduced.size() > static_cast<std::size_t>(lines.columns)) {
            // Denser than the plot's columns: drawn column by column of device pixels. The
            // painter's transformation only scales and moves (paintsPixels).
            const QTransform toDevice = painter.deviceTransform();
            if (!lines.spans || lines.spans->plot != plot || lines.spans->toDevice != toDevice) {
                lines.spans = Lines::Spans{
                    plot, toDevice, std::floor(toDevice.m11() * plot.left() + toDevice.dx()),
                    std::vector<std::vector<fmc::ColumnSpan>>(lines.series.size())};
            }
            const double left = lines.spans->left;
            const double width = pen.widthF() * scale;
            std::vector<fmc::ColumnSpan>& spans = lines.spans->series[i];
            if (spans.empty()) {
                std::vector<fmc::PlotPoint> points;
                points.reserve(reduced.size());
                for (const fmc::LinePoint& point : reduced) {
                    points.push_back({toDevice.m11() * layout.x(point.time) + toDevice.dx() - left,
                                      toDevice.m22() * layout.y(axis, point.value) + toDevice.dy(),
                                      point.breakBefore});
                }
                const double right = std::ceil(toDevice.m11() * plot.right() + toDevice.dx());
                const int columns = static_cast<int>(std::clamp(right - left, 1.0, MaxColumns));
                spans = fmc::ColumnSpans(points, columns, width);
            }
            fillColumns(painter, spans, left, pen, width);
            continue;
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPolygonF line;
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
        flush();
    }
    painter.restore();

    // The target, the forecast and the markers, over the curves.
    if (!overlay_.empty()) {
        ChartOverlay::Geometry geometry;
        geometry.plot = plot;
        geometry.begin = layout.begin;
        geometry.end = layout.end;
        geometry.x = [&layout](double time) { return layout.x(time); };
        geometry.y = [&layout](double moisture) { return layout.y(layout.moisture, moisture); };
        geometry.lineHeight = layout.lineHeight;
        geometry.columns = lines.columns;
        overlay_.paint(painter, geometry, colours, data_.times);
    }

    // The marked row.
    if (selectedRow_ >= 0 && static_cast<std::size_t>(selectedRow_) < data_.times.size()) {
        const double time = data_.times[static_cast<std::size_t>(selectedRow_)];
        if (time >= layout.begin && time <= layout.end) {
            const double x = snapped(layout.x(time), SelectionWidth, scale);
            painter.setPen(QPen(colours.color(QPalette::Highlight), SelectionWidth));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }

    // The frame, the ticks and their labels.
    painter.setPen(QPen(frame, 1.0));
    painter.setBrush(Qt::NoBrush);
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
    if (hasGradient_) {
        valueLabels(layout.gradient, false);
    }

    // The axes' titles, along the axes.
    painter.setPen(text);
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
    if (hasGradient_) {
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
            const double left = std::clamp(x - width / 2, layout.target.left() + Pad,
                                           layout.target.right() - Pad - width);
            painter.drawText(QPointF(left, lineTop + layout.ascent), label);
            lineTop += layout.lineHeight;
        }
    }

    // The legend: a sample of each series' line and its name.
    for (const Layout::LegendItem& item : layout.legend) {
        painter.setPen(penOf(data_, item.series, colours));
        painter.drawLine(item.at, item.at + QPointF(LegendSample, 0));
        painter.setPen(text);
        painter.drawText(QPointF(item.at.x() + LegendSample + Pad,
                                 item.at.y() - layout.lineHeight / 2 + layout.ascent),
                         data_.series[item.series].name);
    }
    painter.restore();
}

void DryingChart::render(QPainter& painter, const QRectF& target) const {
    const Layout layout = layoutFor(target);
    const int columns = static_cast<int>(
        std::clamp(std::ceil(layout.plot.width() * deviceScale(painter)), 1.0, MaxColumns));
    if (linesValid_ && lines_.begin == begin_ && lines_.end == end_ && lines_.columns == columns) {
        paintChart(painter, layout, lines_);
    } else {
        paintChart(painter, layout, linesFor(begin_, end_, columns));
    }
}

QImage DryingChart::toImage(QSize size, qreal scale) const {
    if (size.isEmpty() || !(scale > 0) || !std::isfinite(scale)) {
        return {};
    }
    QImage image(QSizeF(size.width() * scale, size.height() * scale).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return image;
    }
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void DryingChart::paintReading(QPainter& painter, const Layout& layout) const {
    const QPalette& colours = palette();
    const QRectF& plot = layout.plot;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(layout.font);

    // The rectangle being dragged: the time span that a release zooms to.
    if (dragging_) {
        const double from =
            std::clamp<double>(std::min(pressPos_.x(), dragPos_.x()), plot.left(), plot.right());
        const double to =
            std::clamp<double>(std::max(pressPos_.x(), dragPos_.x()), plot.left(), plot.right());
        QColor fill = colours.color(QPalette::Highlight);
        fill.setAlphaF(0.25f);
        painter.setPen(QPen(colours.color(QPalette::Highlight), 1.0));
        painter.setBrush(fill);
        painter.drawRect(QRectF(QPointF(from, plot.top()), QPointF(to, plot.bottom())));
    }

    // The nearest row's readings, in a box beside the mouse, kept inside the widget.
    if (hoverRow_ >= 0 && static_cast<std::size_t>(hoverRow_) < data_.times.size() && !dragging_) {
        const auto row = static_cast<std::size_t>(hoverRow_);
        const double time = data_.times[row];
        QColor marker = colours.color(QPalette::WindowText);
        marker.setAlphaF(0.5f);
        painter.setPen(QPen(marker, 1.0, Qt::DotLine));
        const double x = layout.x(time);
        if (x >= plot.left() && x <= plot.right()) {
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }

        const QFontMetricsF metrics(layout.font);
        const QStringList lines = readingText(hoverRow_);
        double width = 0;
        for (const QString& line : lines) {
            width = std::max(width, metrics.horizontalAdvance(line));
        }
        const double swatch = layout.lineHeight * 0.6;
        const QSizeF size(width + swatch + 3 * Pad, lines.size() * layout.lineHeight + 2 * Pad);
        QPointF at = QPointF(hoverPos_) + QPointF(16, 16);
        if (at.x() + size.width() > layout.target.right()) {
            at.setX(hoverPos_.x() - 16 - size.width());
        }
        if (at.y() + size.height() > layout.target.bottom()) {
            at.setY(hoverPos_.y() - 16 - size.height());
        }
        at.setX(std::max(at.x(), layout.target.left()));
        at.setY(std::max(at.y(), layout.target.top()));
        const QRectF box(at, size);
        painter.setPen(QPen(colours.color(QPalette::ToolTipText), 1.0));
        painter.setBrush(colours.color(QPalette::ToolTipBase));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        for (int i = 0; i < lines.size(); ++i) {
            const double top = box.top() + Pad + i * layout.lineHeight;
            double textLeft = box.left() + Pad;
            if (i > 0) {
                const std::size_t series = static_cast<std::size_t>(i - 1);
                painter.fillRect(
                    QRectF(textLeft, top + (layout.lineHeight - swatch) / 2, swatch, swatch),
                    colourOf(data_, series, colours));
                textLeft += swatch + Pad;
            }
            painter.setPen(colours.color(QPalette::ToolTipText));
            painter.drawText(QPointF(textLeft, top + layout.ascent), lines[i]);
        }
    }

    // The keyboard focus: a line around the plot in the highlight colour.
    if (hasFocus()) {
        painter.setPen(QPen(colours.color(QPalette::Highlight), 1.0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
}

QSize DryingChart::sizeHint() const {
    return QSize(640, 360);
}

QSize DryingChart::minimumSizeHint() const {
    return QSize(240, 160);
}

void DryingChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Layout layout = layoutFor(QRectF(rect()));
    paintChart(painter, layout, screenLines(layout));
    paintReading(painter, layout);
}

void DryingChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void DryingChart::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        update();
        break;
    default:
        break;
    }
}

void DryingChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !onPlot(plotRect(), event->position())) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressPos_ = dragPos_ = event->position().toPoint();
    event->accept();
}

void DryingChart::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    hoverPos_ = at.toPoint();
    hoverRow_ = rowUnderMouse();
    if (pressed_) {
        dragPos_ = at.toPoint();
        if ((dragPos_ - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
            dragging_ = true;
        }
    }
    update();
}

void DryingChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const double x = event->position().x();
    hoverPos_ = event->position().toPoint();
    hoverRow_ = rowUnderMouse();
    if (dragging_ && std::abs(x - pressPos_.x()) >= MinimumDragWidth) {
        const QRectF plot = plotRect();
        const double from =
            std::clamp<double>(std::min<double>(x, pressPos_.x()), plot.left(), plot.right());
        const double to =
            std::clamp<double>(std::max<double>(x, pressPos_.x()), plot.left(), plot.right());
        setRange(timeAtX(from), timeAtX(to));
    } else {
        const int row = nearestRow(timeAtX(pressPos_.x()));
        if (row >= 0) {
            emit rowChosen(row);
        }
    }
    pressed_ = false;
    dragging_ = false;
    update();
    event->accept();
}

void DryingChart::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    pressed_ = false;
    dragging_ = false;
    showAll();
    event->accept();
}

void DryingChart::wheelEvent(QWheelEvent* event) {
    // A notch (120) away from the user zooms in; a touchpad's smaller steps zoom in proportion.
    const double notches = std::clamp(event->angleDelta().y() / 120.0, -10.0, 10.0);
    if (notches == 0) {
        event->ignore();
        return;
    }
    hoverPos_ = event->position().toPoint();
    hoverRow_ = rowUnderMouse();
    const QRectF plot = plotRect();
    const double x = std::clamp(event->position().x(), plot.left(), plot.right());
    zoom(std::pow(WheelZoom, notches), timeAtX(x));
    event->accept();
}

void DryingChart::keyPressEvent(QKeyEvent* event) {
    const double middle = begin_ + (end_ - begin_) / 2;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoom(KeyZoom, middle);
        break;
    case Qt::Key_Minus:
        zoom(1 / KeyZoom, middle);
        break;
    case Qt::Key_Left:
        pan(-KeyPan);
        break;
    case Qt::Key_Right:
        pan(KeyPan);
        break;
    case Qt::Key_Home:
        showAll();
        break;
    case Qt::Key_Up:
        step(-1);
        break;
    case Qt::Key_Down:
        step(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selectedRow_ < 0) {
            QWidget::keyPressEvent(event);
            return;
        }
        emit rowActivated(selectedRow_);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DryingChart::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (hoverRow_ != -1) {
        hoverRow_ = -1;
        update();
    }
}
