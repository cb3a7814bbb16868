#include "PlainWindow.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace {

QWidget& childOf(const QWidget& pattern, const char* name) {
    auto* child = pattern.findChild<QWidget*>(QString::fromLatin1(name));
    Q_ASSERT(child);
    return *child;
}

} // namespace

PlainWindow::PlainWindow(const QWidget& pattern) {
    setGeometry(pattern.geometry());
    setFont(pattern.font());
    setPalette(pattern.palette());
    setAutoFillBackground(pattern.autoFillBackground());

    const auto& patternTemperature = static_cast<const QLineEdit&>(childOf(pattern, "LEditTemp"));
    temperature_ = new QLineEdit(patternTemperature.text(), this);
    temperature_->setGeometry(patternTemperature.geometry());

    const auto& patternMoisture = static_cast<const QLineEdit&>(childOf(pattern, "LEditMC"));
    moisture_ = new QLineEdit(patternMoisture.text(), this);
    moisture_->setGeometry(patternMoisture.geometry());
    moisture_->setReadOnly(patternMoisture.isReadOnly());

    const auto& patternResistance = static_cast<const QLineEdit&>(childOf(pattern, "LEditOtpor"));
    resistance_ = new QLineEdit(patternResistance.text(), this);
    resistance_->setGeometry(patternResistance.geometry());

    const QWidget& patternGroup = childOf(pattern, "RGroup");
    auto* group = new QGroupBox(this);
    group->setGeometry(patternGroup.geometry());
    for (const QRadioButton* patternButton : patternGroup.findChildren<QRadioButton*>()) {
        auto* button = new QRadioButton(patternButton->text(), group);
        button->setGeometry(patternButton->geometry());
        button->setChecked(patternButton->isChecked());
        units_.append(button);
    }

    const auto& patternGrid = static_cast<const QTableWidget&>(childOf(pattern, "SG"));
    grid_ = new QTableWidget(patternGrid.rowCount(), patternGrid.columnCount(), this);
    grid_->setGeometry(patternGrid.geometry());
    grid_->setFrameStyle(patternGrid.frameStyle());
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->horizontalHeader()->setDefaultSectionSize(patternGrid.columnWidth(0));
    grid_->verticalHeader()->setDefaultSectionSize(patternGrid.rowHeight(0));
    for (int row = 0; row < patternGrid.rowCount(); ++row) {
        for (int column = 0; column < patternGrid.columnCount(); ++column) {
            // A copy keeps the cell's text, colours and flags.
            const QTableWidgetItem* cell = patternGrid.item(row, column);
            grid_->setItem(row, column, cell ? new QTableWidgetItem(*cell) : new QTableWidgetItem);
        }
    }
}
