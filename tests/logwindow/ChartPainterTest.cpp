// The drying chart painted by its painter alone, with no widget: onto an image at 100 % and 200 %,
// its curves drawn as lines and column by column, into a part of the image only, and recorded
// into a picture (a painter that is not a raster one, as a printer's, which gets lines): the mean
// where its values lie and in its colour, the band between 7 and 30 %, the target at its height,
// the curve that counts, the marked row.
#include "ChartPainter.h"

#include "ChartColours.h"

#include <QPainter>
#include <QPicture>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Start = 1710230400; // 12.3.2024. 08:00
constexpr double Minute = 60;
constexpr double Hour = 3600;
constexpr double Run = 48 * Hour;

// The mean falls evenly from 40 % to 10 % over the run.
double meanAt(double time) {
    return 40 - 30 * (time - Start) / Run;
}

// `rows` rows over two days: a probe at 20 %, the mean falling from 40 % to 10 %, the EMC at 12 %.
ChartData fallingRun(int rows) {
    std::vector<double> times;
    std::vector<float> probe, mean, emc;
    for (int i = 0; i < rows; ++i) {
        const double time = Start + Run * i / (rows - 1);
        times.push_back(time);
        probe.push_back(20.0f);
        mean.push_back(static_cast<float>(meanAt(time)));
        emc.push_back(12.0f);
    }
    ChartData data;
    data.times = std::move(times);
    data.series = {{SeriesKind::Probe, QStringLiteral("vlaga 1"), std::move(probe)},
                   {SeriesKind::Mean, QStringLiteral("prosek"), std::move(mean)},
                   {SeriesKind::Emc, QString::fromUtf8("ravnotežna vlaga"), std::move(emc)}};
    return data;
}

ChartScene sceneOf(const ChartData& data, const ChartOverlay& overlay) {
    ChartScene scene;
    scene.data = &data;
    scene.overlay = &overlay;
    scene.begin = Start;
    scene.end = Start + Run;
    scene.moistureLow = 10;
    scene.moistureHigh = 40;
    scene.palette = lightPalette();
    return scene;
}

// The pixel of an image at a place given in device-independent pixels.
QRgb pixelAt(const QImage& image, double x, double y) {
    const double scale = image.devicePixelRatio();
    return image.pixel(static_cast<int>(std::floor(x * scale)),
                       static_cast<int>(std::floor(y * scale)));
}

} // namespace

class ChartPainterTest : public QObject {
    Q_OBJECT

private slots:
    void paintsTheCurvesTheBandAndTheTargetWhereTheyLie_data();
    void paintsTheCurvesTheBandAndTheTargetWhereTheyLie();
    void aPictureGetsTheSameChartAsLines();
};

void ChartPainterTest::paintsTheCurvesTheBandAndTheTargetWhereTheyLie_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<qreal>("scale");
    // Fewer rows than the plot has pixel columns: lines; more: filled column by column.
    QTest::newRow("lines") << 300 << 1.0;
    QTest::newRow("lines at 200 %") << 300 << 2.0;
    QTest::newRow("columns") << 20000 << 1.0;
    QTest::newRow("columns at 200 %") << 20000 << 2.0;
}

void ChartPainterTest::paintsTheCurvesTheBandAndTheTargetWhereTheyLie() {
    QFETCH(int, rows);
    QFETCH(qreal, scale);
    const ChartData data = fallingRun(rows);
    ChartOverlay overlay;
    overlay.target = 8.0;
    // The curve that counts where the chart has none of its own for it, level at 25 %.
    overlay.setCountingCurve(std::vector<float>(static_cast<std::size_t>(rows), 25.0f));
    ChartScene scene = sceneOf(data, overlay);
    scene.selectedRow = rows / 2;
    const ChartPainter chart(scene);

    // Painted into a part of an image only, away from its corner.
    const QSize size(1000, 560);
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    const QRgb outside = qRgb(0x12, 0x34, 0x56);
    image.fill(outside);
    const QRectF target(100, 60, 800, 440);
    {
        QPainter painter(&image);
        chart.paint(painter, target);
    }
    for (const QPointF at : {QPointF(99, 300), QPointF(901, 300), QPointF(500, 59),
                             QPointF(500, 501), QPointF(0, 0), QPointF(999, 559)}) {
        QCOMPARE(pixelAt(image, at.x(), at.y()), outside);
    }
    QCOMPARE(QColor(pixelAt(image, target.left() + 1, target.top() + 1)),
             scene.palette.color(QPalette::Window));

    // The layout spans the run over the plot, and the moisture axis holds its values and the band.
    const ChartPainter::Layout layout = chart.layout(target);
    QVERIFY(target.contains(layout.plot));
    QCOMPARE(layout.x(Start), layout.plot.left());
    QCOMPARE(layout.x(Start + Run), layout.plot.right());
    QVERIFY(layout.moisture.low <= 0 && layout.moisture.high >= 40);
    const auto y = [&layout](double moisture) { return layout.y(layout.moisture, moisture); };

    const QColor base = scene.palette.color(QPalette::Base);
    const QColor band = ChartPainter::bandColour(scene.palette);
    for (const double time : {Start + 10 * Hour + 37 * Minute, Start + 31 * Hour + 13 * Minute}) {
        const double x = layout.x(time);
        // The mean, the boldest line, where its value lies, in the palette's text colour; a few
        // pixels off it, the plot shows through.
        const double mean = meanAt(time);
        QVERIFY2(distance(pixelAt(image, x, y(mean)), scene.palette.color(QPalette::Text).rgb()) <
                     8,
                 qPrintable(QString("mean %1 % at %2 h").arg(mean).arg((time - Start) / Hour)));
        QVERIFY(distance(pixelAt(image, x, y(mean) - 6), Qt::black) > 100);
        // The band between 7 and 30 %, the plot's base outside it.
        for (const double inside : {9.5, 16.5, 29.5}) {
            if (std::abs(inside - mean) > 2) {
                QCOMPARE(QColor(pixelAt(image, x, y(inside))), band);
            }
        }
        for (const double beyond : {3.5, 41.5}) {
            QCOMPARE(QColor(pixelAt(image, x, y(beyond))), base);
        }
    }

    // The target at its height, dashed: along its line, dark dashes on the band; a few pixels
    // above and below it, the band alone.
    int dark = 0;
    const double from = layout.x(Start + 40 * Hour + 7 * Minute);
    for (double x = from; x < from + 30; ++x) {
        dark += distance(pixelAt(image, x, y(8)), band.rgb()) > 100 ? 1 : 0;
        QCOMPARE(QColor(pixelAt(image, x, y(8) - 5)), band);
        QCOMPARE(QColor(pixelAt(image, x, y(8) + 5)), band);
    }
    QVERIFY2(dark >= 10 && dark <= 25, qPrintable(QString::number(dark)));

    // The curve that counts at its height, dashed along the time axis, drawn as a line or
    // column by column alike.
    dark = 0;
    for (double x = from; x < from + 30; ++x) {
        dark += distance(pixelAt(image, x, y(25)), band.rgb()) > 100 ? 1 : 0;
        QCOMPARE(QColor(pixelAt(image, x, y(25) - 5)), band);
        QCOMPARE(QColor(pixelAt(image, x, y(25) + 5)), band);
    }
    QVERIFY2(dark >= 10 && dark <= 25, qPrintable(QString::number(dark)));

    // The marked row: a line in the highlight colour across the plot at its time.
    const double marked = layout.x(data.times[static_cast<std::size_t>(rows / 2)]);
    const QColor highlight = scene.palette.color(QPalette::Highlight);
    QVERIFY(distance(pixelAt(image, marked, y(3.5)), highlight.rgb()) < 8);
    QVERIFY(distance(pixelAt(image, marked + 20, y(3.5)), highlight.rgb()) > 100);
}

void ChartPainterTest::aPictureGetsTheSameChartAsLines() {
    // A picture records what a printer would be given: lines for the curves, not pixel columns.
    const ChartData data = fallingRun(20000);
    const ChartOverlay overlay;
    const ChartScene scene = sceneOf(data, overlay);
    const ChartPainter chart(scene);
    const QRectF target(0, 0, 800, 440);
    QPicture picture;
    {
        QPainter painter(&picture);
        chart.paint(painter, target);
    }
    QImage image(target.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        picture.play(&painter);
    }
    const ChartPainter::Layout layout = chart.layout(target);
    const auto y = [&layout](double moisture) { return layout.y(layout.moisture, moisture); };
    const QColor band = ChartPainter::bandColour(scene.palette);
    for (const double time : {Start + 10 * Hour + 37 * Minute, Start + 31 * Hour + 13 * Minute}) {
        const double x = layout.x(time);
        QVERIFY(distance(pixelAt(image, x, y(meanAt(time))), Qt::black) < 8);
        // The probe's thin line at 20 % in its colour, nearer to it than to the band.
        const QColor probe = ChartPainter::seriesColour(SeriesKind::Probe, 0, scene.palette);
        double nearest = 1e9;
        for (double dy = -2; dy <= 2; ++dy) {
            nearest = std::min(nearest, distance(pixelAt(image, x, y(20) + dy), probe.rgb()));
        }
        QVERIFY2(nearest < 0.4 * distance(probe.rgb(), band.rgb()),
                 qPrintable(QString::number(nearest)));
        QCOMPARE(QColor(pixelAt(image, x, y(3.5))), scene.palette.color(QPalette::Base));
    }
}

QTEST_MAIN(ChartPainterTest)
#include "ChartPainterTest.moc"
