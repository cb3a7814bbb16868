#pragma once
// What screen readers see of a line edit (the labelled edits and the selector's text field): an
// editable text, named by its label, that they can read, select and write.
//
// A text written through this interface is an edit as the user makes it at the keyboard: refused
// while the edit is read-only (the moisture and the coefficient are outputs of the window, never
// inputs), and otherwise made with the edit's own editing, which checks the edit's validator and
// maximum length and raises textEdited as well as textChanged, as typing does. The text field of
// a combo box, which has no label of its own, carries the combo box's name.

#include <QAccessibleWidget>

class QLineEdit;

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit);

    // The factory: an interface for every QLineEdit (the class itself or one derived from it
    // without an interface of its own), nothing for other objects.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface; offsets count the characters shown.
    void addSelection(int startOffset, int endOffset) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    int cursorPosition() const override;
    QRect characterRect(int offset) const override;
    int selectionCount() const override;
    int offsetAtPoint(const QPoint& point) const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    void removeSelection(int selectionIndex) override;
    void setCursorPosition(int position) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int characterCount() const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // QAccessibleEditableTextInterface: each one user edit, or nothing while read-only.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* lineEdit() const;
    // An offset of a screen reader's request as a place in the text: from 0 to its length.
    int clampedOffset(int offset) const;
};
