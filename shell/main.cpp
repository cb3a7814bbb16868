// The program's entry: derives the user's number format, brings up the application with the
// program icon, shows the one window FMC at its stored place and runs the event loop until that
// window is closed. The program reads no argument of its own, and writes nothing anywhere.

#include "LocaleChangeFilter.h"
#include "RegionalNumberFormat.h"
#include "UMC.h"

#include <QApplication>
#include <QIcon>
#include <QString>

int main(int argc, char* argv[]) {
    // Before the window exists, so that its first texts already use the user's separators.
    LoadRegionalNumberFormat();

    // Qt takes its own options (-platform, -display, ...) from the command line; the program
    // itself reads none. No application name is set: it stays the executable's file name, which
    // on Linux is also the window class the desktop sees.
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/fmc.png")));
    QApplication::setApplicationVersion(QStringLiteral("1.0.2.0"));

    LocaleChangeFilter localeChange;
    app.installEventFilter(&localeChange);

    // The window's stored position (of its frame), not centred. Closing it, the last window,
    // ends the event loop with exit code 0.
    TFMC FMC;
    FMC.move(355, 154);
    FMC.show();
    return QApplication::exec();
}
