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

// Where no session bus is known (DBUS_SESSION_BUS_ADDRESS unset), D-Bus would start one through
// X11 autolaunch when the toolkit asks for it (for accessibility and desktop menus): a bus
// daemon that writes into the home directory and outlives the program. Called before the
// application object exists, this names the user's bus in the runtime directory instead, the
// one place D-Bus looks before autolaunching; where there is none, the toolkit goes without.
void KeepSessionBusFromAutolaunching();
