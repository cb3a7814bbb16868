// The drying chart of fmc-log repainted, with a log of a million rows against one of a thousand,
// each in its own window of the same size (the window's own, 960 x 720), opened as the user opens
// a log. The logs are the kiln log of bench_convert_log --kiln --calendar: three wood probes, an
// EMC wafer, the kiln air; seven curves on the chart.
//   BM_Repaint/rows:N            the chart repainted as it is (a window uncovered, say): the
//                                reduced lines are kept, so the rows are not walked
//   BM_ZoomRepaint/rows:N        the visible span changed (alternately the whole run and the run
//                                with a hundredth cut off either end), then repainted: the lines
//                                are reduced anew from the rows in the span (by blocks of rows
//                                where a block lies whole in a pixel column)
// rows:1000 is the log's first thousand rows (17 hours of its first drying run), rows:1000000
// the whole log (23 months, 68 runs). ...Thinned/rows:1000 is every thousandth row of the
// million: the same runs and nearly the same picture with a thousandth of the rows, which tells
// the cost of the rows from the cost of what the picture holds.
// Runs in the offscreen platform unless QT_QPA_PLATFORM names another; ends with the ratios.

#include "DryingChart.h"
#include "LogGenerator.h"
#include "LogWindow.h"
#include "MedianReporter.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double Goal = 1.5;

struct Log {
    std::string name;    // how the benchmarks' names end
    std::uint64_t rows;  // rows of the log generated
    std::uint64_t every; // of which every so many are kept
    std::unique_ptr<LogWindow> window;
};

// The kiln log of `rows` rows; with `every` above 1, only the header and every `every`-th row of
// it.
bool writeLog(const QString& path, std::uint64_t rows, std::uint64_t every) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    bool written = true;
    std::uint64_t line = 0;
    std::string rest;
    GenerateKilnLog(
        rows,
        [&](std::string_view text) {
            if (every <= 1) {
                written = written && file.write(text.data(), static_cast<qint64>(text.size())) ==
                                         static_cast<qint64>(text.size());
                return;
            }
            rest.append(text);
            std::string kept;
            std::size_t start = 0;
            for (std::size_t end = rest.find('\n'); end != std::string::npos;
                 start = end + 1, end = rest.find('\n', start)) {
                if (line == 0 || (line - 1) % every == 0) {
                    kept.append(rest, start, end + 1 - start);
                }
                ++line;
            }
            rest.erase(0, start);
            written = written && file.write(kept.data(), static_cast<qint64>(kept.size())) ==
                                     static_cast<qint64>(kept.size());
        },
        LogDates::Calendar);
    return written && file.flush();
}

// A window as the program shows one, with the log opened and painted.
std::unique_ptr<LogWindow> openWindow(const QString& path) {
    auto window = std::make_unique<LogWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "the window was not shown\n");
        return nullptr;
    }
    QSignalSpy shown(window.get(), &LogWindow::logShown);
    QSignalSpy refused(window.get(), &LogWindow::logRefused);
    window->openFile(path);
    if (!QTest::qWaitFor([&] { return !shown.isEmpty() || !refused.isEmpty(); }, 600000) ||
        shown.isEmpty()) {
        std::fprintf(stderr, "%s was not shown\n", qPrintable(path));
        return nullptr;
    }
    QCoreApplication::sendPostedEvents();
    return window;
}

void repaint(benchmark::State& state, LogWindow* window) {
    DryingChart* chart = window->chart();
    chart->repaint();
    for (auto _ : state) {
        chart->repaint();
    }
}

void zoomRepaint(benchmark::State& state, LogWindow* window) {
    DryingChart* chart = window->chart();
    const double begin = chart->runBegin();
    const double end = chart->runEnd();
    const double cut = (end - begin) / 100;
    bool whole = true; // the first step narrows the span, so that every step changes it
    for (auto _ : state) {
        whole = !whole;
        if (whole) {
            chart->showAll();
        } else {
            chart->setVisibleRange(begin + cut, end - cut);
        }
        chart->repaint();
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    QTemporaryDir folder;
    // The window's settings (the recent logs among them) in the folder, not the user's.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    std::vector<Log> logs;
    logs.push_back({"/rows:1000", 1000, 1, nullptr});
    logs.push_back({"/rows:1000000", 1000000, 1, nullptr});
    logs.push_back({"Thinned/rows:1000", 1000000, 1000, nullptr});
    for (Log& log : logs) {
        const QString path = folder.filePath(QString::number(log.rows / log.every) + "-" +
                                             QString::number(log.every) + ".csv");
        if (!writeLog(path, log.rows, log.every)) {
            std::fprintf(stderr, "%s could not be written\n", qPrintable(path));
            return 1;
        }
        log.window = openWindow(path);
        QFile::remove(path);
        if (!log.window) {
            return 1;
        }
        // The same chart in each: its size, and every row of its log on it.
        const DryingChart* chart = log.window->chart();
        if (chart->size() != logs.front().window->chart()->size()) {
            std::fprintf(stderr, "the charts differ in size\n");
            return 1;
        }
        if (chart->data().times.size() != log.rows / log.every ||
            chart->data().series.size() != 7) {
            std::fprintf(stderr, "the chart of %s shows %zu rows, %zu curves\n", log.name.c_str(),
                         chart->data().times.size(), chart->data().series.size());
            return 1;
        }
        benchmark::RegisterBenchmark(("BM_Repaint" + log.name).c_str(), repaint, log.window.get())
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_ZoomRepaint" + log.name).c_str(), zoomRepaint,
                                     log.window.get())
            ->Unit(benchmark::kMicrosecond);
    }

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const QSize size = logs.front().window->chart()->size();
    std::printf("\nCPU time per repaint (medians), %s platform, chart %d x %d:\n",
                qPrintable(QGuiApplication::platformName()), size.width(), size.height());
    // The goal is the repaint's; a changed span also reduces the rows in it anew, which is shown
    // beside it without one.
    reporter.printRatio("repaint, 1000000 rows / 1000:", "BM_Repaint/rows:1000000",
                        "BM_Repaint/rows:1000", Goal);
    reporter.printRatio("repaint, 1000000 rows / 1000 thinned:", "BM_Repaint/rows:1000000",
                        "BM_RepaintThinned/rows:1000", Goal);
    reporter.printRatio("zoom + repaint, 1000000 rows / 1000:", "BM_ZoomRepaint/rows:1000000",
                        "BM_ZoomRepaint/rows:1000", std::nullopt);
    reporter.printRatio("zoom + repaint, 1000000 / 1000 thinned:", "BM_ZoomRepaint/rows:1000000",
                        "BM_ZoomRepaintThinned/rows:1000", std::nullopt);
    return 0;
}
