#include "PlainWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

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

PlainWindow::PlainWindow(const PlainLayout& layout) {
    setWindowTitle(QString::fromUtf8(layout.title));
    QFont windowFont;
    windowFont.setFamilies(QString::fromUtf8(layout.fontFamilies).split(QLatin1Char('\n')));
    windowFont.setPixelSize(layout.fontPixelSize);
    setFont(windowFont);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, QColor::fromRgba(layout.background));
    setPalette(windowPalette);
    setAutoFillBackground(true);
    resize(layout.width, layout.height);
    move(layout.x, layout.y);

    QHash<QString, QWidget*> byName;
    QWidget* focused = nullptr;
    for (const PlainControl& control : layout.controls) {
        const QString name = QString::fromUtf8(control.name);
        const QString text = QString::fromUtf8(control.text);
        QWidget* parent =
            *control.parent == '\0' ? this : byName.value(QString::fromUtf8(control.parent));
        Q_ASSERT(parent);
        QWidget* widget = nullptr;
        switch (control.kind) {
        case PlainControl::Kind::Label: {
            auto* label = new QLabel(text, parent);
            label->setAlignment(Qt::Alignment(control.alignment));
            widget = label;
            break;
        }
        case PlainControl::Kind::Edit: {
            auto* edit = new QLineEdit(text, parent);
            edit->setAlignment(Qt::Alignment(control.alignment));
            edit->setReadOnly(control.readOnly);
            widget = edit;
            break;
        }
        case PlainControl::Kind::ComboBox: {
            auto* box = new QComboBox(parent);
            box->setEditable(!control.readOnly);
            box->addItems(text.split(QLatin1Char('\n')));
            box->setCurrentIndex(control.currentIndex);
            widget = box;
            break;
        }
        case PlainControl::Kind::GroupBox:
            widget = new QGroupBox(text, parent);
            break;
        case PlainControl::Kind::RadioButton: {
            auto* button = new QRadioButton(text, parent);
            button->setChecked(control.checked);
            widget = button;
            break;
        }
        case PlainControl::Kind::ArrowButton: {
            auto* button = new QToolButton(parent);
            button->setArrowType(text == QLatin1String("up") ? Qt::UpArrow : Qt::DownArrow);
            widget = button;
            break;
        }
        case PlainControl::Kind::Grid:
            widget = makeGrid(layout, parent);
            break;
        }
        widget->setObjectName(name);
        widget->setGeometry(control.x, control.y, control.width, control.height);
        if (control.italic || control.stretch != 0) {
            QFont own;
            own.setItalic(control.italic);
            if (control.stretch != 0) {
                own.setStretch(control.stretch);
            }
            widget->setFont(own);
        }
        if (control.colour != 0) {
            QPalette own;
            own.setColor(textRole(control.kind), QColor::fromRgba(control.colour));
            widget->setPalette(own);
        }
        if (control.focused) {
            focused = widget;
        }
        byName.insert(name, widget);
    }
    if (focused != nullptr) {
        focused->setFocus();
    }

    temperature_ = findChild<QLineEdit*>(QStringLiteral("LEditTemp"));
    moisture_ = findChild<QLineEdit*>(QStringLiteral("LEditMC"));
    resistance_ = findChild<QLineEdit*>(QStringLiteral("LEditOtpor"));
    if (const auto* group = findChild<QGroupBox*>(QStringLiteral("RGroup"))) {
        units_ = group->findChildren<QRadioButton*>();
    }
    grid_ = findChild<QTableWidget*>(QStringLiteral("SG"));
}

QTableWidget* PlainWindow::makeGrid(const PlainLayout& layout, QWidget* parent) {
    // The headers are hidden before the grid has rows and columns: a header that is still shown
    // when the sections come measures their (bold) titles, which loads a face the grid never
    // draws in.
    auto* grid = new QTableWidget(parent);
    grid->setFrameStyle(layout.gridFrameStyle);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->horizontalHeader()->setDefaultSectionSize(layout.gridColumnWidth);
    grid->verticalHeader()->setDefaultSectionSize(layout.gridRowHeight);
    grid->setRowCount(layout.gridRows);
    grid->setColumnCount(layout.gridColumns);
    for (const PlainCell& cell : layout.cells) {
        auto* item = new QTableWidgetItem(QString::fromUtf8(cell.text));
        item->setFlags(Qt::ItemFlags(cell.flags));
        if (cell.background != 0) {
            item->setBackground(QColor::fromRgba(cell.background));
        }
        if (cell.foreground != 0) {
            item->setForeground(QColor::fromRgba(cell.foreground));
        }
        if (cell.italic) {
            QFont italic;
            italic.setItalic(true);
            item->setFont(italic);
        }
        grid->setItem(cell.row, cell.column, item);
    }
    return grid;
}

QPalette::ColorRole PlainWindow::textRole(PlainControl::Kind kind) {
    switch (kind) {
    case PlainControl::Kind::Edit:
    case PlainControl::Kind::ComboBox:
    case PlainControl::Kind::Grid:
        return QPalette::Text;
    case PlainControl::Kind::ArrowButton:
        return QPalette::ButtonText;
    case PlainControl::Kind::Label:
    case PlainControl::Kind::GroupBox:
    case PlainControl::Kind::RadioButton:
        break;
    }
    return QPalette::WindowText;
}
