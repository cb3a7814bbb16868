#pragma once
// Where no session bus is known (DBUS_SESSION_BUS_ADDRESS unset), D-Bus would start one through
// X11 autolaunch when the toolkit asks for it (for accessibility and desktop menus): a bus
// daemon that writes into the home directory and outlives the program. Called before the
// application object exists, this names the user's bus in the runtime directory instead, the
// one place D-Bus looks before autolaunching; where there is none, the toolkit goes without.
void KeepSessionBusFromAutolaunching();
