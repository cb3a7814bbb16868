// The drying chart as a user and a screen reader meet it: what it draws (the shaded band, the
// lines in their colours, the breaks where values are missing, the marked row) in a light and a
// dark palette and at 200 %; what the wheel, a dragged rectangle, a double click, the keys and a
// click do; the rows the keys choose and the marked row kept in view; the keyboard focus's frame;
// the readings under the mouse; and the chart in words.
#include "DryingChart.h"

#include "ChartColours.h"
#include "NumberText.h"

#include <QAccessible>
#include <QDateTime>
#include <QLocale>

#include <QPainter>
#include <QPicture>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

Q_DECLARE_METATYPE(ChartData)

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr double Start = 1710230400; // 12.3.2024. 08:00
constexpr double Minute = 60;
constexpr double Hour = 3600;

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::ToolTipBase, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::ToolTipText, QColor(0xF0, 0xF0, 0xF0));
    return dark;
}

// WCAG 2 contrast ratio.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double c) {
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        const QColor rgb = colour.toRgb();
        return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
               0.0722 * linear(rgb.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The first `rows` rows of `whole`, as a log shows them before the rest is written.
ChartData firstRows(const ChartData& whole, std::size_t rows) {
    ChartData part;
    part.times = std::vector<double>(whole.times.begin(), whole.times.begin() + rows);
    for (const ChartSeries& series : whole.series) {
        part.series.push_back(
            {series.kind, series.name,
             std::vector<float>(series.values.begin(), series.values.begin() + rows)});
    }
    return part;
}

// A run for the pixels: `rows` rows over two days (every 10 minutes; more rows than the plot has
// pixel columns draw it column by column); probe "vlaga 1" at 20 % with no values from 40 % to 60 %
// of the run, the mean at 25 %, the EMC at 12 %.
constexpr int SparseRows = 289;
constexpr int DenseRows = 20000;
ChartData flatRun(int rows = SparseRows) {
    std::vector<double> times;
    std::vector<float> probe, mean, emc;
    for (int i = 0; i < rows; ++i) {
        times.push_back(Start + std::round(i * 48 * Hour / (rows - 1)));
        const bool gap = i > rows * 2 / 5 && i < rows * 3 / 5;
        probe.push_back(gap ? NaN : 20.0f);
        mean.push_back(25.0f);
        emc.push_back(12.0f);
    }
    ChartData data;
    data.times = std::move(times);
    data.series = {{SeriesKind::Probe, QStringLiteral("vlaga 1"), std::move(probe)},
                   {SeriesKind::Mean, QStringLiteral("prosek"), std::move(mean)},
                   {SeriesKind::Emc, QString::fromUtf8("ravnotežna vlaga"), std::move(emc)}};
    return data;
}

// A realistic run: three probes drying from about 30 % to 8 % over `days`, their mean, the EMC
// falling from 14 % to 6 %, the gradient rising from 1.2 to 2.5; the first mean value missing.
ChartData realisticRun(int rows, double days) {
    const double span = days * 24 * Hour;
    std::vector<double> times;
    std::vector<std::vector<float>> probes(3);
    std::vector<float> mean, emc, gradient;
    for (int i = 0; i < rows; ++i) {
        const double share = static_cast<double>(i) / (rows - 1);
        times.push_back(Start + std::round(share * span));
        double sum = 0;
        for (int p = 0; p < 3; ++p) {
            const double value = 7.5 + (23.0 - 1.5 * p) * std::exp(-3.2 * share * (1 + 0.15 * p)) +
                                 0.3 * std::sin(i * 0.05 + p);
            probes[static_cast<std::size_t>(p)].push_back(static_cast<float>(value));
            sum += value;
        }
        mean.push_back(static_cast<float>(sum / 3));
        emc.push_back(static_cast<float>(14 - 8 * share));
        gradient.push_back(static_cast<float>(1.2 + 1.3 * std::sqrt(share)));
    }
    mean.front() = NaN;
    ChartData data;
    data.times = std::move(times);
    for (int p = 0; p < 3; ++p) {
        data.series.push_back({SeriesKind::Probe, QStringLiteral("vlaga %1").arg(p + 1),
                               std::move(probes[static_cast<std::size_t>(p)])});
    }
    data.series.push_back({SeriesKind::Mean, QStringLiteral("prosek"), std::move(mean)});
    data.series.push_back({SeriesKind::Emc, QString::fromUtf8("ravnotežna vlaga"), std::move(emc)});
    data.series.push_back({SeriesKind::Gradient, QStringLiteral("gradijent"), std::move(gradient)});
    return data;
}

// A long log's curves, many rows to a pixel column: over two days, a probe wavering around a
// falling 45 % and the mean around 12 %, apart so that neither hides the other.
ChartData wavyRun(int rows) {
    std::vector<double> times;
    std::vector<float> probe, mean;
    for (int i = 0; i < rows; ++i) {
        const double share = static_cast<double>(i) / (rows - 1);
        times.push_back(Start + std::round(share * 48 * Hour));
        probe.push_back(static_cast<float>(50 - 8 * share + 3 * std::sin(i * 0.05)));
        mean.push_back(static_cast<float>(12 + 2 * std::sin(i * 0.031) * std::cos(i * 0.2)));
    }
    ChartData data;
    data.times = std::move(times);
    data.series = {{SeriesKind::Probe, QStringLiteral("vlaga 1"), std::move(probe)},
                   {SeriesKind::Mean, QStringLiteral("prosek"), std::move(mean)}};
    return data;
}

// For each device pixel column of `image`, the first and last row whose pixel is nearer to
// `colour` than to `background` by the given share of their distance ({-1, -1} for none).
std::vector<std::pair<int, int>> inkByColumn(const QImage& image, QColor colour,
                                             QColor background) {
    const double apart = distance(colour.rgb(), background.rgb());
    std::vector<std::pair<int, int>> ink(static_cast<std::size_t>(image.width()), {-1, -1});
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (distance(image.pixel(x, y), colour.rgb()) < 0.5 * apart) {
                auto& [top, bottom] = ink[static_cast<std::size_t>(x)];
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    return ink;
}

// A series' values as a vector, to be changed for a case and shared again.
std::vector<float> valuesOf(const ChartSeries& series) {
    return {series.values.begin(), series.values.end()};
}

void sendWheel(DryingChart& chart, QPointF at, int angle) {
    QWheelEvent event(at, chart.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &event);
}

// A wall-clock time as the window writes it: the default locale's short date and time.
QString shortDateTime(QDate date, QTime time) {
    return QLocale().toString(QDateTime(date, time, QTimeZone::utc()), QLocale::ShortFormat);
}

// The pixel of an image at a place given in device-independent pixels.
QRgb pixelAt(const QImage& image, double x, double y) {
    const double scale = image.devicePixelRatio();
    return image.pixel(static_cast<int>(std::floor(x * scale)),
                       static_cast<int>(std::floor(y * scale)));
}

// The pixels of column `x` from `fromY` to `toY` (device-independent pixels) nearest to `colour`.
double nearestIn(const QImage& image, double x, double fromY, double toY, QColor colour) {
    const double scale = image.devicePixelRatio();
    double best = 1e9;
    const int column = static_cast<int>(std::floor(x * scale));
    for (int y = static_cast<int>(std::floor(fromY * scale));
         y <= static_cast<int>(std::floor(toY * scale)); ++y) {
        best = std::min(best, distance(image.pixel(column, y), colour.rgb()));
    }
    return best;
}

} // namespace

class DryingChartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void refusesTimesThatAreNotInOrder();
    void rowsAppendedAreDrawnAsTheWholeData();
    void rowsAppendedIntoTheRoomPastTheRunKeepTheView();
    void drawsTheBandAndTheLinesInTheirColours_data();
    void drawsTheBandAndTheLinesInTheirColours();
    void seriesColoursReadOnLightAndDark();
    void drawsTheTargetTheForecastAndTheMarkers_data();
    void drawsTheTargetTheForecastAndTheMarkers();
    void aForecastFarOffWidensTheViewOnlySoFar();
    void linesAreTwiceAsWideAtTwiceTheScale();
    void missingValuesBreakTheLine_data();
    void missingValuesBreakTheLine();
    void denseCurvesCoverWhatTheirLinesCover_data();
    void denseCurvesCoverWhatTheirLinesCover();
    void linesRunUnbrokenAlongTheRun_data();
    void linesRunUnbrokenAlongTheRun();
    void dashesKeepTheirPatternAlongTheLine_data();
    void dashesKeepTheirPatternAlongTheLine();
    void marksTheSelectedRow();
    void rendersIntoTheTargetOnly();
    void drawsAMillionRowsWhereTheyLie();
    void wheelZoomsAroundTheMouse_data();
    void wheelZoomsAroundTheMouse();
    void draggedRectangleZoomsToItsSpan_data();
    void draggedRectangleZoomsToItsSpan();
    void readingFollowsTheMouseThroughAZoom();
    void doubleClickShowsTheWholeRun();
    void keysZoomPanAndShowAll_data();
    void keysZoomPanAndShowAll();
    void clickGivesTheNearestRow_data();
    void clickGivesTheNearestRow();
    void upAndDownChooseTheRowsBeforeAndAfterTheMark_data();
    void upAndDownChooseTheRowsBeforeAndAfterTheMark();
    void aRowMarkedOutOfViewIsBroughtIntoIt_data();
    void aRowMarkedOutOfViewIsBroughtIntoIt();
    void showsTheKeyboardFocusWithAFrame();
    void mouseShowsTheNearestReadings();
    void summarisesTheRunInWords_data();
    void summarisesTheRunInWords();

private:
    std::unique_ptr<DryingChart> chart;
};

void DryingChartTest::initTestCase() {
    // The user's number format as the main window takes it from a Serbian region, and the same
    // region's dates.
    fmc::SetNumberFormat({',', '.'});
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
}

void DryingChartTest::init() {
    chart = std::make_unique<DryingChart>();
    chart->setPalette(lightPalette());
    chart->resize(800, 400);
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
}

void DryingChartTest::refusesTimesThatAreNotInOrder() {
    QVERIFY(chart->setData(flatRun()));
    chart->selectRow(3);
    for (const std::vector<double>& times :
         {std::vector<double>{0, 2, 1}, std::vector<double>{0, std::nan(""), 2},
          std::vector<double>{0, std::numeric_limits<double>::infinity()}}) {
        QVERIFY(!chart->setData(ChartData{times, {}}));
        QCOMPARE(chart->data().times.size(), flatRun().times.size());
        QCOMPARE(chart->selectedRow(), 3);
    }
    // Equal times are in order; new data clears the mark.
    QVERIFY(chart->setData(ChartData{{0, 0, 100}, {}}));
    QCOMPARE(chart->selectedRow(), -1);
}

// Rows appended to the data shown (a log a logger writes): drawn as the whole data set at once is,
// the value axes grown with them; added times that go back, or other series, are refused.
void DryingChartTest::rowsAppendedAreDrawnAsTheWholeData() {
    ChartData whole = realisticRun(5000, 3);
    // A probe wet again near the end (a new charge's wood, say): the moisture axis grows.
    std::vector<float> wetter(whole.series[0].values.begin(), whole.series[0].values.end());
    std::fill(wetter.begin() + 4500, wetter.end(), 48.0f);
    whole.series[0].values = std::move(wetter);
    QVERIFY(chart->setData(firstRows(whole, 1000)));
    QVERIFY(chart->appendRows(firstRows(whole, 1001))); // blocks of no level filled
    QVERIFY(chart->appendRows(whole));
    const double end = chart->visibleEnd();
    const QImage appended = chart->toImage(chart->size());
    QVERIFY(chart->setData(whole));
    QCOMPARE(end, chart->visibleEnd());
    QCOMPARE(appended, chart->toImage(chart->size()));

    ChartData back = firstRows(whole, 5000);
    std::vector<double> times(whole.times.begin(), whole.times.end());
    times.push_back(times.back() - 1);
    back.times = std::move(times);
    QVERIFY(!chart->appendRows(back));
    ChartData fewer = whole;
    fewer.series.pop_back();
    QVERIFY(!chart->appendRows(fewer));
    QCOMPARE(chart->data().times.size(), std::size_t{5000});
}

// The whole run's view ends on a whole step past the last row (half an hour for a run of two and
// a half days): rows appended inside that room leave the view as it is, and the curves, taken
// from the rows added onto the columns already drawn, are drawn as the whole data set is; a row
// past the room moves the view on to the next step.
void DryingChartTest::rowsAppendedIntoTheRoomPastTheRunKeepTheView() {
    const ChartData whole = realisticRun(5000, 3);
    std::size_t rows = 4000;
    QVERIFY(chart->setData(firstRows(whole, rows)));
    const double roomy = Start + 116 * 30 * Minute; // the half hour after the last row
    QVERIFY(whole.times[rows - 1] < roomy && whole.times[rows - 1] > roomy - 30 * Minute);
    QCOMPARE(chart->visibleBegin(), Start);
    QCOMPARE(chart->visibleEnd(), roomy);
    QCOMPARE(chart->runEnd(), roomy);
    chart->repaint();
    for (const std::size_t piece : {1, 1, 1, 5, 10, 100, 1, 7}) {
        rows += piece;
        QVERIFY(chart->appendRows(firstRows(whole, rows)));
        QCOMPARE(chart->visibleBegin(), chart->runBegin());
        QCOMPARE(chart->visibleEnd(), chart->runEnd());
        QVERIFY(chart->visibleEnd() >= whole.times[rows - 1]);
        if (whole.times[rows - 1] <= roomy) {
            QCOMPARE(chart->visibleEnd(), roomy);
        } else {
            QVERIFY(chart->visibleEnd() > roomy);
        }
        chart->repaint();
        const QImage appended = chart->toImage(chart->size());
        DryingChart fresh;
        fresh.setPalette(chart->palette());
        fresh.resize(chart->size());
        QVERIFY(fresh.setData(firstRows(whole, rows)));
        QCOMPARE(fresh.visibleEnd(), chart->visibleEnd());
        QVERIFY2(appended == fresh.toImage(fresh.size()), qPrintable(QString::number(rows)));
    }
    QCOMPARE(rows, std::size_t{4126});
}

void DryingChartTest::drawsTheBandAndTheLinesInTheirColours_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << lightPalette();
    QTest::newRow("dark") << darkPalette();
}

void DryingChartTest::drawsTheBandAndTheLinesInTheirColours() {
    QFETCH(QPalette, palette);
    chart->setPalette(palette);
    QVERIFY(chart->setData(flatRun()));
    const QImage image = chart->toImage(chart->size());
    const QColor base = palette.color(QPalette::Base);
    const QColor band = DryingChart::bandColour(palette);
    QVERIFY(band != base);

    // At 1 h 37 min into the run, on no tick's grid line.
    const double x = chart->xOfTime(Start + 97 * Minute);
    QCOMPARE(QColor(pixelAt(image, x, chart->yOfMoisture(16.5))), band);
    QCOMPARE(QColor(pixelAt(image, x, chart->yOfMoisture(8.5))), band);
    QCOMPARE(QColor(pixelAt(image, x, chart->yOfMoisture(32.5))), base);
    QCOMPARE(QColor(pixelAt(image, x, chart->yOfMoisture(4))), base);
    QCOMPARE(QColor(pixelAt(image, 2, 2)), palette.color(QPalette::Window));

    // The mean, the boldest line, covers the pixel at its height in the palette's text colour.
    QVERIFY(distance(pixelAt(image, x, chart->yOfMoisture(25)),
                     palette.color(QPalette::Text).rgb()) < 4);
    // The thin probe line: the pixel nearest to its colour around its height is closer to it than
    // to the band or to any other series' colour.
    const QColor probe = DryingChart::seriesColour(SeriesKind::Probe, 0, palette);
    const double y = chart->yOfMoisture(20);
    const double nearest = nearestIn(image, x, y - 2, y + 2, probe);
    QVERIFY2(nearest < 0.4 * distance(probe.rgb(), band.rgb()),
             qPrintable(QString::number(nearest)));
    QVERIFY(nearestIn(image, x, y - 2, y + 2,
                      DryingChart::seriesColour(SeriesKind::Emc, 0, palette)) > nearest);

    // The EMC line is dashed: along it, pixels of its colour and of the band alternate.
    const QColor emc = DryingChart::seriesColour(SeriesKind::Emc, 0, palette);
    const double emcY = chart->yOfMoisture(12);
    const double apart = distance(emc.rgb(), band.rgb());
    int dash = 0;
    int space = 0;
    for (double along = x; along < x + 60; ++along) {
        const double onLine = nearestIn(image, along, emcY - 1, emcY + 1, emc);
        dash += onLine < 0.4 * apart ? 1 : 0;
        space += onLine > 0.8 * apart ? 1 : 0;
    }
    QVERIFY2(dash > 15 && space > 5, qPrintable(QString("%1 dash, %2 space").arg(dash).arg(space)));
}

void DryingChartTest::drawsTheTargetTheForecastAndTheMarkers_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<double>("scale");
    QTest::newRow("light") << lightPalette() << 1.0;
    QTest::newRow("dark") << darkPalette() << 1.0;
    QTest::newRow("light at 200 %") << lightPalette() << 2.0;
    QTest::newRow("dark at 200 %") << darkPalette() << 2.0;
}

void DryingChartTest::drawsTheTargetTheForecastAndTheMarkers() {
    QFETCH(QPalette, palette);
    QFETCH(double, scale);
    chart->setPalette(palette);
    QVERIFY(chart->setData(flatRun()));
    // The probe's 20 % at the run's end (48 h) goes towards an EMC of 5 % and reaches the target
    // of 8 % twelve hours on, somewhere from 8 to 18 hours on; a probe went silent a day in.
    ChartOverlay overlay;
    overlay.target = 8.0;
    overlay.continuation = ChartOverlay::Continuation{
        Start + 48 * Hour, 20.0, Start + 60 * Hour, Start + 56 * Hour, Start + 66 * Hour, 5.0};
    overlay.markers.push_back({Start + 24 * Hour, QStringLiteral("Otpor 3")});
    chart->setOverlay(overlay);

    // The whole run's view reaches past the predicted time.
    QCOMPARE(chart->visibleBegin(), Start);
    QVERIFY(chart->visibleEnd() > Start + 60 * Hour);
    QCOMPARE(chart->runEnd(), chart->visibleEnd());
    // New data keeps it so.
    QVERIFY(chart->setData(flatRun()));
    QVERIFY(chart->visibleEnd() > Start + 60 * Hour);

    const QImage image = chart->toImage(chart->size(), scale);
    const QColor base = palette.color(QPalette::Base);
    const QColor band = DryingChart::bandColour(palette);
    // The darkest or lightest pixel against `background` around a place, as an eye finds a thin
    // or dotted line there.
    const auto strongest = [&](double x, double y, const QColor& background) {
        double best = 1;
        for (double dx = -4; dx <= 4; dx += 0.5 / scale) {
            for (double dy = -2; dy <= 2; dy += 0.5 / scale) {
                best = std::max(best, contrast(QColor(pixelAt(image, x + dx, y + dy)), background));
            }
        }
        return best;
    };

    // The target's level across the plot, in the band where the meter can tell: it reads on it.
    const double targetY = chart->yOfMoisture(8);
    for (const double hours : {3.3, 30.7, 58.1}) {
        const double x = chart->xOfTime(Start + hours * Hour);
        QVERIFY2(strongest(x, targetY, band) >= 3.0, qPrintable(QString::number(hours)));
    }
    // Not a line everywhere: above it, the plain band.
    QCOMPARE(QColor(pixelAt(image, chart->xOfTime(Start + 3.3 * Hour), targetY - 12)), band);

    // The dotted way to the target along the law's curve: 6 hours on, 5 + 15 e^(-k 6 h) with
    // k = ln(15 / 3) / 12 h, that is 5 + 15 / sqrt(5).
    const double halfWay = 5 + 15 / std::sqrt(5.0);
    QVERIFY(strongest(chart->xOfTime(Start + 54 * Hour), chart->yOfMoisture(halfWay), band) >= 3);
    // ...and not the straight line from 20 % to 8 %, which passes at 14 %.
    QVERIFY(strongest(chart->xOfTime(Start + 54 * Hour), chart->yOfMoisture(14), band) < 1.5);

    // The band of the prediction shaded over the plot, above the meter's band; before it, no
    // shade.
    const double high = chart->yOfMoisture(32.3);
    const QColor shaded(pixelAt(image, chart->xOfTime(Start + 63 * Hour + 23 * Minute), high));
    QVERIFY(shaded != base && shaded != palette.color(QPalette::Window));
    QCOMPARE(QColor(pixelAt(image, chart->xOfTime(Start + 52 * Hour + 17 * Minute), high)), base);

    // The marker stands on the time axis at its time, in a colour that reads on the plot.
    const QColor marker = ChartOverlay::markerColour();
    QVERIFY(contrast(marker, base) >= 3.0);
    const double bottom = chart->plotRect().bottom();
    QVERIFY(distance(pixelAt(image, chart->xOfTime(Start + 24 * Hour), bottom - 2), marker.rgb()) <
            40);
    QVERIFY(distance(pixelAt(image, chart->xOfTime(Start + 20 * Hour), bottom - 2), marker.rgb()) >
            100);
}

void DryingChartTest::aForecastFarOffWidensTheViewOnlySoFar() {
    QVERIFY(chart->setData(flatRun()));
    ChartOverlay overlay;
    overlay.target = 8.0;
    // A century on, the wood drying at a crawl.
    const double century = 100 * 365.25 * 24 * Hour;
    overlay.continuation = ChartOverlay::Continuation{
        Start + 48 * Hour, 20.0, Start + century, Start + century / 2, Start + 2 * century, 5.0};
    chart->setOverlay(overlay);
    // Twice the run's 48 hours beyond it, and no further: the run stays readable.
    QCOMPARE(chart->visibleEnd(), Start + 3 * 48 * Hour);
    // Drawn as far as the view reaches: the dotted way leaves the plot high above the target.
    const QImage image = chart->toImage(chart->size());
    const double x = chart->plotRect().right() - 3;
    double darkest = 1;
    for (double y = chart->plotRect().top(); y < chart->yOfMoisture(8) - 4; ++y) {
        darkest = std::max(darkest, contrast(QColor(pixelAt(image, x, y)),
                                             DryingChart::bandColour(chart->palette())));
    }
    QVERIFY2(darkest >= 3.0, qPrintable(QString::number(darkest)));
    // Turned off, the view is the run's again.
    chart->setOverlay({});
    QCOMPARE(chart->visibleEnd(), Start + 48 * Hour);
}

void DryingChartTest::seriesColoursReadOnLightAndDark() {
    // At least 3:1, what WCAG asks of graphics, against the plot and the band, light and dark.
    for (const QPalette& palette : {lightPalette(), darkPalette()}) {
        for (const QColor& background :
             {palette.color(QPalette::Base), DryingChart::bandColour(palette)}) {
            for (const SeriesKind kind :
                 {SeriesKind::Probe, SeriesKind::Mean, SeriesKind::Emc, SeriesKind::Gradient}) {
                for (int probe = 0; probe < (kind == SeriesKind::Probe ? 4 : 1); ++probe) {
                    const QColor colour = DryingChart::seriesColour(kind, probe, palette);
                    QVERIFY2(contrast(colour, background) >= 3.0,
                             qPrintable(QString("%1 on %2: %3")
                                            .arg(colour.name(), background.name())
                                            .arg(contrast(colour, background))));
                }
            }
        }
    }
    // The probes' colours differ from each other and from the other series'.
    QList<QRgb> seen;
    for (int probe = 0; probe < 4; ++probe) {
        seen << DryingChart::seriesColour(SeriesKind::Probe, probe, lightPalette()).rgb();
    }
    seen << DryingChart::seriesColour(SeriesKind::Emc, 0, lightPalette()).rgb()
         << DryingChart::seriesColour(SeriesKind::Gradient, 0, lightPalette()).rgb();
    for (int i = 0; i < seen.size(); ++i) {
        for (int j = i + 1; j < seen.size(); ++j) {
            QVERIFY2(distance(seen[i], seen[j]) > 60, qPrintable(QString("%1 %2").arg(i).arg(j)));
        }
    }
}

void DryingChartTest::linesAreTwiceAsWideAtTwiceTheScale() {
    QVERIFY(chart->setData(flatRun()));
    const double x = chart->xOfTime(Start + 97 * Minute);
    const double y = chart->yOfMoisture(25);
    const QColor text = chart->palette().color(QPalette::Text);
    // The device pixels of the mean's colour across the line.
    const auto thickness = [&](const QImage& image) {
        const double scale = image.devicePixelRatio();
        const int column = static_cast<int>(std::floor(x * scale));
        int count = 0;
        for (int row = static_cast<int>((y - 6) * scale); row <= static_cast<int>((y + 6) * scale);
             ++row) {
            count += distance(image.pixel(column, row), text.rgb()) < 100 ? 1 : 0;
        }
        return count;
    };
    const QImage single = chart->toImage(chart->size(), 1.0);
    const QImage twice = chart->toImage(chart->size(), 2.0);
    QCOMPARE(twice.size(), chart->size() * 2);
    QCOMPARE(QColor(pixelAt(twice, x, chart->yOfMoisture(16.5))),
             DryingChart::bandColour(chart->palette()));
    const int one = thickness(single);
    const int two = thickness(twice);
    QVERIFY2(one >= 2 && two >= 2 * one - 1 && two <= 2 * one + 2,
             qPrintable(QString("%1 at 100 %, %2 at 200 %").arg(one).arg(two)));
}

void DryingChartTest::missingValuesBreakTheLine_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("a line") << SparseRows;
    QTest::newRow("column by column") << DenseRows;
}

void DryingChartTest::missingValuesBreakTheLine() {
    QFETCH(int, rows);
    QVERIFY(chart->setData(flatRun(rows)));
    const QImage image = chart->toImage(chart->size());
    const QColor probe = DryingChart::seriesColour(SeriesKind::Probe, 0, chart->palette());
    const QColor band = DryingChart::bandColour(chart->palette());
    const double y = chart->yOfMoisture(20);
    const double run = chart->runEnd() - chart->runBegin();
    const double near = 0.4 * distance(probe.rgb(), band.rgb());
    // The rows from 40 % to 60 % of the run have no value: the middle of the run has no line.
    for (const double share : {0.45, 0.5, 0.55}) {
        const double x = chart->xOfTime(Start + share * run);
        QVERIFY2(nearestIn(image, x, y - 3, y + 3, probe) > near,
                 qPrintable(QString::number(share)));
    }
    for (const double share : {0.2, 0.35, 0.65, 0.8}) {
        const double x = chart->xOfTime(Start + share * run);
        QVERIFY2(nearestIn(image, x, y - 3, y + 3, probe) < near,
                 qPrintable(QString::number(share)));
    }
}

// A curve with more rows than the plot has pixel columns is drawn column by column; on an image it
// covers what the same curve stroked as a line covers (the line recorded as a picture, which
// keeps lines, and played back onto an image), column for column, within a pixel or two.
void DryingChartTest::denseCurvesCoverWhatTheirLinesCover_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("200 %") << 2.0;
}

void DryingChartTest::denseCurvesCoverWhatTheirLinesCover() {
    QFETCH(double, scale);
    QVERIFY(chart->setData(wavyRun(40000)));
    const QImage columns = chart->toImage(chart->size(), scale);
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.scale(scale, scale);
        chart->render(painter, QRectF(QPointF(0, 0), QSizeF(chart->size())));
    }
    QImage lines(columns.size(), QImage::Format_ARGB32_Premultiplied);
    lines.fill(Qt::transparent);
    {
        QPainter painter(&lines);
        painter.drawPicture(0, 0, picture);
    }
    const QPalette& palette = chart->palette();
    const QRectF plot = chart->plotRect();
    const int from = static_cast<int>(std::ceil((plot.left() + 3) * scale));
    const int to = static_cast<int>(std::floor((plot.right() - 3) * scale));
    for (const QColor colour : {DryingChart::seriesColour(SeriesKind::Probe, 0, palette),
                                palette.color(QPalette::Text)}) {
        const auto byColumns = inkByColumn(columns, colour, DryingChart::bandColour(palette));
        const auto byLines = inkByColumn(lines, colour, DryingChart::bandColour(palette));
        // Each column's ink lies within the other picture's ink of the column and its neighbours
        // (a steep stroke reaches into the next column), give or take two device pixels.
        const auto within = [&](const auto& ink, const auto& around, int x) {
            const auto [top, bottom] = ink[static_cast<std::size_t>(x)];
            if (top < 0) {
                return true;
            }
            int low = INT_MAX;
            int high = INT_MIN;
            for (int beside = x - 1; beside <= x + 1; ++beside) {
                const auto [aroundTop, aroundBottom] = around[static_cast<std::size_t>(beside)];
                if (aroundTop >= 0) {
                    low = std::min(low, aroundTop);
                    high = std::max(high, aroundBottom);
                }
            }
            return low != INT_MAX && top >= low - 2 * scale && bottom <= high + 2 * scale;
        };
        int inked = 0;
        for (int x = from; x <= to; ++x) {
            inked += byColumns[static_cast<std::size_t>(x)].first >= 0 ? 1 : 0;
            QVERIFY2(within(byColumns, byLines, x) && within(byLines, byColumns, x),
                     qPrintable(QString("%1 at column %2: %3 to %4 drawn, %5 to %6 as a line")
                                    .arg(colour.name())
                                    .arg(x)
                                    .arg(byColumns[static_cast<std::size_t>(x)].first)
                                    .arg(byColumns[static_cast<std::size_t>(x)].second)
                                    .arg(byLines[static_cast<std::size_t>(x)].first)
                                    .arg(byLines[static_cast<std::size_t>(x)].second)));
        }
        QCOMPARE(inked, to - from + 1);
    }
}

// The curves are stroked in pieces of a few rows each, or drawn column by column where they are
// denser than the columns; at 100 % and at 200 %, either makes one line.
void DryingChartTest::linesRunUnbrokenAlongTheRun_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("scale");
    QTest::newRow("a line, 100 %") << SparseRows << 1.0;
    QTest::newRow("a line, 200 %") << SparseRows << 2.0;
    QTest::newRow("column by column, 100 %") << DenseRows << 1.0;
    QTest::newRow("column by column, 200 %") << DenseRows << 2.0;
}

void DryingChartTest::linesRunUnbrokenAlongTheRun() {
    QFETCH(int, rows);
    QFETCH(double, scale);
    QVERIFY(chart->setData(flatRun(rows)));
    const QImage image = chart->toImage(chart->size(), scale);
    const QRgb text = chart->palette().color(QPalette::Text).rgb();
    const QRectF plot = chart->plotRect();
    // Every device pixel at the mean's height, the middle of the boldest line, is in its colour
    // from one end of the run to the other: no lighter pixel where two pieces meet.
    const int y = static_cast<int>(std::floor(chart->yOfMoisture(25) * scale));
    const int from = static_cast<int>(std::ceil((plot.left() + 2) * scale));
    const int to = static_cast<int>(std::floor((plot.right() - 2) * scale));
    QVERIFY(to - from > 500 * scale);
    QString lighter;
    for (int x = from; x <= to; ++x) {
        if (distance(image.pixel(x, y), text) >= 4) {
            lighter += QString(" %1").arg(x);
        }
    }
    QVERIFY2(lighter.isEmpty(), qPrintable("lighter at" + lighter));
}

void DryingChartTest::dashesKeepTheirPatternAlongTheLine_data() {
    linesRunUnbrokenAlongTheRun_data();
}

void DryingChartTest::dashesKeepTheirPatternAlongTheLine() {
    QFETCH(int, rows);
    QFETCH(double, scale);
    QVERIFY(chart->setData(flatRun(rows)));
    const QImage image = chart->toImage(chart->size(), scale);
    const QColor emc = DryingChart::seriesColour(SeriesKind::Emc, 0, chart->palette());
    const double apart = distance(emc.rgb(), DryingChart::bandColour(chart->palette()).rgb());
    const double y = chart->yOfMoisture(12);
    const QRectF plot = chart->plotRect();
    // Where each dash of the EMC line begins, in device pixels (after the first space: the line
    // may begin in a dash that the scan meets in its middle).
    std::vector<int> starts;
    bool inDash = true;
    for (int x = static_cast<int>(std::ceil((plot.left() + 1) * scale));
         x <= static_cast<int>(std::floor((plot.right() - 1) * scale)); ++x) {
        const double onLine = nearestIn(image, x / scale, y - 1, y + 1, emc);
        if (!inDash && onLine < 0.4 * apart) {
            starts.push_back(x);
            inDash = true;
        } else if (inDash && onLine > 0.8 * apart) {
            inDash = false;
        }
    }
    // Dashes 4 pen widths long, 3 apart, with a pen 1.5 pixels wide: one every 10.5 pixels along
    // the whole line, across the places where one piece ends and the next begins; drawn column
    // by column, the same along the time axis.
    const double period = (4 + 3) * 1.5 * scale;
    QVERIFY2(static_cast<double>(starts.size()) > 0.9 * (plot.width() - 2) * scale / period,
             qPrintable(QString::number(starts.size())));
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const int step = starts[i] - starts[i - 1];
        QVERIFY2(
            std::abs(step - period) <= 1.5,
            qPrintable(
                QString("a dash at %1, the one before at %2").arg(starts[i]).arg(starts[i - 1])));
    }
}

void DryingChartTest::marksTheSelectedRow() {
    QVERIFY(chart->setData(flatRun()));
    const QColor highlight = chart->palette().color(QPalette::Highlight);
    const auto marked = [&](int row) {
        const QImage image = chart->toImage(chart->size());
        const double x = chart->xOfTime(chart->data().times[static_cast<std::size_t>(row)]);
        const double y = chart->yOfMoisture(32.5);
        int count = 0;
        for (double at = x - 3; at <= x + 3; ++at) {
            count += pixelAt(image, at, y) == highlight.rgb() ? 1 : 0;
        }
        return count;
    };
    QCOMPARE(marked(100), 0);
    chart->selectRow(100);
    QCOMPARE(chart->selectedRow(), 100);
    QCOMPARE(marked(100), 2);
    QCOMPARE(marked(50), 0);
    for (const int none : {-1, -7, 289, 100000}) {
        chart->selectRow(100);
        chart->selectRow(none);
        QCOMPARE(chart->selectedRow(), -1);
    }
    QCOMPARE(marked(100), 0);
}

void DryingChartTest::rendersIntoTheTargetOnly() {
    QVERIFY(chart->setData(realisticRun(500, 3)));
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    const QRgb outside = qRgb(0x12, 0x34, 0x56);
    image.fill(outside);
    const QRect target(100, 50, 400, 300);
    {
        QPainter painter(&image);
        chart->render(painter, QRectF(target));
    }
    for (const QPoint at : {QPoint(99, 200), QPoint(500, 200), QPoint(300, 49), QPoint(300, 350),
                            QPoint(0, 0), QPoint(599, 399)}) {
        QCOMPARE(image.pixel(at), outside);
    }
    QCOMPARE(QColor(image.pixel(target.topLeft())), chart->palette().color(QPalette::Window));
    int drawn = 0;
    for (int x = target.left(); x <= target.right(); ++x) {
        for (int y = target.top(); y <= target.bottom(); ++y) {
            drawn += image.pixel(x, y) == outside ? 0 : 1;
        }
    }
    QCOMPARE(drawn, target.width() * target.height());

    if (qEnvironmentVariableIsSet("FMC_CHART_PNG")) {
        // Pictures of a realistic run for a person to look at: the light palette at 100 % in the
        // file named, the dark one at 200 % beside it.
        const QString name = qEnvironmentVariable("FMC_CHART_PNG");
        chart->selectRow(250);
        QVERIFY(chart->toImage(QSize(960, 480), 1.0).save(name));
        chart->setPalette(darkPalette());
        QVERIFY(chart->toImage(QSize(960, 480), 2.0)
                    .save(QString(name).replace(QStringLiteral(".png"),
                                                QStringLiteral("-dark@2x.png"))));
    }
}

void DryingChartTest::drawsAMillionRowsWhereTheyLie() {
    const int rows = 1'000'000;
    QVERIFY(chart->setData(realisticRun(rows, 20)));
    const QImage image = chart->toImage(chart->size());
    QVERIFY(!image.isNull());
    const QColor text = chart->palette().color(QPalette::Text);
    for (const int row : {rows / 5, rows / 2, rows * 4 / 5}) {
        const auto at = static_cast<std::size_t>(row);
        const double x = chart->xOfTime(chart->data().times[at]);
        const double y = chart->yOfMoisture(chart->data().series[3].values[at]);
        QVERIFY2(nearestIn(image, x, y - 2, y + 2, text) < 8, qPrintable(QString::number(row)));
    }
}

void DryingChartTest::wheelZoomsAroundTheMouse_data() {
    QTest::addColumn<double>("share"); // of the plot's width, where the mouse is
    QTest::addColumn<QList<int>>("angles");
    QTest::addColumn<double>("span"); // of the run, after
    QTest::newRow("one notch in, middle") << 0.5 << QList<int>{120} << 0.8;
    QTest::newRow("three notches in, left") << 0.2 << QList<int>{120, 120, 120} << 0.512;
    QTest::newRow("in and back out, right") << 0.85 << QList<int>{240, -120} << 0.8;
    QTest::newRow("half a notch in") << 0.4 << QList<int>{60} << std::sqrt(0.8);
    QTest::newRow("out from the whole run") << 0.3 << QList<int>{-120} << 1.0;
}

void DryingChartTest::wheelZoomsAroundTheMouse() {
    QFETCH(double, share);
    QFETCH(QList<int>, angles);
    QFETCH(double, span);
    QVERIFY(chart->setData(realisticRun(2000, 4)));
    const double run = chart->runEnd() - chart->runBegin();
    const QRectF plot = chart->plotRect();
    const QPointF at(plot.left() + share * plot.width(), plot.center().y());
    const double time = chart->timeAtX(at.x());
    QSignalSpy changed(chart.get(), &DryingChart::visibleRangeChanged);
    for (const int angle : angles) {
        sendWheel(*chart, at, angle);
    }
    QVERIFY(std::abs((chart->visibleEnd() - chart->visibleBegin()) / run - span) < 1e-9);
    QVERIFY(std::abs(chart->timeAtX(at.x()) - time) < 1e-6 * run);
    QCOMPARE(changed.isEmpty(), span == 1.0);
}

void DryingChartTest::draggedRectangleZoomsToItsSpan_data() {
    QTest::addColumn<double>("from"); // shares of the plot's width
    QTest::addColumn<double>("to");
    QTest::newRow("left to right") << 0.25 << 0.6;
    QTest::newRow("right to left") << 0.9 << 0.3;
    QTest::newRow("past the plot") << 0.5 << 1.05;
}

void DryingChartTest::draggedRectangleZoomsToItsSpan() {
    QFETCH(double, from);
    QFETCH(double, to);
    QVERIFY(chart->setData(realisticRun(2000, 4)));
    const QRectF plot = chart->plotRect();
    const int y = static_cast<int>(plot.center().y());
    const QPoint start(static_cast<int>(plot.left() + from * plot.width()), y);
    const QPoint end(static_cast<int>(plot.left() + to * plot.width()), y);
    const double first =
        chart->timeAtX(std::clamp<double>(std::min(start.x(), end.x()), plot.left(), plot.right()));
    const double last =
        chart->timeAtX(std::clamp<double>(std::max(start.x(), end.x()), plot.left(), plot.right()));
    QSignalSpy clicked(chart.get(), &DryingChart::rowChosen);
    QTest::mousePress(chart.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(chart.get(), (start + end) / 2);
    QTest::mouseMove(chart.get(), end);
    QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, end);
    QCOMPARE(chart->visibleBegin(), first);
    QCOMPARE(chart->visibleEnd(), last);
    QVERIFY(clicked.isEmpty());
}

void DryingChartTest::readingFollowsTheMouseThroughAZoom() {
    const ChartData data = realisticRun(2000, 4);
    QVERIFY(chart->setData(data));
    const QRectF plot = chart->plotRect();
    const int y = static_cast<int>(plot.center().y());
    // The row whose time lies nearest to what a place on the plot shows in the range now in view.
    const auto rowShownAt = [&](QPoint at) {
        const double time = chart->timeAtX(at.x());
        std::size_t nearest = 0;
        for (std::size_t row = 1; row < data.times.size(); ++row) {
            if (std::abs(data.times[row] - time) < std::abs(data.times[nearest] - time)) {
                nearest = row;
            }
        }
        return static_cast<int>(nearest);
    };
    const QPoint start(static_cast<int>(plot.left() + 0.25 * plot.width()), y);
    const QPoint end(static_cast<int>(plot.left() + 0.6 * plot.width()), y);
    QTest::mouseMove(chart.get(), start);
    QTest::mousePress(chart.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(chart.get(), (start + end) / 2);
    QTest::mouseMove(chart.get(), end);
    const int beforeZoom = chart->hoveredRow();
    QCOMPARE(beforeZoom, rowShownAt(end));

    // The mouse stays where the rectangle ended; the range under it is another one now.
    QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, end);
    QVERIFY(chart->visibleEnd() < chart->runEnd());
    QCOMPARE(chart->hoveredRow(), rowShownAt(end));
    QVERIFY(chart->hoveredRow() != beforeZoom);

    // The keys zoom around the middle, the wheel out to the whole run: the mouse's place shows
    // another time each time, and the box shows the row there.
    for (const auto& zoom :
         std::vector<std::function<void()>>{[&] { QTest::keyClick(chart.get(), Qt::Key_Plus); },
                                            [&] { sendWheel(*chart, QPointF(end), -1200); }}) {
        const int before = chart->hoveredRow();
        zoom();
        QCOMPARE(chart->hoveredRow(), rowShownAt(end));
        QVERIFY(chart->hoveredRow() != before);
    }
    QCOMPARE(chart->visibleBegin(), chart->runBegin());

    // Off the plot, a zoom brings no box back.
    QTest::mouseMove(chart.get(), QPoint(2, 2));
    QTest::keyClick(chart.get(), Qt::Key_Plus);
    QCOMPARE(chart->hoveredRow(), -1);
}

void DryingChartTest::doubleClickShowsTheWholeRun() {
    QVERIFY(chart->setData(realisticRun(2000, 4)));
    chart->setVisibleRange(Start + 10 * Hour, Start + 20 * Hour);
    QCOMPARE(chart->visibleBegin(), Start + 10 * Hour);
    QTest::mouseDClick(chart.get(), Qt::LeftButton, {}, chart->plotRect().center().toPoint());
    QCOMPARE(chart->visibleBegin(), chart->runBegin());
    QCOMPARE(chart->visibleEnd(), chart->runEnd());
    QCOMPARE(chart->runBegin(), Start);
    QCOMPARE(chart->runEnd(), Start + 4 * 24 * Hour);
}

void DryingChartTest::keysZoomPanAndShowAll_data() {
    // From 24 h to 36 h into a four-day run.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<double>("begin"); // hours into the run
    QTest::addColumn<double>("end");
    QTest::newRow("plus") << QList<int>{Qt::Key_Plus} << 26.0 << 34.0;
    QTest::newRow("equal, the plus without shift") << QList<int>{Qt::Key_Equal} << 26.0 << 34.0;
    QTest::newRow("minus") << QList<int>{Qt::Key_Minus} << 21.0 << 39.0;
    QTest::newRow("plus then minus") << QList<int>{Qt::Key_Plus, Qt::Key_Minus} << 24.0 << 36.0;
    QTest::newRow("right") << QList<int>{Qt::Key_Right} << 25.2 << 37.2;
    QTest::newRow("left twice") << QList<int>{Qt::Key_Left, Qt::Key_Left} << 21.6 << 33.6;
    QTest::newRow("left past the start") << QList<int>(30, Qt::Key_Left) << 0.0 << 12.0;
    QTest::newRow("right past the end") << QList<int>(100, Qt::Key_Right) << 84.0 << 96.0;
    QTest::newRow("home") << QList<int>{Qt::Key_Plus, Qt::Key_Right, Qt::Key_Home} << 0.0 << 96.0;
    QTest::newRow("minus to the whole run") << QList<int>(6, Qt::Key_Minus) << 0.0 << 96.0;
}

void DryingChartTest::keysZoomPanAndShowAll() {
    QFETCH(QList<int>, keys);
    QFETCH(double, begin);
    QFETCH(double, end);
    QCOMPARE(chart->focusPolicy(), Qt::StrongFocus);
    QVERIFY(chart->setData(realisticRun(2000, 4)));
    chart->setVisibleRange(Start + 24 * Hour, Start + 36 * Hour);
    for (const int key : keys) {
        QTest::keyClick(chart.get(), static_cast<Qt::Key>(key));
    }
    QVERIFY2(std::abs(chart->visibleBegin() - (Start + begin * Hour)) < 1e-3 &&
                 std::abs(chart->visibleEnd() - (Start + end * Hour)) < 1e-3,
             qPrintable(QString("%1 to %2 h")
                            .arg((chart->visibleBegin() - Start) / Hour)
                            .arg((chart->visibleEnd() - Start) / Hour)));
}

void DryingChartTest::clickGivesTheNearestRow_data() {
    QTest::addColumn<double>("time"); // seconds into the run, where the click is
    QTest::addColumn<int>("row");
    // Rows at 0, 100, 250, 1000, 1500 and 5000 s; every click is at least 15 s (two pixels) from
    // the middle between two rows.
    QTest::newRow("first") << 0.0 << 0;
    QTest::newRow("nearer the earlier") << 160.0 << 1;
    QTest::newRow("nearer the later") << 200.0 << 2;
    QTest::newRow("long after a row") << 1300.0 << 4;
    QTest::newRow("before the last") << 4000.0 << 5;
    QTest::newRow("last") << 5000.0 << 5;
}

void DryingChartTest::clickGivesTheNearestRow() {
    QFETCH(double, time);
    QFETCH(int, row);
    ChartData data;
    data.times = {Start, Start + 100, Start + 250, Start + 1000, Start + 1500, Start + 5000};
    data.series = {{SeriesKind::Mean, QStringLiteral("prosek"), {28, 27, 26, 25, 24, 20}}};
    QVERIFY(chart->setData(data));
    QSignalSpy clicked(chart.get(), &DryingChart::rowChosen);
    const QPoint at(static_cast<int>(std::lround(chart->xOfTime(Start + time))),
                    static_cast<int>(chart->plotRect().center().y()));
    QTest::mouseClick(chart.get(), Qt::LeftButton, {}, at);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.front().front().toInt(), row);
    // A click only tells; the window decides whether to mark the row.
    QCOMPARE(chart->selectedRow(), -1);
    QCOMPARE(chart->visibleBegin(), Start);
}

void DryingChartTest::upAndDownChooseTheRowsBeforeAndAfterTheMark_data() {
    // A run of 97 rows, one an hour over four days, seen from 24 h to 36 h (rows 24 to 36).
    QTest::addColumn<int>("marked"); // before the keys, -1 for none
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("chosen"); // the rows the keys give, in turn
    QTest::addColumn<QList<int>>("activated");
    QTest::newRow("down without a mark: the first row in view")
        << -1 << QList<int>{Qt::Key_Down} << QList<int>{24} << QList<int>{};
    QTest::newRow("up without a mark: the last row in view")
        << -1 << QList<int>{Qt::Key_Up} << QList<int>{36} << QList<int>{};
    QTest::newRow("down twice, up once") << 30 << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}
                                         << QList<int>{31, 32, 31} << QList<int>{};
    QTest::newRow("up from the first row")
        << 0 << QList<int>{Qt::Key_Up} << QList<int>{} << QList<int>{};
    QTest::newRow("down from the last row, then up")
        << 96 << QList<int>{Qt::Key_Down, Qt::Key_Up} << QList<int>{95} << QList<int>{};
    QTest::newRow("enter gives the marked row")
        << 30 << QList<int>{Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter} << QList<int>{31}
        << QList<int>{31, 31};
    QTest::newRow("enter without a mark")
        << -1 << QList<int>{Qt::Key_Return} << QList<int>{} << QList<int>{};
}

void DryingChartTest::upAndDownChooseTheRowsBeforeAndAfterTheMark() {
    QFETCH(int, marked);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, chosen);
    QFETCH(QList<int>, activated);
    std::vector<double> times;
    std::vector<float> mean;
    for (int i = 0; i <= 96; ++i) {
        times.push_back(Start + i * Hour);
        mean.push_back(static_cast<float>(30 - i * 0.2));
    }
    ChartData data;
    data.times = std::move(times);
    data.series = {{SeriesKind::Mean, QStringLiteral("prosek"), std::move(mean)}};
    QVERIFY(chart->setData(data));
    chart->setVisibleRange(Start + 24 * Hour, Start + 36 * Hour);
    chart->selectRow(marked);
    // The chart only tells which row; here, as in the window, the row told is marked.
    connect(chart.get(), &DryingChart::rowChosen, chart.get(), &DryingChart::selectRow);
    QSignalSpy chosenSpy(chart.get(), &DryingChart::rowChosen);
    QSignalSpy activatedSpy(chart.get(), &DryingChart::rowActivated);
    for (const int key : keys) {
        QTest::keyClick(chart.get(), static_cast<Qt::Key>(key));
    }
    QList<int> gotChosen;
    for (const auto& arguments : chosenSpy) {
        gotChosen << arguments.front().toInt();
    }
    QList<int> gotActivated;
    for (const auto& arguments : activatedSpy) {
        gotActivated << arguments.front().toInt();
    }
    QCOMPARE(gotChosen, chosen);
    QCOMPARE(gotActivated, activated);
}

void DryingChartTest::aRowMarkedOutOfViewIsBroughtIntoIt_data() {
    // A four-day run seen from 24 h to 36 h.
    QTest::addColumn<double>("at");    // hours into the run, the marked row's time
    QTest::addColumn<double>("begin"); // hours into the run, the span after
    QTest::addColumn<double>("end");
    QTest::newRow("in view: the span stays") << 30.0 << 24.0 << 36.0;
    QTest::newRow("on the span's edge: the span stays") << 36.0 << 24.0 << 36.0;
    QTest::newRow("later: in the middle") << 60.0 << 54.0 << 66.0;
    QTest::newRow("earlier: in the middle") << 10.0 << 4.0 << 16.0;
    QTest::newRow("near the start: the span starts with the run") << 2.0 << 0.0 << 12.0;
    QTest::newRow("near the end: the span ends with the run") << 95.0 << 84.0 << 96.0;
}

void DryingChartTest::aRowMarkedOutOfViewIsBroughtIntoIt() {
    QFETCH(double, at);
    QFETCH(double, begin);
    QFETCH(double, end);
    // realisticRun's rows are 4 * 24 h / 960 = 6 minutes apart: each hour is a row's time.
    QVERIFY(chart->setData(realisticRun(961, 4)));
    chart->setVisibleRange(Start + 24 * Hour, Start + 36 * Hour);
    const int row = chart->nearestRow(Start + at * Hour);
    QCOMPARE(chart->data().times[static_cast<std::size_t>(row)], Start + at * Hour);
    chart->selectRow(row);
    QCOMPARE(chart->selectedRow(), row);
    QCOMPARE((chart->visibleBegin() - Start) / Hour, begin);
    QCOMPARE((chart->visibleEnd() - Start) / Hour, end);
}

void DryingChartTest::showsTheKeyboardFocusWithAFrame() {
    QVERIFY(chart->setData(realisticRun(500, 3)));
    chart->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(chart.get()));
    // The pixels of the widget's outermost edge in the highlight colour.
    const QColor highlight = chart->palette().color(QPalette::Highlight);
    const auto highlightedEdge = [&] {
        const QImage image = chart->grab().toImage();
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        int count = 0;
        for (int x = 0; x <= right; ++x) {
            count += image.pixel(x, 0) == highlight.rgb() ? 1 : 0;
            count += image.pixel(x, bottom) == highlight.rgb() ? 1 : 0;
        }
        for (int y = 0; y <= bottom; ++y) {
            count += image.pixel(0, y) == highlight.rgb() ? 1 : 0;
            count += image.pixel(right, y) == highlight.rgb() ? 1 : 0;
        }
        return count;
    };
    // The chart, alone in its window, took the focus when the window became active.
    chart->clearFocus();
    QVERIFY(!chart->hasFocus());
    QCOMPARE(highlightedEdge(), 0);
    chart->setFocus(Qt::TabFocusReason);
    QVERIFY(QTest::qWaitFor([&] { return chart->hasFocus(); }));
    // A dotted line all round: about one pixel in three of the edge's 2 * (800 + 400).
    QVERIFY2(highlightedEdge() > 600, qPrintable(QString::number(highlightedEdge())));
    chart->clearFocus();
    QCOMPARE(highlightedEdge(), 0);
}

void DryingChartTest::mouseShowsTheNearestReadings() {
    ChartData data;
    data.times = {Start, Start + 600, Start + 1200, Start + 1800};
    data.series = {{SeriesKind::Probe, QStringLiteral("vlaga 1"), {29.96f, NaN, 21.04f, 20}},
                   {SeriesKind::Mean, QStringLiteral("prosek"), {28, 26.5f, 25}},
                   {SeriesKind::Gradient, QStringLiteral("gradijent"), {1.2f, 1.456f, 1.5f, 2}}};
    QVERIFY(chart->setData(data));
    const int y = static_cast<int>(chart->plotRect().center().y());
    const QImage before = chart->grab().toImage();
    QTest::mouseMove(chart.get(), QPoint(static_cast<int>(chart->xOfTime(Start + 700)), y));
    QCOMPARE(chart->hoveredRow(), 1);
    QCOMPARE(chart->readingText(1),
             QStringList({shortDateTime({2024, 3, 12}, {8, 10}), QString::fromUtf8("vlaga 1: —"),
                          QStringLiteral("prosek: 26,5 %"), QStringLiteral("gradijent: 1,46")}));
    // The box is drawn.
    QVERIFY(chart->grab().toImage() != before);
    QCOMPARE(chart->readingText(3).at(2), QString::fromUtf8("prosek: —"));
    QCOMPARE(chart->readingText(0).at(1), QStringLiteral("vlaga 1: 30,0 %"));
    QVERIFY(chart->readingText(4).isEmpty());
    QVERIFY(chart->readingText(-1).isEmpty());

    QTest::mouseMove(chart.get(), QPoint(static_cast<int>(chart->xOfTime(Start + 1600)), y));
    QCOMPARE(chart->hoveredRow(), 3);
    // Off the plot, and out of the widget, nothing is shown.
    QTest::mouseMove(chart.get(), QPoint(2, 2));
    QCOMPARE(chart->hoveredRow(), -1);
    QTest::mouseMove(chart.get(), QPoint(static_cast<int>(chart->xOfTime(Start + 1600)), y));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart.get(), &leave);
    QCOMPARE(chart->hoveredRow(), -1);
}

void DryingChartTest::summarisesTheRunInWords_data() {
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<QString>("summary");
    ChartData realistic = realisticRun(300, 4);
    std::vector<double> times(realistic.times.begin(), realistic.times.end());
    times.back() = Start + 4 * 24 * Hour + 6 * Hour + 30 * Minute;
    realistic.times = std::move(times);
    std::vector<float> realisticMean = valuesOf(realistic.series[3]);
    realisticMean[1] = 29.84f;
    realisticMean.back() = 8.06f;
    realistic.series[3].values = realisticMean;
    // The run's first and last times, as the reading box writes them.
    const auto span = [](const char* rest) {
        return QString::fromUtf8("Sušenje od %1 do %2")
                   .arg(shortDateTime({2024, 3, 12}, {8, 0}),
                        shortDateTime({2024, 3, 16}, {14, 30})) +
               QString::fromUtf8(rest);
    };
    QTest::newRow("realistic") << realistic << span("; prosečna vlaga od 29,8 % do 8,1 %.");
    ChartData noMean = realistic;
    noMean.series.erase(noMean.series.begin() + 3);
    QTest::newRow("no mean") << noMean << span(", bez prosečne vlage.");
    // The mean's last values missing: the last it has is the run's last.
    ChartData lastMissing = realistic;
    std::vector<float> lastValues = realisticMean;
    lastValues[lastValues.size() - 3] = 8.44f;
    lastValues[lastValues.size() - 2] = NaN;
    lastValues.back() = NaN;
    lastMissing.series[3].values = std::move(lastValues);
    QTest::newRow("last values missing")
        << lastMissing << span("; prosečna vlaga od 29,8 % do 8,4 %.");
    // Values of the mean past the last row belong to no row.
    ChartData longer = realistic;
    std::vector<float> longerValues = realisticMean;
    longerValues.push_back(5.0f);
    longer.series[3].values = std::move(longerValues);
    QTest::newRow("mean longer than the run")
        << longer << span("; prosečna vlaga od 29,8 % do 8,1 %.");
    ChartData meanWithout = realistic;
    meanWithout.series[3].values = std::vector<float>(realisticMean.size(), NaN);
    QTest::newRow("mean without values") << meanWithout << span(", bez prosečne vlage.");
    QTest::newRow("empty") << ChartData{} << QString::fromUtf8("Nema očitavanja.");
}

void DryingChartTest::summarisesTheRunInWords() {
    QFETCH(ChartData, data);
    QFETCH(QString, summary);
    QVERIFY(chart->setData(data));
    QCOMPARE(chart->summaryText(), summary);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(chart.get());
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Chart);
    QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8("Kriva sušenja"));
    QCOMPARE(accessible->text(QAccessible::Description), summary);
}

QTEST_MAIN(DryingChartTest)
#include "DryingChartTest.moc"
