#include "UpDownAccessible.h"

#include "UpDown.h"
#include "UpDownArrowAccessible.h"

UpDownAccessible::UpDownAccessible(UpDown* upDown)
    : QAccessibleWidget(upDown, QAccessible::SpinBox) {}

UpDownAccessible::~UpDownAccessible() {
    for (const QAccessible::Id id : arrowIds_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

QAccessibleInterface* UpDownAccessible::create(const QString& className, QObject* object) {
    if (className == QLatin1String("UpDown") && object && object->isWidgetType()) {
        return new UpDownAccessible(static_cast<UpDown*>(object));
    }
    return nullptr;
}

UpDown* UpDownAccessible::upDown() const {
    return static_cast<UpDown*>(widget());
}

int UpDownAccessible::childCount() const {
    return 2;
}

QAccessibleInterface* UpDownAccessible::child(int index) const {
    if (index < 0 || index > 1) {
        return nullptr;
    }
    QAccessible::Id& id = arrowIds_[index];
    if (id == 0) {
        const auto button = index == 0 ? UpDown::Button::Up : UpDown::Button::Down;
        id = QAccessible::registerAccessibleInterface(new UpDownArrowAccessible(upDown(), button));
    }
    return QAccessible::accessibleInterface(id);
}

int UpDownAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int index = 0; index < 2; ++index) {
        if (child != nullptr && child == this->child(index)) {
            return index;
        }
    }
    return -1;
}

QAccessibleInterface* UpDownAccessible::childAt(int x, int y) const {
    const QPoint point = upDown()->mapFromGlobal(QPoint(x, y));
    if (upDown()->arrowRect(UpDown::Button::Up).contains(point)) {
        return child(0);
    }
    if (upDown()->arrowRect(UpDown::Button::Down).contains(point)) {
        return child(1);
    }
    return nullptr;
}
