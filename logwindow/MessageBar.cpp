/*
 * Keeps one line of widgets per key, with a vector of records that mirrors the layout from top to
 * bottom. showMessage restyles the line whose key is already there or builds a new one at the end;
 * both paths finish in dress, which changeEvent runs again when the palette or style changes.
 * Every removal goes through remove, but only a click on the close button also emits dismissed.
 * The records hold plain pointers: the widgets belong to the bar's widget tree, so a line's frame
 * and its record must go together. The bar is visible only while it has lines.
 */
#include "MessageBar.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A line's shading: a tint of its kind's colour over the window's background, light enough in
// a light palette and dark enough in a dark one that the window's text keeps reading on it.
QColor shading(MessageBar::Kind kind, const QPalette& palette) {
    QColor hue;
    switch (kind) {
    case MessageBar::Kind::Information:
        hue = palette.color(QPalette::Highlight);
        break;
    case MessageBar::Kind::Success:
        hue = QColor(0x26935F); // the chart's green
        break;
    case MessageBar::Kind::Warning:
        hue = QColor(0xBF7500); // the chart's amber
        break;
    }
    const QColor base = palette.color(QPalette::Window).toRgb();
    hue = hue.toRgb();
    constexpr double share = 0.22;
    // Moves one channel 22% of the way from the window's colour to the hue. For a warning on
    // white, red goes from 255 towards 191: 255 - 64 * 0.22 = 240.92, rounded to 241.
    const auto mix = [](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(base.red(), hue.red()), mix(base.green(), hue.green()),
                  mix(base.blue(), hue.blue()));
}

QStyle::StandardPixmap iconOf(MessageBar::Kind kind) {
    switch (kind) {
    case MessageBar::Kind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageBar::Kind::Success:
        return QStyle::SP_DialogApplyButton;
    case MessageBar::Kind::Warning:
        return QStyle::SP_MessageBoxWarning;
    }
    return QStyle::SP_MessageBoxInformation;
}

// Used as the frame's accessible name, since icon and tint tell the kind only to the eye.
QString kindName(MessageBar::Kind kind) {
    switch (kind) {
    case MessageBar::Kind::Information:
        return QStringLiteral("Obaveštenje");
    case MessageBar::Kind::Success:
        return QStringLiteral("Cilj");
    case MessageBar::Kind::Warning:
        return QStringLiteral("Upozorenje");
    }
    return {};
}

} // namespace

MessageBar::MessageBar(QWidget* parent) : QWidget(parent) {
    setObjectName("poruke");
    setAccessibleName("Poruke");
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(1);
    setVisible(false);
}

void MessageBar::showMessage(const QString& key, const QString& text, Kind kind) {
    // A key already shown keeps its place and its widgets: no alert is raised and linesChanged is
    // not emitted, as the set of lines stays the same.
    if (Line* line = find(key)) {
        dress(*line, text, kind);
        return;
    }
    Line line{key, kind, new QWidget(this), nullptr, nullptr, nullptr};
    // Without this the frame would not paint the Window colour that dress puts in its palette.
    line.frame->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(line.frame);
    row->setContentsMargins(8, 3, 4, 3);
    line.icon = new QLabel(line.frame);
    line.label = new QLabel(line.frame);
    line.label->setWordWrap(true);
    // Plain text keeps a message that contains markup characters from being rendered as rich text.
    line.label->setTextFormat(Qt::PlainText);
    line.label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line.close = new QToolButton(line.frame);
    line.close->setText(QString::fromUtf8("×"));
    line.close->setAutoRaise(true);
    line.close->setAccessibleName("Zatvori poruku");
    line.close->setToolTip("Zatvori poruku");
    row->addWidget(line.icon);
    row->addWidget(line.label, 1);
    row->addWidget(line.close, 0, Qt::AlignTop);
    // The key is captured by copy because the click comes long after showMessage has returned. The
    // line is removed first, so a slot on dismissed already finds the key gone.
    connect(line.close, &QToolButton::clicked, this, [this, key] {
        remove(key);
        emit dismissed(key);
    });
    layout_->addWidget(line.frame);
    lines_.push_back(line);
    dress(lines_.back(), text, kind);
    setVisible(true);
    // A screen reader says a new line at once, as it says an alert, wherever the user is.
    QAccessibleEvent alert(lines_.back().frame, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    emit linesChanged();
}

void MessageBar::dress(Line& line, const QString& text, Kind kind) {
    line.kind = kind;
    QPalette colours = palette();
    // The tint starts from the bar's own palette, not the frame's, so dressing a line repeatedly
    // does not deepen its colour.
    colours.setColor(QPalette::Window, shading(kind, palette()));
    line.frame->setPalette(colours);
    const int size = line.label->fontMetrics().height();
    line.icon->setPixmap(style()->standardIcon(iconOf(kind)).pixmap(size, size));
    line.label->setText(text);
    line.frame->setAccessibleName(kindName(kind));
    line.frame->setAccessibleDescription(text);
    line.label->setAccessibleName(text);
    line.close->setAccessibleDescription(text);
}

void MessageBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A style change matters too, because the icons come from the style. Dressing sets palettes on
    // the frames, not on the bar, so it does not set off this branch again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // The lines' shading follows the palette (a switch to the dark one).
        for (Line& line : lines_) {
            dress(line, line.label->text(), line.kind);
        }
    }
}

void MessageBar::removeMessage(const QString& key) {
    remove(key);
}

void MessageBar::removeMessages(const QString& prefix) {
    // keys() returns a copy, so lines can be erased during the loop. linesChanged is emitted once
    // for each line removed.
    for (const QString& key : keys()) {
        if (key.startsWith(prefix)) {
            remove(key);
        }
    }
}

// An unknown key does nothing and emits nothing.
void MessageBar::remove(const QString& key) {
    const auto line = std::find_if(lines_.begin(), lines_.end(),
                                   [&key](const Line& each) { return each.key == key; });
    if (line == lines_.end()) {
        return;
    }
    // Later: the button being clicked is inside the line.
    line->frame->hide();
    // Deletion waits for the event loop, hence the hide before it, which takes the line off the
    // screen at once.
    line->frame->deleteLater();
    lines_.erase(line);
    setVisible(!lines_.empty());
    emit linesChanged();
}

bool MessageBar::hasMessage(const QString& key) const {
    return find(key) != nullptr;
}

QString MessageBar::text(const QString& key) const {
    // The label holds the only copy of the message text; the record has none.
    const Line* line = find(key);
    return line != nullptr ? line->label->text() : QString();
}

QStringList MessageBar::keys() const {
    QStringList keys;
    for (const Line& line : lines_) {
        keys << line.key;
    }
    return keys;
}

QToolButton* MessageBar::closeButton(const QString& key) const {
    const Line* line = find(key);
    return line != nullptr ? line->close : nullptr;
}

QList<QWidget*> MessageBar::closeButtons() const {
    QList<QWidget*> buttons;
    for (const Line& line : lines_) {
        buttons << line.close;
    }
    return buttons;
}

// The pointer leads into the vector, so adding or erasing a line can invalidate it; use it before
// either.
MessageBar::Line* MessageBar::find(const QString& key) {
    const auto line = std::find_if(lines_.begin(), lines_.end(),
                                   [&key](const Line& each) { return each.key == key; });
    return line != lines_.end() ? &*line : nullptr;
}

const MessageBar::Line* MessageBar::find(const QString& key) const {
    // Casting const away is sound here because the other overload only searches and changes
    // nothing.
    return const_cast<MessageBar*>(this)->find(key);
}
