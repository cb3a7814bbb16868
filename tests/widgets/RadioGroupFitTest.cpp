// The radio group sizes itself to its buttons: placed at the unit selector's stored place and
// size, with fonts from the window's 11 pixels up and with wider captions, every button gets at
// least the size it asks for, no caption runs into the next button's circle, each focus frame
// surrounds its caption inside its own button, and the group keeps its left and top edges.
#include "RadioGroup.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace {

constexpr QRect StoredGeometry(272, -3, 100, 37);

// Where a button draws its circle, its caption and its focus frame, in the group's coordinates.
struct ButtonParts {
    QRect button;
    QRect circle;
    QRect caption;
    QRect focusFrame;
};

ButtonParts partsOf(const QRadioButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.state |= button->isChecked() ? QStyle::State_On : QStyle::State_Off;
    const QStyle* style = button->style();
    const QRect contents = style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    const QRect caption = style->itemTextRect(
        button->fontMetrics(), contents, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
        true, button->text());
    const QPoint at = button->pos();
    return {button->geometry(),
            style->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).translated(at),
            caption.translated(at),
            style->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, button).translated(at)};
}

// A window with the group at its stored place and size, in the given font, shown.
struct Scene {
    QWidget window;
    RadioGroup* group;

    Scene(int pixelSize, const QStringList& items) {
        QFont font = window.font();
        font.setPixelSize(pixelSize);
        window.setFont(font);
        window.resize(515, 130);
        group = new RadioGroup(&window);
        group->setGeometry(StoredGeometry);
        group->setItems(items);
        group->setItemIndex(0);
    }

    QList<QRadioButton*> buttons() const { return group->findChildren<QRadioButton*>(); }
};

// Every rule of the fit, checked on the group as it stands; the first one broken, or empty.
QString brokenFitRule(const RadioGroup* group, const QList<QRadioButton*>& buttons) {
    if (group->pos() != StoredGeometry.topLeft()) {
        return "the group moved";
    }
    if (group->width() < StoredGeometry.width() || group->height() < StoredGeometry.height()) {
        return "the group shrank below its stored size";
    }
    for (int index = 0; index < buttons.size(); ++index) {
        const QRadioButton* button = buttons.at(index);
        const ButtonParts parts = partsOf(button);
        const QString name = button->text();
        if (button->width() < button->sizeHint().width() ||
            button->height() < button->sizeHint().height()) {
            return name + " is smaller than its size hint";
        }
        if (!group->contentsRect().contains(parts.button)) {
            return name + " reaches out of the group's client area";
        }
        if (!parts.button.contains(parts.circle)) {
            return name + "'s circle is cut off";
        }
        // The focus frame is drawn clipped to the button: it must surround the caption with a
        // pixel to spare on every side, or the clipped frame runs through the caption.
        if (!parts.button.contains(parts.focusFrame) ||
            !parts.focusFrame.adjusted(1, 1, -1, -1).contains(parts.caption)) {
            return name + "'s focus frame does not surround its caption";
        }
        if (index + 1 < buttons.size()) {
            const ButtonParts next = partsOf(buttons.at(index + 1));
            if (parts.button.right() >= next.button.left()) {
                return name + " overlaps the next button";
            }
            // At least one free pixel between the caption and the next circle.
            if (parts.caption.right() + 1 >= next.circle.left()) {
                return name + "'s caption touches the next button's circle";
            }
        }
    }
    return {};
}

} // namespace

class RadioGroupFitTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsFitTheirGroup_data() {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QStringList>("items");
        const QStringList units = {"K", "M", "G"};
        QTest::newRow("window font") << 11 << units;
        QTest::newRow("16 pixels") << 16 << units;
        QTest::newRow("24 pixels") << 24 << units;
        QTest::newRow("longer captions") << 11 << QStringList{"kOhm", "MOhm", "GOhm"};
        QTest::newRow("one caption longer") << 11 << QStringList{"K", "Mega", "G"};
    }

    void buttonsFitTheirGroup() {
        QFETCH(int, pixelSize);
        QFETCH(QStringList, items);
        Scene scene(pixelSize, items);
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QCOMPARE(scene.buttons().size(), items.size());
        QCOMPARE(brokenFitRule(scene.group, scene.buttons()), QString());
        // The columns stay equal, in the order of the items.
        for (int index = 1; index < items.size(); ++index) {
            QCOMPARE(scene.buttons().at(index)->text(), items.at(index));
            QCOMPARE(scene.buttons().at(index)->width(), scene.buttons().at(0)->width());
        }
    }

    // A larger font after the buttons exist: the group grows again; a resize to a smaller size
    // than the buttons need is refused in the same way.
    void groupFollowsAFontChange() {
        Scene scene(11, {"K", "M", "G"});
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        const QSize before = scene.group->size();
        QFont font = scene.window.font();
        font.setPixelSize(22);
        scene.window.setFont(font);
        QVERIFY(scene.group->width() > before.width());
        QCOMPARE(brokenFitRule(scene.group, scene.buttons()), QString());
        scene.group->setGeometry(StoredGeometry);
        QCOMPARE(brokenFitRule(scene.group, scene.buttons()), QString());
    }
};

QTEST_MAIN(RadioGroupFitTest)
#include "RadioGroupFitTest.moc"
