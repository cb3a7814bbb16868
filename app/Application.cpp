#include "Application.h"

#include <QByteArray>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <unistd.h>
#endif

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

void KeepSessionBusFromAutolaunching() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        runtime = "/run/user/" + QByteArray::number(getuid());
    }
    // A D-Bus address escapes every byte of a path but letters, digits and "-_/.*".
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + (runtime + "/bus").toPercentEncoding("/*", "~"));
#endif
}
