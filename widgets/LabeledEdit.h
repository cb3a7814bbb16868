#pragma once
// A single-line edit with a caption label that belongs to it. The label sits left of the edit,
// `labelSpacing` pixels away, centred vertically on it, and follows the edit when it moves, is
// shown or hidden. The label is the edit's buddy, so screen readers name the edit by it.
// The change event is QLineEdit::textChanged: raised synchronously on every change of the text,
// by the user or by setText, and never when setText writes the text already shown.

#include <QLineEdit>

class QLabel;

class LabeledEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText)
    Q_PROPERTY(int labelSpacing READ labelSpacing WRITE setLabelSpacing)

public:
    explicit LabeledEdit(QWidget* parent = nullptr);

    QLabel* EditLabel() const { return label_; }
    QString labelText() const;
    void setLabelText(const QString& text);
    int labelSpacing() const { return spacing_; }
    void setLabelSpacing(int pixels);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeLabel();

    QLabel* label_;
    int spacing_ = 3;
};
