// A curve reduced to pixel columns: each column keeps exactly the lowest and highest value of its
// rows, the reduced line stays within a few points per column however long the log, missing
// values break it where they are, and the line from rows outside the visible range is cut at the
// range's ends.
#include "MinMaxColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <tuple>
#include <vector>

namespace {

using fmc::LinePoint;
using fmc::MinMaxColumns;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A log of `rows` rows one second apart from time 0, a random walk with missing values at the
// given share of rows.
struct Log {
    std::vector<double> times;
    std::vector<float> values;
};

Log randomLog(std::size_t rows, double missingShare, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<float> step(0.0f, 1.0f);
    std::bernoulli_distribution missing(missingShare);
    Log log;
    float value = 20;
    for (std::size_t i = 0; i < rows; ++i) {
        log.times.push_back(static_cast<double>(i));
        value += step(random);
        log.values.push_back(missing(random) ? NaN : value);
    }
    return log;
}

int columnOf(double time, double begin, double end, int columns) {
    const int column = static_cast<int>(std::floor((time - begin) / (end - begin) * columns));
    return std::clamp(column, 0, columns - 1);
}

// The row of a point, or -1 for a point that lies where a line is cut at the range's ends.
long rowOf(const Log& log, const LinePoint& point) {
    const auto at = std::lower_bound(log.times.begin(), log.times.end(), point.time);
    if (at == log.times.end() || *at != point.time) {
        return -1;
    }
    const auto row = at - log.times.begin();
    return static_cast<double>(log.values[static_cast<std::size_t>(row)]) == point.value ? row : -1;
}

struct Window {
    const char* name;
    std::size_t rows;
    double missingShare;
    double begin;
    double end;
    int columns;
};

class Columns : public testing::TestWithParam<Window> {};

// Against every row: per column, the reduced points hold exactly the lowest and the highest
// value of the column's rows, and its first and last; no more than 4 points per column and 2 for
// the cuts; points in time order within the range.
TEST_P(Columns, KeepEachColumnsExtremesAndEnds) {
    const Window& window = GetParam();
    const Log log = randomLog(window.rows, window.missingShare, 7);
    const std::vector<LinePoint> points =
        MinMaxColumns(log.times, log.values, window.begin, window.end, window.columns);

    ASSERT_LE(points.size(), 4 * static_cast<std::size_t>(window.columns) + 2);
    struct Extremes {
        float low = std::numeric_limits<float>::infinity();
        float high = -std::numeric_limits<float>::infinity();
        long first = -1;
        long last = -1;
    };
    std::vector<Extremes> expected(static_cast<std::size_t>(window.columns));
    std::vector<Extremes> reduced(expected.size());
    for (std::size_t row = 0; row < log.times.size(); ++row) {
        const double time = log.times[row];
        if (time < window.begin || time > window.end || std::isnan(log.values[row])) {
            continue;
        }
        Extremes& column = expected[static_cast<std::size_t>(
            columnOf(time, window.begin, window.end, window.columns))];
        column.low = std::min(column.low, log.values[row]);
        column.high = std::max(column.high, log.values[row]);
        column.first = column.first < 0 ? static_cast<long>(row) : column.first;
        column.last = static_cast<long>(row);
    }
    double previous = window.begin;
    for (const LinePoint& point : points) {
        ASSERT_GE(point.time, previous);
        ASSERT_LE(point.time, window.end);
        previous = point.time;
        const long row = rowOf(log, point);
        if (row < 0) {
            EXPECT_TRUE(point.time == window.begin || point.time == window.end) << point.time;
            continue;
        }
        Extremes& column = reduced[static_cast<std::size_t>(
            columnOf(point.time, window.begin, window.end, window.columns))];
        column.low = std::min(column.low, static_cast<float>(point.value));
        column.high = std::max(column.high, static_cast<float>(point.value));
        column.first = column.first < 0 ? row : column.first;
        column.last = row;
    }
    for (std::size_t column = 0; column < expected.size(); ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(reduced[column].low, expected[column].low);
        EXPECT_EQ(reduced[column].high, expected[column].high);
        EXPECT_EQ(reduced[column].first, expected[column].first);
        EXPECT_EQ(reduced[column].last, expected[column].last);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, Columns,
                         testing::Values(Window{"ManyRowsPerColumn", 100000, 0.0, 0, 99999, 300},
                                         Window{"WithGaps", 100000, 0.01, 0, 99999, 300},
                                         Window{"MostlyMissing", 20000, 0.9, 0, 19999, 123},
                                         Window{"ZoomedIn", 100000, 0.05, 5000.5, 5400.25, 800},
                                         Window{"FewerRowsThanColumns", 50, 0.1, 0, 49, 640},
                                         Window{"RangeBeyondTheLog", 1000, 0.0, -500, 1500, 200},
                                         Window{"OneColumn", 1000, 0.2, 0, 999, 1}),
                         [](const testing::TestParamInfo<Window>& info) {
                             return std::string(info.param.name);
                         });

// A million rows at a thousand columns: a bounded line, whatever the length of the log.
TEST(MinMaxColumns, MillionRowsGiveAtMostFourPointsPerColumn) {
    const Log log = randomLog(1'000'000, 0.001, 11);
    for (const int columns : {1, 100, 1000, 1920}) {
        const std::vector<LinePoint> points =
            MinMaxColumns(log.times, log.values, 0, 999'999, columns);
        EXPECT_LE(points.size(), 4 * static_cast<std::size_t>(columns) + 2) << columns;
        EXPECT_GE(points.size(), static_cast<std::size_t>(columns)) << columns;
    }
}

// Where the line breaks: before the first value after a missing one; a missing value inside a
// column breaks the line at the column's left edge; a lone value is a line of one point.
struct Gaps {
    const char* name;
    std::vector<float> values; // at times 0, 1, 2, ...
    int columns;               // over [0, rows - 1]
    std::vector<double> times; // of the points
    std::vector<bool> breaks;  // of the points
};

class Breaks : public testing::TestWithParam<Gaps> {};

TEST_P(Breaks, FallWhereValuesAreMissing) {
    const Gaps& gaps = GetParam();
    std::vector<double> times;
    for (std::size_t i = 0; i < gaps.values.size(); ++i) {
        times.push_back(static_cast<double>(i));
    }
    const std::vector<LinePoint> points = MinMaxColumns(
        times, gaps.values, 0, static_cast<double>(gaps.values.size() - 1), gaps.columns);
    std::vector<double> pointTimes;
    std::vector<bool> pointBreaks;
    for (const LinePoint& point : points) {
        pointTimes.push_back(point.time);
        pointBreaks.push_back(point.breakBefore);
    }
    EXPECT_EQ(pointTimes, gaps.times);
    EXPECT_EQ(pointBreaks, gaps.breaks);
}

const float Inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Lines, Breaks,
    testing::Values(
        Gaps{"NoGap", {1, 2, 3, 4}, 8, {0, 1, 2, 3}, {true, false, false, false}},
        Gaps{"OneMissing", {1, 2, NaN, 4, 5}, 10, {0, 1, 3, 4}, {true, false, true, false}},
        Gaps{"LeadingAndTrailing", {NaN, 2, 3, NaN}, 8, {1, 2}, {true, false}},
        Gaps{"LoneValue", {1, NaN, 3, NaN, 5}, 10, {0, 2, 4}, {true, true, true}},
        Gaps{"NotFiniteIsMissing",
             {1, Inf, 3, -Inf, 5, 6},
             12,
             {0, 2, 4, 5},
             {true, true, true, false}},
        // Columns of three rows, [0, 2] and [3, 5]: the missing row 4 inside the second column
        // breaks the line from the first column's, and the column's own points stay joined.
        Gaps{"InsideAColumn", {1, 2, 3, 4, NaN, 6}, 2, {0, 2, 3, 5}, {true, false, true, false}},
        Gaps{"AllMissing", {NaN, NaN, NaN}, 4, {}, {}}),
    [](const testing::TestParamInfo<Gaps>& info) { return std::string(info.param.name); });

// The line from a row before the range and to a row after it, cut at the range's ends at the
// value of the straight line between the rows; with a missing value in between, nothing.
struct Cut {
    const char* name;
    std::vector<double> times;
    std::vector<float> values;
    double begin;
    double end;
    std::vector<LinePoint> points;
};

class Cuts : public testing::TestWithParam<Cut> {};

TEST_P(Cuts, AtTheRangesEnds) {
    const Cut& cut = GetParam();
    const std::vector<LinePoint> points =
        MinMaxColumns(cut.times, cut.values, cut.begin, cut.end, 100);
    ASSERT_EQ(points.size(), cut.points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(points[i].time, cut.points[i].time);
        EXPECT_DOUBLE_EQ(points[i].value, cut.points[i].value);
        EXPECT_EQ(points[i].breakBefore, cut.points[i].breakBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, Cuts,
    testing::Values(
        Cut{"NoRowInside", {0, 100}, {0, 100}, 25, 75, {{25, 25, true}, {75, 75, false}}},
        Cut{"RowsInside",
            {0, 50, 100},
            {10, 20, 0},
            25,
            75,
            {{25, 15, true}, {50, 20, false}, {75, 10, false}}},
        Cut{"MissingBefore", {0, 50, 100}, {NaN, 20, 0}, 25, 75, {{50, 20, true}, {75, 10, false}}},
        Cut{"MissingBetween",
            {0, 10, 50, 100},
            {10, NaN, 20, 0},
            25,
            75,
            {{50, 20, true}, {75, 10, false}}},
        Cut{"NoRowInsideMissingAfter", {0, 100}, {0, NaN}, 25, 75, {}},
        Cut{"RowOnTheBegin", {0, 25, 100}, {0, 10, 85}, 25, 75, {{25, 10, true}, {75, 60, false}}}),
    [](const testing::TestParamInfo<Cut>& info) { return std::string(info.param.name); });

// Inputs the chart never passes still give a bounded line and nothing undefined: no columns, an
// empty or reversed or endless range, times out of order or not numbers, spans of different
// lengths.
TEST(MinMaxColumns, OddInputsGiveABoundedLine) {
    const std::vector<double> times = {0, 1, 2, 3};
    const std::vector<float> values = {1, 2, 3, 4};
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(MinMaxColumns(times, values, 0, 3, 0).empty());
    EXPECT_TRUE(MinMaxColumns(times, values, 3, 3, 10).empty());
    EXPECT_TRUE(MinMaxColumns(times, values, 3, 0, 10).empty());
    EXPECT_TRUE(MinMaxColumns(times, values, -inf, inf, 10).empty());
    EXPECT_TRUE(MinMaxColumns(times, values, nan, 3, 10).empty());
    EXPECT_TRUE(MinMaxColumns({}, {}, 0, 3, 10).empty());

    const std::vector<double> shuffled = {3, nan, 0, -inf, 2, -1, inf, 1};
    const std::vector<float> many = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const int columns : {1, 3, 1000}) {
        const auto points = MinMaxColumns(shuffled, many, -2, 4, columns);
        EXPECT_LE(points.size(), 4 * shuffled.size() + 2);
        for (const LinePoint& point : points) {
            EXPECT_TRUE(std::isfinite(point.value));
        }
    }
    // Rows past the shorter span have no value.
    EXPECT_EQ(MinMaxColumns(times, std::vector<float>{1, 2}, 0, 3, 10).size(), 2u);
    EXPECT_EQ(MinMaxColumns(std::vector<double>{0, 1}, values, 0, 3, 10).size(), 2u);
}

} // namespace

namespace {

// A log whose values repeat (tenths of a small range, so that equal lowest and highest values in
// a column are common) with runs of missing values, some a whole block long.
Log steppedLog(std::size_t rows, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> tenth(0, 30);
    std::uniform_int_distribution<std::size_t> gapAt(0, 5000);
    Log log;
    for (std::size_t i = 0; i < rows; ++i) {
        log.times.push_back(static_cast<double>(i) * 0.5);
        log.values.push_back(static_cast<float>(tenth(random)) / 10.0f);
    }
    for (int gap = 0; gap < 12; ++gap) {
        const std::size_t from = gapAt(random) * rows / 5000;
        const std::size_t length = gap % 3 == 0 ? 1 : (gap % 3 == 1 ? 70 : 1500);
        for (std::size_t i = from; i < std::min(rows, from + length); ++i) {
            log.values[i] = gap % 2 == 0 ? NaN : std::numeric_limits<float>::infinity();
        }
    }
    return log;
}

} // namespace

// Taken by blocks, the reduced line is the one taken row by row: the same points, the same
// breaks, at every zoom, with columns of a few rows to many thousands, blocks cut by missing
// values and by the range's ends, and series shorter than the times.
TEST(MinMaxColumns, BlocksGiveTheLineOfTheRows) {
    const Log log = steppedLog(300'000, 5);
    const double end = log.times.back();
    struct Range {
        double begin, end;
        int columns;
    };
    for (const Range range :
         {Range{0, end, 1}, Range{0, end, 17}, Range{0, end, 850}, Range{-100, end + 100, 1920},
          Range{1000.25, 41000.5, 640}, Range{20000, 20100, 300}, Range{end - 5000, end, 4096}}) {
        for (const std::size_t length : {log.values.size(), std::size_t{123'457}}) {
            const std::span<const float> values(log.values.data(), length);
            const fmc::BlockExtremes extremes(values);
            const std::vector<LinePoint> rows =
                MinMaxColumns(log.times, values, range.begin, range.end, range.columns);
            const std::vector<LinePoint> blocks =
                MinMaxColumns(log.times, values, range.begin, range.end, range.columns, &extremes);
            SCOPED_TRACE(testing::Message() << range.begin << " to " << range.end << " at "
                                            << range.columns << " columns, " << length << " rows");
            ASSERT_EQ(blocks.size(), rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(blocks[i].time, rows[i].time) << i;
                EXPECT_EQ(blocks[i].value, rows[i].value) << i;
                EXPECT_EQ(blocks[i].breakBefore, rows[i].breakBefore) << i;
            }
        }
    }
}

// Rows added to a reduced line one at a time and in pieces, as a logger writes them, give the line
// worked out from every row: with the range reaching past the last row (the whole run with room)
// and with the rows running past the range's end, from before its start, on logs with missing
// values and long gaps, rows of equal times, a series shorter than the times, columns of many rows
// and of none, with the blocks' extremes grown alongside and without.
TEST(MinMaxColumns, ExtendedAsRowsComeIsTheLineOfAllRows) {
    Log gappy = steppedLog(40'000, 11);
    Log equalTimes = randomLog(40'000, 0.05, 3);
    for (std::size_t i = 0; i < equalTimes.times.size(); ++i) {
        equalTimes.times[i] = static_cast<double>(i / 3);
    }
    const Log sparse = randomLog(40'000, 0.6, 7);
    struct Case {
        const char* name;
        const Log* log;
        double begin, end;
        int columns;
        std::size_t shorterBy; // the values end this many rows before the times
    };
    const Case cases[] = {
        {"the whole run with room, a row a column or more", &gappy, 0, 20'500, 1800, 0},
        {"the whole run with room, columns of no rows", &gappy, 0, 20'100, 50'000, 0},
        {"rows past the range's end", &gappy, 2000, 9000.25, 640, 0},
        {"rows from before the range's start", &gappy, 15'000.5, 20'000, 333, 0},
        {"one column", &gappy, -10, 25'000, 1, 0},
        {"equal times", &equalTimes, 0, 14'000, 1000, 0},
        {"mostly missing values", &sparse, 0, 41'000, 700, 0},
        {"a series shorter than the times", &sparse, 100, 40'500, 900, 37},
    };
    for (const Case& test : cases) {
        const Log& log = *test.log;
        for (const bool withBlocks : {false, true}) {
            // Pieces of rows: singly, then larger pieces, then singly again.
            std::vector<std::size_t> pieces(300, 1);
            for (const std::size_t piece : {7, 63, 64, 1000, 4999, 1, 2, 12'345}) {
                pieces.push_back(piece);
            }
            pieces.insert(pieces.end(), 200, 1);
            pieces.push_back(log.times.size());
            std::size_t rows = 1000;
            const auto valuesOf = [&](std::size_t timesCount) {
                const std::size_t count =
                    timesCount > test.shorterBy ? timesCount - test.shorterBy : 0;
                return std::span<const float>(log.values.data(), count);
            };
            std::span<const double> times(log.times.data(), rows);
            fmc::BlockExtremes extremes(valuesOf(rows));
            const fmc::BlockExtremes* blocks = withBlocks ? &extremes : nullptr;
            std::vector<LinePoint> extended =
                MinMaxColumns(times, valuesOf(rows), test.begin, test.end, test.columns, blocks);
            for (const std::size_t piece : pieces) {
                const std::size_t before = std::min(rows, valuesOf(rows).size());
                rows = std::min(log.times.size(), rows + piece);
                times = std::span<const double>(log.times.data(), rows);
                const std::span<const float> values = valuesOf(rows);
                extremes.Extend(values);
                fmc::ExtendMinMaxColumns(extended, before, times, values, test.begin, test.end,
                                         test.columns, blocks);
                const std::vector<LinePoint> whole =
                    MinMaxColumns(times, values, test.begin, test.end, test.columns, blocks);
                SCOPED_TRACE(testing::Message() << test.name << (withBlocks ? ", blocks" : "")
                                                << ", " << rows << " rows");
                ASSERT_EQ(extended.size(), whole.size());
                for (std::size_t i = 0; i < whole.size(); ++i) {
                    ASSERT_EQ(extended[i].time, whole[i].time) << i;
                    ASSERT_EQ(extended[i].value, whole[i].value) << i;
                    ASSERT_EQ(extended[i].breakBefore, whole[i].breakBefore) << i;
                }
            }
            EXPECT_EQ(rows, log.times.size());
        }
    }
}

// Nothing was there to extend, or the range is empty: the line is worked out whole, or is none.
TEST(MinMaxColumns, ExtendingFromNoRowsOrOverNoRange) {
    const Log log = randomLog(5000, 0.1, 9);
    std::vector<LinePoint> points;
    EXPECT_TRUE(fmc::ExtendMinMaxColumns(points, 0, log.times, log.values, 0, 6000, 300));
    EXPECT_EQ(points.size(), MinMaxColumns(log.times, log.values, 0, 6000, 300).size());
    EXPECT_FALSE(points.empty());
    // As many rows as before: nothing changes.
    const std::vector<LinePoint> same = points;
    EXPECT_FALSE(fmc::ExtendMinMaxColumns(points, 5000, log.times, log.values, 0, 6000, 300));
    EXPECT_EQ(points.size(), same.size());
    for (const auto& [begin, end, columns] :
         {std::tuple{10.0, 10.0, 300}, std::tuple{10.0, 5.0, 300}, std::tuple{0.0, 6000.0, 0}}) {
        std::vector<LinePoint> none = same;
        EXPECT_TRUE(
            fmc::ExtendMinMaxColumns(none, 100, log.times, log.values, begin, end, columns));
        EXPECT_TRUE(none.empty());
    }
}

// A block knows where its lowest and highest value are (the first of equal ones) and has none
// when a value in it is missing or the values end inside it.
TEST(BlockExtremes, FirstRowsOfTheExtremesOfWholeBlocks) {
    std::vector<float> values(5000, 1.0f);
    values[70] = 0.5f;   // the lowest of the second block of 64
    values[100] = 0.5f;  // equal, later
    values[1500] = 9.0f; // the highest of the second block of 1024
    values[2100] = NaN;  // the third block of 1024
    const fmc::BlockExtremes extremes(values);
    const auto at = [&](std::size_t level, std::size_t first) {
        const auto block = extremes.At(level, first);
        return block ? std::pair<long, long>(static_cast<long>(block->lowest),
                                             static_cast<long>(block->highest))
                     : std::pair<long, long>(-1, -1);
    };
    EXPECT_EQ(at(0, 0), std::make_pair(0L, 0L));
    EXPECT_EQ(at(0, 64), std::make_pair(70L, 64L));
    EXPECT_EQ(at(1, 0), std::make_pair(70L, 0L));
    EXPECT_EQ(at(1, 1024), std::make_pair(1024L, 1500L));
    EXPECT_EQ(at(1, 2048), std::make_pair(-1L, -1L)); // a value missing
    EXPECT_EQ(at(0, 2048 + 64), std::make_pair(2112L, 2112L));
    EXPECT_EQ(at(1, 4096), std::make_pair(-1L, -1L)); // the values end inside it
    EXPECT_EQ(at(0, 4928), std::make_pair(4928L, 4928L));
    EXPECT_EQ(at(0, 4992), std::make_pair(-1L, -1L)); // 8 rows of 64
    EXPECT_EQ(at(0, 65), std::make_pair(-1L, -1L));   // not where a block begins
    EXPECT_EQ(at(2, 0), std::make_pair(-1L, -1L));    // 16384 rows: more than there are
    EXPECT_EQ(at(3, 0), std::make_pair(-1L, -1L));    // no such level
}

// Extended as rows are appended, in pieces of any size (a row at a time, a piece that fills
// blocks of every level at once), the blocks are those of the values built at once.
TEST(BlockExtremes, ExtendedAsRowsComeAreBuiltAtOnce) {
    std::vector<float> values(40'000);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<float>(i * 7919 % 31) / 10.0f; // equal values are common
    }
    values[20'000] = NaN;
    fmc::BlockExtremes extended;
    std::size_t given = 0;
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{63}, std::size_t{1}, std::size_t{1000}, std::size_t{17'000},
          std::size_t{5}, std::size_t{21'930}}) {
        given = std::min(values.size(), given + piece);
        extended.Extend(std::span<const float>(values.data(), given));
    }
    ASSERT_EQ(given, values.size());
    const fmc::BlockExtremes whole(values);
    for (std::size_t level = 0; level < fmc::BlockExtremes::Levels; ++level) {
        for (std::size_t first = 0; first < values.size();
             first += fmc::BlockExtremes::BlockRows(level)) {
            const auto a = extended.At(level, first);
            const auto b = whole.At(level, first);
            ASSERT_EQ(a.has_value(), b.has_value()) << level << " " << first;
            if (a) {
                EXPECT_EQ(a->lowest, b->lowest);
                EXPECT_EQ(a->highest, b->highest);
            }
        }
    }
    EXPECT_TRUE(whole.At(2, 0)); // blocks of every level are there to compare
    EXPECT_FALSE(whole.At(1, 19456));
}
