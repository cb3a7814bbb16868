// Long random sessions of user actions on the main window, each reproducible from its number. After
// every action the window must agree with the rules: the resistance entry, its unit and its up-down
// are consistent, and the moisture field and the reference row equal the model at the inputs
// then in force.
//
// FMC_SESSION and FMC_SESSION_ACTIONS choose the session (defaults: sessions 1 to 4 of 1000
// actions); a failure names the session and the action that broke a rule.
#include "UMC.h"

#include "LabeledEdit.h"
#include "Moisture.h"
#include "NumberText.h"
#include "RadioGroup.h"
#include "StringGrid.h"
#include "UpDown.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace {

constexpr std::array<std::int32_t, 3> Factors = {1, 1000, 1000000};

std::optional<std::int32_t> number(const QString& text) {
    return fmc::TextToInt(text.toStdString());
}

// The number of a resistance text when its resistance fits 32 bits in the unit.
std::optional<std::int32_t> resistanceNumber(const QString& text, int unit) {
    const auto value = number(text);
    if (!value) {
        return std::nullopt;
    }
    const std::int64_t kiloOhms = std::int64_t{*value} * Factors[unit];
    if (kiloOhms < INT32_MIN || kiloOhms > INT32_MAX) {
        return std::nullopt;
    }
    return value;
}

// The unit rollover: 1000 becomes 1 of the next larger unit, 0 becomes 999 of the next smaller.
struct Rolled {
    std::int32_t number;
    int unit;
};
Rolled rollOver(std::int32_t number, int unit) {
    if (number == 1000 && unit < 2) {
        return {1, unit + 1};
    }
    if (number == 0 && unit > 0) {
        return {999, unit - 1};
    }
    return {number, unit};
}

// Texts a user may type into a number field: numbers, rollover points, numbers beyond the
// range, negatives, blanks, radix prefixes and things that are no number at all.
QString randomNumberText(std::mt19937& random) {
    static const char* const fixed[] = {
        "",           "-",          "+",           "abc",        "1.5",         "1e3",
        "12a",        " ",          "0",           "1",          "999",         "1000",
        "1001",       "0000",       "01000",       " 1000",      "\t7",         "12 ",
        "$3E8",       "0x10",       "%101",        "&17",        "x1F",         "-$10",
        "2147",       "2148",       "-2147",       "-2148",      "2147483",     "2147484",
        "2147483647", "2147483648", "-2147483648", "4294967316", "99999999999", "-0",
        "500",        "-5",         "120",         "-20",        "200",         "5000"};
    switch (random() % 3) {
    case 0:
        return fixed[random() % std::size(fixed)];
    case 1:
        return QString::number(static_cast<int>(random() % 1300) - 100);
    default:
        return QString::number(static_cast<std::int32_t>(random()));
    }
}

class Session {
public:
    explicit Session(unsigned sessionNumber) : random(sessionNumber) {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) {
            qFatal("the window was not shown");
        }
        // Every text the temperature field shows is an input; the last one that converts is
        // the temperature in force.
        QObject::connect(temperatureEdit(), &QLineEdit::textChanged, &form,
                         [this](const QString& text) {
                             if (const auto value = number(text)) {
                                 temperature = *value;
                             }
                         });
        // The outermost change of an event, which raises its signal last, is the user's own.
        QObject::connect(resistanceEdit(), &QLineEdit::textChanged, &form,
                         [this](const QString& text) { userText = text; });
    }

    // One random action, made of one or more user events (every keystroke is one); the rules are
    // checked after each event. Returns what the action was and the first rule it broke.
    std::pair<QString, QString> act() {
        broken.clear();
        QString action;
        switch (random() % 12) {
        case 0:
        case 1: {
            const QString text = randomNumberText(random);
            typeInto(temperatureEdit(), text);
            action = "type temperature '" + text + "'";
            break;
        }
        case 2:
        case 3: {
            const QString text = randomNumberText(random);
            typeInto(resistanceEdit(), text);
            action = "type resistance '" + text + "'";
            break;
        }
        case 4:
        case 5:
            expect = Expect::Step;
            action = "step resistance " + step(upDown("UDOtpor"), resistanceEdit());
            break;
        case 6:
            action = "step temperature " + step(upDown("UDTemp"), temperatureEdit());
            break;
        case 7: {
            const int unit = static_cast<int>(random() % 3);
            expect = Expect::Click;
            clicked = unit;
            userEvent([&] {
                for (auto* button : units()->findChildren<QRadioButton*>()) {
                    if (button->text() == units()->items().value(unit)) {
                        QTest::mouseClick(button, Qt::LeftButton);
                    }
                }
            });
            action = "click unit " + units()->items().value(unit);
            break;
        }
        case 8: {
            const bool up = random() % 2 == 0;
            type()->setFocus();
            userEvent([&] { QTest::keyClick(type(), up ? Qt::Key_Up : Qt::Key_Down); });
            action = up ? "choose previous type" : "choose next type";
            break;
        }
        case 9: {
            static const char* const typed[] = {"EMC", "1", "2", "3",  "4",
                                                "E",   "x", "",  " 3", "emc"};
            const QString text = typed[random() % std::size(typed)];
            typeInto(type()->lineEdit(), text);
            action = "type type '" + text + "'";
            break;
        }
        case 10: {
            const int clicks = 1 + static_cast<int>(random() % 40);
            const bool up = random() % 2 == 0;
            for (int i = 0; i < clicks; ++i) {
                userEvent([&] { clickArrow(upDown("UDTCoef"), up); });
            }
            action = QString("coefficient %1 x%2").arg(up ? "up" : "down").arg(clicks);
            break;
        }
        default: {
            // Keys that are no step: the arrows with Shift, and Backspace.
            QLineEdit* edit = random() % 2 == 0 ? resistanceEdit() : temperatureEdit();
            userEvent([&] { QTest::keyClick(edit, Qt::Key_Up, Qt::ShiftModifier); });
            userEvent([&] { QTest::keyClick(edit, Qt::Key_End); });
            userEvent([&] { QTest::keyClick(edit, Qt::Key_Backspace); });
            action = "backspace in " + edit->objectName();
            break;
        }
        }
        return {action, broken};
    }

    // The rules that hold after every action; an empty result when they all do.
    QString check() const {
        // The temperature in force is the last one typed or stepped that converted.
        if (form.Temperature() != temperature) {
            return QString("temperature %1, expected %2").arg(form.Temperature()).arg(temperature);
        }
        const int unit = units()->ItemIndex();
        if (unit != expectedUnit()) {
            return QString("unit %1, expected %2").arg(unit).arg(expectedUnit());
        }
        const QString text = resistanceEdit()->text();
        if (const auto typed = resistanceNumber(text, unit)) {
            // A number shown is the resistance in force; 1000 and 0 stay only at the ends.
            if (form.Resistance() != *typed * Factors[unit]) {
                return QString("resistance %1 for '%2' unit %3")
                    .arg(form.Resistance())
                    .arg(text)
                    .arg(unit);
            }
            if ((*typed == 1000 && unit != 2) || (*typed == 0 && unit != 0)) {
                return QString("'%1' with unit %2 was not rolled over").arg(text).arg(unit);
            }
            if ((*typed == 1000 || *typed == 0) && text != QString::number(*typed)) {
                return QString("the rolled number shows as '%1'").arg(text);
            }
        } else {
            // The stored resistance stays, expressed in a newly selected unit toward zero.
            const std::int32_t kept = lastResistance / Factors[unit] * Factors[unit];
            if (form.Resistance() != (unit == lastUnit ? lastResistance : kept)) {
                return QString("resistance changed to %1 with unreadable '%2'")
                    .arg(form.Resistance())
                    .arg(text);
            }
        }
        const std::int16_t position = upDown("UDOtpor")->position();
        if (position < 0 || position > 1000) {
            return QString("resistance up-down at %1").arg(position);
        }

        // Type and coefficient.
        int typeIndex = -1;
        for (int i = 0; i < type()->count(); ++i) {
            if (type()->itemText(i) == type()->currentText()) {
                typeIndex = i;
            }
        }
        const UpDown* coefficient = upDown("UDTCoef");
        const int min = typeIndex == 0 ? 0 : -128;
        const int max = typeIndex == 0 ? 255 : 127;
        if (coefficient->min() != min || coefficient->max() != max ||
            coefficient->position() < min || coefficient->position() > max) {
            return QString("coefficient %1 in %2..%3 for type %4")
                .arg(coefficient->position())
                .arg(coefficient->min())
                .arg(coefficient->max())
                .arg(typeIndex);
        }
        const QString coefficientText =
            QString::fromStdString(fmc::HundredthsText(coefficient->position(), 2));
        if (edit("LEditTKoef")->text() != coefficientText) {
            return "coefficient text " + edit("LEditTKoef")->text();
        }

        // The outputs equal the model at the inputs in force.
        const auto expected = [&](std::int32_t resistance) {
            if (typeIndex < 0) {
                return QString();
            }
            return QString::fromStdString(fmc::HundredthsText(
                fmc::CalcMC(temperature, resistance, static_cast<std::uint8_t>(typeIndex),
                            coefficient->position()),
                1));
        };
        if (edit("LEditMC")->text() != expected(form.Resistance())) {
            return QString("moisture '%1', expected '%2'")
                .arg(edit("LEditMC")->text(), expected(form.Resistance()));
        }
        for (std::size_t k = 0; k < fmc::OtporPoints.size(); ++k) {
            const QString cell = grid()->Cells(static_cast<int>(k) + 1, 1);
            if (cell != expected(fmc::OtporPoints[k])) {
                return QString("row cell %1 '%2', expected '%3'")
                    .arg(k + 1)
                    .arg(cell, expected(fmc::OtporPoints[k]));
            }
        }
        const std::int16_t temperaturePosition = upDown("UDTemp")->position();
        if (temperaturePosition < -20 || temperaturePosition > 120) {
            return QString("temperature up-down at %1").arg(temperaturePosition);
        }
        return {};
    }

private:
    LabeledEdit* edit(const char* name) const { return form.findChild<LabeledEdit*>(name); }
    LabeledEdit* temperatureEdit() const { return edit("LEditTemp"); }
    LabeledEdit* resistanceEdit() const { return edit("LEditOtpor"); }
    UpDown* upDown(const char* name) const { return form.findChild<UpDown*>(name); }
    QComboBox* type() const { return form.findChild<QComboBox*>("CBoxTip"); }
    RadioGroup* units() const { return form.findChild<RadioGroup*>("RGroup"); }
    StringGrid* grid() const { return form.findChild<StringGrid*>("SG"); }

    // Runs one user event and checks the rules after it.
    template <typename Event> void userEvent(Event&& event) {
        lastResistance = form.Resistance();
        lastUnit = units()->ItemIndex();
        lastPosition = upDown("UDOtpor")->position();
        lastText = resistanceEdit()->text();
        userText.reset();
        event();
        if (broken.isEmpty()) {
            broken = check();
        }
        expect = Expect::Typing;
    }

    // The unit the rules give after the event.
    int expectedUnit() const {
        switch (expect) {
        case Expect::Click: {
            if (clicked == lastUnit) {
                return lastUnit; // the selected button: nothing happens
            }
            const auto typed = resistanceNumber(lastText, clicked);
            return rollOver(typed ? *typed : lastResistance / Factors[clicked], clicked).unit;
        }
        case Expect::Step: {
            // Re-read: the text, blanks trimmed and digit groups removed, clamped to the range.
            int unit = lastUnit;
            std::int32_t position = lastPosition;
            QString shown = lastText;
            const auto write = [&](std::int32_t value) {
                position = value;
                if (shown != QString::number(value)) {
                    shown = QString::number(value);
                    const Rolled rolled = rollOver(value, unit);
                    unit = rolled.unit;
                    position = rolled.number;
                    shown = QString::number(rolled.number);
                }
            };
            QString reread = lastText.trimmed();
            reread.remove(QChar(fmc::GetNumberFormat().digitGroupSeparator));
            if (const auto value = number(reread)) {
                const std::int32_t clamped = std::clamp<std::int32_t>(*value, 0, 1000);
                if (clamped != position) {
                    write(clamped);
                }
            }
            const std::int32_t next =
                std::clamp<std::int32_t>(position + (stepUp ? 1 : -1), 0, 1000);
            if (next != position) {
                write(next);
            }
            return unit;
        }
        case Expect::Typing:
        default:
            if (!userText) {
                return lastUnit;
            }
            const auto typed = resistanceNumber(*userText, lastUnit);
            return rollOver(typed ? *typed : lastResistance / Factors[lastUnit], lastUnit).unit;
        }
    }

    void typeInto(QLineEdit* edit, const QString& text) {
        if (random() % 4 != 0) {
            userEvent([&] { QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); });
            if (text.isEmpty()) {
                userEvent([&] { QTest::keyClick(edit, Qt::Key_Delete); });
            }
        } else {
            userEvent([&] { QTest::keyClick(edit, Qt::Key_End); });
        }
        for (const QChar c : text) {
            userEvent([&] { QTest::keyClicks(edit, QString(c)); });
        }
    }

    static void clickArrow(UpDown* upDown, bool up) {
        const int y = up ? upDown->height() / 4 : upDown->height() * 3 / 4;
        QTest::mouseClick(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, y));
    }

    QString step(UpDown* upDown, QLineEdit* edit) {
        const bool up = random() % 2 == 0;
        stepUp = up;
        const unsigned means = random() % 3;
        QString what;
        userEvent([&] { what = stepBy(means, up, upDown, edit); });
        return what;
    }

    static QString stepBy(unsigned means, bool up, UpDown* upDown, QLineEdit* edit) {
        switch (means) {
        case 0:
            clickArrow(upDown, up);
            return up ? "up by arrow" : "down by arrow";
        case 1:
            QTest::keyClick(edit, up ? Qt::Key_Up : Qt::Key_Down);
            return up ? "up by key" : "down by key";
        default: {
            const QPointF at(edit->width() / 2.0, edit->height() / 2.0);
            QWheelEvent event(at, edit->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(edit, &event);
            return up ? "up by wheel" : "down by wheel";
        }
        }
    }

    TFMC form;
    std::mt19937 random;
    std::int32_t temperature = 0;
    // What the event is, for the unit it should leave selected.
    enum class Expect { Typing, Click, Step };
    Expect expect = Expect::Typing;
    int clicked = 0;
    bool stepUp = true;
    // The state before the event, and the text the user's own change gave the resistance edit.
    std::int32_t lastResistance = 10;
    int lastUnit = 0;
    std::int32_t lastPosition = 10;
    QString lastText;
    std::optional<QString> userText;
    QString broken;
};

unsigned environmentNumber(const char* name, unsigned fallback) {
    bool ok = false;
    const unsigned value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void randomSessionsKeepTheWindowConsistent_data() {
        QTest::addColumn<unsigned>("session");
        if (qEnvironmentVariableIsSet("FMC_SESSION")) {
            const unsigned session = environmentNumber("FMC_SESSION", 1);
            QTest::addRow("session %u", session) << session;
            return;
        }
        for (unsigned session : {1u, 2u, 3u, 4u}) {
            QTest::addRow("session %u", session) << session;
        }
    }

    void randomSessionsKeepTheWindowConsistent() {
        QFETCH(unsigned, session);
        const unsigned actions = environmentNumber("FMC_SESSION_ACTIONS", 1000);
        Session user(session);
        QCOMPARE(user.check(), QString());
        for (unsigned n = 0; n < actions; ++n) {
            const auto [action, broken] = user.act();
            if (!broken.isEmpty()) {
                QFAIL(qPrintable(QString("session %1, action %2 (%3): %4")
                                     .arg(session)
                                     .arg(n)
                                     .arg(action, broken)));
            }
        }
    }
};

QTEST_MAIN(SessionTest)
#include "SessionTest.moc"
