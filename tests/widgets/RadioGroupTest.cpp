#include "RadioGroup.h"
#include "UserActions.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>

namespace {

// The unit selector between two edits, as in the window: "K", "M", "G" in a frame of 100 x 37.
// Every clicked() is recorded with the ItemIndex read inside the handler.
struct Scene {
    QWidget window;
    QLineEdit* before;
    RadioGroup* group;
    QLineEdit* after;
    QList<int> clicks;

    Scene() {
        window.resize(480, 100); // room for the group widened to 160
        before = new QLineEdit(&window);
        before->setGeometry(56, 8, 71, 21);
        group = new RadioGroup(&window);
        group->setGeometry(272, -3, 100, 37);
        group->setItems({QStringLiteral("K"), QStringLiteral("M"), QStringLiteral("G")});
        after = new QLineEdit(&window);
        after->setGeometry(303, 48, 49, 21);
        QObject::connect(group, &RadioGroup::clicked, group,
                         [this] { clicks.append(group->ItemIndex()); });
    }

    bool show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    QRadioButton* button(int index) const { return fmc::test::itemButton(group, index); }
    QList<QRadioButton*> buttons() const { return group->findChildren<QRadioButton*>(); }
    void click(int index) { fmc::test::clickItem(group, index); }

    QList<int> checked() const {
        QList<int> result;
        for (int index = 0; index < buttons().size(); ++index) {
            if (button(index)->isChecked()) {
                result.append(index);
            }
        }
        return result;
    }
};

} // namespace

class RadioGroupTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsInOneRowAcrossTheWidth_data();
    void buttonsInOneRowAcrossTheWidth();
    void clickedOnceAfterEveryChange();
    void signalBlockerDetachesTheHandler();
    void newItemsKeepTheSelection();
    void selectedButtonIsTheTabStop();
};

void RadioGroupTest::buttonsInOneRowAcrossTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columnWidth");

    // Inside the border of 2 pixels, with 6 pixels to spare at each side.
    QTest::newRow("room to spare") << 130 << 38;
    QTest::newRow("widened") << 160 << 48;
}

void RadioGroupTest::buttonsInOneRowAcrossTheWidth() {
    QFETCH(int, width);
    QFETCH(int, columnWidth);

    Scene scene;
    QVERIFY(scene.show());
    scene.group->resize(width, 37);
    QCOMPARE(scene.group->items(),
             (QStringList{QStringLiteral("K"), QStringLiteral("M"), QStringLiteral("G")}));
    QCOMPARE(scene.buttons().size(), 3);
    for (int index = 0; index < 3; ++index) {
        const QRect rect = scene.button(index)->geometry();
        QCOMPARE(scene.button(index)->text(), scene.group->items().at(index));
        QVERIFY(scene.button(index)->isVisible());
        QCOMPARE(rect.x(), 8 + index * columnWidth);
        QCOMPARE(rect.width(), columnWidth);
        QCOMPARE(rect.y(), scene.button(0)->y());
        QVERIFY(scene.group->rect().contains(rect));
    }
    QVERIFY(scene.button(2)->geometry().right() < width - 8);
}

void RadioGroupTest::clickedOnceAfterEveryChange() {
    Scene scene;
    QVERIFY(scene.show());
    QCOMPARE(scene.group->ItemIndex(), -1);

    scene.group->setItemIndex(0);
    QCOMPARE(scene.clicks, QList<int>{0});
    scene.group->setItemIndex(0);
    QCOMPARE(scene.clicks, QList<int>{0});

    scene.click(1);
    QCOMPARE(scene.clicks, (QList<int>{0, 1}));
    // Clicking the selected button raises nothing.
    scene.click(1);
    QCOMPARE(scene.clicks, (QList<int>{0, 1}));
    QCOMPARE(scene.checked(), QList<int>{1});

    scene.group->setItemIndex(2);
    QCOMPARE(scene.clicks, (QList<int>{0, 1, 2}));

    // The arrow keys move the selection inside the group.
    scene.button(2)->setFocus();
    QTest::keyClick(scene.button(2), Qt::Key_Left);
    QCOMPARE(scene.group->ItemIndex(), 1);
    QCOMPARE(scene.clicks, (QList<int>{0, 1, 2, 1}));
    QCOMPARE(QApplication::focusWidget(), scene.button(1));

    // No selection, then an index past the end (the last item).
    scene.group->setItemIndex(-1);
    QVERIFY(scene.checked().isEmpty());
    scene.group->setItemIndex(7);
    QCOMPARE(scene.checked(), QList<int>{2});
    QCOMPARE(scene.clicks, (QList<int>{0, 1, 2, 1, -1, 2}));
}

void RadioGroupTest::signalBlockerDetachesTheHandler() {
    Scene scene;
    scene.group->setItemIndex(0);
    QVERIFY(scene.show());
    scene.clicks.clear();

    {
        const QSignalBlocker detached(scene.group);
        scene.click(1);
        scene.group->setItemIndex(2);
        QCOMPARE(scene.group->ItemIndex(), 2);
    }
    QCoreApplication::processEvents();
    QVERIFY(scene.clicks.isEmpty());
    QCOMPARE(scene.checked(), QList<int>{2});

    // Attached again, the next change is raised once, and only that one.
    scene.click(0);
    QCOMPARE(scene.clicks, QList<int>{0});

    // Detached from inside the handler itself, as the resistance entry does.
    scene.clicks.clear();
    QObject::connect(scene.group, &RadioGroup::clicked, scene.group, [&] {
        if (scene.group->ItemIndex() == 1) {
            const QSignalBlocker inner(scene.group);
            scene.group->setItemIndex(2);
        }
    });
    scene.click(1);
    QCOMPARE(scene.group->ItemIndex(), 2);
    // The outer change was raised once (the recorder ran before the inner change), the inner
    // one not at all.
    QCOMPARE(scene.clicks, QList<int>{1});
    QCOMPARE(scene.checked(), QList<int>{2});
}

void RadioGroupTest::newItemsKeepTheSelection() {
    // The layout may give the index before the items.
    RadioGroup early;
    int earlyClicks = 0;
    QObject::connect(&early, &RadioGroup::clicked, &early, [&] { ++earlyClicks; });
    early.setItemIndex(1);
    early.setItems({QStringLiteral("K"), QStringLiteral("M"), QStringLiteral("G")});
    QCOMPARE(early.ItemIndex(), 1);
    QVERIFY(early.findChildren<QRadioButton*>().at(1)->isChecked());
    QCOMPARE(earlyClicks, 0);

    Scene scene;
    scene.group->setItemIndex(1);
    scene.clicks.clear();
    scene.group->setItems({QStringLiteral("A"), QStringLiteral("B")});
    QCOMPARE(scene.group->ItemIndex(), 1);
    QCOMPARE(scene.checked(), QList<int>{1});
    scene.group->setItems({QStringLiteral("only")});
    QCOMPARE(scene.group->ItemIndex(), 0);
    QCOMPARE(scene.checked(), QList<int>{0});
    QCOMPARE(scene.buttons().size(), 1);
    QVERIFY(scene.clicks.isEmpty());
}

void RadioGroupTest::selectedButtonIsTheTabStop() {
    Scene scene;
    scene.group->setItemIndex(1);
    QVERIFY(scene.show());
    const auto tabFrom = [](QWidget* widget, Qt::Key key) {
        QTest::keyClick(widget, key);
        return QApplication::focusWidget();
    };

    scene.before->setFocus();
    QCOMPARE(tabFrom(scene.before, Qt::Key_Tab), scene.button(1));
    QCOMPARE(tabFrom(scene.button(1), Qt::Key_Tab), scene.after);
    QCOMPARE(tabFrom(scene.after, Qt::Key_Backtab), scene.button(1));

    // The user moves the selection with the arrow keys: the new one is the tab stop.
    QTest::keyClick(scene.button(1), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), scene.button(2));
    QCOMPARE(tabFrom(scene.button(2), Qt::Key_Tab), scene.after);
    QCOMPARE(tabFrom(scene.after, Qt::Key_Backtab), scene.button(2));

    // A press on another button that is not completed as a click focuses it without selecting
    // it; once the focus has left the group, the selected button is the tab stop again.
    const QPoint inside = fmc::test::indicatorPoint(scene.button(0));
    QTest::mousePress(scene.button(0), Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseRelease(scene.button(0), Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
    QCOMPARE(scene.group->ItemIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), scene.button(0));
    QCOMPARE(tabFrom(scene.button(0), Qt::Key_Tab), scene.after);
    QCOMPARE(tabFrom(scene.after, Qt::Key_Backtab), scene.button(2));

    // The program selects another item while the focus is elsewhere.
    scene.before->setFocus();
    scene.group->setItemIndex(0);
    QCOMPARE(tabFrom(scene.before, Qt::Key_Tab), scene.button(0));
}

QTEST_MAIN(RadioGroupTest)
#include "RadioGroupTest.moc"
