// The floor of the start-up: a bare Qt program that shows an empty window of the main window's
// size at its place and quits as soon as the window has been painted.

#include "FirstPaintQuit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window;
    window.resize(515, 130);
    window.move(355, 154);
    new FirstPaintQuit(&window);
    window.show();
    return QApplication::exec();
}
