// The number format follows changed regional settings: Qt's notice to the application derives
// both separators again. Runs with LC_ALL=de_DE.UTF-8, whose separators are "," and ".".

#include "LocaleChangeFilter.h"
#include "NumberText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

namespace {

// Counts the notices that reach it, to show that the filter lets them through.
class NoticeCounter : public QObject {
public:
    int notices = 0;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LocaleChange) {
            ++notices;
        }
        return false;
    }
};

bool operator==(fmc::NumberFormat a, fmc::NumberFormat b) {
    return a.decimalSeparator == b.decimalSeparator &&
           a.digitGroupSeparator == b.digitGroupSeparator;
}

const fmc::NumberFormat stale{'.', ','};   // what the program used before the change
const fmc::NumberFormat current{',', '.'}; // the user's settings now (de_DE)

class LocaleChangeFilterTest : public testing::Test {
protected:
    void SetUp() override {
        app.installEventFilter(&counter); // runs after the filter installed later
        app.installEventFilter(&filter);
        fmc::SetNumberFormat(stale);
    }

    int argc = 1;
    char name[4] = "fmc";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    NoticeCounter counter;
    LocaleChangeFilter filter;
};

TEST_F(LocaleChangeFilterTest, NoticeToTheApplicationDerivesTheSeparatorsAgain) {
    QEvent notice(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&app, &notice);
    EXPECT_TRUE(fmc::GetNumberFormat() == current);
    EXPECT_EQ(counter.notices, 1) << "the notice must go on to the widgets";
}

TEST_F(LocaleChangeFilterTest, OtherEventsAndOtherObjectsLeaveTheFormat) {
    QObject widget; // Qt passes the notice on to every widget; only the application's counts
    QEvent notice(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&widget, &notice);
    QEvent language(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&app, &language);
    EXPECT_TRUE(fmc::GetNumberFormat() == stale);
}

} // namespace
