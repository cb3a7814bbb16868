// The program's entry: derives the user's number format, brings up the application with the
// program icon, shows the one window FMC at its stored place and runs the event loop until that
// window is closed. The program reads no argument of its own, and writes nothing anywhere.

#include "Application.h"
#include "RegionalNumberFormat.h"
#include "SessionBus.h"
#include "UMC.h"

int main(int argc, char* argv[]) {
    // Before the window exists, so that its first texts already use the user's separators.
    LoadRegionalNumberFormat();
    KeepSessionBusFromAutolaunching();
    Application app(argc, argv);
    // Closing the window, the last one, ends the event loop with exit code 0.
    TFMC FMC;
    FMC.show();
    return Application::exec();
}
