#pragma once
// The plain layout (PlainLayout.h) of a window as it is shown: every visible control as the kind
// of plain Qt widget that looks like it, with its place, size, text, state and look. It reads the
// main window and the plain floor built from its layout alike, so that the two can be compared:
// both give the same description when the floor shows the same controls in the same places.
// A control of a kind with no plain counterpart is listed in unknownControls().

#include "PlainLayout.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QLabel;
class QTableWidget;
class QWidget;

class WindowDescription {
public:
    explicit WindowDescription(const QWidget& window);
    WindowDescription(const WindowDescription&) = delete;
    WindowDescription& operator=(const WindowDescription&) = delete;

    // Points into this description; valid as long as it lives.
    const PlainLayout& layout() const { return layout_; }
    const QStringList& unknownControls() const { return unknown_; }

    // The layout as a C++ header that defines it as the constant `variable`.
    QByteArray header(const char* variable) const;

    // Where two layouts differ, one line each: the control or cell, the field and both values.
    static QStringList differences(const PlainLayout& expected, const PlainLayout& actual);

private:
    void describeChildren(const QWidget& parent, const QString& parentName);
    void describeGrid(const QTableWidget& grid);
    QString nameOf(const QWidget& control, const QString& parentName, int index) const;
    PlainControl control(PlainControl::Kind kind, const QString& name, const QString& parent,
                         const QRect& geometry, const QString& text);
    // Keeps a text for as long as the description lives, as the UTF-8 that the layout holds.
    const char* keep(const QString& text);

    const QWidget& window_;
    std::deque<QByteArray> texts_;
    std::vector<PlainControl> controls_;
    std::vector<PlainCell> cells_;
    PlainLayout layout_{};
    bool hasGrid_ = false;
    QStringList unknown_;
};
