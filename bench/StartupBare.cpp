// The floor of the start-up: a bare Qt program that shows an empty window of the main window's
// size at its place and quits as soon as the window has been painted.

#include "FirstPaintQuit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window;
    // The main window's designed size and place, which the build reads from its layout.
    window.resize(FMC_WINDOW_WIDTH, FMC_WINDOW_HEIGHT);
    window.move(FMC_WINDOW_LEFT, FMC_WINDOW_TOP);
    new FirstPaintQuit(&window);
    window.show();
    return QApplication::exec();
}
