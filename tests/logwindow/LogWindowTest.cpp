// The log window driven as a user drives it: a log opened by the dialog, by a drop and from the
// command line; the type changed; a row selected in the table and on the chart; the keyboard's
// way through the controls and between the rows and the chart; each kind of saving; files that
// are no logs; a large log read while the window goes on answering.
#include "LogWindow.h"
#include "ChartOverlay.h"
#include "DryingChart.h"
#include "LogLoader.h"
#include "LogSettings.h"
#include "MessageBar.h"
#include "NumberText.h"
#include "OptionsBar.h"
#include "TemporarySettings.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(FMC_TEST_LOGS_DIR "/") + name;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens `path` as the command line does and waits for the window to show it (or refuse it).
bool openAndWait(LogWindow& window, const QString& path) {
    QSignalSpy shown(&window, &LogWindow::logShown);
    QSignalSpy refused(&window, &LogWindow::logRefused);
    window.openFile(path);
    return QTest::qWaitFor([&] { return !shown.isEmpty() || !refused.isEmpty(); }, 60000) &&
           !shown.isEmpty();
}

// Closes the next message box the window shows, keeping its text.
void closeNextMessageBox(QString* text) {
    QTimer::singleShot(0, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            box->accept();
        } else {
            closeNextMessageBox(text);
        }
    });
}

// Chooses `path` in the next file dialog the window opens, as a user types its name and presses
// Enter.
void fillNextFileDialog(QWidget* window, const QString& path) {
    QTimer::singleShot(20, [window, path] {
        auto* dialog = window->findChild<QFileDialog*>();
        auto* name = dialog != nullptr ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (name == nullptr || !dialog->isVisible()) {
            fillNextFileDialog(window, path);
            return;
        }
        name->setText(QDir::toNativeSeparators(path));
        QTest::keyClick(name, Qt::Key_Return);
    });
}

QString cellText(const QTableView* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}

int columnNamed(const QTableView* table, const QString& name) {
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        if (table->model()->headerData(column, Qt::Horizontal).toString() == name) {
            return column;
        }
    }
    return -1;
}

} // namespace

class LogWindowTest : public QObject {
    Q_OBJECT

    // The window's settings (the target, the recent logs, its place) in a folder of the test's
    // own, and none left from the test before: each test starts as on a first run.
    std::unique_ptr<TemporarySettings> settings_;

private slots:
    void initTestCase() {
        settings_ = std::make_unique<TemporarySettings>();
        // The toolkit's own file dialog, which a test can fill in, also where the platform has
        // one of its own.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void init() { TemporarySettings::clear(LogSettings::Organization, LogSettings::Application); }

    void opensFromTheCommandLineAndShowsTheRun() {
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, fixture("kiln-3-probes.csv")));
        QCOMPARE(window.windowTitle(), QString("kiln-3-probes.csv - Zapis sušenja"));
        QCOMPARE(window.table()->model()->rowCount(), 5);
        const int mean = columnNamed(window.table(), "prosek");
        QVERIFY(mean >= 0);
        QCOMPARE(cellText(window.table(), 0, mean), QString("18,4"));
        // The chart: three probes, the wafer, the mean, the EMC and the gradient, over the run.
        QCOMPARE(window.chart()->data().series.size(), std::size_t{7});
        QCOMPARE(window.chart()->data().times.size(), std::size_t{5});
        const QString first =
            QString("18") + QChar(fmc::GetNumberFormat().decimalSeparator) + QString("4");
        QVERIFY(window.chart()->accessibleDescription().contains(first));
        const QString summary = window.summaryText();
        QVERIFY2(summary.contains("redova: 5, nije pretvoreno: 1"), qPrintable(summary));
        QVERIFY2(summary.contains(first + " %"), qPrintable(summary));
    }

    // The window's own numbers and times in one regional form, that of the bar's spin boxes: the
    // decimal mark of a region that writes a point and of one that writes a comma, and the
    // summary's times as the chart writes them; the table keeps the log's own cells.
    void itsOwnTextsFollowTheRegion_data() {
        QTest::addColumn<QLocale>("region");
        QTest::addColumn<QChar>("mark");
        QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar('.');
        QTest::newRow("comma") << QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia)
                               << QChar(',');
    }

    void itsOwnTextsFollowTheRegion() {
        QFETCH(QLocale, region);
        QFETCH(QChar, mark);
        // The region as the program takes it at start-up, put back whatever the test finds.
        struct Region {
            QLocale locale = QLocale();
            fmc::NumberFormat format = fmc::GetNumberFormat();
            ~Region() {
                QLocale::setDefault(locale);
                fmc::SetNumberFormat(format);
            }
        } before;
        QLocale::setDefault(region);
        const QChar other = mark == '.' ? ',' : '.';
        fmc::SetNumberFormat(
            {static_cast<char>(mark.unicode()), static_cast<char>(other.unicode())});

        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, fixture("kiln-3-probes.csv")));
        window.optionsBar()->coefficientBox()->setValue(0.65);
        window.optionsBar()->targetBox()->setValue(8.5);
        QVERIFY(window.optionsBar()->coefficientBox()->text().contains(QString("0") + mark + "65"));
        QVERIFY2(window.optionsBar()->describe().endsWith(QString("Koef 0") + mark + "65"),
                 qPrintable(window.optionsBar()->describe()));

        // The first and last rows' times as the chart's reading box writes them: the region's
        // short date and time, in the summary and in the chart's description alike.
        const DryingChart* chart = window.chart();
        const int last = static_cast<int>(chart->data().times.size()) - 1;
        const QString first = chart->readingText(0).front();
        const QString end = chart->readingText(last).front();
        const QDateTime march1At6(QDate(2024, 3, 1), QTime(6, 0), QTimeZone::utc());
        QCOMPARE(first, region.toString(march1At6, QLocale::ShortFormat));
        const QString summary = window.summaryText();
        for (const QString& words : {summary, chart->accessibleDescription()}) {
            QVERIFY2(words.contains(first) && words.contains(end), qPrintable(words));
            QVERIFY2(words.contains(QString("18") + mark + "4 %"), qPrintable(words));
            QVERIFY2(!words.contains(QString("18") + other + "4"), qPrintable(words));
        }
        QVERIFY2(summary.contains(QString("cilj 8") + mark + "5 %"), qPrintable(summary));
        QCOMPARE(ChartOverlay::targetLabel(8.5), QString("cilj 8") + mark + "5 %");
        // The log's cells as the log writes them.
        QCOMPARE(cellText(window.table(), 0, columnNamed(window.table(), "prosek")),
                 QString("18,4"));
    }

    void opensByTheDialog() {
        LogWindow window;
        window.show();
        QSignalSpy shown(&window, &LogWindow::logShown);
        fillNextFileDialog(&window, fixture("logger-title.csv"));
        // File > Open, as the menu gives it.
        QAction* open = nullptr;
        for (QAction* action : window.findChildren<QAction*>()) {
            if (action->shortcut() == QKeySequence(QKeySequence::Open)) {
                open = action;
            }
        }
        QVERIFY(open != nullptr);
        open->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 60000));
        QCOMPARE(window.windowTitle(), QString("logger-title.csv - Zapis sušenja"));
    }

    void opensADroppedFile() {
        LogWindow window;
        window.show();
        QSignalSpy shown(&window, &LogWindow::logShown);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(fixture("dry-wet-bulb.csv"))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        QVERIFY(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 60000));
        QCOMPARE(window.windowTitle(), QString("dry-wet-bulb.csv - Zapis sušenja"));
    }

    void changingTheTypeConvertsAgain() {
        LogWindow window;
        window.show();
        // The converted log without a type column: its rows take the bar's type.
        QTemporaryDir dir;
        const QString path = dir.filePath("bez-tipa.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Vreme;Otpor (MOhm);Temp\n2024-03-01 06:00;12;40\n2024-03-01 12:00;120;42\n");
        file.close();
        QVERIFY(openAndWait(window, path));
        const int moisture = columnNamed(window.table(), "vlaga");
        const QString asGroup3 = cellText(window.table(), 0, moisture);
        QSignalSpy shown(&window, &LogWindow::logShown);
        window.optionsBar()->typeBox()->setCurrentIndex(1); // wood group 1
        QVERIFY(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 60000));
        QVERIFY(cellText(window.table(), 0, moisture) != asGroup3);
    }

    void aRowSelectedInTheTableIsMarkedOnTheChartAndBack() {
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, fixture("kiln-3-probes.csv")));
        window.table()->selectRow(3);
        QCOMPARE(window.chart()->selectedRow(), 3);
        emit window.chart()->rowChosen(1);
        QCOMPARE(window.table()->currentIndex().row(), 1);
        QCOMPARE(window.chart()->selectedRow(), 1);
        // The wheel zooms on time, a double click shows the whole run.
        const double span = window.chart()->visibleEnd() - window.chart()->visibleBegin();
        const QPoint middle = window.chart()->plotRect().center().toPoint();
        QWheelEvent wheel(middle, window.chart()->mapToGlobal(middle), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.chart(), &wheel);
        QVERIFY(window.chart()->visibleEnd() - window.chart()->visibleBegin() < span);
        QTest::mouseDClick(window.chart(), Qt::LeftButton, Qt::NoModifier, middle);
        QCOMPARE(window.chart()->visibleEnd() - window.chart()->visibleBegin(), span);
    }

    // The chart's rows are the log's rows that have a time, in order; where the times go back,
    // all the rows by their number. A row chosen in either is the same row in the other, and the
    // chart's values are that row's.
    void theChartsRowsAreTheRowsWithATime() {
        const QByteArray header = "Vreme;Otpor (MOhm);Temp;Tip\n";
        const struct {
            const char* what;
            QByteArray rows;
            // Per log row: its chart row, -1 for none.
            std::vector<int> chartRows;
            bool byNumber;
        } cases[] = {
            {"every row has a time",
             "2024-03-01 06:00;12;40;2\n2024-03-01 07:00;14;40;2\n2024-03-01 08:00;16;40;2\n",
             {0, 1, 2},
             false},
            {"a row without a time",
             "2024-03-01 06:00;12;40;2\nkvar;14;40;2\n2024-03-01 08:00;16;40;2\n"
             "2024-03-01 09:00;18;40;2\n",
             {0, -1, 1, 2},
             false},
            {"times that go back",
             "2024-03-01 06:00;12;40;2\n2024-03-01 05:00;14;40;2\n2024-03-01 08:00;16;40;2\n",
             {0, 1, 2},
             true},
        };
        QTemporaryDir dir;
        for (const auto& c : cases) {
            const QString what = c.what;
            const QString path = dir.filePath("zapis.csv");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(header + c.rows);
            file.close();
            LogWindow window;
            window.show();
            QVERIFY2(openAndWait(window, path), qPrintable(what));
            const auto* log = window.currentLog();
            const ChartData& data = window.chart()->data();
            const auto chartRows = static_cast<std::size_t>(std::count_if(
                c.chartRows.begin(), c.chartRows.end(), [](int row) { return row >= 0; }));
            QCOMPARE(data.times.size(), chartRows);
            QCOMPARE(data.axis == fmc::TimeAxis::RowNumber, c.byNumber);
            QCOMPARE(window.findChild<QLabel*>("napomenaOsi")->isVisibleTo(&window), c.byNumber);
            QCOMPARE(data.series.size(), log->Series().size());
            for (std::size_t row = 0; row < c.chartRows.size(); ++row) {
                const int chartRow = c.chartRows[row];
                window.table()->selectRow(static_cast<int>(row));
                QVERIFY2(window.chart()->selectedRow() == chartRow, qPrintable(what));
                if (chartRow < 0) {
                    continue;
                }
                const auto at = static_cast<std::size_t>(chartRow);
                QCOMPARE(data.times[at], c.byNumber ? static_cast<double>(row) : log->Times()[row]);
                QCOMPARE(data.series[0].values[at], log->Series()[0].values[row]);
                window.table()->clearSelection();
                emit window.chart()->rowChosen(chartRow);
                QVERIFY2(window.table()->currentIndex().row() == static_cast<int>(row),
                         qPrintable(what));
            }
        }
    }

    void theKeyboardGoesThroughTheControlsAndBetweenTheRowsAndTheChart() {
        LogWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(openAndWait(window, fixture("kiln-3-probes.csv")));
        QTableView* table = window.table();
        DryingChart* chart = window.chart();
        auto* summary = window.findChild<QLabel*>("sazetak");
        QVERIFY(summary != nullptr);
        const auto focusIs = [](QWidget* widget) {
            return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; });
        };

        // Tab from the bar's first control: the bar, the chart, the summary under it, the rows,
        // and round again; Shift+Tab back the same way.
        std::vector<QWidget*> order = {
            window.optionsBar()->typeBox(), window.optionsBar()->temperatureBox(),
            window.optionsBar()->coefficientBox(), window.optionsBar()->targetBox(),
            window.optionsBar()->countingBox()};
        // The messages above the chart, each line's close button.
        for (QWidget* close : window.messageBar()->closeButtons()) {
            order.push_back(close);
        }
        order.insert(order.end(), {chart, summary, table});
        order.front()->setFocus(Qt::TabFocusReason);
        QVERIFY(focusIs(order.front()));
        for (std::size_t i = 1; i <= order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(focusIs(order[i % order.size()]), qPrintable(QString::number(i)));
        }
        for (std::size_t i = order.size(); i-- > 0;) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(focusIs(order[i]), qPrintable(QString::number(i)));
        }

        // Zoomed in on the middle of the run, the rows at the start and the end are out of view.
        chart->setFocus(Qt::TabFocusReason);
        QVERIFY(focusIs(chart));
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(chart, Qt::Key_Plus);
        }
        const auto& times = chart->data().times;
        QVERIFY(times.front() < chart->visibleBegin() && chart->visibleEnd() < times.back());
        // The marked row and whether the user sees it.
        const auto markedInView = [&] {
            const int row = chart->selectedRow();
            return row >= 0 && chart->visibleBegin() <= times[static_cast<std::size_t>(row)] &&
                   times[static_cast<std::size_t>(row)] <= chart->visibleEnd();
        };

        // Into the rows by Tab: the arrow keys move through them, the chart's mark follows and
        // stays in view. The log's rows all have times: the chart's rows are the table's.
        QTest::keyClick(chart, Qt::Key_Tab);
        QTest::keyClick(summary, Qt::Key_Tab);
        QVERIFY(focusIs(table));
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int row;
        } rowKeys[] = {{Qt::Key_Down, {}, 1},
                       {Qt::Key_Down, {}, 2},
                       {Qt::Key_End, Qt::ControlModifier, 4},
                       {Qt::Key_Up, {}, 3},
                       {Qt::Key_Home, Qt::ControlModifier, 0},
                       {Qt::Key_Down, {}, 1}};
        for (const auto& step : rowKeys) {
            QTest::keyClick(table, step.key, step.modifiers);
            QCOMPARE(table->currentIndex().row(), step.row);
            QCOMPARE(chart->selectedRow(), step.row);
            QVERIFY2(markedInView(), qPrintable(QString::number(step.row)));
        }

        // Back to the chart: Up and Down move the mark, and the rows' selection with it.
        QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(summary, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(focusIs(chart));
        const struct {
            Qt::Key key;
            int row;
        } chartKeys[] = {{Qt::Key_Down, 2},
                         {Qt::Key_Down, 3},
                         {Qt::Key_Down, 4},
                         {Qt::Key_Down, 4},
                         {Qt::Key_Up, 3}};
        for (const auto& step : chartKeys) {
            QTest::keyClick(chart, step.key);
            QCOMPARE(chart->selectedRow(), step.row);
            QCOMPARE(table->currentIndex().row(), step.row);
            QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
            QCOMPARE(table->selectionModel()->selectedRows().front().row(), step.row);
            QVERIFY(markedInView());
            QCOMPARE(QApplication::focusWidget(), chart);
        }
        // Enter takes the keyboard back to the rows, on the marked one.
        QTest::keyClick(chart, Qt::Key_Return);
        QVERIFY(focusIs(table));
        QCOMPARE(table->currentIndex().row(), 3);
        QTest::keyClick(table, Qt::Key_Up);
        QCOMPARE(chart->selectedRow(), 2);
    }

    void savesTheConvertedLogAsFmcConvertWritesIt() {
        LogWindow window;
        window.show();
        const QString input = fixture("kiln-3-probes.csv");
        QVERIFY(openAndWait(window, input));
        QTemporaryDir dir;
        const QString saved = dir.filePath("pretvoren.csv");
        QVERIFY(window.saveConverted(saved));
        // fmc-convert itself, with the options the bar shows.
        QProcess convert;
        convert.start(QStringLiteral(FMC_CONVERT), {"--type", "3", "--temperature", "0", input});
        QVERIFY(convert.waitForFinished(60000));
        const QByteArray expected = convert.readAllStandardOutput();
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readAll(saved), expected);
    }

    void savesTheChartAsAPicture() {
        LogWindow window;
        window.resize(900, 700);
        window.show();
        QVERIFY(openAndWait(window, fixture("kiln-3-probes.csv")));
        QTemporaryDir dir;
        const QString saved = dir.filePath("grafikon.png");
        QVERIFY(window.saveChartImage(saved));
        const QImage image(saved);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= window.chart()->width());
        QVERIFY(image.width() >= 1200);
        // The band where the meter can tell is shaded: its colour is somewhere in the picture.
        const QColor band = DryingChart::bandColour(window.chart()->palette());
        bool bandSeen = false;
        for (int y = 0; y < image.height() && !bandSeen; y += 4) {
            bandSeen = image.pixelColor(image.width() / 2, y) == band;
        }
        QVERIFY(bandSeen);
    }

    void savesAOnePageReport() {
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, fixture("kiln-3-probes.csv")));
        QTemporaryDir dir;
        const QString saved = dir.filePath("izvestaj.pdf");
        QVERIFY(window.saveReport(saved));
        const QByteArray pdf = readAll(saved);
        QVERIFY(pdf.startsWith("%PDF-"));
        if (QString(FMC_PDFTOTEXT).isEmpty()) {
            QSKIP("no pdftotext to read the report back");
        }
        QProcess text;
        text.start(QStringLiteral(FMC_PDFTOTEXT), {"-layout", saved, "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        // The lines as the page wraps them, joined again.
        const QString words = page.simplified();
        QVERIFY2(words.contains("kiln-3-probes.csv"), qPrintable(words));
        QVERIFY2(words.contains("Opcije: Tip 3, Temp 0 °C, Koef po tipu"), qPrintable(words));
        QVERIFY2(words.contains("redova: 5, nije pretvoreno: 1"), qPrintable(words));
        QVERIFY2(words.contains("vlaga 1"), qPrintable(words)); // the chart's legend
        QCOMPARE(page.count(QChar('\f')), 1);                   // one page
    }

    void filesThatAreNoLogsAreRefusedAndTheShownLogStays() {
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, fixture("sep-line.csv")));
        QTemporaryDir dir;
        QFile empty(dir.filePath("prazan.csv"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QFile noResistance(dir.filePath("bez-otpora.csv"));
        QVERIFY(noResistance.open(QIODevice::WriteOnly));
        noResistance.write("Vreme;Temp;Tip\n06:00;40;3\n");
        noResistance.close();
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(dir.filePath("slika.png")));
        const struct {
            QString path;
            QString says;
        } cases[] = {
            {dir.filePath("prazan.csv"), "prazan"},
            {dir.filePath("bez-otpora.csv"), "tražene kolone"},
            {dir.filePath("slika.png"), "tražene kolone"},
            {dir.path(), "fascikla"},
            {dir.filePath("nema.csv"), "nema.csv"},
        };
        for (const auto& c : cases) {
            QString message;
            closeNextMessageBox(&message);
            QVERIFY(!openAndWait(window, c.path));
            QVERIFY2(message.contains(c.says), qPrintable(c.path + ": " + message));
            QCOMPARE(window.windowTitle(), QString("sep-line.csv - Zapis sušenja"));
            QCOMPARE(window.table()->model()->rowCount(), 3);
        }
    }

    void aLargeLogIsReadWhileTheWindowAnswersAndCanBeCancelled() {
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, fixture("sep-line.csv")));
        // Some hundred thousand rows of a kiln log.
        QTemporaryDir dir;
        const QString path = dir.filePath("velik.csv");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Vreme;Otpor 1;Otpor 2;Temp;Tip\n");
            QByteArray rows;
            for (int i = 0; i < 300000; ++i) {
                rows += QByteArray::number(i * 60) + ";" + QByteArray::number(100 + i % 5000) +
                        ";" + QByteArray::number(90 + i % 4000) + ";55;3\n";
            }
            file.write(rows);
        }
        QSignalSpy cancelled(window.loader(), &LogLoader::cancelled);
        QSignalSpy progress(window.loader(), &LogLoader::progress);
        window.openFile(path);
        // The window's own events go on while the log is read: a timer fires.
        bool ticked = false;
        QTimer::singleShot(1, [&] { ticked = true; });
        QVERIFY(QTest::qWaitFor([&] { return ticked; }, 5000));
        window.loader()->cancel();
        QVERIFY(QTest::qWaitFor([&] { return !cancelled.isEmpty() || !window.loader()->busy(); },
                                20000));
        // Cancelled (or done before the cancel arrived): what was shown stays until a log is
        // shown whole.
        if (!cancelled.isEmpty()) {
            QCOMPARE(window.windowTitle(), QString("sep-line.csv - Zapis sušenja"));
        }
        // Read whole, it is shown.
        QVERIFY(openAndWait(window, path));
        QCOMPARE(window.table()->model()->rowCount(), 300000);
    }
};

QTEST_MAIN(LogWindowTest)
#include "LogWindowTest.moc"
