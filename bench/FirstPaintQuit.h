#pragma once
// Ends the application once a window has been painted for the first time. The quit is queued, so
// the paint that announced it runs to its end (the window's children and the flush to the screen)
// before the event loop returns.

#include <QObject>

class QWidget;

class FirstPaintQuit : public QObject {
public:
    explicit FirstPaintQuit(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool painted_ = false;
};
