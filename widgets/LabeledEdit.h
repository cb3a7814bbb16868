#pragma once
// A single-line edit with a caption label that belongs to it. The label sits left of the edit,
// `labelSpacing` pixels away, centred vertically on it, and follows the edit when it moves, is
// shown or hidden. The label is the edit's buddy, so screen readers name the edit by it.
// The caption never reaches past the parent's left edge or into a control on its left: where its
// text in the window's face is wider than that room, the caption alone is drawn condensed (a
// narrower stretch of the same face and size), so it stays whole and readable.
// A remark on the value shown (setRemark) is its tooltip and accessible description, and draws
// the text in italics in the remark's colour (RemarkLook.h), which follows the palette.
// The change event is QLineEdit::textChanged: raised synchronously on every change of the text,
// by the user or by setText, and never when setText writes the text already shown.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

class LabeledEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText)
    Q_PROPERTY(int labelSpacing READ labelSpacing WRITE setLabelSpacing)

public:
    explicit LabeledEdit(QWidget* parent = nullptr);
    ~LabeledEdit() override;

    QLabel* EditLabel() const { return label_; }
    QString labelText() const;
    void setLabelText(const QString& text);
    int labelSpacing() const { return spacing_; }
    void setLabelSpacing(int pixels);
    // An empty remark restores the normal look and clears the tooltip and the description. While
    // there is a remark, the edit sets its own font and text colour.
    QString remark() const { return remark_; }
    void setRemark(const QString& remark);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeLabel();
    int captionRoom() const;
    void fitCaption(int room);
    void followVisibility();
    void showRemarkColour();

    // Owned by the edit, but a child of the edit's parent; guarded in case that parent deletes it.
    QPointer<QLabel> label_;
    int spacing_ = 3;
    bool fitting_ = false;
    QString remark_;
    bool colouring_ = false;
};
