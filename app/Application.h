#pragma once
// The program's application object: the program icon, the version, and the number format kept in
// step with the user's regional settings. No application name is set, so the title stays the
// executable's file name (on Linux also the window class the desktop sees).

#include "LocaleChangeFilter.h"
#include "SettingsChangeFilter.h"

#include <QApplication>

class Application : public QApplication {
public:
    // Qt takes its own options (-platform, -display, ...) from the command line; the program
    // itself reads none.
    Application(int& argc, char** argv);

private:
    LocaleChangeFilter localeChange_;
    SettingsChangeFilter settingsChange_;
};
