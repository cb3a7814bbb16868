// The unit buttons in the window: the group around them has grown to fit them in the window's
// font, still stands at its designed left and top edges, and covers none of its neighbours.
#include "WindowUser.h"

#include <QLabel>
#include <QTest>

class WindowUnitButtonsTest : public QObject {
    Q_OBJECT

private slots:
    void unitButtonsFitWithoutCoveringTheirNeighbours() {
        WindowUser w;
        RadioGroup* group = w.units();
        QCOMPARE(group->pos(), QPoint(272, -3));
        const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>();
        QCOMPARE(buttons.size(), 3);
        for (const QRadioButton* button : buttons) {
            QVERIFY2(button->width() >= button->sizeHint().width() &&
                         button->height() >= button->sizeHint().height(),
                     qPrintable(button->text()));
            QVERIFY(group->contentsRect().contains(button->geometry()));
        }
        // Every other control and label of the window, the labels of the edits included.
        QVERIFY(group->geometry().right() < w.form.width());
        int neighbours = 0;
        for (const QWidget* other : w.form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == group || !other->isVisible()) {
                continue;
            }
            ++neighbours;
            QVERIFY2(!group->geometry().intersects(other->geometry()),
                     qPrintable(other->objectName() + " " +
                                (qobject_cast<const QLabel*>(other)
                                     ? qobject_cast<const QLabel*>(other)->text()
                                     : QString())));
        }
        QCOMPARE(neighbours, 15); // twelve controls less the group, and four edit labels
    }
};

QTEST_MAIN(WindowUnitButtonsTest)
#include "WindowUnitButtonsTest.moc"
