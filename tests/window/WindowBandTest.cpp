// Moistures outside the band where resistance can tell are marked where they are shown: in the
// moisture field and in each cell of the reference row, drawn in italics in a colour that keeps a
// contrast of at least 4.5:1 against the field's or the cell's background, in a light and in a
// dark palette, with a tooltip and an accessible description that say why. The texts stay the
// model's; inside the band, and without a type, nothing is marked.
#include "WindowUser.h"

#include "ReliableBand.h"

#include <QAccessible>
#include <QTableWidgetItem>

#include <algorithm>
#include <cmath>

namespace {

using fmc::BandPosition;

// The reason every remark starts with, and what each side of the band adds to it.
const QString Reason = QString::fromUtf8("pouzdano od 7 do 30 % vlage");
const QString BelowReason = QString::fromUtf8("Ispod 7 %");
const QString AboveReason = QString::fromUtf8("Iznad 30 %");

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

// What a marking shows: italics, a colour of its own, a tooltip and an accessible description.
struct Marking {
    bool italic;
    QColor colour;     // the text's colour
    QColor background; // what the text is drawn on
    QColor normal;     // the colour of normal text on that background
    QString toolTip;
    QString description;
};

// Checks a marking against where its moisture lies.
void checkMarking(const Marking& shown, BandPosition position) {
    if (position == BandPosition::Inside) {
        QVERIFY(!shown.italic);
        QCOMPARE(shown.colour, shown.normal);
        QCOMPARE(shown.toolTip, QString());
        QCOMPARE(shown.description, QString());
        return;
    }
    QVERIFY(shown.italic);
    QVERIFY2(shown.colour != shown.normal, qPrintable(shown.colour.name()));
    QVERIFY2(contrast(shown.colour, shown.background) >= 4.5,
             qPrintable(QString("%1 on %2: %3")
                            .arg(shown.colour.name(), shown.background.name())
                            .arg(contrast(shown.colour, shown.background))));
    QVERIFY2(shown.toolTip.startsWith("Orijentaciono: ") && shown.toolTip.contains(Reason),
             qPrintable(shown.toolTip));
    QVERIFY(shown.toolTip.contains(position == BandPosition::Below ? BelowReason : AboveReason));
    QVERIFY(!shown.toolTip.contains(position == BandPosition::Below ? AboveReason : BelowReason));
    QCOMPARE(shown.description, shown.toolTip);
}

Marking fieldMarking(const WindowUser& w) {
    LabeledEdit* field = w.edit("LEditMC");
    const QPalette& palette = field->palette();
    return {field->font().italic(),
            palette.color(QPalette::Text),
            palette.color(QPalette::Base),
            field->parentWidget()->palette().color(QPalette::Text),
            field->toolTip(),
            QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description)};
}

// A reference cell as the grid draws it: its item's font and foreground over the view's base.
Marking cellMarking(const WindowUser& w, int column) {
    StringGrid* grid = w.grid();
    const QTableWidgetItem* cell = grid->item(1, column);
    const QColor normal = grid->palette().color(QPalette::Text);
    const QVariant foreground = cell->data(Qt::ForegroundRole);
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(grid)->tableInterface();
    QAccessibleInterface* accessibleCell = table->cellAt(1, column);
    return {cell->font().italic(),
            foreground.isValid() ? foreground.value<QBrush>().color() : normal,
            grid->viewport()->palette().color(grid->viewport()->backgroundRole()),
            normal,
            cell->toolTip(),
            accessibleCell ? accessibleCell->text(QAccessible::Description) : "no cell"};
}

// The band of the moisture the model gives for the window's inputs at a resistance.
BandPosition bandAt(const WindowUser& w, std::int32_t resistance) {
    return fmc::ReliableBand(fmc::CalcMC(
        w.form.Temperature(), resistance, static_cast<std::uint8_t>(w.type()->currentIndex()),
        static_cast<std::int16_t>(w.upDown("UDTCoef")->position())));
}

enum class Theme { Light, Dark };

void addThemes(const char* name, const std::function<void(QTestData&)>& columns) {
    for (const Theme theme : {Theme::Light, Theme::Dark}) {
        columns(QTest::newRow(qPrintable(
                    QString("%1, %2").arg(name, theme == Theme::Light ? "light" : "dark")))
                << int(theme));
    }
}

// Puts the theme in force, before the window is made; cleanup() restores the light one.
void applyTheme(int theme) {
    if (static_cast<Theme>(theme) == Theme::Dark) {
        QApplication::setPalette(darkPalette());
    }
}

// The background really is of the theme's kind.
bool isOfTheme(const QColor& background, int theme) {
    return (background.lightness() >= 128) == (static_cast<Theme>(theme) == Theme::Light);
}

} // namespace

class WindowBandTest : public QObject {
    Q_OBJECT

    QPalette light;

private slots:
    void initTestCase() {
        light = QApplication::palette();
        // The two palettes are the two kinds of background the colour is chosen for.
        QVERIFY(light.color(QPalette::Base).lightness() >= 128);
        QVERIFY(darkPalette().color(QPalette::Base).lightness() < 128);
    }
    void init() { fmc::SetNumberFormat({}); }
    void cleanup() { QApplication::setPalette(light); }

    void moistureField_data() {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("resistance");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("position");
        const struct {
            const char* name;
            const char* resistance;
            const char* unit;
            BandPosition position;
        } cases[] = {
            {"10 K, above", "10", "K", BandPosition::Above},
            {"1 M, inside", "1", "M", BandPosition::Inside},
            {"1000 G, below", "1000", "G", BandPosition::Below},
        };
        for (const auto& c : cases) {
            addThemes(c.name, [&c](QTestData& row) {
                row << QString(c.resistance) << QString(c.unit) << int(c.position);
            });
        }
    }

    void moistureField() {
        QFETCH(int, theme);
        QFETCH(QString, resistance);
        QFETCH(QString, unit);
        QFETCH(int, position);
        applyTheme(theme);
        WindowUser w;
        w.clickUnit(unit);
        w.typeResistance(resistance);
        QCOMPARE(w.resistanceText(), resistance);
        QCOMPARE(w.unit(), unit);
        // The case is where it says it is (group 3 at 0 degrees).
        QCOMPARE(int(bandAt(w, w.form.Resistance())), position);
        QCOMPARE(w.moisture(), w.moistureAt(w.form.Resistance(), w.type()->currentIndex(),
                                            w.upDown("UDTCoef")->position()));
        const Marking shown = fieldMarking(w);
        QVERIFY(isOfTheme(shown.background, theme));
        checkMarking(shown, static_cast<BandPosition>(position));
    }

    void referenceRow_data() {
        QTest::addColumn<int>("theme");
        addThemes("row", [](QTestData&) {});
    }

    void referenceRow() {
        QFETCH(int, theme);
        applyTheme(theme);
        WindowUser w;
        QList<int> positions;
        for (int column = 1; column <= 9; ++column) {
            const BandPosition position = bandAt(w, fmc::OtporPoints[column - 1]);
            positions << int(position);
            QCOMPARE(w.grid()->Cells(column, 1),
                     w.moistureAt(fmc::OtporPoints[column - 1], w.type()->currentIndex(),
                                  w.upDown("UDTCoef")->position()));
            const Marking shown = cellMarking(w, column);
            QVERIFY(isOfTheme(shown.background, theme));
            checkMarking(shown, position);
            if (QTest::currentTestFailed()) {
                qWarning("in column %d", column);
                return;
            }
        }
        // The row holds all three: above the band at 10 K, inside it, below it at 1 T.
        for (const BandPosition position :
             {BandPosition::Above, BandPosition::Inside, BandPosition::Below}) {
            QVERIFY(positions.contains(int(position)));
        }
    }

    // A value that comes back into the band loses its marking, in the field and in the row; so
    // does every output when no type is selected (the outputs are empty then).
    void markingIsWithdrawn() {
        WindowUser w;
        w.typeResistance("10");
        QVERIFY(!w.edit("LEditMC")->toolTip().isEmpty());
        w.clickUnit("M");
        QCOMPARE(bandAt(w, w.form.Resistance()), BandPosition::Inside);
        checkMarking(fieldMarking(w), BandPosition::Inside);

        // The row's first cell is above the band, its last below; no type empties both.
        w.clickUnit("K");
        QVERIFY(fieldMarking(w).italic);
        QVERIFY(cellMarking(w, 1).italic);
        QVERIFY(cellMarking(w, 9).italic);

        WindowUser::type(w.type()->lineEdit(), "x");
        QCOMPARE(w.moisture(), QString());
        checkMarking(fieldMarking(w), BandPosition::Inside);
        for (int column = 1; column <= 9; ++column) {
            QCOMPARE(w.grid()->Cells(column, 1), QString());
            checkMarking(cellMarking(w, column), BandPosition::Inside);
        }
    }

    // The marked colours follow a new palette of the window (a change of theme): each is chosen
    // again against the background it is then drawn on.
    void markingFollowsThePalette() {
        WindowUser w;
        w.typeResistance("10");
        QVERIFY(isOfTheme(fieldMarking(w).background, int(Theme::Light)));
        w.form.setPalette(darkPalette());
        for (const Marking& shown : {fieldMarking(w), cellMarking(w, 1), cellMarking(w, 9)}) {
            QVERIFY(isOfTheme(shown.background, int(Theme::Dark)));
            QVERIFY(shown.italic);
            QVERIFY2(contrast(shown.colour, shown.background) >= 4.5,
                     qPrintable(shown.colour.name()));
        }
        // Back in the band, the field takes the new palette's normal text colour.
        w.clickUnit("M");
        const Marking inside = fieldMarking(w);
        QCOMPARE(inside.colour, darkPalette().color(QPalette::Text));
        checkMarking(inside, BandPosition::Inside);
    }
};

QTEST_MAIN(WindowBandTest)
#include "WindowBandTest.moc"
