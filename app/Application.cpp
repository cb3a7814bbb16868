#include "Application.h"

#include <QIcon>
#include <QSize>
#include <QString>
#include <QtGlobal>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
#ifdef Q_OS_WIN
    setWindowIcon(QIcon(QStringLiteral(":/fmc.png")));
#else
    // Desktops show window icons in square places: the square drawing at the usual sizes.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/fmc-square-%1.png").arg(size), QSize(size, size));
    }
    setWindowIcon(icon);
#endif
    setApplicationVersion(QStringLiteral(FMC_VERSION)); // the project's version, from the build
    // The desktop entry's id: a Wayland compositor finds the menu entry's name and icon by it.
    // The window class on X11 stays the executable's name.
    setDesktopFileName(QStringLiteral("rs.veldo.fmc"));
    installEventFilter(&localeChange_);
    installNativeEventFilter(&settingsChange_);
}
