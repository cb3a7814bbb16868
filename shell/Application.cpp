#include "Application.h"

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <unistd.h>
#endif

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(QIcon(QStringLiteral(":/fmc.png")));
    setApplicationVersion(QStringLiteral("1.0.2.0"));
    // The desktop entry's id: a Wayland compositor finds the menu entry's name and icon by it.
    // The window class on X11 stays the executable's name.
    setDesktopFileName(QStringLiteral("rs.veldo.fmc"));
    installEventFilter(&localeChange_);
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
