#include "AccessibleInterfaces.h"

#include "ComboBoxAccessible.h"
#include "LineEditAccessible.h"

#include <QAccessible>

void InstallAccessibleInterfaces() {
    // Factories installed later are asked first, so these come before Qt's own.
    static const bool installed = [] {
        QAccessible::installFactory(&LineEditAccessible::create);
        QAccessible::installFactory(&ComboBoxAccessible::create);
        return true;
    }();
    (void)installed;
}
