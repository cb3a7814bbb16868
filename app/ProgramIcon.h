#pragma once
// The program icon the windows carry, from the icons in resources/fmc.qrc (which each program
// that calls this compiles in).

#include <QIcon>

// On Windows the program's own drawing; elsewhere the square drawing at the usual sizes, since
// desktops show window icons in square places.
QIcon ProgramIcon();
