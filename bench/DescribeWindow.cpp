// Writes the plain layout of the main window as the program shows it at its first paint, as a
// C++ header that defines it (ShownWindow), for the start-up floor with Qt's own controls: that
// floor compiles the layout in and so never constructs the window itself. The build runs it in
// the offscreen platform on a screen large enough for the window's stored place. It fails when
// the window has a control that the plain floor has no counterpart for.
//   bench_describe_window OUTPUT
// The window's texts are those of the default number format (the program reads the user's).

#include "FirstPaintQuit.h"
#include "UMC.h"
#include "WindowDescription.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_describe_window OUTPUT\n");
        return 2;
    }
    TFMC window;
    new FirstPaintQuit(&window);
    window.show();
    QApplication::exec();

    const WindowDescription description(window);
    if (!description.unknownControls().isEmpty()) {
        std::fprintf(stderr, "bench_describe_window: no plain control for %s\n",
                     qPrintable(description.unknownControls().join(QStringLiteral(", "))));
        return 1;
    }
    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        output.write(description.header("ShownWindow")) < 0 || !output.flush()) {
        std::fprintf(stderr, "bench_describe_window: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
