// Typing at the two stops of the resistance entry, 1000 with "G" and 0 with "K". While the text is
// no number (empty, letters, a sign alone) or a number too large for "G", the stored resistance
// stands in for it; at a stop that changes neither the number nor the unit, so the edit keeps
// every keystroke and the user can go on to type a new number.
#include "WindowUser.h"

#include <QSignalSpy>
#include <QTest>

class WindowTypingAtStopsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fmc::SetNumberFormat({}); }

    void editKeepsEveryKeystroke_data() {
        QTest::addColumn<QString>("stopUnit");
        QTest::addColumn<QString>("stopNumber");
        QTest::addColumn<bool>("emptyFirst");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("resistance");

        // The stop, whether the edit is emptied before typing, what is typed after it (over the
        // selected text), and the resistance in force at the end.
        QTest::newRow("250 after emptying at 1000 G") << "G"
                                                      << "1000" << true << "250" << 250000000;
        QTest::newRow("-5 at 0 K") << "K"
                                   << "0" << false << "-5" << -5;
        QTest::newRow("10002 at 1000 G") << "G"
                                         << "1000" << false << "10002" << 1000000000;
        QTest::newRow("-2148 at 1000 G") << "G"
                                         << "1000" << false << "-2148" << -214000000;
        QTest::newRow("letters at 1000 G") << "G"
                                           << "1000" << false << "abc" << 1000000000;
        QTest::newRow("7 after emptying at 0 K") << "K"
                                                 << "0" << true << "7" << 7;
        QTest::newRow("letters at 0 K") << "K"
                                        << "0" << false << "x" << 0;
        QTest::newRow("+5 at 0 K") << "K"
                                   << "0" << false << "+5" << 5;
    }

    void editKeepsEveryKeystroke() {
        QFETCH(QString, stopUnit);
        QFETCH(QString, stopNumber);
        QFETCH(bool, emptyFirst);
        QFETCH(QString, typed);
        QFETCH(int, resistance);

        WindowUser w;
        w.typeTemperature("20"); // a moisture that differs between the resistances
        w.clickUnit(stopUnit);
        w.typeResistance(stopNumber);
        QCOMPARE(w.resistanceText(), stopNumber);
        QCOMPARE(w.unit(), stopUnit);
        const int stopResistance = w.form.Resistance();
        QCOMPARE(w.upDown("UDOtpor")->position(), stopNumber.toInt());

        LabeledEdit* edit = w.edit("LEditOtpor");
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (emptyFirst) {
            QTest::keyClick(edit, Qt::Key_Delete);
            QCOMPARE(w.resistanceText(), QString());
            QCOMPARE(w.form.Resistance(), stopResistance);
            QCOMPARE(w.moisture(), w.moistureAt(stopResistance, 3, 0));
        }
        for (int length = 1; length <= typed.size(); ++length) {
            QTest::keyClick(edit, typed.at(length - 1).toLatin1());
            QCOMPARE(w.resistanceText(), typed.left(length));
            QCOMPARE(w.unit(), stopUnit);
        }
        QCOMPARE(w.form.Resistance(), resistance);
        QCOMPARE(w.moisture(), w.moistureAt(resistance, 3, 0));
    }

    // Only the text stays: the up-down keeps the stop as its position, so a step from a text that
    // is no number goes on from the stop, and a typed stop number is still rewritten plainly.
    void restOfTheRolloverStays() {
        WindowUser w;
        w.clickUnit("G");
        w.typeResistance("1000");
        w.typeResistance("");
        QCOMPARE(w.resistanceText(), QString());
        QSignalSpy changes(w.edit("LEditOtpor"), &QLineEdit::textChanged);
        QTest::keyClick(w.edit("LEditOtpor"), Qt::Key_Up); // at the stop: nothing happens
        QCOMPARE(changes.count(), 0);
        QCOMPARE(w.resistanceText(), QString());
        QTest::keyClick(w.edit("LEditOtpor"), Qt::Key_Down);
        QCOMPARE(w.resistanceText(), QString("999"));
        QCOMPARE(w.unit(), QString("G"));
        QCOMPARE(w.form.Resistance(), 999000000);

        // A typed stop number is still shown in its plain form.
        w.typeResistance(" 1000");
        QCOMPARE(w.resistanceText(), QString("1000"));
        QCOMPARE(w.form.Resistance(), 1000000000);
    }
};

QTEST_MAIN(WindowTypingAtStopsTest)
#include "WindowTypingAtStopsTest.moc"
