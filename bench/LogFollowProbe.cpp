// fmc-log following a kiln log while a logger writes it: rows appended one at a time to a log of
// a million rows and to one of a thousand, each until the window has read it and painted it (the
// chart, the table and the summary), the two windows taking turns; then a day of rows (1440, one a
// minute, fed as fast as they come) appended to the long log, with the memory the process holds
// before and after, against what the log says it holds.
//   bench_log_follow [LONG_ROWS [SHORT_ROWS [APPENDS [DAY_ROWS]]]]
// Prints the median time of an append for each log, their ratio against the goal (at most 1.5),
// and the memory figures.

#include "ConvertedLog.h"
#include "DryingChart.h"
#include "LogApplication.h"
#include "LogFollower.h"
#include "LogGenerator.h"
#include "LogWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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
    followed.window->follower()->check();
    followed.window->repaint(); // the chart, the table and the summary, painted now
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
    Followed longLog{
        nullptr, makeLog(dir.filePath("long.csv"), longRows, appends + dayRows), 0, {}};
    Followed shortLog{nullptr, makeLog(dir.filePath("short.csv"), shortRows, appends), 0, {}};
    open(shortLog);
    open(longLog);

    // Taking turns, so that what the machine does meanwhile falls on both alike.
    for (std::size_t i = 0; i < appends; ++i) {
        shortLog.milliseconds.push_back(appendOne(shortLog));
        longLog.milliseconds.push_back(appendOne(longLog));
    }
    const int shownRows = longLog.window->table()->model()->rowCount();
    if (static_cast<std::uint64_t>(shownRows) != longRows + appends) {
        std::fprintf(stderr, "the long log shows %d rows, not %llu\n", shownRows,
                     static_cast<unsigned long long>(longRows + appends));
        return 1;
    }
    const double longMs = median(longLog.milliseconds);
    const double shortMs = median(shortLog.milliseconds);
    std::printf("append until painted, median of %zu: %llu rows %.2f ms, %llu rows %.2f ms\n",
                appends, static_cast<unsigned long long>(longRows), longMs,
                static_cast<unsigned long long>(shortRows), shortMs);
    std::printf("ratio %.2f (goal: at most %.1f)\n", longMs / shortMs, Goal);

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
