#include "StringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace {

// The reference grid as the window sets it up: 10 x 2 cells in 504 x 44 pixels, with an edit
// after it in the tab order.
struct Scene {
    QWidget window;
    StringGrid* grid;
    QLineEdit* after;

    Scene() {
        window.resize(560, 160); // room for the grid and the edit
        grid = new StringGrid(&window);
        grid->setColumnCount(10);
        grid->setRowCount(2);
        grid->setGeometry(8, 80, 504, 44);
        after = new QLineEdit(&window);
        after->setGeometry(168, 48, 40, 21);
    }

    bool show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    QPoint cellCentre(int column, int row) const {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
};

bool isFixed(int column, int row) {
    return column == 0 || row == 0;
}

} // namespace

class StringGridTest : public QObject {
    Q_OBJECT

private slots:
    void cellsAreAddressedColumnFirst();
    void everyCellExists();
    void fixedRowAndColumn();
    void fitsWithoutScrollBars();
    void scrollBarsOnlyWhenNeeded();
    void refusesEditing();
    void ordinaryCellsCanBeSelected();
    void tabLeavesTheGrid();
};

void StringGridTest::cellsAreAddressedColumnFirst() {
    Scene scene;
    scene.grid->SetCells(3, 1, QStringLiteral("28.8"));
    scene.grid->SetCells(9, 0, QStringLiteral("×"));
    QCOMPARE(scene.grid->item(1, 3)->text(), QStringLiteral("28.8"));
    QCOMPARE(scene.grid->Cells(3, 1), QStringLiteral("28.8"));
    QCOMPARE(scene.grid->Cells(9, 0), QStringLiteral("×"));
    QCOMPARE(scene.grid->Cells(1, 3), QString());

    // Outside the grid nothing is written and nothing is read.
    scene.grid->SetCells(10, 0, QStringLiteral("x"));
    scene.grid->SetCells(0, -1, QStringLiteral("x"));
    QCOMPARE(scene.grid->columnCount(), 10);
    QCOMPARE(scene.grid->rowCount(), 2);
    QCOMPARE(scene.grid->Cells(10, 0), QString());
    QCOMPARE(scene.grid->Cells(-1, -1), QString());
}

void StringGridTest::everyCellExists() {
    StringGrid grid;
    grid.setRowCount(2);
    grid.setColumnCount(10);
    grid.setRowCount(3);
    grid.insertColumn(0);
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            QVERIFY2(grid.item(row, column),
                     qPrintable(QStringLiteral("cell %1, %2 missing").arg(column).arg(row)));
        }
    }
    QCOMPARE(grid.columnCount(), 11);
}

void StringGridTest::fixedRowAndColumn() {
    Scene scene;
    // Removing the first row makes the former row 1 the fixed row.
    scene.grid->setRowCount(3);
    scene.grid->removeRow(0);
    const QPalette palette = scene.grid->palette();
    for (int row = 0; row < scene.grid->rowCount(); ++row) {
        for (int column = 0; column < scene.grid->columnCount(); ++column) {
            const QTableWidgetItem* cell = scene.grid->item(row, column);
            QVERIFY(cell);
            QVERIFY(!(cell->flags() & Qt::ItemIsEditable));
            QCOMPARE(bool(cell->flags() & Qt::ItemIsSelectable), !isFixed(column, row));
            if (isFixed(column, row)) {
                QCOMPARE(cell->background().color(), palette.color(QPalette::Button));
                QCOMPARE(cell->foreground().color(), palette.color(QPalette::WindowText));
            } else {
                QCOMPARE(cell->background().style(), Qt::NoBrush);
            }
        }
    }

    // The fixed cells follow a change of the system colours.
    QPalette changed = palette;
    changed.setColor(QPalette::Button, Qt::darkCyan);
    scene.window.setPalette(changed);
    QCOMPARE(scene.grid->item(0, 4)->background().color(), QColor(Qt::darkCyan));
}

void StringGridTest::fitsWithoutScrollBars() {
    Scene scene;
    QVERIFY(scene.show());
    QCOMPARE(scene.grid->frameWidth(), 2);
    QCOMPARE(scene.grid->viewport()->size(), QSize(500, 40));
    for (int column = 0; column < 10; ++column) {
        QCOMPARE(scene.grid->columnWidth(column), 50);
    }
    QCOMPARE(scene.grid->rowHeight(0), 20);
    QCOMPARE(scene.grid->rowHeight(1), 20);
    QVERIFY(!scene.grid->horizontalScrollBar()->isVisible());
    QVERIFY(!scene.grid->verticalScrollBar()->isVisible());
    QVERIFY(!scene.grid->horizontalHeader()->isVisible());
    QVERIFY(!scene.grid->verticalHeader()->isVisible());
    // The last cell is entirely in view.
    QVERIFY(scene.grid->viewport()->rect().contains(
        scene.grid->visualRect(scene.grid->model()->index(1, 9))));
}

void StringGridTest::scrollBarsOnlyWhenNeeded() {
    Scene scene;
    scene.grid->setRowCount(4);
    QVERIFY(scene.show());
    QTRY_VERIFY(scene.grid->verticalScrollBar()->isVisible());
    scene.grid->setRowCount(2);
    QTRY_VERIFY(!scene.grid->verticalScrollBar()->isVisible());
    QTRY_VERIFY(!scene.grid->horizontalScrollBar()->isVisible());
}

void StringGridTest::refusesEditing() {
    Scene scene;
    scene.grid->SetCells(2, 1, QStringLiteral("98.2"));
    scene.grid->SetCells(0, 1, QStringLiteral("EMC"));
    QVERIFY(scene.show());
    const auto verifyUnchanged = [&] {
        // An editor would be a child widget of the viewport.
        QVERIFY(scene.grid->viewport()->findChildren<QWidget*>().isEmpty());
        QCOMPARE(scene.grid->Cells(2, 1), QStringLiteral("98.2"));
        QCOMPARE(scene.grid->Cells(0, 1), QStringLiteral("EMC"));
    };

    for (const QPoint cell : {QPoint(2, 1), QPoint(0, 1)}) {
        QTest::mouseClick(scene.grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          scene.cellCentre(cell.x(), cell.y()));
        QTest::mouseDClick(scene.grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                           scene.cellCentre(cell.x(), cell.y()));
        QTest::mouseRelease(scene.grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                            scene.cellCentre(cell.x(), cell.y()));
        verifyUnchanged();
    }

    scene.grid->setFocus();
    scene.grid->setCurrentCell(1, 2);
    QTest::keyClicks(scene.grid, QStringLiteral("12"));
    QTest::keyClick(scene.grid, Qt::Key_F2);
    QTest::keyClick(scene.grid, Qt::Key_Return);
    QTest::keyClick(scene.grid, Qt::Key_Backspace);
    QTest::keyClick(scene.grid, Qt::Key_Delete);
    verifyUnchanged();

    // Not even the program's own request opens an editor.
    scene.grid->editItem(scene.grid->item(1, 2));
    verifyUnchanged();
}

void StringGridTest::ordinaryCellsCanBeSelected() {
    Scene scene;
    QVERIFY(scene.show());

    QTest::mouseClick(scene.grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      scene.cellCentre(3, 1));
    QCOMPARE(scene.grid->selectedItems(), QList<QTableWidgetItem*>{scene.grid->item(1, 3)});
    // A range of cells with Shift.
    QTest::mouseClick(scene.grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      scene.cellCentre(5, 1));
    QCOMPARE(scene.grid->selectedItems().size(), 3);

    // A fixed cell is not selected by a click, nor by selecting everything.
    scene.grid->clearSelection();
    QTest::mouseClick(scene.grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      scene.cellCentre(4, 0));
    QVERIFY(scene.grid->selectedItems().isEmpty());
    scene.grid->selectAll();
    const QList<QTableWidgetItem*> selected = scene.grid->selectedItems();
    QCOMPARE(selected.size(), 9);
    for (const QTableWidgetItem* cell : selected) {
        QVERIFY(!isFixed(cell->column(), cell->row()));
    }
}

void StringGridTest::tabLeavesTheGrid() {
    Scene scene;
    QVERIFY(scene.show());
    scene.grid->setFocus();
    QCOMPARE(QApplication::focusWidget(), scene.grid);
    QTest::keyClick(scene.grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), scene.after);
}

QTEST_MAIN(StringGridTest)
#include "StringGridTest.moc"
