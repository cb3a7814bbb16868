#pragma once
// One arrow of an up-down as screen readers see it: a button named "Povećaj" (up) or "Smanji"
// (down) whose press action makes the same user step as a click on that arrow.

#include "UpDown.h"

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class UpDownArrowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    UpDownArrowAccessible(UpDown* upDown, UpDown::Button button);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<UpDown> upDown_;
    UpDown::Button button_;
};
