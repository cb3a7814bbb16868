// The controls as a screen reader sees them through Qt's accessibility interfaces: a line edit
// takes a written text as typing (and a read-only one refuses it), a combo box keeps its name
// while its text changes, and a string grid's fixed cells are its headers.
#include "AccessibleInterfaces.h"
#include "StringGrid.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <limits>

namespace {

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// One request of a screen reader to an edit's text.
using Request = std::function<void(QAccessibleInterface*)>;

} // namespace

Q_DECLARE_METATYPE(Request)

class AccessibleControlsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallAccessibleInterfaces(); }

    void editTakesWrittenTextAsTyping_data() {
        QTest::addColumn<Request>("request");
        QTest::addColumn<QString>("text"); // of "12.5" after the request
        QTest::addColumn<int>("cursor");   // where the cursor then stands
        const auto value = [](QString text) {
            return Request(
                [text](QAccessibleInterface* edit) { edit->setText(QAccessible::Value, text); });
        };
        const auto replace = [](int start, int end, QString text) {
            return Request([=](QAccessibleInterface* edit) {
                edit->editableTextInterface()->replaceText(start, end, text);
            });
        };
        const auto insert = [](int offset, QString text) {
            return Request([=](QAccessibleInterface* edit) {
                edit->editableTextInterface()->insertText(offset, text);
            });
        };
        const auto erase = [](int start, int end) {
            return Request([=](QAccessibleInterface* edit) {
                edit->editableTextInterface()->deleteText(start, end);
            });
        };
        QTest::newRow("value") << value("7") << "7" << 1;
        QTest::newRow("value empty") << value("") << "" << 0;
        QTest::newRow("replace inside") << replace(1, 3, "x") << "1x5" << 2;
        QTest::newRow("insert at the end") << insert(4, "0") << "12.50" << 5;
        QTest::newRow("insert at the start") << insert(0, "-") << "-12.5" << 1;
        QTest::newRow("delete") << erase(1, 3) << "15" << 1;
        // Offsets as a screen reader may send them: reversed, before the start, past the end.
        QTest::newRow("delete reversed") << erase(3, 1) << "15" << 1;
        QTest::newRow("replace beyond both ends") << replace(-5, 99, "3") << "3" << 1;
        QTest::newRow("insert past the end") << insert(99, "9") << "12.59" << 5;
        QTest::newRow("insert before the start") << insert(-1, "9") << "912.5" << 1;
        QTest::newRow("replace at the most negative offset")
            << replace(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "8") << "8"
            << 1;
    }

    // A written text is one edit as the keyboard makes it: the text changes once, textEdited is
    // raised as well as textChanged, and the cursor stands after what was written. A read-only
    // edit refuses every such request and raises nothing.
    void editTakesWrittenTextAsTyping() {
        QFETCH(Request, request);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        for (const bool readOnly : {false, true}) {
            QLineEdit edit("12.5");
            edit.setReadOnly(readOnly);
            QSignalSpy edited(&edit, &QLineEdit::textEdited);
            QSignalSpy changed(&edit, &QLineEdit::textChanged);
            QAccessibleInterface* interface = accessible(&edit);
            QVERIFY(interface && interface->editableTextInterface());
            QCOMPARE(interface->state().readOnly, readOnly);

            request(interface);
            if (readOnly) {
                QCOMPARE(edit.text(), QString("12.5"));
                QCOMPARE(edited.count(), 0);
                QCOMPARE(changed.count(), 0);
            } else {
                QCOMPARE(edit.text(), text);
                QCOMPARE(edited.count(), 1);
                QCOMPARE(edited.first().first().toString(), text);
                QCOMPARE(changed.count(), 1);
                QCOMPARE(edit.cursorPosition(), cursor);
            }
            QCOMPARE(interface->text(QAccessible::Value), edit.text());
        }
    }

    // What typing cannot put into an edit, a written text cannot either.
    void editKeepsItsValidatorAndLength() {
        QLineEdit edit("12");
        edit.setValidator(new QIntValidator(0, 99, &edit));
        QAccessibleInterface* interface = accessible(&edit);
        interface->setText(QAccessible::Value, "abc");
        QCOMPARE(edit.text(), QString("12"));
        interface->setText(QAccessible::Value, "42");
        QCOMPARE(edit.text(), QString("42"));

        QLineEdit shortEdit;
        shortEdit.setMaxLength(3);
        accessible(&shortEdit)->editableTextInterface()->insertText(0, "12345");
        QCOMPARE(shortEdit.text(), QString("123"));
    }

    // Reading and selecting work in every edit, read-only or not, whatever the offsets.
    void readOnlyEditCanBeReadAndSelected() {
        QLineEdit edit("36.2");
        edit.setReadOnly(true);
        QAccessibleTextInterface* text = accessible(&edit)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 4);
        QCOMPARE(text->text(0, 4), QString("36.2"));
        QCOMPARE(text->text(2, 99), QString(".2"));
        QCOMPARE(text->text(3, 1), QString());
        text->setSelection(0, 1, 3);
        QCOMPARE(edit.selectedText(), QString("6."));
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 3));
        text->setSelection(0, -7, 99);
        QCOMPARE(edit.selectedText(), QString("36.2"));
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
        text->setCursorPosition(99);
        QCOMPARE(text->cursorPosition(), 4);
        QCOMPARE(text->characterRect(4), QRect());
        QCOMPARE(text->characterRect(-1), QRect());
        QCOMPARE(edit.text(), QString("36.2"));
    }

    void comboBoxKeepsItsName_data() {
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::newRow("accessible name") << "Tip"
                                         << ""
                                         << "Tip";
        QTest::newRow("label") << ""
                               << "Vrsta"
                               << "Vrsta";
        QTest::newRow("accessible name before label") << "Tip"
                                                      << "Vrsta"
                                                      << "Tip";
        // With neither, the text is all there is to say.
        QTest::newRow("neither") << ""
                                 << ""
                                 << "";
    }

    // The combo box and its text field carry the combo box's name, whatever its text; the text
    // is the value.
    void comboBoxKeepsItsName() {
        QFETCH(QString, accessibleName);
        QFETCH(QString, label);
        QFETCH(QString, name);
        QWidget window;
        auto* comboBox = new QComboBox(&window);
        comboBox->setEditable(true);
        comboBox->addItems({"EMC", "1", "2", "3", "4"});
        comboBox->setCurrentIndex(3);
        comboBox->setAccessibleName(accessibleName);
        if (!label.isEmpty()) {
            (new QLabel(label, &window))->setBuddy(comboBox);
        }
        QAccessibleInterface* box = accessible(comboBox);
        QAccessibleInterface* field = accessible(comboBox->lineEdit());
        QVERIFY(box && field);
        for (const QString text : {"3", "EMC", "7", ""}) {
            comboBox->lineEdit()->setText(text);
            const QString expected = name.isEmpty() ? text : name;
            QCOMPARE(box->text(QAccessible::Name), expected);
            QCOMPARE(field->text(QAccessible::Name), expected);
            QCOMPARE(box->text(QAccessible::Value), text);
        }
    }

    // The list and, for an editable combo box, the text field are its children; the text field
    // takes a written text as typing.
    void comboBoxChildren() {
        QComboBox comboBox;
        comboBox.addItems({"EMC", "1"});
        QAccessibleInterface* box = accessible(&comboBox);
        QCOMPARE(box->role(), QAccessible::ComboBox);
        QCOMPARE(box->childCount(), 1);
        QCOMPARE(box->child(0)->object(), comboBox.view());
        QVERIFY(!box->child(1));
        QCOMPARE(box->text(QAccessible::Value), QString("EMC"));
        QVERIFY(!box->state().editable);

        comboBox.setEditable(true);
        QCOMPARE(box->childCount(), 2);
        QVERIFY(box->state().editable && box->state().expandable);
        QAccessibleInterface* field = box->child(1);
        QVERIFY(field && field->object() == comboBox.lineEdit());
        QCOMPARE(box->indexOfChild(box->child(0)), 0);
        QCOMPARE(box->indexOfChild(field), 1);
        QCOMPARE(box->indexOfChild(box), -1);
        for (const int index : {-1, 2}) {
            QVERIFY(!box->child(index));
        }

        QSignalSpy edited(comboBox.lineEdit(), &QLineEdit::textEdited);
        field->setText(QAccessible::Value, "1");
        QCOMPARE(comboBox.currentText(), QString("1"));
        QCOMPARE(edited.count(), 1);
    }

    // Row 0 names the columns and column 0 the rows, as written and as rewritten; the other
    // cells name nothing, and Qt's header views stay hidden.
    void gridHeadersAreItsFixedCells() {
        StringGrid grid;
        grid.setColumnCount(3);
        grid.setRowCount(3);
        grid.SetCells(0, 0, "Otpor");
        grid.SetCells(1, 0, "10K");
        grid.SetCells(2, 0, "100K");
        grid.SetCells(0, 1, "EMC");
        grid.SetCells(0, 2, "1");
        grid.SetCells(1, 1, "98.2");
        grid.SetCells(2, 0, "1M");
        grid.SetCells(9, 0, "outside");

        QAccessibleTableInterface* table = accessible(&grid)->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->columnDescription(0), QString("Otpor"));
        QCOMPARE(table->columnDescription(1), QString("10K"));
        QCOMPARE(table->columnDescription(2), QString("1M"));
        QCOMPARE(table->rowDescription(0), QString("Otpor"));
        QCOMPARE(table->rowDescription(1), QString("EMC"));
        QCOMPARE(table->rowDescription(2), QString("1"));
        QCOMPARE(grid.Cells(1, 1), QString("98.2"));
        QVERIFY(grid.horizontalHeader()->isHidden());
        QVERIFY(grid.verticalHeader()->isHidden());
    }
};

QTEST_MAIN(AccessibleControlsTest)
#include "AccessibleControlsTest.moc"
