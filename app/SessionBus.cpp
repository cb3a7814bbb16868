#include "SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <unistd.h>
#endif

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
