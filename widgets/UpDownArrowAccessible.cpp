#include "UpDownArrowAccessible.h"

#include <QWidget>

UpDownArrowAccessible::UpDownArrowAccessible(UpDown* upDown, UpDown::Button button)
    : upDown_(upDown), button_(button) {}

bool UpDownArrowAccessible::isValid() const {
    return !upDown_.isNull();
}

// An arrow is a part of the up-down, not an object of its own.
QObject* UpDownArrowAccessible::object() const {
    return nullptr;
}

QWindow* UpDownArrowAccessible::window() const {
    return upDown_ ? upDown_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* UpDownArrowAccessible::parent() const {
    return upDown_ ? QAccessible::queryAccessibleInterface(upDown_.data()) : nullptr;
}

QAccessibleInterface* UpDownArrowAccessible::child(int /*index*/) const {
    return nullptr;
}

int UpDownArrowAccessible::childCount() const {
    return 0;
}

int UpDownArrowAccessible::indexOfChild(const QAccessibleInterface* /*child*/) const {
    return -1;
}

QAccessibleInterface* UpDownArrowAccessible::childAt(int /*x*/, int /*y*/) const {
    return nullptr;
}

QString UpDownArrowAccessible::text(QAccessible::Text type) const {
    if (type != QAccessible::Name) {
        return QString();
    }
    return button_ == UpDown::Button::Up ? QStringLiteral("Povećaj") : QStringLiteral("Smanji");
}

void UpDownArrowAccessible::setText(QAccessible::Text /*type*/, const QString& /*text*/) {}

QRect UpDownArrowAccessible::rect() const {
    if (!upDown_) {
        return QRect();
    }
    const QRect local = upDown_->arrowRect(button_);
    return QRect(upDown_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role UpDownArrowAccessible::role() const {
    return QAccessible::Button;
}

QAccessible::State UpDownArrowAccessible::state() const {
    QAccessible::State state;
    if (!upDown_) {
        state.invalid = true;
        return state;
    }
    state.disabled = !upDown_->isEnabled();
    state.invisible = !upDown_->isVisible();
    return state;
}

void* UpDownArrowAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QStringList UpDownArrowAccessible::actionNames() const {
    return {pressAction()};
}

void UpDownArrowAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && upDown_ && upDown_->isEnabled()) {
        upDown_->step(button_);
    }
}

QStringList UpDownArrowAccessible::keyBindingsForAction(const QString& /*actionName*/) const {
    return {};
}
