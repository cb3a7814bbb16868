// fmc-log, "Zapis sušenja": the window of a kiln log. Opens the log named on the command line,
// so that a file manager's "Open with" and a file dropped on the program's icon work.

#include "LogApplication.h"
#include "LogWindow.h"

#include <QStringList>

int main(int argc, char* argv[]) {
    LogApplication app(argc, argv);
    LogWindow window;
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        window.openFile(arguments.at(1));
    }
    return QApplication::exec();
}
