// The room past a run's last row: the whole run's view ends on the next whole step of the time axis
// of at most a 64th of the run, so that a logger's next rows fall inside it; a run that already
// ends on such a step, a short run and runs that are no runs get none.
#include "RunEndRoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double Minute = 60;
constexpr double Hour = 3600;
constexpr double Day = 24 * Hour;
constexpr double Week = 7 * Day;
constexpr double Start = 1710230400; // 12.3.2024. 08:00

struct Room {
    const char* name;
    double begin;
    double end;
    double expected;
};

class RunEnds : public testing::TestWithParam<Room> {};

TEST_P(RunEnds, OnTheNextWholeStep) {
    const Room& room = GetParam();
    const double end = fmc::RunEndWithRoom(room.begin, room.end);
    if (std::isnan(room.expected)) {
        EXPECT_TRUE(std::isnan(end)) << end;
    } else {
        EXPECT_EQ(end, room.expected);
    }
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Runs, RunEnds,
    testing::Values(
        // Two days: steps of 45 min at most, so of 30; 48 h lies on one.
        Room{"TwoDaysOnAStep", Start, Start + 48 * Hour, Start + 48 * Hour},
        Room{"TwoDaysAndAMinute", Start, Start + 48 * Hour + Minute,
             Start + 48 * Hour + 30 * Minute},
        // 1999 minutes (a log of 2000 rows a minute apart): steps of 30 minutes.
        Room{"TwoThousandRows", Start, Start + 1999 * Minute, Start + 2010 * Minute},
        // A million minutes: a 64th is 10.9 days, so a week.
        Room{"AMillionRows", Start, Start + 1e6 * Minute, Start + 100 * Week},
        // 200 weeks: a 64th is 3.1 weeks, so two weeks.
        Room{"WholeWeeksDoubling", 0, 200 * Week + 1, 202 * Week},
        // Under 64 seconds: no step fits.
        Room{"UnderAMinute", 5, 50, 50}, Room{"SecondsApart", 0, 100.5, 101},
        Room{"Empty", Start, Start, Start}, Room{"Backwards", Start, Start - Hour, Start - Hour},
        Room{"EndNotANumber", 0, NaN, NaN}, Room{"EndInfinite", 0, Infinity, Infinity},
        Room{"BeginInfinite", -Infinity, 0, 0}),
    [](const testing::TestParamInfo<Room>& info) { return std::string(info.param.name); });

// Runs as long as doubles go: the end is finite and not before the last row.
TEST(RunEndWithRoom, HugeRunsStayFinite) {
    for (const double end : {1e15, 1e100, 1e300, std::numeric_limits<double>::max()}) {
        const double roomy = fmc::RunEndWithRoom(-end / 4, end);
        EXPECT_TRUE(std::isfinite(roomy)) << end;
        EXPECT_GE(roomy, end);
    }
}

} // namespace
