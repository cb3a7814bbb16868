#include "LabeledEdit.h"

#include "RemarkLook.h"

#include <QEvent>
#include <QFont>
#include <QPalette>

#include <algorithm>

LabeledEdit::LabeledEdit(QWidget* parent) : QLineEdit(parent), label_(new QLabel(parent)) {
    // The caption names the edit for screen readers (and would carry its mnemonic).
    label_->setBuddy(this);
    // The caption's size follows its own font and style; watch them so that it is placed again.
    label_->installEventFilter(this);
    placeLabel();
    followVisibility();
}

LabeledEdit::~LabeledEdit() {
    if (label_) {
        label_->removeEventFilter(this);
        delete label_;
    }
}

QString LabeledEdit::labelText() const {
    return label_ ? label_->text() : QString();
}

void LabeledEdit::setLabelText(const QString& text) {
    if (label_) {
        label_->setText(text);
    }
    placeLabel();
}

void LabeledEdit::setLabelSpacing(int pixels) {
    spacing_ = pixels;
    placeLabel();
}

// The caption sits left of the edit: its right edge `spacing_` pixels before the edit's left
// edge, centred vertically on the edit, sized to its text. The geometry is read directly, so the
// place is right even while the edit is hidden and its move events are still pending.
void LabeledEdit::placeLabel() {
    if (!label_) {
        return;
    }
    fitCaption(captionRoom());
    label_->adjustSize();
    const QRect edit = geometry();
    label_->move(edit.x() - spacing_ - label_->width(),
                 edit.y() + (edit.height() - label_->height()) / 2);
}

// The width the caption may take: from the parent's left edge, or from the right edge of the
// nearest control beside the edit's rows on its left, to the edit's left edge less the gap.
int LabeledEdit::captionRoom() const {
    const QRect edit = geometry();
    int left = 0;
    if (const QWidget* parent = parentWidget()) {
        for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == this || other == label_ || other->isWindow() || other->isHidden()) {
                continue;
            }
            const QRect place = other->geometry();
            const bool besideTheRows = place.top() <= edit.bottom() && place.bottom() >= edit.top();
            if (besideTheRows && place.right() < edit.x()) {
                left = std::max(left, place.right() + 1);
            }
        }
    }
    return edit.x() - spacing_ - left;
}

// Condenses the caption until its text fits `room` pixels. The caption starts from the window's
// own face; only when that is too wide does it get a narrower stretch of the same face and size,
// from the proportional estimate down until it fits. A room of no width leaves it as it is.
void LabeledEdit::fitCaption(int room) {
    // The caption's font changes here are this placement's own, not changes to follow.
    fitting_ = true;
    label_->setFont(QFont()); // everything inherited from the window
    const int natural = label_->sizeHint().width();
    if (room > 0 && natural > room) {
        int stretch = std::clamp(room * QFont::Unstretched / natural + 1, 1,
                                 static_cast<int>(QFont::Unstretched));
        QFont condensed;
        do {
            condensed.setStretch(stretch--);
            label_->setFont(condensed);
        } while (label_->sizeHint().width() > room && stretch >= 1);
    }
    fitting_ = false;
}

// The caption is shown and hidden with the edit, that is with the edit's own visibility within
// its parent. A top-level edit has no window to put its caption in: the caption stays hidden.
void LabeledEdit::followVisibility() {
    if (!label_) {
        return;
    }
    label_->setVisible(label_->parentWidget() != nullptr && !isHidden());
}

bool LabeledEdit::event(QEvent* event) {
    const bool result = QLineEdit::event(event);
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        followVisibility();
        break;
    case QEvent::ParentChange:
        if (label_) {
            label_->setParent(parentWidget());
        }
        placeLabel();
        followVisibility();
        break;
    default:
        break;
    }
    return result;
}

bool LabeledEdit::eventFilter(QObject* watched, QEvent* event) {
    // The caption learns its new size only when it handles the change itself, after this
    // filter: it is placed once the change has been handled.
    // (The type is checked first: a caption being destroyed is no QLabel any more.)
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) &&
        watched == label_ && !fitting_) {
        QMetaObject::invokeMethod(this, &LabeledEdit::placeLabel, Qt::QueuedConnection);
    }
    return QLineEdit::eventFilter(watched, event);
}

void LabeledEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    placeLabel();
}

void LabeledEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeLabel();
}

void LabeledEdit::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    placeLabel();
}

void LabeledEdit::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    followVisibility();
}

void LabeledEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // Only the edit's own enabled state is passed on; a disabled parent disables the caption
    // by itself.
    if (event->type() == QEvent::EnabledChange && label_) {
        label_->setEnabled(!testAttribute(Qt::WA_ForceDisabled));
    }
    // A new palette (another theme) may have another background: the remark's colour follows.
    if (event->type() == QEvent::PaletteChange && !remark_.isEmpty()) {
        showRemarkColour();
    }
}

void LabeledEdit::setRemark(const QString& remark) {
    if (remark == remark_) {
        return;
    }
    remark_ = remark;
    setToolTip(remark);
    setAccessibleDescription(remark);
    setFont(RemarkFont(!remark.isEmpty()));
    showRemarkColour();
}

// Without a remark the edit takes its whole palette from its parent again; with one, only the
// text colour is its own, chosen against the background it has.
void LabeledEdit::showRemarkColour() {
    if (colouring_) {
        return;
    }
    colouring_ = true;
    QPalette own;
    if (!remark_.isEmpty()) {
        own.setColor(QPalette::Text, RemarkColour(palette().color(QPalette::Base)));
    }
    setPalette(own);
    colouring_ = false;
}
