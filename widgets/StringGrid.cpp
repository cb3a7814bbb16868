#include "StringGrid.h"

#include "RemarkLook.h"

#include <QEvent>
#include <QHeaderView>

namespace {

constexpr int ColumnWidth = 50;
// Text height of the window font plus 7 pixels.
constexpr int RowHeight = 20;

} // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
    // Row 0 and column 0 are the grid's own header cells; Qt's header views are not used.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    verticalHeader()->setDefaultSectionSize(RowHeight);

    // The program writes every cell; the user only looks and selects.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of moving between cells.
    setTabKeyNavigation(false);
    // A single sunken border of 2 pixels: at 504 x 44 the viewport holds exactly ten columns of
    // 50 and two rows of 20, so no scroll bar shows; they appear only when needed.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Whenever rows or columns come or go, every cell exists and row 0 and column 0 are fixed.
    connect(model(), &QAbstractItemModel::rowsInserted, this, &StringGrid::completeCells);
    connect(model(), &QAbstractItemModel::columnsInserted, this, &StringGrid::completeCells);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &StringGrid::completeCells);
    connect(model(), &QAbstractItemModel::columnsRemoved, this, &StringGrid::completeCells);
}

QString StringGrid::Cells(int column, int row) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

// A cell outside the grid is not written.
void StringGrid::SetCells(int column, int row, const QString& text) {
    if (column < 0 || column >= columnCount() || row < 0 || row >= rowCount()) {
        return;
    }
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        styleCell(cell, row == 0 || column == 0);
        setItem(row, column, cell);
    }
    cell->setText(text);
    if (row == 0) {
        setHeaderText(Qt::Horizontal, column, text);
    }
    if (column == 0) {
        setHeaderText(Qt::Vertical, row, text);
    }
}

// A cell outside the grid gets no remark.
void StringGrid::SetRemark(int column, int row, const QString& remark) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        return;
    }
    const QVariant value = remark.isEmpty() ? QVariant() : QVariant(remark);
    if (cell->data(Qt::ToolTipRole) == value) {
        return; // as it is: every write of a moisture passes here (a new palette restyles itself)
    }
    cell->setData(Qt::ToolTipRole, value);
    // What Qt's accessible table cell reads as the cell's description.
    cell->setData(Qt::AccessibleDescriptionRole, value);
    cell->setData(Qt::FontRole, remark.isEmpty() ? QVariant() : QVariant(RemarkFont(true)));
    styleCell(cell, row == 0 || column == 0);
}

void StringGrid::setHeaderText(Qt::Orientation orientation, int section, const QString& text) {
    const bool columns = orientation == Qt::Horizontal;
    QTableWidgetItem* header =
        columns ? horizontalHeaderItem(section) : verticalHeaderItem(section);
    if (!header) {
        header = new QTableWidgetItem;
        if (columns) {
            setHorizontalHeaderItem(section, header);
        } else {
            setVerticalHeaderItem(section, header);
        }
    }
    header->setText(text);
}

void StringGrid::completeCells() {
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QTableWidgetItem* cell = item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(row, column, cell);
            }
            styleCell(cell, row == 0 || column == 0);
        }
    }
}

// No cell is editable. Fixed cells look like buttons (button face, window text) and cannot be
// selected; the others can. A cell with a remark has the remark's colour on its background.
void StringGrid::styleCell(QTableWidgetItem* cell, bool fixed) const {
    if (fixed) {
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setBackground(palette().brush(QPalette::Button));
        cell->setForeground(palette().brush(QPalette::WindowText));
    } else {
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        cell->setData(Qt::BackgroundRole, QVariant());
        cell->setData(Qt::ForegroundRole, QVariant());
    }
    if (!cell->toolTip().isEmpty()) {
        const QPalette::ColorRole background = fixed ? QPalette::Button : QPalette::Base;
        cell->setForeground(RemarkColour(palette().color(background)));
    }
}

void StringGrid::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    // The fixed cells and the remarks' colours follow the system colours.
    if (event->type() == QEvent::PaletteChange) {
        completeCells();
    }
}
