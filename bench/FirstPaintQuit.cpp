/*
 * Watches one window's events and queues a single application quit at its first paint.
 */
#include "FirstPaintQuit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

// The window becomes the parent and deletes this filter with itself.
FirstPaintQuit::FirstPaintQuit(QWidget* window) : QObject(window) {
    window->installEventFilter(this);
}

bool FirstPaintQuit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
}
