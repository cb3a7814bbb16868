#include "LabeledEdit.h"

#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

namespace {

// The window the edits are placed in: room for every edit of the cases below and its caption.
constexpr QSize HostSize(560, 120);

// Where the caption must be for an edit at `edit` with the gap `spacing`: right edge `spacing`
// pixels left of the edit, centred vertically on it, as large as its text.
void verifyCaptionPlace(const LabeledEdit& edit, int spacing) {
    const QLabel* label = edit.EditLabel();
    QVERIFY(label);
    const QRect caption = label->geometry();
    QCOMPARE(caption.x() + caption.width(), edit.x() - spacing);
    QCOMPARE(caption.y(), edit.y() + (edit.height() - caption.height()) / 2);
    QCOMPARE(caption.size(), label->sizeHint());
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
    QVERIFY2(qAbs(caption.width() - textWidth) <= 2,
             qPrintable(QStringLiteral("caption %1 px wide for text of %2 px")
                            .arg(caption.width())
                            .arg(textWidth)));
}

} // namespace

class LabeledEditTest : public QObject {
    Q_OBJECT

private slots:
    void captionSitsLeftOfTheEdit_data();
    void captionSitsLeftOfTheEdit();
    void captionFollowsMoveAndResize();
    void captionFollowsVisibility();
    void captionCondensesToItsRoom();
    void captionFollowsEnabledState();
    void captionNamesTheEdit();
    void captionGoesWithTheEdit();
};

void LabeledEditTest::captionSitsLeftOfTheEdit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QRect>("editRect");
    QTest::addColumn<bool>("captionBeforeGeometry");
    QTest::addColumn<bool>("shownBeforeGeometry");

    struct Case {
        const char* name;
        QString text;
        int spacing;
        QRect rect;
    };
    const Case cases[] = {
        {"temperature", QStringLiteral("Temp [°C]"), 5, QRect(56, 48, 48, 21)},
        {"coefficient", QStringLiteral("Coef"), 5, QRect(168, 48, 40, 21)},
        {"resistance", QStringLiteral("Otpor [Ohm]"), 5, QRect(303, 48, 49, 21)},
        {"moisture, wide gap", QStringLiteral("EMC [%]"), 15, QRect(456, 48, 52, 21)},
        {"taller edit", QStringLiteral("Coef"), 3, QRect(100, 10, 40, 30)},
    };
    // The window's generated layout code may set the caption before or after the geometry, and
    // the geometry of a hidden edit only takes effect (for its events) when it is shown.
    for (const Case& c : cases) {
        for (const bool captionFirst : {false, true}) {
            for (const bool shownFirst : {false, true}) {
                QTest::addRow("%s, caption %s geometry, window %s", c.name,
                              captionFirst ? "before" : "after",
                              shownFirst ? "shown before" : "hidden until after")
                    << c.text << c.spacing << c.rect << captionFirst << shownFirst;
            }
        }
    }
}

void LabeledEditTest::captionSitsLeftOfTheEdit() {
    QFETCH(QString, text);
    QFETCH(int, spacing);
    QFETCH(QRect, editRect);
    QFETCH(bool, captionBeforeGeometry);
    QFETCH(bool, shownBeforeGeometry);

    QWidget window;
    window.resize(HostSize);
    auto* edit = new LabeledEdit(&window);
    if (shownBeforeGeometry) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    if (captionBeforeGeometry) {
        edit->setLabelText(text);
        edit->setLabelSpacing(spacing);
        edit->setGeometry(editRect);
    } else {
        edit->setGeometry(editRect);
        edit->setLabelText(text);
        edit->setLabelSpacing(spacing);
    }
    QCOMPARE(edit->labelText(), text);
    QCOMPARE(edit->labelSpacing(), spacing);
    if (!shownBeforeGeometry) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QCOMPARE(edit->geometry(), editRect);
    QVERIFY(edit->EditLabel()->isVisible());
    QCOMPARE(edit->EditLabel()->parentWidget(), &window);
    verifyCaptionPlace(*edit, spacing);
}

void LabeledEditTest::captionFollowsMoveAndResize() {
    QWidget window;
    window.resize(HostSize);
    auto* edit = new LabeledEdit(&window);
    edit->setGeometry(56, 48, 48, 21);
    edit->setLabelText(QStringLiteral("Temp [°C]"));
    edit->setLabelSpacing(5);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    edit->move(120, 10);
    verifyCaptionPlace(*edit, 5);
    edit->resize(60, 33);
    verifyCaptionPlace(*edit, 5);
    edit->setLabelText(QStringLiteral("A much longer caption"));
    verifyCaptionPlace(*edit, 5);
    edit->setLabelSpacing(12);
    verifyCaptionPlace(*edit, 12);
    // A caption in a larger font grows and is placed again (once it has taken in the font).
    QFont larger = window.font();
    larger.setPixelSize(24);
    window.setFont(larger);
    QCOMPARE(edit->EditLabel()->font().pixelSize(), 24);
    QTRY_COMPARE(edit->EditLabel()->size(), edit->EditLabel()->sizeHint());
    verifyCaptionPlace(*edit, 12);
}

void LabeledEditTest::captionFollowsVisibility() {
    QWidget window;
    window.resize(300, 100);
    auto* edit = new LabeledEdit(&window);
    edit->setGeometry(100, 20, 48, 21);
    edit->setLabelText(QStringLiteral("Otpor"));
    QLabel* label = edit->EditLabel();

    // Hidden before the window is first shown: the caption stays hidden with it.
    edit->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!label->isVisible());

    edit->show();
    QVERIFY(label->isVisible());
    edit->hide();
    QVERIFY(!label->isVisible());
    edit->setVisible(true);
    QVERIFY(label->isVisible());

    // Hiding and showing the whole window leaves the caption shown with the edit.
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(edit->isVisible());
    QVERIFY(label->isVisible());

    // An edit created in a window already on screen appears (with its caption) when shown.
    auto* late = new LabeledEdit(&window);
    late->setGeometry(100, 60, 48, 21);
    late->setLabelText(QStringLiteral("Late"));
    QVERIFY(!late->EditLabel()->isVisible());
    late->show();
    QVERIFY(late->EditLabel()->isVisible());
    verifyCaptionPlace(*late, late->labelSpacing());
}

void LabeledEditTest::captionCondensesToItsRoom() {
    // A control left of the edit leaves the caption 40 pixels, less than its text needs.
    QWidget window;
    window.resize(400, 100);
    QFont font = window.font();
    font.setPixelSize(11);
    window.setFont(font);
    auto* neighbour = new QWidget(&window);
    neighbour->setGeometry(0, 40, 100, 21);
    auto* edit = new LabeledEdit(&window);
    edit->setLabelText(QStringLiteral("Otpor [Ohm] Otpor"));
    edit->setLabelSpacing(5);
    edit->setGeometry(145, 40, 48, 21);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel* label = edit->EditLabel();
    const int natural = QFontMetrics(font).horizontalAdvance(label->text());
    QVERIFY2(natural > 40, "the caption must be too wide for its room");

    struct Case {
        const char* what;
        QPoint editAt;
        int room; // pixels between the neighbour (or the window's edge) and the gap
        bool condensed;
    };
    const Case cases[] = {
        {"beside the neighbour", {145, 40}, 40, true},
        {"far from the neighbour", {300, 40}, 195, false},
        {"below the neighbour, near the window's edge", {45, 70}, 40, true},
        {"back beside the neighbour", {145, 40}, 40, true},
    };
    for (const Case& c : cases) {
        edit->move(c.editAt);
        const QRect caption = label->geometry();
        const QString what = QString::fromUtf8(c.what);
        QCOMPARE(caption.right() + 1, edit->x() - 5);
        QVERIFY2(caption.width() <= c.room, qPrintable(what));
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= caption.width(),
                 qPrintable(what + ": the text is cut"));
        QCOMPARE(label->font().stretch() != font.stretch(), c.condensed);
        QCOMPARE(label->font().pixelSize(), 11);
        QCOMPARE(QFontInfo(label->font()).family(), QFontInfo(font).family());
    }
}

void LabeledEditTest::captionFollowsEnabledState() {
    QWidget window;
    auto* edit = new LabeledEdit(&window);
    edit->setLabelText(QStringLiteral("Temp"));
    QLabel* label = edit->EditLabel();

    edit->setEnabled(false);
    QVERIFY(!label->isEnabled());
    edit->setEnabled(true);
    QVERIFY(label->isEnabled());

    // A disabled window disables both; enabling the window again enables both.
    window.setEnabled(false);
    QVERIFY(!edit->isEnabled());
    QVERIFY(!label->isEnabled());
    window.setEnabled(true);
    QVERIFY(edit->isEnabled());
    QVERIFY(label->isEnabled());
}

void LabeledEditTest::captionNamesTheEdit() {
    QWidget window;
    auto* edit = new LabeledEdit(&window);
    edit->setLabelText(QStringLiteral("Temp [°C]"));
    QCOMPARE(edit->EditLabel()->buddy(), edit);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Temp [°C]"));
}

void LabeledEditTest::captionGoesWithTheEdit() {
    QWidget window;
    auto* edit = new LabeledEdit(&window);
    edit->setLabelText(QStringLiteral("Temp"));
    QCOMPARE(window.findChildren<QLabel*>().size(), 1);
    delete edit;
    QVERIFY(window.findChildren<QLabel*>().isEmpty());
}

QTEST_MAIN(LabeledEditTest)
#include "LabeledEditTest.moc"
