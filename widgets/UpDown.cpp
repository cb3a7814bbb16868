#include "UpDown.h"

#include "NumberText.h"
#include "UpDownAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QWheelEvent>
#include <limits>
#include <string>

namespace {

constexpr int Int16Min = std::numeric_limits<std::int16_t>::min();
constexpr int Int16Max = std::numeric_limits<std::int16_t>::max();

std::int16_t toInt16(int value) {
    if (value < Int16Min) {
        return static_cast<std::int16_t>(Int16Min);
    }
    if (value > Int16Max) {
        return static_cast<std::int16_t>(Int16Max);
    }
    return static_cast<std::int16_t>(value);
}

// Blanks around a typed number are ignored: every character up to and including the space, as
// the user's number texts treat them.
QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ') {
        ++first;
    }
    while (last > first && text.at(last - 1).unicode() <= u' ') {
        --last;
    }
    return text.mid(first, last - first);
}

// The arrow keys step only without Shift, Ctrl, Alt (or the platform's Meta); the keypad flag
// of the arrow keys on a numeric keypad does not count as a modifier.
bool withoutModifier(Qt::KeyboardModifiers modifiers) {
    return (modifiers &
            (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

} // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent), repeatTimer_(new QTimer(this)) {
    // Screen readers learn the two arrows through the up-down's own accessible interface.
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(&UpDownAccessible::create);
        return true;
    }();
    (void)accessibleFactoryInstalled;

    // The focus stays in the bound edit (or wherever it was) when an arrow is clicked.
    setFocusPolicy(Qt::NoFocus);
    connect(repeatTimer_, &QTimer::timeout, this, &UpDown::repeatStep);
}

void UpDown::setPosition(int value) {
    const std::int16_t position = toInt16(value);
    if (position == position_) {
        return;
    }
    // Stored before the edit is written: the edit's change handler may read the position or
    // write another one, and the last write must win.
    position_ = position;
    if (associate_) {
        associate_->setText(QString::fromStdString(fmc::IntToText(position)));
    }
}

void UpDown::setMin(int value) {
    min_ = toInt16(value);
    if (position_ < min_) {
        setPosition(min_);
    }
}

void UpDown::setMax(int value) {
    max_ = toInt16(value);
    if (position_ > max_) {
        setPosition(max_);
    }
}

void UpDown::setAssociate(QLineEdit* edit) {
    if (edit == associate_) {
        return;
    }
    if (associate_ && associate_ != keySource_) {
        associate_->removeEventFilter(this);
    }
    associate_ = edit;
    if (associate_) {
        associate_->installEventFilter(this);
        placeAtAssociate();
        setVisible(!associate_->isHidden());
        setEnabled(!associate_->testAttribute(Qt::WA_ForceDisabled));
    }
}

void UpDown::setKeySource(QWidget* widget) {
    if (widget == keySource_) {
        return;
    }
    if (keySource_ && keySource_ != associate_) {
        keySource_->removeEventFilter(this);
    }
    keySource_ = widget;
    if (keySource_) {
        keySource_->installEventFilter(this);
    }
}

// The number the user typed into the bound edit becomes the position before the step, so the
// step goes on from what the user sees. A text that is no number leaves the position as it is.
void UpDown::rereadAssociate() {
    std::string text = trimBlanks(associate_->text()).toStdString();
    const char separator = fmc::GetNumberFormat().digitGroupSeparator;
    std::erase(text, separator);
    if (const auto number = fmc::TextToInt(text)) {
        std::int32_t value = *number;
        if (value < min_) {
            value = min_;
        }
        if (value > max_) {
            value = max_;
        }
        setPosition(value);
    }
}

void UpDown::step(Button button) {
    if (associate_) {
        rereadAssociate();
    }
    // The step starts from the position the re-read left, which the edit's change handler may
    // have moved; there is no wrap-around at the limits.
    const int position = position_;
    int next = 0;
    if (button == Button::Up) {
        next = position + 1 > max_ ? max_ : position + 1;
    } else {
        next = position - 1 < min_ ? min_ : position - 1;
    }
    setPosition(next);
    emit clicked(button);
}

QRect UpDown::arrowRect(Button button) const {
    const int upperHeight = height() / 2;
    if (button == Button::Up) {
        return QRect(0, 0, width(), upperHeight);
    }
    return QRect(0, upperHeight, width(), height() - upperHeight);
}

std::optional<UpDown::Button> UpDown::arrowAt(QPoint point) const {
    for (const Button button : {Button::Up, Button::Down}) {
        if (arrowRect(button).contains(point)) {
            return button;
        }
    }
    return std::nullopt;
}

QSize UpDown::sizeHint() const {
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 3;
    return QSize(width, fontMetrics().height() + 8);
}

void UpDown::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    for (const Button button : {Button::Up, Button::Down}) {
        const bool sunken = held_ == button && heldUnderPointer_;

        QStyleOptionButton panel;
        panel.initFrom(this);
        panel.rect = arrowRect(button);
        panel.state &= ~QStyle::State_MouseOver;
        panel.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &panel, &painter, this);

        QStyleOptionSpinBox arrow;
        arrow.initFrom(this);
        arrow.rect = panel.rect;
        arrow.state = panel.state;
        arrow.frame = false;
        arrow.buttonSymbols = QAbstractSpinBox::UpDownArrows;
        arrow.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        arrow.subControls = button == Button::Up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
        arrow.activeSubControls = sunken ? arrow.subControls : QStyle::SC_None;
        style()->drawPrimitive(button == Button::Up ? QStyle::PE_IndicatorSpinUp
                                                    : QStyle::PE_IndicatorSpinDown,
                               &arrow, &painter, this);
    }
}

// A press on an arrow steps at once; holding it repeats the step, first after the style's
// auto-repeat threshold and then at its rate, as long as the pointer stays over that arrow.
// A double-click arrives as a second press and steps once more.
void UpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const auto arrow = arrowAt(event->position().toPoint());
    if (!arrow) {
        return;
    }
    held_ = arrow;
    heldUnderPointer_ = true;
    update();
    repeatTimer_->start(
        style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, this));
    step(*arrow);
}

void UpDown::mouseMoveEvent(QMouseEvent* event) {
    if (!held_) {
        return;
    }
    const bool under = arrowRect(*held_).contains(event->position().toPoint());
    if (under != heldUnderPointer_) {
        heldUnderPointer_ = under;
        update();
    }
}

void UpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        endHold();
    }
}

void UpDown::repeatStep() {
    if (!held_ || !isEnabled() || !isVisible()) {
        endHold();
        return;
    }
    repeatTimer_->setInterval(
        style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, this));
    if (heldUnderPointer_) {
        step(*held_);
    }
}

void UpDown::endHold() {
    repeatTimer_->stop();
    if (held_) {
        held_.reset();
        heldUnderPointer_ = false;
        update();
    }
}

// Sits at the bound edit's right edge with the edit's top and height, keeping its own width.
void UpDown::placeAtAssociate() {
    if (!associate_) {
        return;
    }
    const QRect edit = associate_->geometry();
    QPoint topLeft(edit.x() + edit.width(), edit.y());
    QWidget* editParent = associate_->parentWidget();
    if (parentWidget() && editParent && parentWidget() != editParent) {
        topLeft = parentWidget()->mapFromGlobal(editParent->mapToGlobal(topLeft));
    }
    setGeometry(topLeft.x(), topLeft.y(), width(), edit.height());
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // The event's type is checked before its receiver: an edit being destroyed still sends
    // events, but it is no QLineEdit any more.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if ((watched == associate_ || watched == keySource_) && stepOnInput(event)) {
            return true; // the key or the wheel does not reach the widget
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        if (watched == associate_) {
            placeAtAssociate();
        }
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (watched == associate_) {
            setVisible(!associate_->isHidden());
        }
        break;
    case QEvent::EnabledChange:
        if (watched == associate_) {
            setEnabled(!associate_->testAttribute(Qt::WA_ForceDisabled));
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The Up and Down keys without a modifier, and every wheel event, are one step each (turning the
// wheel away from the user is up). Returns whether the event made a step.
bool UpDown::stepOnInput(QEvent* event) {
    if (!isEnabled()) {
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) ||
            !withoutModifier(key->modifiers())) {
            return false;
        }
        step(key->key() == Qt::Key_Up ? Button::Up : Button::Down);
        return true;
    }
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta == 0) {
        return false;
    }
    step(delta > 0 ? Button::Up : Button::Down);
    return true;
}
