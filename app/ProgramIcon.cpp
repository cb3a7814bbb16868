/*
 * Picks the icon's pictures by platform at compile time.
 */
#include "ProgramIcon.h"

#include <QSize>
#include <QString>
#include <QtGlobal>

QIcon ProgramIcon() {
#ifdef Q_OS_WIN
    return QIcon(QStringLiteral(":/fmc.png"));
#else
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        // Size 16 loads :/fmc-square-16.png, so each listed size needs its resource.
        icon.addFile(QStringLiteral(":/fmc-square-%1.png").arg(size), QSize(size, size));
    }
    return icon;
#endif
}
