// fmc-log, "Zapis sušenja": the window of a kiln log. Opens the log named on the command line,
// so that a file manager's "Open with" and a file dropped on the program's icon work.

#include "LogWindow.h"
#include "ProgramIcon.h"
#include "RegionalNumberFormat.h"
#include "SessionBus.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    // The numbers the window writes itself (the chart's, the summary's) in the user's format.
    LoadRegionalNumberFormat();
    KeepSessionBusFromAutolaunching();
    QApplication app(argc, argv);
    QApplication::setApplicationName("fmc-log");
    QApplication::setApplicationDisplayName("Zapis sušenja");
    QApplication::setDesktopFileName("rs.veldo.fmc.log");
    QApplication::setWindowIcon(ProgramIcon());
    LogWindow window;
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        window.openFile(arguments.at(1));
    }
    return QApplication::exec();
}
