#pragma once
// What screen readers see of a combo box (the type selector): a combo box named by its accessible
// name or its label, whose value is its text, with the list of its items and, when it is
// editable, its text field as children; its press action opens and closes the list.
//
// Qt's own interface on Linux names a combo box by its current text and leaves its label to a
// relation; here the name is the control's own ("Tip" for the type selector) whatever its text.

#include <QAccessibleWidget>

class QComboBox;

class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* comboBox);

    // The factory: an interface for every QComboBox, nothing for other objects.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QComboBox* comboBox() const;
};
