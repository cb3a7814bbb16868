#include "DryingChart.h"

#include "ChartTexts.h"
#include "ReadingBox.h"
#include "RunEndRoom.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The narrowest visible span, in seconds: closer than a minute a log has nothing more to show.
constexpr double MinimumSpan = 60;
// A run of a single time is shown an hour wide around it.
constexpr double SingleTimeSpan = 3600;
// One notch of the wheel, and one press of + or -, zooms by these factors; an arrow key pans by
// this part of the visible span.
constexpr double WheelZoom = 0.8;
constexpr double KeyZoom = 2.0 / 3.0;
constexpr double KeyPan = 0.1;
// A drag narrower than this, in device-independent pixels, is a click.
constexpr double MinimumDragWidth = 3;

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

} // namespace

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
    return ChartPainter::seriesColour(kind, probe, palette);
}

QColor DryingChart::bandColour(const QPalette& palette) {
    return ChartPainter::bandColour(palette);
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
    extremes_.clear();
    for (const ChartSeries& series : data_.series) {
        extremes_.emplace_back(series.values);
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
    takeRunEnd();
}

void DryingChart::takeRunEnd() {
    // Past the forecast where it reaches beyond the rows, and on to a whole step of the time axis:
    // while a logger adds rows, most of them fall inside the view.
    runEnd_ = fmc::RunEndWithRoom(runBegin_, overlay_.runEnd(runBegin_, dataRunEnd_));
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
    // The rows each series' reduced line was worked out from.
    std::vector<std::size_t> rowsBefore;
    for (const ChartSeries& series : data_.series) {
        rowsBefore.push_back(std::min(before, series.values.size()));
    }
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
    if (wholeRun) {
        begin_ = runBegin_;
        end_ = runEnd_;
    } else if (atEnd) {
        end_ = runEnd_;
        begin_ = std::max(runBegin_, runEnd_ - span);
    }
    // The span as it was (the rows added inside the room past the last row, or after a span in
    // the past): the reduced lines take the rows added, only their columns worked out anew. The
    // columns filled for them are worked out again where the lines or the value axes changed.
    if (linesValid_ && lines_.begin == begin_ && lines_.end == end_ &&
        lines_.series.size() == data_.series.size()) {
        bool changed = false;
        for (std::size_t i = 0; i < data_.series.size(); ++i) {
            changed = fmc::ExtendMinMaxColumns(lines_.series[i], rowsBefore[i], data_.times,
                                               data_.series[i].values, begin_, end_, lines_.columns,
                                               &extremes_[i]) ||
                      changed;
        }
        if (changed || !sameAxes) {
            lines_.spans.reset();
        }
    } else {
        linesValid_ = false;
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
    takeRunEnd();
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
    return ChartReadingText(data_, row);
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
    const ChartPainter::Layout layout = layoutFor(QRectF(rect()));
    return layout.y(layout.moisture, moisture);
}

QString DryingChart::summaryText() const {
    return ChartSummaryText(data_);
}

ChartScene DryingChart::scene() const {
    ChartScene scene;
    scene.data = &data_;
    scene.overlay = &overlay_;
    scene.extremes = &extremes_;
    scene.begin = begin_;
    scene.end = end_;
    scene.moistureLow = moistureLow_;
    scene.moistureHigh = moistureHigh_;
    scene.gradientLow = gradientLow_;
    scene.gradientHigh = gradientHigh_;
    scene.selectedRow = selectedRow_;
    scene.palette = palette();
    scene.font = font();
    return scene;
}

ChartPainter::Layout DryingChart::layoutFor(const QRectF& target) const {
    const ChartScene chart = scene();
    return ChartPainter(chart).layout(target);
}

const ChartPainter::Lines& DryingChart::screenLines(const ChartPainter& painter,
                                                    const ChartPainter::Layout& layout) {
    const int columns = ChartPainter::columnsFor(layout, devicePixelRatioF());
    if (!linesValid_ || lines_.begin != begin_ || lines_.end != end_ || lines_.columns != columns) {
        lines_ = painter.lines(begin_, end_, columns);
        linesValid_ = true;
    }
    return lines_;
}

void DryingChart::render(QPainter& painter, const QRectF& target) const {
    const ChartScene chart = scene();
    const ChartPainter chartPainter(chart);
    const ChartPainter::Layout layout = chartPainter.layout(target);
    const int columns = ChartPainter::columnsFor(layout, ChartPainter::deviceScale(painter));
    if (linesValid_ && lines_.begin == begin_ && lines_.end == end_ && lines_.columns == columns) {
        chartPainter.paint(painter, layout, lines_);
    } else {
        chartPainter.paint(painter, layout, chartPainter.lines(begin_, end_, columns));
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

void DryingChart::paintReading(QPainter& painter, const ChartPainter::Layout& layout) const {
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

        std::vector<QColor> swatches;
        for (std::size_t series = 0; series < data_.series.size(); ++series) {
            swatches.push_back(ChartPainter::seriesColour(data_, series, colours));
        }
        PaintReadingBox(painter, layout, QPointF(hoverPos_), readingText(hoverRow_), swatches,
                        colours);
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
    const ChartScene chart = scene();
    const ChartPainter chartPainter(chart);
    const ChartPainter::Layout layout = chartPainter.layout(QRectF(rect()));
    chartPainter.paint(painter, layout, screenLines(chartPainter, layout));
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
