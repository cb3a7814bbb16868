// Probes that stopped giving readings while the others go on, on small made-up curves.
#include "ProbeSilence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using fmc::convert::FindSilentProbes;
using fmc::convert::LogSeries;
using fmc::convert::SeriesKind;

namespace {

// Stands in a curve for a row without a reading. NaN is unequal even to itself, so test for it
// with std::isnan, not with ==.
constexpr float No = std::numeric_limits<float>::quiet_NaN();
constexpr double NoTime = std::numeric_limits<double>::quiet_NaN();
// In seconds, and a double like the row times. The expected last readings are written 30 * 60
// instead, because braces reject narrowing a double to std::int64_t.
constexpr double Minute = 60;

LogSeries curve(SeriesKind kind, std::vector<float> values) {
    LogSeries series;
    series.kind = kind;
    series.values = std::move(values);
    return series;
}

LogSeries probe(std::vector<float> values) {
    return curve(SeriesKind::Probe, std::move(values));
}

// The two fields of a result that the tests check, in a type of their own that gtest can compare
// and print.
struct Silent {
    // Zero-based position among the curves passed in, not among the silent ones: {2, 30 * 60}
    // names the third curve although the second still reads.
    std::size_t series;
    // The time of the probe's last counted reading in whole seconds, not the moment at which the
    // silence became long enough.
    std::int64_t lastReading;
    bool operator==(const Silent&) const = default;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Silent.
void PrintTo(const Silent& silent, std::ostream* out) {
    *out << "{" << silent.series << ", " << silent.lastReading << "}";
}

} // namespace

// The gap runs from a probe's last reading to the last one among the others, and must exceed 3600
// s. With the others reading until 7200, a probe last heard at 1800 has a gap of 5400 and is
// named; one last heard at 3600 has exactly 3600 and is not.
TEST(ProbeSilence, ProbesQuietForMoreThanAnHourWhileOthersRead) {
    // Rows every 30 minutes from 0.
    const std::vector<double> halfHours = {0, 30 * Minute, 60 * Minute, 90 * Minute, 120 * Minute};
    struct Case {
        std::string what;
        // One time per row, shared by all curves of the case.
        std::vector<double> times;
        std::vector<LogSeries> series;
        // Compared as a vector, so the order of the entries matters too.
        std::vector<Silent> silent;
    };
    const Case cases[] = {
        {"all probes read to the end",
         halfHours,
         {probe({20, 19, 18, 17, 16}), probe({21, 20, 19, 18, 17})},
         {}},
        {"a probe quiet for two hours",
         halfHours,
         {probe({20, 19, 18, 17, 16}), probe({21, No, No, No, No}), probe({22, 21, 20, 19, 18})},
         {{1, 0}}},
        {"exactly an hour is not yet silence",
         halfHours,
         {probe({20, 19, 18, 17, 16}), probe({21, 20, 19, No, No})},
         {}},
        {"an hour and a half is",
         halfHours,
         {probe({20, 19, 18, 17, 16}), probe({21, 20, No, No, No})},
         {{1, 30 * 60}}},
        {"a gap in the middle that reading again ends",
         halfHours,
         {probe({20, 19, 18, 17, 16}), probe({21, No, No, No, 17})},
         {}},
        {"all quiet together: the logger, not a probe",
         halfHours,
         {probe({20, 19, No, No, No}), probe({21, 20, No, No, No})},
         {}},
        {"the others' last reading counts, not the last row",
         halfHours,
         {probe({20, 19, 18, No, No}), probe({21, No, No, No, No})},
         {}},
        {"the others' last reading an hour and a half on",
         halfHours,
         {probe({20, 19, 18, 17, No}), probe({21, No, No, No, No})},
         {{1, 0}}},
        {"a single probe is never silent", halfHours, {probe({20, No, No, No, No})}, {}},
        {"a probe that never read is not named",
         halfHours,
         {probe({20, 19, 18, 17, 16}), probe({No, No, No, No, No})},
         {}},
        {"the wafer is a probe too",
         halfHours,
         {probe({20, 19, 18, 17, 16}), curve(SeriesKind::Wafer, {9, No, No, No, No})},
         {{1, 0}}},
        {"the mean and the air's EMC are no probes",
         halfHours,
         {probe({20, 19, 18, 17, 16}), curve(SeriesKind::Mean, {20, No, No, No, No}),
          curve(SeriesKind::Emc, {9, No, No, No, No})},
         {}},
        {"several silent probes, in the order of their curves",
         halfHours,
         {probe({20, No, No, No, No}), probe({21, 20, 19, 18, 17}), probe({22, 21, No, No, No})},
         {{0, 0}, {2, 30 * 60}}},
        {"a reading in a row without a time does not count",
         {0, 30 * Minute, NoTime, 120 * Minute},
         {probe({20, 19, 18, 17}), probe({21, 20, 19, No})},
         {{1, 30 * 60}}},
        {"a curve shorter than the times ends its readings",
         halfHours,
         {probe({20, 19, 18, 17, 16}), probe({21, 20})},
         {{1, 30 * 60}}},
        {"no times at all",
         {NoTime, NoTime, NoTime},
         {probe({20, 19, 18}), probe({21, No, No})},
         {}},
        {"times beyond whole seconds are no readings",
         {0, 1e300, 1e300},
         {probe({20, 19, 18}), probe({21, No, No})},
         {}},
        {"times far apart do not overflow",
         {-9.0e17, 9.0e17},
         {probe({20, 19}), probe({21, No})},
         {{1, -900'000'000'000'000'000}}},
        {"no curves", halfHours, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Silent> found;
        // Called without a third argument, so the whole table rests on the default silence.
        for (const auto& silent : FindSilentProbes(c.times, c.series)) {
            found.push_back({silent.series, silent.lastReading});
        }
        EXPECT_EQ(found, c.silent) << c.what;
    }
}

TEST(ProbeSilence, TheSilenceIsTheCallersToSet) {
    const std::vector<double> times = {0, 10 * Minute, 20 * Minute};
    // The second probe falls quiet at 0 while the first reads until 1200 s. That gap is below the
    // default hour but above 15 * 60 = 900.
    const std::vector<LogSeries> series = {probe({20, 19, 18}), probe({21, No, No})};
    EXPECT_TRUE(FindSilentProbes(times, series).empty());
    ASSERT_EQ(FindSilentProbes(times, series, 15 * 60).size(), 1U);
    // A negative silence is none at all: any gap counts.
    EXPECT_EQ(FindSilentProbes(times, series, -5).size(), 1U);
}
