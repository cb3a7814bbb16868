#pragma once
// A standalone pair of arrow buttons, up arrow in the upper half and down arrow in the lower
// half, that steps a signed 16-bit position between Min and Max by 1, without wrapping.
//
// Optionally bound to an edit (Associate): the up-down then sits at the edit's right edge with its
// top and height, writes IntToText(position) into it whenever the position changes, and steps on
// the Up/Down keys (no modifier; the key is consumed) and on every wheel event the edit receives.
// Before every user step it re-reads the edit (blanks trimmed, the digit-group separator removed,
// clamped to the range); a text that does not convert leaves the position as it is.
//
// A key source (setKeySource) is a widget whose Up/Down keys and wheel events step the up-down
// the same way, without binding it: nothing is read from it or written into it.
//
// clicked() is raised after a user step only (also at a limit); writing Position, Min or Max
// never raises it. Position stores what is written (only clamped to 16 bits); Min and Max pull
// a position outside them in, the same way.
//
// The up-down never takes the focus. Screen readers see it under its accessibleName with two
// buttons, "Povećaj" (up) and "Smanji" (down), whose press action is a user step.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>

class QTimer;

class UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int position READ position WRITE setPosition)
    Q_PROPERTY(int min READ min WRITE setMin)
    Q_PROPERTY(int max READ max WRITE setMax)

public:
    enum class Button { Up, Down };
    Q_ENUM(Button)

    explicit UpDown(QWidget* parent = nullptr);

    std::int16_t position() const { return position_; }
    std::int16_t min() const { return min_; }
    std::int16_t max() const { return max_; }
    // Values outside the signed 16-bit range are clamped to it.
    void setPosition(int value);
    void setMin(int value);
    void setMax(int value);

    QLineEdit* associate() const { return associate_; }
    void setAssociate(QLineEdit* edit);

    // A widget, such as a read-only field that shows the position in a form of its own, whose
    // Up and Down keys (no modifier; the key is consumed) and wheel events make the same user
    // steps as the arrows. The up-down neither reads it nor writes into it, nor follows it.
    QWidget* keySource() const { return keySource_; }
    void setKeySource(QWidget* widget);

    // One user step, exactly as a click on an arrow makes it.
    void step(Button button);

    // Where an arrow is drawn and clicked, in the up-down's own coordinates: the up arrow fills the
    // upper half, the down arrow the lower half.
    QRect arrowRect(Button button) const;

    QSize sizeHint() const override;

signals:
    void clicked(UpDown::Button button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<Button> arrowAt(QPoint point) const;
    bool stepOnInput(QEvent* event);
    void rereadAssociate();
    void placeAtAssociate();
    void repeatStep();
    void endHold();

    std::int16_t position_ = 0;
    std::int16_t min_ = 0;
    std::int16_t max_ = 100;
    QPointer<QLineEdit> associate_;
    QPointer<QWidget> keySource_;
    // The arrow held down with the mouse, whether the pointer is over it, and the timer that
    // repeats its step while it is held.
    std::optional<Button> held_;
    bool heldUnderPointer_ = false;
    QTimer* repeatTimer_;
};
