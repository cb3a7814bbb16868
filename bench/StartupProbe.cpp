// The program's start-up up to the first paint of its window: the same steps as the program's
// entry (number format, session bus, application, window), then it quits as soon as the window
// has been painted. bench/startup.py times it against bench_startup_plain and bench_startup_bare.

#include "Application.h"
#include "FirstPaintQuit.h"
#include "RegionalNumberFormat.h"
#include "SessionBus.h"
#include "UMC.h"

int main(int argc, char* argv[]) {
    LoadRegionalNumberFormat();
    KeepSessionBusFromAutolaunching();
    Application app(argc, argv);
    TFMC FMC;
    new FirstPaintQuit(&FMC);
    FMC.show();
    return Application::exec();
}
