#include "RadioGroup.h"

#include <QEvent>
#include <QRadioButton>
#include <algorithm>

namespace {

// The buttons share the frame's client area, inside its border of 2 pixels (96 pixels of a
// frame 100 wide), less a margin of 6 pixels at the left and the right.
constexpr int BorderWidth = 2;
constexpr int SideMargin = 6;

} // namespace

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent) {}

QStringList RadioGroup::items() const {
    return items_;
}

// New items replace the buttons. The selected index is kept where it still names an item (the
// last item otherwise); replacing the items raises nothing.
void RadioGroup::setItems(const QStringList& items) {
    qDeleteAll(buttons_);
    buttons_.clear();
    items_ = items;
    itemIndex_ = std::min(itemIndex_, static_cast<int>(items_.size()) - 1);

    for (int index = 0; index < items_.size(); ++index) {
        // The button's accessible name is its text (Qt's default for buttons).
        auto* button = new QRadioButton(items_.at(index), this);
        button->setChecked(index == itemIndex_);
        // Selecting a button unchecks the others (auto-exclusive siblings); every selection,
        // by the user or by setItemIndex, arrives here as the new button's toggled(true).
        connect(button, &QAbstractButton::toggled, this, [this, index](bool checked) {
            if (checked) {
                selectionChanged(index);
            }
        });
        button->installEventFilter(this);
        button->show();
        buttons_.append(button);
    }
    updateTabStop();
    fitToButtons();
    arrangeButtons();
}

int RadioGroup::ItemIndex() const {
    return itemIndex_;
}

// An index below -1 means -1 (nothing selected), one past the last item means the last item.
// Without items (the layout may give the index before the items) the index is kept for the
// items to come; no button changes, so nothing is raised.
void RadioGroup::setItemIndex(int index) {
    if (buttons_.isEmpty()) {
        itemIndex_ = std::max(index, -1);
        return;
    }
    index = std::clamp(index, -1, static_cast<int>(buttons_.size()) - 1);
    if (index == itemIndex_) {
        return;
    }
    if (index >= 0) {
        buttons_.at(index)->setChecked(true); // raises clicked() through selectionChanged
        return;
    }
    // An auto-exclusive button refuses to be unchecked, so it is released for the moment.
    QRadioButton* selected = buttons_.at(itemIndex_);
    selected->setAutoExclusive(false);
    selected->setChecked(false);
    selected->setAutoExclusive(true);
    selectionChanged(-1);
}

// Raised through the group's own signal, so a QSignalBlocker on the group suppresses it; the
// index is recorded all the same, so a change made while blocked is never raised later.
void RadioGroup::selectionChanged(int index) {
    if (index == itemIndex_) {
        return;
    }
    itemIndex_ = index;
    updateTabStop();
    emit clicked();
}

// The least size of the frame is the one at which each column holds the widest button at its
// size hint, and the client area the highest; a smaller frame grows to it (a resize of a widget
// keeps its left and top edges). Size hints follow the font and the style.
void RadioGroup::fitToButtons() {
    int columnWidth = 0;
    int buttonHeight = 0;
    for (const QRadioButton* button : buttons_) {
        const QSize hint = button->sizeHint();
        columnWidth = std::max(columnWidth, hint.width());
        buttonHeight = std::max(buttonHeight, hint.height());
    }
    const QMargins frame = contentsMargins();
    const int count = static_cast<int>(buttons_.size());
    setMinimumSize(2 * (BorderWidth + SideMargin) + count * columnWidth,
                   buttons_.isEmpty() ? 0 : frame.top() + buttonHeight + frame.bottom());
}

// One row, one column per item, spread over the client area between the side margins; each
// button is as high as it wants to be and centred vertically in the frame's contents.
void RadioGroup::arrangeButtons() {
    const int count = static_cast<int>(buttons_.size());
    if (count == 0) {
        return;
    }
    const int left = BorderWidth + SideMargin;
    const int columnWidth = std::max(0, width() - 2 * left) / count;
    const QRect contents = contentsRect();
    for (int index = 0; index < count; ++index) {
        QRadioButton* button = buttons_.at(index);
        const int height = std::min(button->sizeHint().height(), contents.height());
        button->setGeometry(left + index * columnWidth,
                            contents.y() + (contents.height() - height) / 2, columnWidth, height);
    }
}

// The Tab key enters the group at the selected button (the first one when none is selected);
// the other buttons take the focus only by a click or the arrow keys.
void RadioGroup::updateTabStop() {
    const int tabStop = std::max(itemIndex_, 0);
    for (int index = 0; index < buttons_.size(); ++index) {
        buttons_.at(index)->setFocusPolicy(index == tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    arrangeButtons();
}

void RadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    // The buttons have taken the new font or style before the frame hears of it.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitToButtons();
        arrangeButtons();
    }
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
    // A focused button makes itself the tab stop (Qt's rule for exclusive buttons); once the
    // focus leaves it, the selected button is the tab stop again.
    if (event->type() == QEvent::FocusOut) {
        updateTabStop();
    }
    return QGroupBox::eventFilter(watched, event);
}
