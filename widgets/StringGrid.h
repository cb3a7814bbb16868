#pragma once
// A grid of text cells with a fixed (header-style) row 0 and column 0. The program writes the
// cells; the user can select cells but never edit them. Cells are items of the table's model, so
// they are readable through Qt's item model and by screen readers.

#include <QTableWidget>

class StringGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit StringGrid(QWidget* parent = nullptr);

    // Column and row as in the grid (column first); every cell of the grid exists.
    QString Cells(int column, int row) const;
    void SetCells(int column, int row, const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void completeCells();
    void styleCell(QTableWidgetItem* item, bool fixed) const;
};
