#include "Application.h"

#include <QIcon>
#include <QString>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(QIcon(QStringLiteral(":/fmc.png")));
    setApplicationVersion(QStringLiteral(FMC_VERSION)); // the project's version, from the build
    installEventFilter(&localeChange_);
    installNativeEventFilter(&settingsChange_);
}
