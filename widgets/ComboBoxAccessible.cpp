/*
 * Presents a combo box to Qt's accessibility layer as a node with the item view as its first child
 * and, while the box has a line edit, that field as its second. The interface keeps no copy of the
 * widget's state, so an answer holds only until the box changes. The child lookups share one
 * numbering and must agree on it. The popup view's visibility decides both the reported expanded
 * state and which way an action toggles the list.
 */
#include "ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace {

// The children: the list of items, then the text field of an editable combo box.
constexpr int ListChild = 0;
constexpr int TextChild = 1;

} // namespace

ComboBoxAccessible::ComboBoxAccessible(QComboBox* comboBox)
    : QAccessibleWidget(comboBox, QAccessible::ComboBox) {}

QAccessibleInterface* ComboBoxAccessible::create(const QString& className, QObject* object) {
    // Qt asks the factories again for each base class name of an object, so a class derived from
    // QComboBox without an interface of its own arrives here under this name too.
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType()) {
        if (auto* comboBox = qobject_cast<QComboBox*>(object)) {
            return new ComboBoxAccessible(comboBox);
        }
    }
    return nullptr;
}

QComboBox* ComboBoxAccessible::comboBox() const {
    // The constructor takes nothing but a QComboBox, which is why an unchecked cast is enough.
    return static_cast<QComboBox*>(widget());
}

int ComboBoxAccessible::childCount() const {
    return comboBox()->lineEdit() ? 2 : 1;
}

QAccessibleInterface* ComboBoxAccessible::child(int index) const {
    if (index == ListChild) {
        return QAccessible::queryAccessibleInterface(comboBox()->view());
    }
    if (index == TextChild && comboBox()->lineEdit()) {
        return QAccessible::queryAccessibleInterface(comboBox()->lineEdit());
    }
    return nullptr;
}

// The inverse of child(): the view gives 0, the present line edit 1, and anything else, null
// included, -1.
int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || !child->object()) {
        return -1;
    }
    if (child->object() == comboBox()->view()) {
        return ListChild;
    }
    if (comboBox()->lineEdit() && child->object() == comboBox()->lineEdit()) {
        return TextChild;
    }
    return -1;
}

QAccessibleInterface* ComboBoxAccessible::childAt(int x, int y) const {
    const QLineEdit* text = comboBox()->lineEdit();
    // Accessibility coordinates are relative to the screen, while rect() starts at the field's own
    // origin, hence the mapping.
    if (text && text->rect().contains(text->mapFromGlobal(QPoint(x, y)))) {
        return child(TextChild);
    }
    return nullptr;
}

QString ComboBoxAccessible::text(QAccessible::Text type) const {
    QString text;
    switch (type) {
    case QAccessible::Name:
        // The accessible name or the label; without either, the text is all there is to say.
        text = QAccessibleWidget::text(type);
        if (text.isEmpty()) {
            text = this->text(QAccessible::Value);
        }
        break;
    case QAccessible::Value:
        text = comboBox()->lineEdit() ? comboBox()->lineEdit()->text() : comboBox()->currentText();
        break;
    case QAccessible::Accelerator:
        // The Down key opens the list.
        text = QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        break;
    default:
        break;
    }
    // An empty result, such as a cleared text field's value, is left to the base class.
    return text.isEmpty() ? QAccessibleWidget::text(type) : text;
}

QAccessible::State ComboBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = comboBox()->view()->isVisible();
    state.editable = comboBox()->isEditable();
    return state;
}

QStringList ComboBoxAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

QString ComboBoxAccessible::localizedActionDescription(const QString& actionName) const {
    if (actionName == showMenuAction() || actionName == pressAction()) {
        return QComboBox::tr("Open the combo box selection popup");
    }
    return {};
}

void ComboBoxAccessible::doAction(const QString& actionName) {
    // Both names lead to the same toggle, so "show menu" on an open list closes it.
    if (actionName != showMenuAction() && actionName != pressAction()) {
        return;
    }
    if (comboBox()->view()->isVisible()) {
        comboBox()->hidePopup();
    } else {
        comboBox()->showPopup();
    }
}

QStringList ComboBoxAccessible::keyBindingsForAction(const QString& /*actionName*/) const {
    return {};
}
