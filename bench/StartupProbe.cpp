// The program's start-up up to the first paint of its window: the same steps as the program's
// entry (number format, application, icon, window at its stored place), then it quits as soon as
// the window has been painted. bench/startup.py times it against bench_startup_bare.

#include "FirstPaintQuit.h"
#include "LocaleChangeFilter.h"
#include "RegionalNumberFormat.h"
#include "UMC.h"

#include <QApplication>
#include <QIcon>
#include <QString>

int main(int argc, char* argv[]) {
    LoadRegionalNumberFormat();

    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/fmc.png")));
    QApplication::setApplicationVersion(QStringLiteral("1.0.2.0"));

    LocaleChangeFilter localeChange;
    app.installEventFilter(&localeChange);

    TFMC FMC;
    FMC.move(355, 154);
    new FirstPaintQuit(&FMC);
    FMC.show();
    return QApplication::exec();
}
