// Shows that the window links and starts in another project: it starts at 10 kilo-ohms.
#include "UMC.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const TFMC window;
    return window.Resistance() == 10 ? 0 : 1;
}
