#include "WidgetTests.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The controls are tested without a display unless another platform is asked for.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    int failed = 0;
    failed += runLabeledEditTests(argc, argv);
    failed += runUpDownTests(argc, argv);
    failed += runRadioGroupTests(argc, argv);
    failed += runStringGridTests(argc, argv);
    return failed == 0 ? 0 : 1;
}
