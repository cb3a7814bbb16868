#include "Application.h"
#include "ProgramIcon.h"

#include <QString>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(ProgramIcon());
    setApplicationVersion(QStringLiteral(FMC_VERSION)); // the project's version, from the build
    // The desktop entry's id: a Wayland compositor finds the menu entry's name and icon by it.
    // The window class on X11 stays the executable's name.
    setDesktopFileName(QStringLiteral("rs.veldo.fmc"));
    installEventFilter(&localeChange_);
    installNativeEventFilter(&settingsChange_);
}
