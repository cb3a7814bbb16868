#pragma once
// The floor of the window benchmarks: plain Qt widgets of the kinds the main window writes into
// on an input event (the temperature and resistance edits, the moisture field, the unit buttons
// and the reference grid), at the same places and sizes as in a given window, in a top-level window
// of the same size, font and palette. The benchmarks write texts into them directly, without any
// handler.

#include <QList>
#include <QWidget>

class QLineEdit;
class QRadioButton;
class QTableWidget;

class PlainWindow : public QWidget {
public:
    // Takes the geometry of pattern's children LEditTemp, LEditOtpor, LEditMC, RGroup (with its
    // buttons) and SG, and the grid's cells.
    explicit PlainWindow(const QWidget& pattern);

    QLineEdit* temperature() const { return temperature_; }
    QLineEdit* moisture() const { return moisture_; }
    QLineEdit* resistance() const { return resistance_; }
    QRadioButton* unitButton(int index) const { return units_.at(index); }
    QTableWidget* grid() const { return grid_; }

private:
    QLineEdit* temperature_;
    QLineEdit* moisture_;
    QLineEdit* resistance_;
    QList<QRadioButton*> units_;
    QTableWidget* grid_;
};
