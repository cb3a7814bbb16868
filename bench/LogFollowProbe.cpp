// fmc-log following a kiln log while a logger writes it: rows appended one at a time to a log of
// a million rows and to one of a thousand, each until the window has read it and painted it (the
// chart, the table and the summary), the two windows taking turns; then a day of rows (1440, one a
// minute, fed as fast as they come) appended to the long log, with the memory the process holds
// before and after, against what the log says it holds.
//   [FMC_FOLLOW_COUNTING=wettest] bench_log_follow [LONG_ROWS [SHORT_ROWS [APPENDS [DAY_ROWS]]]]
// Prints the median time of an append for each log, their ratio against the goal (at most 1.5),
// and the memory figures.

#include "ConvertedLog.h"
#include "DryingChart.h"
#include "LogApplication.h"
#include "LogFollower.h"
#include "LogGenerator.h"
#include "LogWindow.h"
#include "OptionsBar.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double Goal = 1.5;

// The process's resident memory, in KiB.
long residentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// A generated kiln log of `rows` rows in a file, and the `more` rows that follow them, one a line.
struct Log {
    QString path;
    std::vector<std::string> more;
};

Log makeLog(const QString& path, std::uint64_t rows, std::uint64_t more) {
    std::string text;
    GenerateKilnLog(
        rows + more, [&text](std::string_view piece) { text.append(piece); }, LogDates::Calendar);
    // The header and `rows` rows go to the file.
    std::size_t at = 0;
    for (std::uint64_t line = 0; line <= rows; ++line) {
        at = text.find('\n', at) + 1;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(at)) != static_cast<qint64>(at)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    Log log{path, {}};
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at) + 1;
        log.more.push_back(text.substr(at, end - at));
        at = end;
    }
    return log;
}

struct Followed {
    std::unique_ptr<LogWindow> window;
    Log log;
    std::size_t next = 0;
    std::vector<double> milliseconds;
    // The parts of an append: the file read and the log, table, chart and summary brought up to
    // date; the chart painted; the table painted.
    std::vector<double> readMs, chartMs, tableMs;
};

void open(Followed& followed) {
    followed.window = std::make_unique<LogWindow>();
    followed.window->resize(1200, 800);
    followed.window->show();
    QSignalSpy shown(followed.window.get(), &LogWindow::logShown);
    followed.window->openFile(followed.log.path);
    if (!QTest::qWaitFor([&] { return !shown.isEmpty(); }, 600000)) {
        std::fprintf(stderr, "%s was not shown\n", qPrintable(followed.log.path));
        std::exit(1);
    }
    // The moisture that counts: the mean by default; the wettest probe, whose curve the window
    // works out itself and draws over the chart, with FMC_FOLLOW_COUNTING=wettest.
    if (qEnvironmentVariable("FMC_FOLLOW_COUNTING") == QStringLiteral("wettest")) {
        followed.window->optionsBar()->countingBox()->setCurrentIndex(1);
    }
    // Only the appends below are read: no timer or notice in between.
    followed.window->follower()->setPollInterval(24 * 3600 * 1000);
    QTest::qWait(200);
    followed.window->follower()->check();
}

// One row appended by the "logger", read and painted: milliseconds.
double appendOne(Followed& followed) {
    const std::string& row = followed.log.more.at(followed.next++);
    QElapsedTimer clock;
    clock.start();
    {
        QFile file(followed.log.path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) ||
            file.write(row.data(), static_cast<qint64>(row.size())) !=
                static_cast<qint64>(row.size())) {
            std::fprintf(stderr, "cannot append\n");
            std::exit(1);
        }
    }
    auto lap = [&clock, last = qint64{0}]() mutable {
        const qint64 now = clock.nsecsElapsed();
        const double milliseconds = static_cast<double>(now - last) / 1e6;
        last = now;
        return milliseconds;
    };
    followed.window->follower()->check();
    followed.readMs.push_back(lap());
    // Painted now: the chart, then the table, then the rest of the window (the summary).
    followed.window->chart()->repaint();
    followed.chartMs.push_back(lap());
    followed.window->table()->viewport()->repaint();
    followed.tableMs.push_back(lap());
    followed.window->repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    LogApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const auto number = [&arguments](int at, std::uint64_t otherwise) {
        return arguments.size() > at ? arguments.at(at).toULongLong() : otherwise;
    };
    const std::uint64_t longRows = number(1, 1'000'000);
    const std::uint64_t shortRows = number(2, 1000);
    const auto appends = static_cast<std::size_t>(number(3, 60));
    const std::uint64_t dayRows = number(4, 1440);

    QTemporaryDir dir;
    // The window's settings (the target, the moisture that counts, the recent logs) in the folder,
    // not the user's: the defaults, whatever another run left behind.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    Followed longLog;
    longLog.log = makeLog(dir.filePath("long.csv"), longRows, 2 * appends + dayRows);
    Followed shortLog;
    shortLog.log = makeLog(dir.filePath("short.csv"), shortRows, 2 * appends);
    open(shortLog);
    open(longLog);

    // Taking turns, so that what the machine does meanwhile falls on both alike: first with the
    // whole run in view, as a log is shown when opened, then with its last day.
    for (const bool lastDay : {false, true}) {
        for (Followed* followed : {&shortLog, &longLog}) {
            followed->milliseconds.clear();
            followed->readMs.clear();
            followed->chartMs.clear();
            followed->tableMs.clear();
            DryingChart* chart = followed->window->chart();
            if (lastDay) {
                chart->setVisibleRange(chart->runEnd() - 24 * 3600, chart->runEnd());
            }
        }
        for (std::size_t i = 0; i < appends; ++i) {
            shortLog.milliseconds.push_back(appendOne(shortLog));
            longLog.milliseconds.push_back(appendOne(longLog));
        }
        const double longMs = median(longLog.milliseconds);
        const double shortMs = median(shortLog.milliseconds);
        std::printf("%s in view, a row appended until painted, median of %zu: %llu rows %.2f ms, "
                    "%llu rows %.2f ms\n",
                    lastDay ? "the last day" : "the whole run", appends,
                    static_cast<unsigned long long>(longRows), longMs,
                    static_cast<unsigned long long>(shortRows), shortMs);
        std::printf("  ratio %.2f (goal: at most %.1f)\n", longMs / shortMs, Goal);
        for (const Followed* followed : {&longLog, &shortLog}) {
            std::printf(
                "  %llu rows: read and brought up to date %.2f ms, chart painted %.2f ms, "
                "table painted %.2f ms\n",
                static_cast<unsigned long long>(followed == &longLog ? longRows : shortRows),
                median(followed->readMs), median(followed->chartMs), median(followed->tableMs));
        }
    }
    const int shownRows = longLog.window->table()->model()->rowCount();
    if (static_cast<std::uint64_t>(shownRows) != longRows + 2 * appends) {
        std::fprintf(stderr, "the long log shows %d rows, not %llu\n", shownRows,
                     static_cast<unsigned long long>(longRows + 2 * appends));
        return 1;
    }

    // A day of rows, fed fast, to the long log.
    const std::size_t heldBefore = longLog.window->currentLog()->BytesHeld();
    const long residentBefore = residentKib();
    std::uint64_t bytes = 0;
    for (std::uint64_t i = 0; i < dayRows; ++i) {
        bytes += longLog.log.more.at(longLog.next).size();
        appendOne(longLog);
    }
    const std::size_t heldAfter = longLog.window->currentLog()->BytesHeld();
    const long residentAfter = residentKib();
    std::printf("a day of rows (%llu rows, %llu bytes of input) appended to the long log:\n",
                static_cast<unsigned long long>(dayRows), static_cast<unsigned long long>(bytes));
    std::printf("  resident memory %ld KiB -> %ld KiB: %+ld KiB, %.0f bytes a row\n",
                residentBefore, residentAfter, residentAfter - residentBefore,
                static_cast<double>(residentAfter - residentBefore) * 1024 /
                    static_cast<double>(dayRows));
    std::printf("  held by the log (reserved room included) %zu KiB -> %zu KiB\n",
                heldBefore / 1024, heldAfter / 1024);
    return 0;
}
