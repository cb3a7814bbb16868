#include "Application.h"

#include <QIcon>
#include <QString>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(QIcon(QStringLiteral(":/fmc.png")));
    setApplicationVersion(QStringLiteral("1.0.2.0"));
    installEventFilter(&localeChange_);
}
