#pragma once
// The floor of the window benchmarks: plain Qt widgets at the same places and sizes as the main
// window's controls, in a top-level window of the same size, font and palette.
// Made from a shown window, it has the kinds the main window writes into on an input event (the
// temperature and resistance edits, the moisture field, the unit buttons and the reference grid);
// the event benchmarks write texts into them directly, without any handler.
// Made from a plain layout (PlainLayout.h), it has every control of the layout with its text,
// state and look: the floor of the start-up, which shows all the window shows.

#include "PlainLayout.h"

#include <QList>
#include <QPalette>
#include <QWidget>

class QLineEdit;
class QRadioButton;
class QTableWidget;

class PlainWindow : public QWidget {
public:
    // Takes the geometry of pattern's children LEditTemp, LEditOtpor, LEditMC, RGroup (with its
    // buttons) and SG, and the grid's cells.
    explicit PlainWindow(const QWidget& pattern);
    // Every control of the layout, each named as the layout names it; the accessors below give
    // the controls named as in the main window, where the layout has them.
    explicit PlainWindow(const PlainLayout& layout);

    QLineEdit* temperature() const { return temperature_; }
    QLineEdit* moisture() const { return moisture_; }
    QLineEdit* resistance() const { return resistance_; }
    QRadioButton* unitButton(int index) const { return units_.at(index); }
    QTableWidget* grid() const { return grid_; }

    // The palette role a plain control of this kind draws its text in.
    static QPalette::ColorRole textRole(PlainControl::Kind kind);

private:
    QTableWidget* makeGrid(const PlainLayout& layout, QWidget* parent);

    QLineEdit* temperature_ = nullptr;
    QLineEdit* moisture_ = nullptr;
    QLineEdit* resistance_ = nullptr;
    QList<QRadioButton*> units_;
    QTableWidget* grid_ = nullptr;
};
