// A line drawn column by column of device pixels: each column holds the heights where the line
// enters and leaves it and everything between, widened by half the line's width; a wide line
// spreads to the inked columns beside; breaks leave their columns empty; points outside the
// columns or not finite are handled without harm.
#include "ColumnSpans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using fmc::ColumnSpan;
using fmc::ColumnSpans;
using fmc::PlotPoint;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

struct Case {
    std::string name;
    std::vector<PlotPoint> points;
    int columns;
    double width;
    std::vector<ColumnSpan> spans; // expected
};

std::string text(const std::vector<ColumnSpan>& spans) {
    std::string out;
    for (const ColumnSpan& span : spans) {
        out += "[" + std::to_string(span.column) + ": " + std::to_string(span.top) + " to " +
               std::to_string(span.bottom) + "] ";
    }
    return out;
}

class ColumnSpansCases : public testing::TestWithParam<Case> {};

TEST_P(ColumnSpansCases, InkEachColumnAsTheLinePassesIt) {
    const Case& c = GetParam();
    const std::vector<ColumnSpan> spans = ColumnSpans(c.points, c.columns, c.width);
    ASSERT_EQ(spans.size(), c.spans.size()) << text(spans);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].column, c.spans[i].column) << text(spans);
        EXPECT_NEAR(spans[i].top, c.spans[i].top, 1e-9) << text(spans);
        EXPECT_NEAR(spans[i].bottom, c.spans[i].bottom, 1e-9) << text(spans);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ColumnSpansCases,
    testing::Values(
        // A flat line a pixel wide: each column it crosses, a pixel high around it.
        Case{"flat",
             {{0.5, 10, true}, {3.5, 10, false}},
             5,
             1,
             {{0, 9.5, 10.5}, {1, 9.5, 10.5}, {2, 9.5, 10.5}, {3, 9.5, 10.5}}},
        // A slope: each column from where the line enters to where it leaves.
        Case{"slope",
             {{0, 0, true}, {4, 8, false}},
             4,
             0,
             {{0, 0, 2}, {1, 2, 4}, {2, 4, 6}, {3, 6, 8}}},
        // A long log's column: first, lowest, highest and last row in one column, then on.
        Case{"zigzag in a column",
             {{0.1, 20, true},
              {0.3, 5, false},
              {0.6, 40, false},
              {0.9, 22, false},
              {1.9, 24, false}},
             3,
             2,
             {{0, 4, 41}, {1, 21.2, 25}}},
        // A missing value: nothing in the columns between, the line goes on after.
        Case{"break",
             {{0.5, 10, true}, {1.5, 10, false}, {4.5, 30, true}, {5.5, 30, false}},
             6,
             1,
             {{0, 9.5, 10.5}, {1, 9.5, 10.5}, {4, 29.5, 30.5}, {5, 29.5, 30.5}}},
        // A value alone between missing ones: its own height in its column.
        Case{"alone",
             {{0.5, 10, true}, {2.5, 12, true}, {3.5, 14, false}},
             4,
             2,
             {{0, 9, 11}, {2, 11, 14}, {3, 12, 15}}},
        // A line 2.75 pixels wide spreads to one inked column on either side, so a steep line is
        // as wide as a flat one; the columns past its ends stay empty.
        Case{"wide and steep",
             {{2.5, 0, true}, {2.5, 20, false}, {3.5, 21, false}},
             6,
             2.75,
             {{2, -1.375, 22.375}, {3, -1.375, 22.375}}},
        Case{"wide and flat",
             {{0.5, 10, true},
              {1.5, 10, false},
              {2.5, 40, false},
              {3.5, 10, false},
              {4.5, 10, false}},
             5,
             2.75,
             {{0, 8.625, 26.375},
              {1, 8.625, 41.375},
              {2, 8.625, 41.375},
              {3, 8.625, 41.375},
              {4, 8.625, 26.375}}},
        // Outside the columns: drawn into the first and the last.
        Case{"outside",
             {{-3, 0, true}, {-1, 2, false}, {7, 18, false}},
             4,
             0,
             {{0, 0, 6}, {1, 6, 8}, {2, 8, 10}, {3, 10, 18}}},
        // Points that are not finite are left out and break the line.
        Case{"not finite",
             {{0.5, 10, true},
              {1.5, NaN, false},
              {2.5, 10, false},
              {Infinity, 3, false},
              {3.5, 12, false}},
             4,
             0,
             {{0, 10, 10}, {2, 10, 10}, {3, 12, 12}}},
        Case{"no columns", {{0.5, 10, true}, {1.5, 10, false}}, 0, 1, {}},
        Case{"no points", {}, 4, 1, {}}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// A line that goes back in x (times out of order): every column it passes gets ink, nothing
// outside the columns is touched (the sanitizers watch), one span a column at most.
TEST(ColumnSpans, ALineGoingBackInXStaysInItsColumns) {
    std::vector<PlotPoint> points;
    for (int i = 0; i < 200; ++i) {
        points.push_back({std::fmod(i * 7.3, 60.0) - 5, std::sin(i) * 50, i % 17 == 0});
    }
    points.push_back({1e300, 1e300, false});
    points.push_back({-1e300, -1e300, false});
    const std::vector<ColumnSpan> spans = ColumnSpans(points, 50, 3);
    ASSERT_EQ(spans.size(), 50u);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].column, static_cast<int>(i));
        EXPECT_LE(spans[i].top, spans[i].bottom);
    }
}

} // namespace
