// The window on screens of several sizes: at its stored place (355, 154) where that shows it
// whole, otherwise moved just far enough into the screen's available area. The test runs once per
// screen (offscreen screens of chosen sizes, some at a scale factor); each screen has its row.
#include "WindowUser.h"

#include <QScreen>
#include <QTest>

namespace {

// The available area in the window's pixels and where the window's frame must stand on it. The
// offscreen frame is 2 pixels wide at 100 % (519 x 134 around the 515 x 130 client area) and
// 1 pixel at 200 %.
struct ScreenCase {
    const char* what;
    QSize area;
    QPoint frame;
};

const ScreenCase ScreenCases[] = {
    {"1280 x 1024: fits", {1280, 1024}, {355, 154}},
    {"1024 x 600: fits", {1024, 600}, {355, 154}},
    {"640 x 480: the right edge comes back", {640, 480}, {121, 154}},
    {"1024 x 240: the bottom edge comes back", {1024, 240}, {355, 106}},
    {"1024 x 600 at 200 %: wider than the area", {512, 300}, {0, 154}},
};

} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void windowIsSeenWhole() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const ScreenCase* screen = nullptr;
        for (const ScreenCase& c : ScreenCases) {
            if (c.area == area.size() && area.topLeft() == QPoint(0, 0)) {
                screen = &c;
            }
        }
        if (screen == nullptr) {
            QFAIL(qPrintable(QString("no expectation for a screen of %1 x %2")
                                 .arg(area.width())
                                 .arg(area.height())));
        }
        qInfo("%s", screen->what);

        WindowUser w;
        QCOMPARE(w.form.frameGeometry().topLeft(), screen->frame);
        QCOMPARE(w.form.pos(), screen->frame);
        QCOMPARE(w.form.size(), QSize(515, 130));
        if (area.width() >= w.form.frameGeometry().width() &&
            area.height() >= w.form.frameGeometry().height()) {
            QVERIFY(area.contains(w.form.frameGeometry()));
        }
        // Shown again by the program, it stays where it is.
        w.form.hide();
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QCOMPARE(w.form.pos(), screen->frame);
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
