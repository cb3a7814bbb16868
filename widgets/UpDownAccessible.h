#pragma once
// What screen readers see of an up-down: a spin button, named by the window (its accessible
// name), with two children, the up arrow "Povećaj" and the down arrow "Smanji", whose press
// action makes one user step.

#include <QAccessibleWidget>

class UpDown;

class UpDownAccessible : public QAccessibleWidget {
public:
    explicit UpDownAccessible(UpDown* upDown);
    ~UpDownAccessible() override;

    // The factory installed by UpDown: an interface for every UpDown, nothing for other objects.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    UpDown* upDown() const;

    // The two arrows, registered with Qt's accessibility cache on first use (0 = not yet).
    mutable QAccessible::Id arrowIds_[2] = {0, 0};
};
