#pragma once
// The main window, created and shown, with the means of a user to work it: the controls by their
// names, typing, the unit buttons, the arrows of an up-down and the mouse wheel.

#include "UMC.h"

#include "LabeledEdit.h"
#include "Moisture.h"
#include "NumberText.h"
#include "RadioGroup.h"
#include "StringGrid.h"
#include "UpDown.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>

#include <cstdint>

struct WindowUser {
    TFMC form;

    WindowUser() {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) {
            qFatal("the window was not shown");
        }
    }

    LabeledEdit* edit(const char* name) const { return form.findChild<LabeledEdit*>(name); }
    UpDown* upDown(const char* name) const { return form.findChild<UpDown*>(name); }
    QComboBox* type() const { return form.findChild<QComboBox*>("CBoxTip"); }
    RadioGroup* units() const { return form.findChild<RadioGroup*>("RGroup"); }
    StringGrid* grid() const { return form.findChild<StringGrid*>("SG"); }

    QString resistanceText() const { return edit("LEditOtpor")->text(); }
    QString unit() const { return units()->items().value(units()->ItemIndex()); }
    QString moisture() const { return edit("LEditMC")->text(); }
    QString coefficient() const { return edit("LEditTKoef")->text(); }
    QStringList row() const {
        QStringList cells;
        for (int column = 1; column <= 9; ++column) {
            cells << grid()->Cells(column, 1);
        }
        return cells;
    }

    // The moisture text the model gives for the window's inputs at a resistance in kilo-ohms.
    QString moistureAt(std::int32_t resistance, int type, int coefficient) const {
        return QString::fromStdString(fmc::HundredthsText(
            fmc::CalcMC(form.Temperature(), resistance, static_cast<std::uint8_t>(type),
                        static_cast<std::int16_t>(coefficient)),
            1));
    }

    // Replaces an edit's text by typing: select all, then one key per character (the empty text
    // by the Delete key).
    static void type(QLineEdit* edit, const QString& text) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClicks(edit, text);
        }
    }
    void typeResistance(const QString& text) const { type(edit("LEditOtpor"), text); }
    void typeTemperature(const QString& text) const { type(edit("LEditTemp"), text); }

    QRadioButton* unitButton(const QString& caption) const {
        for (auto* button : units()->findChildren<QRadioButton*>()) {
            if (button->text() == caption) {
                return button;
            }
        }
        qFatal("no unit button %s", qPrintable(caption));
    }
    void clickUnit(const QString& caption) const {
        QTest::mouseClick(unitButton(caption), Qt::LeftButton);
    }

    static void clickArrow(UpDown* upDown, UpDown::Button button) {
        const int y =
            button == UpDown::Button::Up ? upDown->height() / 4 : upDown->height() * 3 / 4;
        QTest::mouseClick(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, y));
    }

    // One notch of the wheel over a widget; away from the user is up.
    static void wheel(QWidget* target, UpDown::Button button,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const int delta = button == UpDown::Button::Up ? 120 : -120;
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    // The type selector chosen with the keyboard: the arrow keys move through the items.
    void chooseType(int index) const {
        type()->setFocus();
        while (type()->currentIndex() > index) {
            QTest::keyClick(type(), Qt::Key_Up);
        }
        while (type()->currentIndex() < index) {
            QTest::keyClick(type(), Qt::Key_Down);
        }
    }
};
