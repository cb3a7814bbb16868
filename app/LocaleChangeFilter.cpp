#include "LocaleChangeFilter.h"

#include "RegionalNumberFormat.h"

#include <QCoreApplication>
#include <QEvent>

LocaleChangeFilter::LocaleChangeFilter(QObject* parent) : QObject(parent) {}

bool LocaleChangeFilter::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object also sees the events of every other object, and Qt
    // passes the notice on to each widget; only the application's own notice counts, so the
    // settings are read once per change.
    if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
        LoadRegionalNumberFormat();
    }
    // Never consumed: the widgets still get their own notice.
    return false;
}
