// The moisture that fmc-convert writes for a row is the moisture the window shows for the same
// inputs. Each row of a log is converted, then the same values are entered into the window as a
// user does (the type chosen with the keyboard, temperature and resistance typed, the coefficient
// stepped with the arrow), and the texts are compared.
#include "Converter.h"

#include "LabeledEdit.h"
#include "UMC.h"
#include "UpDown.h"
#include "UserActions.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <string>

using namespace fmc::convert;

namespace {

struct Row {
    const char* cells;    // resistance, temperature, type, coefficient as written in the log
    const char* kiloOhms; // what the user types for the resistance, in "K"
    const char* degrees;  // what the user types for the temperature
    int type;             // the selector's item
    int coefficient;      // the coefficient's position, in hundredths
    const char* shownCoefficient;
};

const Row Rows[] = {
    {"10,0,3,", "10", "0", 3, 0, "0.00"},
    {"9865,0,EMC,0", "9865", "0", 0, 0, "0.00"},
    {"9955,0,EMC,0.00", "9955", "0", 0, 0, "0.00"},
    {"2.8M,20,EMC,0.65", "2800", "20", 0, 65, "0.65"},
    {"\"2800 kOhm\",20.5,emc,", "2800", "20", 0, 65, "0.65"},
    {"1500 Ω,21.5,1,-0.5", "2", "22", 1, -50, "-0.50"},
    {"0.0005 G,-20,2,1.27", "500", "-20", 2, 127, "1.27"},
    {"470 kOhm,35,4,-1.28", "470", "35", 4, -128, "-1.28"},
    {"15 G,120,3,0.01", "15000000", "120", 3, 1, "0.01"},
    {"999,-20,EMC,2.55", "999", "-20", 0, 255, "2.55"},
    {"1 G,60,2,", "1000000", "60", 2, 0, "0.00"},
    {"100 G,7,1,", "100000000", "7", 1, 0, "0.00"},
    {"+2.147483647E+12 Ohm,-10,4,0.3", "2147483647", "-10", 4, 30, "0.30"},
    {"1e-3,99999,EMC,2.55", "0", "99999", 0, 255, "2.55"},
};

// The moisture column of a converted one-row log.
QString convertedMoisture(const std::string& cells) {
    StringSink sink;
    {
        Converter converter({}, sink);
        converter.Feed("otpor,temp,tip,koef\n" + cells + "\n");
        converter.Finish();
    }
    const auto row = QString::fromStdString(sink.text).split('\n').value(1);
    // The row is the cells, the moisture and the note; the cells may hold a comma in quotes, so
    // count from the end.
    const auto fields = row.split(',');
    return fields.value(fields.size() - 2);
}

} // namespace

class WindowAgreementTest : public QObject {
    Q_OBJECT

private slots:
    void moistureAsTheWindowShowsIt() {
        TFMC window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* type = window.findChild<QComboBox*>("CBoxTip");
        auto* coefficient = window.findChild<UpDown*>("UDTCoef");
        auto* temperature = window.findChild<LabeledEdit*>("LEditTemp");
        auto* resistance = window.findChild<LabeledEdit*>("LEditOtpor");
        auto* moisture = window.findChild<LabeledEdit*>("LEditMC");
        auto* coefficientText = window.findChild<LabeledEdit*>("LEditTKoef");
        QRadioButton* kilo = nullptr;
        for (auto* button : window.findChildren<QRadioButton*>()) {
            if (button->text() == "K") {
                kilo = button;
            }
        }
        QVERIFY(type && coefficient && temperature && resistance && moisture && coefficientText &&
                kilo);

        for (const auto& row : Rows) {
            const QString converted = convertedMoisture(row.cells);
            QVERIFY2(!converted.isEmpty(), row.cells);

            // A different type first, so that choosing the row's type resets the coefficient.
            type->setFocus();
            QTest::keyClick(type, row.type == 0 ? Qt::Key_Down : Qt::Key_Up);
            while (type->currentIndex() != row.type) {
                QTest::keyClick(type, type->currentIndex() < row.type ? Qt::Key_Down : Qt::Key_Up);
            }
            QTest::mouseClick(kilo, Qt::LeftButton);
            fmc::test::typeText(temperature, row.degrees);
            fmc::test::typeText(resistance, row.kiloOhms);
            while (coefficient->position() != row.coefficient) {
                const int y = coefficient->position() < row.coefficient
                                  ? coefficient->height() / 4
                                  : coefficient->height() * 3 / 4;
                QTest::mouseClick(coefficient, Qt::LeftButton, {},
                                  QPoint(coefficient->width() / 2, y));
            }
            QCOMPARE(window.Temperature(), QString(row.degrees).toInt());
            QCOMPARE(window.Resistance(), QString(row.kiloOhms).toInt());
            QCOMPARE(coefficientText->text(), QString(row.shownCoefficient));
            QVERIFY2(moisture->text() == converted,
                     qPrintable(QString("%1: the window shows %2, the converter wrote %3")
                                    .arg(row.cells, moisture->text(), converted)));
        }
    }
};

QTEST_MAIN(WindowAgreementTest)
#include "WindowAgreementTest.moc"
