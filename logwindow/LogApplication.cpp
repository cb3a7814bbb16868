#include "LogApplication.h"

#include "LogSettings.h"
#include "ProgramIcon.h"
#include "RegionalNumberFormat.h"
#include "SessionBus.h"

#include <QString>

namespace {

// What must be settled before QApplication is made; returns argc for the base's constructor, so
// that it runs first.
int& beforeQt(int& argc) {
    // The numbers the window writes itself (the chart's, the summary's) in the user's format.
    LoadRegionalNumberFormat();
    KeepSessionBusFromAutolaunching();
    return argc;
}

} // namespace

LogApplication::LogApplication(int& argc, char** argv) : QApplication(beforeQt(argc), argv) {
    // The names the window's settings are kept under.
    setOrganizationName(LogSettings::Organization);
    setApplicationName(LogSettings::Application);
    setApplicationDisplayName(QString::fromUtf8("Zapis sušenja"));
    setDesktopFileName(QStringLiteral("rs.veldo.fmc.log"));
    setWindowIcon(ProgramIcon());
}
