// The read-only outputs show the beginning of their texts. A moisture too long for its field
// (21474836.5 at an extreme temperature) must read from its first digit after every write, also
// when the user had moved the view to its end, and also when the write repeats the same text.
#include "WindowUser.h"

#include <QTest>

namespace {

// How an input event is made.
enum class Event { Temperature, Resistance, Unit, Type, Coefficient, ResistanceStep };

void make(const WindowUser& w, Event event) {
    switch (event) {
    case Event::Temperature:
        w.typeTemperature("100000");
        break;
    case Event::Resistance:
        w.typeResistance("20");
        break;
    case Event::Unit:
        w.clickUnit("M");
        break;
    case Event::Type:
        w.chooseType(4);
        break;
    case Event::Coefficient:
        WindowUser::clickArrow(w.upDown("UDTCoef"), UpDown::Button::Up);
        break;
    case Event::ResistanceStep:
        QTest::keyClick(w.edit("LEditOtpor"), Qt::Key_Up);
        break;
    }
}

// The cursor position at the left edge of the edit's visible text, as it was last painted: 0
// where the text is shown from its first character.
int firstShown(QLineEdit* edit) {
    edit->grab(); // paints, which scrolls the text to the cursor
    return edit->cursorPositionAt(QPoint(0, edit->height() / 2));
}

// The user moves the view of a read-only output to the end of its text.
void viewEnd(QLineEdit* edit) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End);
}

} // namespace

class WindowOutputsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { fmc::SetNumberFormat({}); }

    void longMoistureReadsFromItsStart_data() {
        QTest::addColumn<int>("event");
        QTest::newRow("temperature typed") << int(Event::Temperature);
        QTest::newRow("resistance typed") << int(Event::Resistance);
        QTest::newRow("unit clicked") << int(Event::Unit);
        QTest::newRow("type chosen") << int(Event::Type);
        QTest::newRow("coefficient stepped") << int(Event::Coefficient);
        QTest::newRow("resistance stepped") << int(Event::ResistanceStep);
    }

    void longMoistureReadsFromItsStart() {
        QFETCH(int, event);
        WindowUser w;
        // 100000 degrees drive the moisture to the largest value the field can show.
        w.typeTemperature("100000");
        LabeledEdit* output = w.edit("LEditMC");
        QCOMPARE(output->text(), QString("21474836.5"));
        QCOMPARE(firstShown(output), 0);

        viewEnd(output);
        QVERIFY(firstShown(output) > 0); // the text is longer than the field
        make(w, static_cast<Event>(event));
        QCOMPARE(output->text(), w.moistureAt(w.form.Resistance(), w.type()->currentIndex(),
                                              w.upDown("UDTCoef")->position()));
        QCOMPARE(output->cursorPosition(), 0);
        QCOMPARE(firstShown(output), 0);
        // Where the new text is still too long to show whole (in the face at hand), its end can
        // be brought into view again.
        if (output->fontMetrics().horizontalAdvance(output->text()) >
            output->contentsRect().width()) {
            viewEnd(output);
            QVERIFY(firstShown(output) > 0);
        }
    }

    // The coefficient's text fits its field, but it is written the same way: from its start.
    void coefficientIsWrittenFromItsStart() {
        WindowUser w;
        LabeledEdit* output = w.edit("LEditTKoef");
        for (const Event event : {Event::Coefficient, Event::Type}) {
            viewEnd(output);
            QCOMPARE(output->cursorPosition(), output->text().size());
            make(w, event);
            QCOMPARE(output->cursorPosition(), 0);
        }
        QCOMPARE(output->text(), QString("0.00"));
    }
};

QTEST_MAIN(WindowOutputsTest)
#include "WindowOutputsTest.moc"
