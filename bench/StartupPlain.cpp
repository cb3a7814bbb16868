// The floor of the start-up with Qt's own controls: a plain Qt program that shows the main
// window's controls as plain Qt widgets (PlainWindow), with the same texts, font and palette, at
// the same places and sizes, in a window of the same size at the same place, and quits as soon as
// the window has been painted. The layout is compiled in (ShownWindow.h, written by the build
// from the window as the program shows it), so the window itself is never constructed.

#include "FirstPaintQuit.h"
#include "PlainWindow.h"
#include "ShownWindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    PlainWindow window(ShownWindow);
    new FirstPaintQuit(&window);
    window.show();
    return QApplication::exec();
}
