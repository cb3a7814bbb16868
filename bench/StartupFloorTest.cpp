// The start-up floor with Qt's own controls shows what the main window shows: the layout that
// bench_startup_plain compiles in is the window's as the program shows it, and the plain window
// built from that layout shows every control at the same place, with the same text, state and
// look. The comparison itself reports each kind of difference.
#include "FirstPaintQuit.h"
#include "PlainWindow.h"
#include "ShownWindow.h"
#include "UMC.h"
#include "WindowDescription.h"

#include <QApplication>
#include <QTest>

#include <cstring>
#include <vector>

namespace {

// Shows the window and returns once it has been painted, as the start-up probes do.
void showUntilPainted(QWidget& window) {
    new FirstPaintQuit(&window);
    window.show();
    QApplication::exec();
}

const PlainControl* controlNamed(const PlainLayout& layout, const char* name) {
    for (const PlainControl& control : layout.controls) {
        if (std::strcmp(control.name, name) == 0) {
            return &control;
        }
    }
    return nullptr;
}

} // namespace

class StartupFloorTest : public QObject {
    Q_OBJECT

private slots:
    void compiledLayoutIsTheShownWindows() {
        TFMC window;
        showUntilPainted(window);
        const WindowDescription shown(window);
        QVERIFY2(shown.unknownControls().isEmpty(), qPrintable(shown.unknownControls().join(", ")));
        const QStringList differences = WindowDescription::differences(ShownWindow, shown.layout());
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));

        // What the layout must hold for the floor to show all the window shows: the two labels,
        // the four edits and their captions, the selector, the unit group and its three buttons,
        // both arrows of each of the three up-downs, the grid, and each of its cells.
        QCOMPARE(ShownWindow.controls.size(), std::size_t{22});
        for (const char* name : {"LEditTemp.caption", "LEditMC.caption", "UDOtpor.up",
                                 "UDTCoef.down", "RGroup.2", "SG", "CBoxTip", "LAbout"}) {
            QVERIFY2(controlNamed(ShownWindow, name) != nullptr, name);
        }
        QCOMPARE(ShownWindow.cells.size(), std::size_t{20});
        QCOMPARE(QString::fromUtf8(ShownWindow.cells[1].text), QStringLiteral("10K"));
    }

    void plainWindowShowsTheLayout() {
        PlainWindow plain(ShownWindow);
        showUntilPainted(plain);
        const WindowDescription shown(plain);
        QVERIFY2(shown.unknownControls().isEmpty(), qPrintable(shown.unknownControls().join(", ")));
        const QStringList differences = WindowDescription::differences(ShownWindow, shown.layout());
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
    }

    void eachDifferenceIsReported_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("reported");
        const PlainControl& moisture = *controlNamed(ShownWindow, "LEditMC");
        QTest::newRow("control moved")
            << 0 << QStringLiteral("LEditMC: x %1, shown %2").arg(moisture.x).arg(moisture.x + 1);
        QTest::newRow("text changed")
            << 1
            << QStringLiteral("LabelTip: text \"%1\", shown \"Typ\"")
                   .arg(QString::fromUtf8(controlNamed(ShownWindow, "LabelTip")->text));
        QTest::newRow("control missing") << 2 << "LabelTip: not shown";
        const PlainCell& cell = ShownWindow.cells[1];
        QTest::newRow("cell restyled") << 3
                                       << QStringLiteral("cell %1,%2: italic %3, shown %4")
                                              .arg(cell.row)
                                              .arg(cell.column)
                                              .arg(cell.italic ? 1 : 0)
                                              .arg(cell.italic ? 0 : 1);
        QTest::newRow("window moved")
            << 4
            << QStringLiteral("window: y %1, shown %2").arg(ShownWindow.y).arg(ShownWindow.y + 1);
    }

    void eachDifferenceIsReported() {
        QFETCH(int, change);
        QFETCH(QString, reported);
        std::vector<PlainControl> controls(ShownWindow.controls.begin(),
                                           ShownWindow.controls.end());
        std::vector<PlainCell> cells(ShownWindow.cells.begin(), ShownWindow.cells.end());
        PlainLayout changed = ShownWindow;
        const auto named = [&controls](const char* name) -> PlainControl& {
            for (PlainControl& control : controls) {
                if (std::strcmp(control.name, name) == 0) {
                    return control;
                }
            }
            QTest::qFail("no such control", __FILE__, __LINE__);
            return controls.front();
        };
        switch (change) {
        case 0:
            named("LEditMC").x += 1;
            break;
        case 1:
            named("LabelTip").text = "Typ";
            break;
        case 2:
            controls.erase(controls.begin() + (&named("LabelTip") - controls.data()));
            break;
        case 3:
            cells[1].italic = !cells[1].italic;
            break;
        case 4:
            changed.y += 1;
            break;
        }
        changed.controls = controls;
        changed.cells = cells;
        const QStringList differences = WindowDescription::differences(ShownWindow, changed);
        QCOMPARE(differences, QStringList{reported});
    }
};

QTEST_MAIN(StartupFloorTest)
#include "StartupFloorTest.moc"
