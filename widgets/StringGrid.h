#pragma once
// A grid of text cells with a fixed (header-style) row 0 and column 0. The program writes the
// cells; the user can select cells but never edit them. Cells are items of the table's model, so
// they are readable through Qt's item model and by screen readers. The fixed cells are also the
// model's header texts (Qt's header views stay hidden): row 0 names the columns and column 0 the
// rows, so a screen reader reads a cell with the fixed cells of its column and row.

#include <QTableWidget>

class StringGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit StringGrid(QWidget* parent = nullptr);

    // Column and row as in the grid (column first); every cell of the grid exists.
    QString Cells(int column, int row) const;
    void SetCells(int column, int row, const QString& text);
    // A remark on a cell's value is its tooltip and accessible description, and draws the value
    // in italics in the remark's colour (RemarkLook.h); an empty remark restores the normal look.
    void SetRemark(int column, int row, const QString& remark);

protected:
    void changeEvent(QEvent* event) override;

private:
    void completeCells();
    void setHeaderText(Qt::Orientation orientation, int section, const QString& text);
    void styleCell(QTableWidgetItem* item, bool fixed) const;
};
