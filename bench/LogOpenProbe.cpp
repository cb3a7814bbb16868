// fmc-log opening a log, up to the first paint of the drying chart with the whole log: the same
// steps as the program's entry (its application object, the window shown, the log named on the
// command line opened), then it quits once the chart has been painted after the window showed
// the log. Without a log it quits once the empty window's chart has been painted: the floor of
// its memory. bench/log_open.py times it against fmc-convert on the same log.
//   bench_log_open [LOG]
// Writes to standard error what the chart holds and when each step ended, as key=value pairs:
//   rows=1000000 series=7 shown_ms=31.2 loaded_ms=1804.5 painted_ms=1839.0
// A log the window refuses ends it with 1, once the window's message about it is up.

#include "DryingChart.h"
#include "FirstPaintQuit.h"
#include "LogApplication.h"
#include "LogWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
    const auto elapsed = [&clock] { return static_cast<double>(clock.nsecsElapsed()) / 1e6; };

    LogApplication app(argc, argv);
    // The window's settings read and written as the program does, but in a folder of the probe's
    // own: the logs it opens are no user's recent ones.
    const QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    LogWindow window;
    window.show();
    const double shown = elapsed();

    double loaded = -1;
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        // The window says why a log is refused in a message box that waits for the user: it is
        // looked for a few times a second while the log is read, and its text ends the probe.
        auto* refusal = new QTimer(&window);
        QObject::connect(refusal, &QTimer::timeout, &window, [] {
            if (const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                std::fprintf(stderr, "refused: %s\n", qPrintable(box->text()));
                std::fflush(stderr);
                std::_Exit(1);
            }
        });
        refusal->start(250);
        // Watched from the moment the window has shown the log: the chart's next paint has it
        // whole.
        QObject::connect(&window, &LogWindow::logShown, &window, [&] {
            loaded = elapsed();
            refusal->stop();
            new FirstPaintQuit(window.chart());
        });
        window.openFile(arguments.at(1));
    } else {
        new FirstPaintQuit(window.chart());
    }
    const int code = QApplication::exec();
    const double painted = elapsed();

    const ChartData& data = window.chart()->data();
    std::fprintf(stderr, "rows=%zu series=%zu shown_ms=%.1f loaded_ms=%.1f painted_ms=%.1f\n",
                 data.times.size(), data.series.size(), shown, loaded, painted);
    return code;
}
