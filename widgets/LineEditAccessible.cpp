/*
 * Answers a screen reader's questions about a QLineEdit and carries out its requests, keeping no
 * copy of the text, cursor or selection: each answer is read from the widget at the time of
 * asking. Reading goes by the text as displayed, so a masked edit gives out its mask characters.
 * The calls that change text all end in replaceText, which holds the read-only check and brings
 * the offsets into range. Qt reaches the class through create, once that is installed as an
 * accessibility factory, and finds the two text interfaces through interface_cast.
 */
#include "LineEditAccessible.h"

#include <QAccessible>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

namespace {

// Screen readers ask for the text around "offset -2" to mean the text around the cursor.
constexpr int CursorOffset = -2;

} // namespace

LineEditAccessible::LineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {
    // The edit controls whatever reacts to its changes (the window's handlers).
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

// Qt asks the factories with the object's own class name first and then with those of its base
// classes. Matching just "QLineEdit" therefore also serves a LabeledEdit, unless a factory has
// answered for the derived name before.
QAccessibleInterface* LineEditAccessible::create(const QString& className, QObject* object) {
    if (className == QLatin1String("QLineEdit") && object && object->isWidgetType()) {
        if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            return new LineEditAccessible(edit);
        }
    }
    return nullptr;
}

// The cast needs no check because the constructor takes nothing but a QLineEdit.
QLineEdit* LineEditAccessible::lineEdit() const {
    return static_cast<QLineEdit*>(widget());
}

// With a text of 5 characters, -3 becomes 0 and 9 becomes 5. QLineEdit::setSelection ignores a
// start outside the text, so offsets pass through here first.
int LineEditAccessible::clampedOffset(int offset) const {
    return std::clamp(offset, 0, static_cast<int>(lineEdit()->text().size()));
}

QString LineEditAccessible::text(QAccessible::Text type) const {
    QString text;
    if (type == QAccessible::Value) {
        text = lineEdit()->displayText();
    }
    if (text.isEmpty()) {
        text = QAccessibleWidget::text(type);
    }
    // Reached when the base class found neither an accessible name nor a buddy label, so a name
    // given to the edit itself wins over the combo box's.
    if (text.isEmpty() && type == QAccessible::Name) {
        // The text field of a combo box is named by its combo box.
        auto* comboBox = qobject_cast<QComboBox*>(lineEdit()->parentWidget());
        if (comboBox && comboBox->lineEdit() == lineEdit()) {
            if (QAccessibleInterface* owner = QAccessible::queryAccessibleInterface(comboBox)) {
                text = owner->text(QAccessible::Name);
            }
        }
    }
    // The placeholder is the last resort: an accessible description or a tooltip, such as a
    // LabeledEdit's remark, comes first.
    if (text.isEmpty() && type == QAccessible::Description) {
        text = lineEdit()->placeholderText();
    }
    return text;
}

void LineEditAccessible::setText(QAccessible::Text type, const QString& text) {
    if (type != QAccessible::Value) {
        QAccessibleWidget::setText(type, text);
        return;
    }
    replaceText(0, characterCount(), text);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = lineEdit()->isReadOnly();
    state.passwordEdit = lineEdit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

// The caller gets a bare void pointer and treats it as the interface asked for. Each cast moves
// the pointer to that base class's part of the object; returning plain `this` would hand over the
// wrong part.
void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

// A line edit has one selection at most, so adding one replaces the one there is.
void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // A line edit has one look for all its text.
    *startOffset = *endOffset = offset;
    return {};
}

int LineEditAccessible::cursorPosition() const {
    return lineEdit()->cursorPosition();
}

// The character's box on the screen, measured along the text from the edit's left edge.
QRect LineEditAccessible::characterRect(int offset) const {
    const QString shown = lineEdit()->displayText();
    if (offset < 0 || offset >= shown.size()) {
        return {};
    }
    const QFontMetrics metrics(lineEdit()->font());
    const QRect box(metrics.horizontalAdvance(shown.left(offset)), lineEdit()->textMargins().top(),
                    metrics.horizontalAdvance(shown.at(offset)), metrics.height());
    return box.translated(lineEdit()->mapToGlobal(QPoint(0, 0)));
}

int LineEditAccessible::selectionCount() const {
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
}

// The end is exclusive: "345" selected in "12345" gives 2 and 5. Without a selection, or for an
// index other than 0, both are 0.
void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText()) {
        return;
    }
    *startOffset = lineEdit()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(lineEdit()->selectedText().size());
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    const QString shown = lineEdit()->displayText();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, shown.size());
    // The end is held at or after the start, which std::clamp needs for its bounds. Of 5
    // characters, 3 to 9 gives the last two, and 4 to 1 gives an empty text.
    const qsizetype end = std::clamp<qsizetype>(endOffset, start, shown.size());
    return shown.mid(start, end - start);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textBeforeOffset(
        offset == CursorOffset ? cursorPosition() : offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAfterOffset(
        offset == CursorOffset ? cursorPosition() : offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAtOffset(
        offset == CursorOffset ? cursorPosition() : offset, boundaryType, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        lineEdit()->deselect();
    }
}

void LineEditAccessible::setCursorPosition(int position) {
    lineEdit()->setCursorPosition(clampedOffset(position));
}

// Selecting (and so copying) is allowed in every edit, read-only or not.
void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) {
        return;
    }
    const int start = clampedOffset(startOffset);
    // An end before the start gives a negative length, which QLineEdit takes as a selection to the
    // left: 5 to 2 is length -3.
    lineEdit()->setSelection(start, clampedOffset(endOffset) - start);
}

int LineEditAccessible::characterCount() const {
    return static_cast<int>(lineEdit()->displayText().size());
}

// The edit scrolls to keep its cursor visible, so visiting the end and then the start brings the
// span into view as far as it fits. The cursor stays at the start, and a selection is lost.
void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    lineEdit()->setCursorPosition(clampedOffset(endIndex));
    lineEdit()->setCursorPosition(clampedOffset(startIndex));
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, {});
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// The range is selected and typed over: QLineEdit::insert is the edit the keyboard makes.
void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    QLineEdit* edit = lineEdit();
    // QLineEdit's read-only flag stops the user but not a call to insert, so the refusal has to be
    // made here, before the selection is touched.
    if (edit->isReadOnly()) {
        return;
    }
    // The offsets may come in either order: in "12345", replacing 4 to 1 with "x" selects "234"
    // and leaves "1x5".
    const int start = clampedOffset(std::min(startOffset, endOffset));
    const int end = clampedOffset(std::max(startOffset, endOffset));
    // An empty range selects nothing but moves the cursor to it and drops an older selection, so
    // insertText adds at its offset and overwrites nothing.
    edit->setSelection(start, end - start);
    edit->insert(text);
}
