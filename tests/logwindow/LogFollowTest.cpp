// The log window following a log while a logger writes it, driven through the real window: rows
// appended in pieces (half a row, a CR LF cut between two writes, a row byte by byte), the file
// cut short, written anew, replaced by a rename, deleted and made again, logs in Windows-1250 and
// UTF-16, the chart's view and the table's selection and place kept, following turned off with a
// half-written row, and a logger gone silent.
#include "ChargeWatch.h"
#include "DryingChart.h"
#include "LogFollower.h"
#include "LogWindow.h"
#include "MessageBar.h"
#include "OptionsBar.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

const QByteArray Header = "Datum i vreme;Otpor 1;Otpor 2;Temp;Tip;Opis\r\n";

// The logger's row `i`: a minute after the one before, with a note.
QByteArray row(int i, const QByteArray& note = "ok") {
    return QString("%1.03.2024. %2:%3;%4;%5;%6;2;")
               .arg(1 + i / 1440, 2, 10, QChar('0'))
               .arg(i / 60 % 24, 2, 10, QChar('0'))
               .arg(i % 60, 2, 10, QChar('0'))
               .arg(300 + i % 700)
               .arg(320 + i % 500)
               .arg(20 + i % 30)
               .toLatin1() +
           note + "\r\n";
}

QByteArray rows(int from, int count) {
    QByteArray text;
    for (int i = from; i < from + count; ++i) {
        text += row(i);
    }
    return text;
}

bool write(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

bool append(const QString& path, const QByteArray& bytes) {
    return write(path, bytes, QIODevice::WriteOnly | QIODevice::Append);
}

// Opens `path` and waits for the window to show it; looks at the file every 50 ms.
bool openAndWait(LogWindow& window, const QString& path) {
    window.follower()->setPollInterval(50);
    QSignalSpy shown(&window, &LogWindow::logShown);
    window.openFile(path);
    return QTest::qWaitFor([&] { return !shown.isEmpty(); }, 20000);
}

int tableRows(const LogWindow& window) {
    return window.table()->model()->rowCount();
}

// The window's note about the followed file, or the logger's silence, in the message bar.
QString notice(const LogWindow& window) {
    const MessageBar* bar = window.messageBar();
    const QString silent = bar->text(ChargeWatch::LoggerSilentKey);
    return silent.isEmpty() ? bar->text(ChargeWatch::NoteKey) : silent;
}

} // namespace

class LogFollowTest : public QObject {
    Q_OBJECT

private slots:
    // Appended in pieces, a row is shown in the table, on the chart and in the summary once its
    // line break has come, and only then: half a row, a CR without its LF, a row byte by byte.
    void rowsAppendedInPiecesAreShownWhenWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath("zapis.csv");
        QVERIFY(write(path, Header + rows(0, 10), QIODevice::WriteOnly));
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, path));
        QCOMPARE(tableRows(window), 10);
        QVERIFY(window.followAction()->isChecked());
        QVERIFY2(window.followStatus().startsWith("Prati · poslednji red pre"),
                 qPrintable(window.followStatus()));

        // The watcher or the timer brings two rows.
        QSignalSpy appended(&window, &LogWindow::rowsAppended);
        QVERIFY(append(path, rows(10, 2)));
        QTRY_COMPARE(tableRows(window), 12);
        QCOMPARE(appended.count(), 1);
        QCOMPARE(appended.first().first().toInt(), 2);
        QCOMPARE(window.chart()->data().times.size(), std::size_t{12});
        QVERIFY2(window.summaryText().contains("redova: 12"), qPrintable(window.summaryText()));

        // Half a row, then its CR, then its LF: no row until the CR LF, and never an empty one.
        const QByteArray next = row(12);
        QVERIFY(append(path, next.left(20)));
        window.follower()->check();
        QCOMPARE(tableRows(window), 12);
        QVERIFY2(window.followStatus().contains("nedovršen red"),
                 qPrintable(window.followStatus()));
        QVERIFY(append(path, next.mid(20, next.size() - 21))); // up to the CR
        window.follower()->check();
        QCOMPARE(tableRows(window), 12);
        QVERIFY(append(path, "\n"));
        window.follower()->check();
        QCOMPARE(tableRows(window), 13);
        QVERIFY(!window.followStatus().contains("nedovršen"));

        // Byte by byte.
        const QByteArray last = row(13);
        for (int i = 0; i < last.size(); ++i) {
            QVERIFY(append(path, last.mid(i, 1)));
            window.follower()->check();
            QCOMPARE(tableRows(window), i + 1 < last.size() ? 13 : 14);
        }
        QCOMPARE(window.currentLog()->Output(),
                 fmc::convert::ConvertedLog::FromBytes((Header + rows(0, 14)).toStdString(), {})
                     .log->Output());
        QCOMPARE(window.chart()->data().times.size(), std::size_t{14});
        const auto modelIndex = window.table()->model()->index(13, 0);
        QCOMPARE(modelIndex.data().toString(), QString("01.03.2024. 00:13"));
    }

    // The target's watch goes on with the rows as they come: the wettest probe's curve on the
    // chart and the forecast are what the whole log gives at each length, also where a row
    // without a time keeps the chart's rows apart from the log's.
    void theWatchFollowsTheRows() {
        QTemporaryDir dir;
        const QString path = dir.filePath("zapis.csv");
        QVERIFY(write(path, Header + rows(0, 30) + "nije vreme;400;500;20;2;\r\n" + rows(30, 20),
                      QIODevice::WriteOnly));
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, path));
        window.optionsBar()->countingBox()->setCurrentIndex(1); // the wettest probe
        for (const int more : {1, 7, 40, 3}) {
            const int before = tableRows(window);
            QVERIFY(append(path, rows(before, more)));
            QTRY_COMPARE(tableRows(window), before + more);
            const fmc::convert::ConvertedLog& log = *window.currentLog();
            const std::vector<float> wettest =
                fmc::convert::CountingCurve(log.Series(), fmc::convert::CountingMoisture::Wettest);
            std::vector<float> onChart;
            for (std::size_t r = 0; r < log.Times().size(); ++r) {
                if (std::isfinite(log.Times()[r])) {
                    onChart.push_back(wettest[r]);
                }
            }
            const auto& shown = window.chart()->overlay().countingCurve();
            QCOMPARE(shown.size(), onChart.size());
            QVERIFY(std::equal(shown.begin(), shown.end(), onChart.begin(),
                               [](float a, float b) { return a == b || (a != a && b != b); }));
            const auto* emc = fmc::convert::EmcCurve(log.Series());
            const auto fresh = fmc::convert::ForecastDrying(
                log.Times(), wettest,
                emc ? std::span<const float>(emc->values) : std::span<const float>(),
                log.TimeAxisKind(), window.optionsBar()->target());
            const auto& followed = *window.chargeWatch()->forecast();
            QCOMPARE(followed.outcome, fresh.outcome);
            QCOMPARE(followed.reachedAt, fresh.reachedAt);
            QCOMPARE(followed.at, fresh.at);
            QCOMPARE(followed.reason, fresh.reason);
        }
    }

    // A file cut short, written anew with another beginning, replaced by a rename, and deleted
    // and made again: read anew from the start, and said so. Deleted and not back: what was shown
    // stays, and is said.
    void aFileCutShortReplacedOrDeletedIsReadAnew() {
        QTemporaryDir dir;
        const QString path = dir.filePath("zapis.csv");
        QVERIFY(write(path, Header + rows(0, 30), QIODevice::WriteOnly));
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, path));
        QSignalSpy shown(&window, &LogWindow::logShown);

        // Cut short: a new charge in the same file.
        QVERIFY(write(path, Header + rows(100, 3), QIODevice::WriteOnly | QIODevice::Truncate));
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(tableRows(window), 3);
        QCOMPARE(notice(window),
                 QString("Zapis je skraćen ili napisan iznova, pročitan je ponovo od početka."));

        // Written anew, longer than before, its first row another.
        QVERIFY(write(path, Header + rows(200, 40), QIODevice::WriteOnly | QIODevice::Truncate));
        QTRY_COMPARE(shown.count(), 2);
        QCOMPARE(tableRows(window), 40);
        QVERIFY(notice(window).startsWith("Zapis je skraćen ili napisan iznova"));

        // Replaced by a rename, as a spreadsheet saves.
        const QString saved = dir.filePath("novi.csv");
        QVERIFY(write(saved, Header + rows(0, 7), QIODevice::WriteOnly));
        QVERIFY(QFile::remove(path) && QFile::rename(saved, path));
        QTRY_COMPARE(shown.count(), 3);
        QCOMPARE(tableRows(window), 7);
        QCOMPARE(notice(window), QString("Zapis je zamenjen, pročitan je ponovo od početka."));
        // Followed on after it.
        QVERIFY(append(path, row(7)));
        QTRY_COMPARE(tableRows(window), 8);

        // Deleted: the rows stay, and it is said.
        QVERIFY(QFile::remove(path));
        QTRY_VERIFY(notice(window).startsWith("Datoteka zapisa je obrisana"));
        QCOMPARE(tableRows(window), 8);
        // Made again, empty at first (a logger starting a new file), then with its header and rows.
        QVERIFY(write(path, QByteArray(), QIODevice::WriteOnly));
        QTRY_VERIFY(notice(window).startsWith("Zapis je zamenjen, ali se još ne može pročitati"));
        QCOMPARE(tableRows(window), 8);
        QVERIFY(append(path, Header + rows(0, 2)));
        QTRY_COMPARE(tableRows(window), 2);
        QCOMPARE(notice(window), QString("Zapis je zamenjen, pročitan je ponovo od početka."));
        QVERIFY(append(path, row(2)));
        QTRY_COMPARE(tableRows(window), 3);
    }

    // Logs in another encoding are followed too: the rows' letters as the logger wrote them.
    void logsInOtherEncodingsAreFollowed() {
        struct Case {
            const char* name;
            QByteArray (*encode)(const QByteArray&);
        };
        const Case cases[] = {
            {"Windows-1250", [](const QByteArray& text) { return text; }},
            {"UTF-16",
             [](const QByteArray& text) {
                 QByteArray bytes;
                 for (const char c : text) {
                     bytes += c;
                     bytes += '\0';
                 }
                 return bytes;
             }},
        };
        for (const Case& test : cases) {
            QTemporaryDir dir;
            const QString path = dir.filePath("zapis.csv");
            const bool utf16 = QByteArray(test.name) == "UTF-16";
            // "sušenje" in Windows-1250 (š is 9A); UTF-16 carries only ASCII here.
            const QByteArray note = utf16 ? "susenje"
                                          : "su\x9A"
                                            "enje";
            QByteArray text = Header;
            for (int i = 0; i < 5; ++i) {
                text += row(i, note);
            }
            QVERIFY(write(path, (utf16 ? QByteArray("\xFF\xFE") : QByteArray()) + test.encode(text),
                          QIODevice::WriteOnly));
            LogWindow window;
            window.show();
            QVERIFY(openAndWait(window, path));
            QCOMPARE(tableRows(window), 5);
            // A row, with its last character cut between two writes.
            const QByteArray added = test.encode(row(5, note));
            QVERIFY(append(path, added.left(added.size() - 1)));
            window.follower()->check();
            QCOMPARE(tableRows(window), 5);
            QVERIFY(append(path, added.right(1)));
            QTRY_COMPARE(tableRows(window), 6);
            const QString expected = utf16 ? QString("susenje") : QString::fromUtf8("sušenje");
            QCOMPARE(window.table()->model()->index(5, 5).data().toString(), expected);
        }
    }

    // Where the user looks at the whole run or at its end, the chart grows with the rows; zoomed
    // into the past, it stays there. The table keeps its selection, and at its last row it goes on
    // to the new last row.
    void theViewIsKeptOrGrowsWithTheRows() {
        QTemporaryDir dir;
        const QString path = dir.filePath("zapis.csv");
        QVERIFY(write(path, Header + rows(0, 100), QIODevice::WriteOnly));
        LogWindow window;
        window.resize(900, 700);
        window.show();
        QVERIFY(openAndWait(window, path));
        DryingChart* chart = window.chart();
        const double start = chart->runBegin();
        const auto appendRows = [&](int from, int count) {
            QSignalSpy appended(&window, &LogWindow::rowsAppended);
            return append(path, rows(from, count)) &&
                   QTest::qWaitFor([&] { return !appended.isEmpty(); }, 10000);
        };

        // The whole run: still the whole run.
        QVERIFY(appendRows(100, 5));
        QCOMPARE(chart->visibleBegin(), start);
        QCOMPARE(chart->visibleEnd(), start + 104 * 60);

        // The last hour: the last hour still, at the new end.
        chart->setVisibleRange(start + 44 * 60, start + 104 * 60);
        QVERIFY(appendRows(105, 10));
        QCOMPARE(chart->visibleEnd(), start + 114 * 60);
        QCOMPARE(chart->visibleBegin(), start + 54 * 60);

        // Zoomed into the past: it stays there; a selected row stays selected.
        chart->setVisibleRange(start + 10 * 60, start + 20 * 60);
        window.table()->selectRow(15);
        QCOMPARE(chart->selectedRow(), 15);
        QVERIFY(appendRows(115, 10));
        QCOMPARE(chart->visibleBegin(), start + 10 * 60);
        QCOMPARE(chart->visibleEnd(), start + 20 * 60);
        QCOMPARE(window.table()->currentIndex().row(), 15);
        QCOMPARE(window.table()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(window.table()->selectionModel()->selectedRows().first().row(), 15);
        QCOMPARE(chart->selectedRow(), 15);

        // The table at its last row goes on to the new last row; scrolled up, it stays.
        QScrollBar* scroll = window.table()->verticalScrollBar();
        window.table()->scrollToBottom();
        QVERIFY(scroll->maximum() > 0);
        QVERIFY(appendRows(125, 20));
        QCOMPARE(scroll->value(), scroll->maximum());
        scroll->setValue(3);
        QVERIFY(appendRows(145, 20));
        QCOMPARE(scroll->value(), 3);
        QCOMPARE(tableRows(window), 165);
    }

    // Turned off, following stops, and a last row without its line break is the log's last row,
    // as a log read whole; turned on, the log is read again, open.
    void followingTurnedOffFinishesTheLog() {
        QTemporaryDir dir;
        const QString path = dir.filePath("zapis.csv");
        QVERIFY(write(path, Header + rows(0, 4) + row(4).left(30), QIODevice::WriteOnly));
        LogWindow window;
        window.show();
        QVERIFY(openAndWait(window, path));
        QCOMPARE(tableRows(window), 4);
        QTRY_VERIFY(window.followStatus().contains("nedovršen red"));
        window.followAction()->setChecked(false);
        QCOMPARE(tableRows(window), 5);
        QCOMPARE(window.followStatus(), QString("Ne prati"));
        QVERIFY(!window.currentLog()->IsOpen());
        // Not followed: what the logger adds is not read.
        QVERIFY(append(path, row(4).mid(30) + row(5)));
        QTest::qWait(300);
        QCOMPARE(tableRows(window), 5);
        // On again: read anew and followed.
        QSignalSpy shown(&window, &LogWindow::logShown);
        window.followAction()->setChecked(true);
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(tableRows(window), 6);
        QVERIFY(window.currentLog()->IsOpen());
        QVERIFY(append(path, row(6)));
        QTRY_COMPARE(tableRows(window), 7);
    }

    // A logger that has written nothing for three times its usual interval (a minute between
    // the rows' times) is said to be silent, with the time of its last row; a row again ends it.
    void aSilentLoggerIsSaid() {
        QTemporaryDir dir;
        const QString path = dir.filePath("zapis.csv");
        QVERIFY(write(path, Header + rows(0, 20), QIODevice::WriteOnly));
        // Last written ten minutes ago.
        const QDateTime written = QDateTime::currentDateTime().addSecs(-600);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        }
        LogWindow window;
        window.show();
        QSignalSpy silent(&window, &LogWindow::loggerSilent);
        QSignalSpy writing(&window, &LogWindow::loggerWriting);
        QVERIFY(openAndWait(window, path));
        QTRY_COMPARE(silent.count(), 1);
        QVERIFY(silent.first().first().toLongLong() >= 600 - 5);
        QCOMPARE(notice(window),
                 QString("Zapisivač ne piše od %1 — možda je stao ili je nestalo "
                         "struje.")
                     .arg(written.toString(written.date() == QDate::currentDate() ? "HH:mm"
                                                                                  : "d.M. HH:mm")));
        QVERIFY2(window.followStatus().contains("poslednji red pre 10 min"),
                 qPrintable(window.followStatus()));
        QCOMPARE(writing.count(), 0);

        QVERIFY(append(path, row(20)));
        QTRY_COMPARE(writing.count(), 1);
        QCOMPARE(notice(window), QString());
        QCOMPARE(silent.count(), 1);
    }

    // A log last written days before it is opened is a finished run: its logger is not said to
    // have stopped, until it writes again and then stops.
    void aFinishedRunIsNoSilentLogger() {
        QTemporaryDir dir;
        const QString path = dir.filePath("zapis.csv");
        QVERIFY(write(path, Header + rows(0, 20), QIODevice::WriteOnly));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                     QFileDevice::FileModificationTime));
        }
        LogWindow window;
        window.show();
        window.follower()->setPollInterval(50);
        QSignalSpy silent(&window, &LogWindow::loggerSilent);
        QVERIFY(openAndWait(window, path));
        QTest::qWait(400); // several looks at the file
        QCOMPARE(silent.count(), 0);
        QCOMPARE(notice(window), QString());
        QVERIFY2(window.followStatus().contains("poslednji red pre 3 d"),
                 qPrintable(window.followStatus()));
    }
};

QTEST_MAIN(LogFollowTest)
#include "LogFollowTest.moc"
