#pragma once
// A frame holding radio buttons side by side in one row, one column per item, spread over the
// frame's client area (inside its border of 2 pixels) with a margin of 6 pixels left and right.
// The frame sizes itself to its buttons: it grows, keeping its left and top edges, until every
// column is as wide as the widest button wants to be and the client area as high, so that no
// caption runs into the next button and each focus frame fits its own button.
// ItemIndex is the selected item.
// clicked() is raised once after the selected item changed, by the user or by setItemIndex;
// clicking the selected button, or writing the selected index, raises nothing. A QSignalBlocker on
// the group detaches it: a change made while blocked is never raised.
// The Tab key enters the group at the selected button; the arrow keys move the selection.

#include <QGroupBox>
#include <QStringList>

class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ ItemIndex WRITE setItemIndex)

public:
    explicit RadioGroup(QWidget* parent = nullptr);

    QStringList items() const;
    void setItems(const QStringList& items);
    int ItemIndex() const;
    void setItemIndex(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Hides QGroupBox::clicked(bool), which a frame without a check box never raises.
    void clicked();

private:
    void selectionChanged(int index);
    void fitToButtons();
    void arrangeButtons();
    void updateTabStop();

    QStringList items_;
    QList<QRadioButton*> buttons_;
    int itemIndex_ = -1;
};
