// The log window watching a charge, on small made-up logs: the target and the moisture that count
// (kept between runs with the window's place, its recent logs and the following switch), the
// forecast in the summary and in the report, the target reached said once, probes gone silent
// and the logger's silence in the message bar and on the chart. The settings live in a temporary
// folder: no test reads or writes a real user's.
#include "ChargeWatch.h"
#include "DryingChart.h"
#include "LogLoader.h"
#include "LogSettings.h"
#include "LogWindow.h"
#include "MessageBar.h"
#include "NumberText.h"
#include "OptionsBar.h"
#include "TemporarySettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <memory>

namespace {

using fmc::convert::CountingMoisture;

const QByteArray Header = "Vreme;Otpor 1 (MOhm);Otpor 2 (MOhm);Temp;Tip\n";

// Two probes drying hour by hour at 40 °C, wood group 3: 11,9 % at 00:00, then 10,7, 9,3, 9,0 and
// 8,2 %, and 7,0 % at 05:00, the first row at 8 % or below.
const QByteArray Reached = Header + "2024-03-01 00:00;100;100;40;3\n"
                                    "2024-03-01 01:00;500;500;40;3\n"
                                    "2024-03-01 02:00;1000;1000;40;3\n"
                                    "2024-03-01 03:00;2000;2000;40;3\n"
                                    "2024-03-01 04:00;5000;5000;40;3\n"
                                    "2024-03-01 05:00;10000;10000;40;3\n";

// A charge on its way down from 20 % in dry air of `humidity` percent at 60 °C; probe 2 the
// wetter one.
QByteArray drying(int humidity) {
    QByteArray log = "Vreme;Otpor 1 (MOhm);Otpor 2 (MOhm);Temp;T vazduha;RH;Tip\n";
    const int resistances[] = {1, 2, 5, 10, 20, 50, 100, 200, 500};
    for (int hour = 0; hour < 9; ++hour) {
        const int r = resistances[hour];
        log += QStringLiteral("2024-03-01 %1:00;%2;%3;40;60;%4;3\n")
                   .arg(hour, 2, 10, QChar('0'))
                   .arg(r)
                   .arg(std::max(1, r / 2))
                   .arg(humidity)
                   .toUtf8();
    }
    return log;
}

// Three probes every half hour from 08:00 to 12:00; probe 3 reads last at 10:00.
QByteArray silentThird() {
    QByteArray log = "Vreme;Otpor 1 (MOhm);Otpor 2 (MOhm);Otpor 3 (MOhm);Temp;Tip\n";
    for (int half = 0; half <= 8; ++half) {
        const QString time = QStringLiteral("2024-03-01 %1:%2")
                                 .arg(8 + half / 2, 2, 10, QChar('0'))
                                 .arg(half % 2 == 0 ? "00" : "30");
        const QString third = half <= 4 ? QStringLiteral("30") : QString();
        log += QStringLiteral("%1;20;25;%2;40;3\n").arg(time, third).toUtf8();
    }
    return log;
}

// A text as the window writes it, from how it reads with a Serbian region's decimal comma and
// the log's own times ("2024-03-01 05:00"): the user's decimal mark and short date and time.
QString windowText(const QString& text) {
    QString written = text;
    written.replace(',', QChar(fmc::GetNumberFormat().decimalSeparator));
    static const QRegularExpression logTime(R"(\d{4}-\d\d-\d\d \d\d:\d\d)");
    QRegularExpressionMatch match;
    while ((match = logTime.match(written)).hasMatch()) {
        const QDateTime time = QDateTime::fromString(match.captured(), "yyyy-MM-dd HH:mm");
        const QDateTime clock(time.date(), time.time(), QTimeZone::utc());
        written.replace(match.capturedStart(), match.capturedLength(),
                        QLocale().toString(clock, QLocale::ShortFormat));
    }
    return written;
}

bool openAndWait(LogWindow& window, const QString& path) {
    QSignalSpy shown(&window, &LogWindow::logShown);
    QSignalSpy refused(&window, &LogWindow::logRefused);
    window.openFile(path);
    return QTest::qWaitFor([&] { return !shown.isEmpty() || !refused.isEmpty(); }, 60000) &&
           !shown.isEmpty();
}

QString pdfText(const QString& path) {
    QProcess text;
    text.start(QStringLiteral(FMC_PDFTOTEXT), {"-layout", path, "-"});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

} // namespace

class ChargeWatchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporarySettings> settings_;
    std::unique_ptr<QTemporaryDir> dir_;

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qFatal("cannot write %s", qPrintable(path));
        }
        file.write(bytes);
        return path;
    }

private slots:
    void initTestCase() { settings_ = std::make_unique<TemporarySettings>(); }

    void init() {
        TemporarySettings::clear(LogSettings::Organization, LogSettings::Application);
        dir_ = std::make_unique<QTemporaryDir>();
    }

    void settingsAreKeptAndReadBack() {
        {
            // A first run: the defaults.
            const LogSettings first;
            QCOMPARE(first.target(), 8.0);
            QCOMPARE(first.countingMoisture(), CountingMoisture::Mean);
            QVERIFY(first.lastFolder().isEmpty());
            QVERIFY(first.recentLogs().isEmpty());
            QVERIFY(first.windowGeometry().isEmpty());
            QVERIFY(first.follow());
        }
        {
            LogSettings settings;
            settings.setTarget(6.5);
            settings.setCountingMoisture(CountingMoisture::Wettest);
            settings.setLastFolder(dir_->path());
            settings.setWindowGeometry(QByteArray("\x01\x02\x00\x03", 4));
            settings.setFollow(false);
            for (const char* name : {"a.csv", "b.csv", "c.csv", "d.csv", "e.csv", "f.csv"}) {
                settings.addRecentLog(dir_->filePath(name));
            }
            // Again, by another way of writing its path: first, and only once.
            settings.addRecentLog(dir_->path() + "/sub/../c.csv");
        }
        const LogSettings again;
        QCOMPARE(again.target(), 6.5);
        QCOMPARE(again.countingMoisture(), CountingMoisture::Wettest);
        QCOMPARE(again.lastFolder(), dir_->path());
        QCOMPARE(again.windowGeometry(), QByteArray("\x01\x02\x00\x03", 4));
        QVERIFY(!again.follow());
        const QStringList expected = {dir_->filePath("c.csv"), dir_->filePath("f.csv"),
                                      dir_->filePath("e.csv"), dir_->filePath("d.csv"),
                                      dir_->filePath("b.csv")};
        QCOMPARE(again.recentLogs(), expected);
    }

    // What another version or a hand wrote is read sensibly: the target kept within its range,
    // an unknown moisture as the mean, a list cut to its length without repeats.
    void storedValuesThatMakeNoSenseGiveTheDefaults() {
        const struct {
            QVariant target;
            double read;
        } targets[] = {{"abc", 8.0}, {100.0, 30.0}, {1.0, 4.0}, {"nan", 8.0}, {"7.5", 7.5}};
        for (const auto& c : targets) {
            {
                QSettings raw(QSettings::defaultFormat(), QSettings::UserScope,
                              LogSettings::Organization, LogSettings::Application);
                raw.setValue("cilj/vlaga", c.target);
                raw.setValue("cilj/vlagaKojaSeBroji", "nesto");
                raw.setValue("otvaranje/nedavniZapisi",
                             QStringList{"/a", "/b", "/a", "", "/c", "/d", "/e", "/f"});
            }
            const LogSettings settings;
            QCOMPARE(settings.target(), c.read);
            QCOMPARE(settings.countingMoisture(), CountingMoisture::Mean);
            QCOMPARE(settings.recentLogs(), (QStringList{"/a", "/b", "/c", "/d", "/e"}));
        }
    }

    void theWindowRemembersTheTargetItsPlaceAndTheRecentLogs() {
        const QString first = write("prvi.csv", Reached);
        const QString second = write("drugi.csv", drying(30));
        QRect place;
        {
            LogWindow window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.optionsBar()->targetBox()->setValue(6.5);
            window.optionsBar()->countingBox()->setCurrentIndex(1);
            window.setGeometry(120, 90, 900, 650);
            place = window.geometry();
            QVERIFY(openAndWait(window, first));
            QVERIFY(openAndWait(window, second));
            window.close(); // as the user closes it: its place is kept
        }
        LogWindow window;
        QCOMPARE(window.optionsBar()->target(), 6.5);
        QCOMPARE(window.optionsBar()->countingMoisture(), CountingMoisture::Wettest);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), place);

        // Datoteka > Nedavni zapisi: the last opened first; one since deleted cannot be chosen.
        QVERIFY(QFile::remove(first));
        emit window.recentMenu()->aboutToShow();
        const QList<QAction*> actions = window.recentMenu()->actions();
        QCOMPARE(actions.size(), 2);
        QVERIFY(actions[0]->text().contains(QDir::toNativeSeparators(second)));
        QVERIFY(actions[0]->isEnabled());
        QVERIFY(actions[1]->text().contains(QDir::toNativeSeparators(first)));
        QVERIFY(!actions[1]->isEnabled());
        QSignalSpy shown(&window, &LogWindow::logShown);
        actions[0]->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 60000));
        QCOMPARE(window.currentFile(), second);
    }

    // The summary's line for the target, in the words fmc-convert uses, for each outcome.
    void theSummaryGivesTheForecast() {
        const struct {
            const char* what;
            QByteArray log;
            QString line; // what the summary's last part begins with
        } cases[] = {
            {"reached", Reached, "cilj 8,0 %: dostignut 2024-03-01 05:00"},
            {"on its way", drying(30), "cilj 8,0 %: predviđeno "},
            {"air too humid", drying(95), "cilj 8,0 %: nije dostižan: ravnotežna vlaga vazduha "},
            {"no times", "Otpor (MOhm);Temp;Tip\n100;40;3\n1000;40;3\n10000;40;3\n",
             "cilj 8,0 %: nema predviđanja: "},
        };
        for (const auto& c : cases) {
            LogWindow window;
            window.show();
            QVERIFY(openAndWait(window, write("zapis.csv", c.log)));
            const QString last = window.summaryText().split(" · ").last();
            QVERIFY2(last.startsWith(windowText(c.line)), qPrintable(c.what + (": " + last)));
            QVERIFY(window.chargeWatch()->forecast().has_value());
        }
    }

    void changingTheTargetUpdatesTheForecastWithoutReadingTheLogAgain() {
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, write("zapis.csv", drying(30))));
        const auto* forecast = &window.chargeWatch()->forecast();
        QCOMPARE((*forecast)->outcome, fmc::convert::DryingForecast::Outcome::Predicted);
        // The whole run's view shows the way to the predicted time.
        QVERIFY(window.chart()->visibleEnd() >= static_cast<double>((*forecast)->at));
        QVERIFY(window.chart()->overlay().continuation.has_value());
        QVERIFY(window.chart()->overlay().countingCurve().empty()); // the mean is a curve already

        QSignalSpy shown(&window, &LogWindow::logShown);
        QSignalSpy read(window.loader(), &LogLoader::progress);
        window.optionsBar()->targetBox()->setValue(10.5);
        QCOMPARE((*forecast)->target, 10.5);
        QVERIFY(window.summaryText().contains(windowText("cilj 10,5 %: ")));
        QCOMPARE(*window.chart()->overlay().target, 10.5);
        // The wettest probe counts: its curve is drawn, row for row of the chart.
        window.optionsBar()->countingBox()->setCurrentIndex(1);
        QCOMPARE(window.chart()->overlay().countingCurve().size(),
                 window.chart()->data().times.size());
        QTest::qWait(50);
        QVERIFY(shown.isEmpty());
        QVERIFY(read.isEmpty());
        QVERIFY(!window.loader()->busy());
        // Kept for the next run.
        QCOMPARE(window.settings().target(), 10.5);
        QCOMPARE(window.settings().countingMoisture(), CountingMoisture::Wettest);
    }

    void reachingTheTargetIsSaidOnceUntilTheLogIsReadAnew() {
        LogWindow window;
        window.show();
        QSignalSpy attention(&window, &LogWindow::attentionRequested);
        MessageBar* messages = window.messageBar();
        const QString path = write("zapis.csv", Reached);
        QVERIFY(openAndWait(window, path));
        QCOMPARE(attention.size(), 1);
        QVERIFY(messages->isVisibleTo(&window));
        QCOMPARE(messages->text(ChargeWatch::ReachedKey),
                 windowText("Cilj 8,0 % je dostignut 2024-03-01 05:00 (prosek)."));
        // Its close button is named for screen readers, and takes it away.
        QToolButton* close = messages->closeButton(ChargeWatch::ReachedKey);
        QVERIFY(close != nullptr);
        QCOMPARE(close->accessibleName(), QString("Zatvori poruku"));
        QSignalSpy dismissed(messages, &MessageBar::dismissed);
        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(!messages->hasMessage(ChargeWatch::ReachedKey));
        QVERIFY(!messages->isVisibleTo(&window));
        // The summary still gives the time.
        QVERIFY(window.summaryText().contains(windowText("dostignut 2024-03-01 05:00")));

        // Another target reached is news; back to the first, it is not.
        window.optionsBar()->targetBox()->setValue(9.5);
        QCOMPARE(attention.size(), 2);
        QCOMPARE(messages->text(ChargeWatch::ReachedKey),
                 windowText("Cilj 9,5 % je dostignut 2024-03-01 02:00 (prosek)."));
        QCOMPARE(messages->keys(), QStringList{ChargeWatch::ReachedKey}); // replaced, not added
        window.optionsBar()->targetBox()->setValue(8.0);
        QCOMPARE(attention.size(), 2);
        QCOMPARE(messages->text(ChargeWatch::ReachedKey),
                 windowText("Cilj 9,5 % je dostignut 2024-03-01 02:00 (prosek)."));
        messages->closeButton(ChargeWatch::ReachedKey)->click();
        window.optionsBar()->targetBox()->setValue(9.5);
        window.optionsBar()->targetBox()->setValue(8.0);
        QCOMPARE(attention.size(), 2);
        QVERIFY(!messages->hasMessage(ChargeWatch::ReachedKey));
        // Converted again with another type (its rows have their own): the same reach, not news.
        QSignalSpy shown(&window, &LogWindow::logShown);
        window.optionsBar()->typeBox()->setCurrentIndex(1);
        QVERIFY(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 60000));
        QCOMPARE(attention.size(), 2);
        QVERIFY(!messages->hasMessage(ChargeWatch::ReachedKey));

        // A target typed in counts once it is whole: "7,5" passes no "7" on the way.
        QDoubleSpinBox* box = window.optionsBar()->targetBox();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, box->locale().toString(7.5, 'f', 1));
        QCOMPARE(attention.size(), 2);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->value(), 7.5);
        QCOMPARE(attention.size(), 3);
        QCOMPARE(messages->text(ChargeWatch::ReachedKey),
                 windowText("Cilj 7,5 % je dostignut 2024-03-01 05:00 (prosek)."));

        // Read anew, the log says it again.
        QVERIFY(openAndWait(window, path));
        QCOMPARE(attention.size(), 4);
        QVERIFY(messages->hasMessage(ChargeWatch::ReachedKey));
    }

    void aSilentProbeIsWarnedOfInTheBarOnTheChartAndInTheReport() {
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, write("zapis.csv", silentThird())));
        MessageBar* messages = window.messageBar();
        const QString warning = windowText("Otpor 3 ne daje očitavanja od 2024-03-01 10:00");
        QCOMPARE(messages->keys().size(), 1);
        const QString key = messages->keys().front();
        QCOMPARE(messages->text(key), warning);
        QCOMPARE(window.chargeWatch()->warnings(), QStringList{warning});
        const auto& markers = window.chart()->overlay().markers;
        QCOMPARE(markers.size(), std::size_t{1});
        QCOMPARE(markers.front().time, window.currentLog()->Times()[4]); // 10:00

        // Closed, it stays closed while the user works on; the report still says it.
        messages->closeButton(key)->click();
        window.optionsBar()->targetBox()->setValue(9.0);
        QVERIFY(!messages->hasMessage(key));
        QTemporaryDir dir;
        const QString report = dir.filePath("izvestaj.pdf");
        QVERIFY(window.saveReport(report));
        if (QString(FMC_PDFTOTEXT).isEmpty()) {
            QSKIP("no pdftotext to read the report back");
        }
        const QString words = pdfText(report);
        QVERIFY2(words.contains("Upozorenje: " + warning), qPrintable(words));
        QVERIFY2(words.contains(windowText("cilj 9,0 %: ")), qPrintable(words));
    }

    void theReportGivesTheForecast() {
        if (QString(FMC_PDFTOTEXT).isEmpty()) {
            QSKIP("no pdftotext to read the report back");
        }
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, write("zapis.csv", Reached)));
        QTemporaryDir dir;
        const QString report = dir.filePath("izvestaj.pdf");
        QVERIFY(window.saveReport(report));
        const QString words = pdfText(report);
        QVERIFY2(words.contains(windowText("cilj 8,0 %: dostignut 2024-03-01 05:00")),
                 qPrintable(words));
        QVERIFY2(!words.contains("Upozorenje"), qPrintable(words));
    }

    void theLoggersSilenceAndNotesGoToTheBar() {
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, write("zapis.csv", drying(30))));
        MessageBar* messages = window.messageBar();
        const QString silent = QString("Zapisivač ne piše od 1.3.2024. 08:00");
        window.showLoggerSilent(silent);
        QCOMPARE(messages->text(ChargeWatch::LoggerSilentKey), silent);
        // Marked at the last row, where the log stops.
        const auto& markers = window.chart()->overlay().markers;
        QCOMPARE(markers.size(), std::size_t{1});
        QCOMPARE(markers.front().time, window.chart()->data().times.back());
        QVERIFY(window.chargeWatch()->warnings().contains(silent));
        window.clearLoggerSilent();
        QVERIFY(!messages->hasMessage(ChargeWatch::LoggerSilentKey));
        QVERIFY(window.chart()->overlay().markers.empty());
        QVERIFY(window.chargeWatch()->warnings().isEmpty());

        window.showNote("Zapis je ponovo pročitan.");
        QCOMPARE(messages->text(ChargeWatch::NoteKey), QString("Zapis je ponovo pročitan."));
        QVERIFY(window.chart()->overlay().markers.empty()); // a note marks nothing
    }
};

QTEST_MAIN(ChargeWatchTest)
#include "ChargeWatchTest.moc"
