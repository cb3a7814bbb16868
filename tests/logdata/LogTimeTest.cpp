// The time of a log's rows: the time columns of a header, time cells read into seconds, the
// continuous time line over the rows, and times written back as text.
#include "LogTime.h"
#include "TimeColumns.h"
#include "TimeLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using fmc::convert::CellTime;
using fmc::convert::FormatTime;
using fmc::convert::MaxElapsedSeconds;
using fmc::convert::ReadDateAndTime;
using fmc::convert::ReadElapsed;
using fmc::convert::ReadTimeCell;
using fmc::convert::TimeColumns;
using fmc::convert::TimeKind;
using fmc::convert::TimeLine;
using Layout = TimeColumns::Layout;

namespace {

constexpr std::int64_t Minute = 60;
constexpr std::int64_t Hour = 3600;
constexpr std::int64_t Day = 86400;
constexpr std::int64_t March1 = 1709251200; // 2024-03-01 00:00, counted from 1970-01-01 00:00

constexpr TimeKind Absolute = TimeKind::Absolute;
constexpr TimeKind TimeOfDay = TimeKind::TimeOfDay;
constexpr TimeKind Elapsed = TimeKind::Elapsed;

} // namespace

// A time read in a failed check: its kind's number and its seconds.
namespace fmc::convert {
void PrintTo(const CellTime& time, std::ostream* out) {
    *out << "{" << static_cast<int>(time.kind) << ", " << time.seconds << "}";
}
} // namespace fmc::convert

TEST(LogTime, CellFormsOfLoggersAndSheets) {
    struct Case {
        std::string cell;
        CellTime time;
    };
    const Case cases[] = {
        // ISO, with seconds, with "T", with a zone or a fraction of a second that are left out.
        {"2024-03-01 06:00", {Absolute, March1 + 6 * Hour}},
        {"2024-03-01 06:00:30", {Absolute, March1 + 6 * Hour + 30}},
        {"2024-03-01T06:00:00", {Absolute, March1 + 6 * Hour}},
        {"2024-03-01T06:00:00Z", {Absolute, March1 + 6 * Hour}},
        {"2024-03-01T06:00:59.999Z", {Absolute, March1 + 6 * Hour + 59}},
        {"2024-03-01T06:00:00,5", {Absolute, March1 + 6 * Hour}},
        {"2024-03-01T06:00:00+01:00", {Absolute, March1 + 6 * Hour}},
        {"2024-03-01T06:00-0500", {Absolute, March1 + 6 * Hour}},
        {"2024-3-1 6:00", {Absolute, March1 + 6 * Hour}},
        {"2024/03/01 06:00", {Absolute, March1 + 6 * Hour}},
        // Day first with dots (Serbian), with or without the final dot and blanks.
        {"01.03.2024. 06:00", {Absolute, March1 + 6 * Hour}},
        {"01.03.2024 06:00", {Absolute, March1 + 6 * Hour}},
        {"1.3.2024 6:00", {Absolute, March1 + 6 * Hour}},
        {"1. 3. 2024. 6:00:15", {Absolute, March1 + 6 * Hour + 15}},
        {"01.03.2024, 06:00", {Absolute, March1 + 6 * Hour}},
        {" \t01.03.2024\t06:00 ", {Absolute, March1 + 6 * Hour}},
        // Month first with slashes (US), in 24 hours or with AM/PM.
        {"03/01/2024 6:00 AM", {Absolute, March1 + 6 * Hour}},
        {"03/01/2024 6:00 PM", {Absolute, March1 + 18 * Hour}},
        {"03/01/2024 18:00", {Absolute, March1 + 18 * Hour}},
        {"3/1/2024 6:00pm", {Absolute, March1 + 18 * Hour}},
        {"3/1/2024 6:00:30 p.m.", {Absolute, March1 + 18 * Hour + 30}},
        {"01/03/2024", {Absolute, March1 - 58 * Day}},
        {"01.03.2024", {Absolute, March1}},
        // A date alone is its midnight.
        {"2024-03-01", {Absolute, March1}},
        {"01.03.2024.", {Absolute, March1}},
        {"12/31/2024", {Absolute, March1 + 305 * Day}},
        // A time alone counts from midnight.
        {"06:00", {TimeOfDay, 6 * Hour}},
        {"6:00:15", {TimeOfDay, 6 * Hour + 15}},
        {"00:00", {TimeOfDay, 0}},
        {"23:59:59", {TimeOfDay, Day - 1}},
        {"06:00:00.5", {TimeOfDay, 6 * Hour}},
        {"6:00 PM", {TimeOfDay, 18 * Hour}},
        // The hours of AM/PM: 12 AM is midnight, 12 PM noon.
        {"12:00 AM", {TimeOfDay, 0}},
        {"12:30 AM", {TimeOfDay, 30 * Minute}},
        {"1:00 AM", {TimeOfDay, Hour}},
        {"11:59 AM", {TimeOfDay, 11 * Hour + 59 * Minute}},
        {"12:00 PM", {TimeOfDay, 12 * Hour}},
        {"12:30 PM", {TimeOfDay, 12 * Hour + 30 * Minute}},
        {"11:59 P.M.", {TimeOfDay, 23 * Hour + 59 * Minute}},
        // Leap days: every fourth year, not a century's unless it is a fourth century's.
        {"29.02.2024", {Absolute, March1 - Day}},
        {"2024-02-29 23:59", {Absolute, March1 - Minute}},
        {"02/29/2000", {Absolute, 951782400}},
        {"29.02.1600", {Absolute, -11670912000 - Day}},
        // Far from 1970, either way.
        {"1970-01-01 00:00", {Absolute, 0}},
        {"31.12.1969. 23:59", {Absolute, -60}},
        {"0001-01-01", {Absolute, -62135596800}},
        {"9999-12-31 23:59:59", {Absolute, 253402300799}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadTimeCell(c.cell), c.time) << '"' << c.cell << '"';
    }
}

TEST(LogTime, CellsThatAreNoTime) {
    const std::string cells[] = {
        "",
        " \t ",
        // No such day or month.
        "31.02.2024",
        "29.02.2023",
        "29.02.1900",
        "30.02.2000",
        "32.01.2024",
        "00.01.2024",
        "01.00.2024",
        "01.13.2024",
        "13/13/2024",
        "02/30/2024",
        "2024-04-31",
        "2024-00-10",
        // No such hour, minute or second.
        "25:00",
        "24:00",
        "23:60",
        "23:59:60",
        "2024-03-01 25:00",
        "31.12.2024 24:00",
        "0:30 AM",
        "13:00 PM",
        "00:00 PM",
        "12:00 XM",
        "6:00 AMX",
        "6:00 A M",
        // Digit counts: minutes and seconds of two digits, hours of one or two, years of four.
        "6:0",
        "6:000",
        "006:00",
        "6:00:1",
        "01.03.24",
        "1.3.24 6:00",
        "03/01/24",
        "2024-003-01",
        "12345678901234567890:00",
        "99999999999999999999-01-01",
        "20240301",
        // A bare number, such as a sheet's serial day, and other text.
        "45352",
        "45352.25",
        "abc",
        "Vreme",
        "-",
        ":",
        "1:",
        "6:00:",
        "6:00:00.",
        ".5",
        // Something left over, or a separator missing.
        "2024-03-01 06:00 x",
        "2024-03-01T",
        "2024-03-01 ,",
        "01.03.2024.06:00",
        "2024-03-0106:00",
        "2024-03-01T06:00:00+1",
        "2024-03-01T06:00:00Zoo",
        "06:00 2024-03-01",
        "2024-03-01 06:00 -",
        "06:00:00 PM Z",
        // Bytes that are no text.
        std::string("06:00\0", 6),
        "\xFF\xFE",
        "2024-03-01 \xD0\x92",
    };
    for (const auto& cell : cells) {
        EXPECT_EQ(ReadTimeCell(cell), CellTime{}) << '"' << cell << '"';
    }
}

TEST(LogTime, DateAndTimeCellsJoined) {
    struct Case {
        std::string date, time;
        CellTime joined;
    };
    const Case cases[] = {
        {"01.03.2024", "06:00", {Absolute, March1 + 6 * Hour}},
        {"2024-03-01", "6:00:15 PM", {Absolute, March1 + 18 * Hour + 15}},
        {"03/01/2024", "12:00 AM", {Absolute, March1}},
        {" 01.03.2024. ", " 23:59 ", {Absolute, March1 + Day - Minute}},
        // A date written only when it changes: the time alone.
        {"", "06:00", {TimeOfDay, 6 * Hour}},
        {" ", "06:00", {TimeOfDay, 6 * Hour}},
        // Both are needed, each holding only its own part.
        {"01.03.2024", "", {}},
        {"", "", {}},
        {"01.03.2024 06:00", "06:00", {}},
        {"01.03.2024", "2024-03-01 06:00", {}},
        {"06:00", "06:00", {}},
        {"31.02.2024", "06:00", {}},
        {"01.03.2024", "25:00", {}},
        {"x", "06:00", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadDateAndTime(c.date, c.time), c.joined)
            << '"' << c.date << "\" + \"" << c.time << '"';
    }
}

TEST(LogTime, ElapsedNumbersAndDurations) {
    struct Case {
        std::string cell;
        std::int64_t unitSeconds;
        std::optional<std::int64_t> seconds;
    };
    const std::optional<std::int64_t> none;
    const Case cases[] = {
        {"0", 1, 0},
        {"90", 1, 90},
        {" 90 ", 1, 90},
        {"007", 1, 7},
        // Rounded to whole seconds, halves up; a point or a comma marks decimals.
        {"90.4", 1, 90},
        {"90.5", 1, 91},
        {"90,5", 1, 91},
        {"1.500", 1, 2},
        {"0.9999999999999", 1, 1},
        {"0.4999999999999", 1, 0},
        // In minutes and hours.
        {"1,5", 60, 90},
        {"2", 60, 120},
        {"0.5", 3600, 1800},
        {"2.25", 3600, 8100},
        {"0.0001", 3600, 0},   // 0.36 s
        {"0.000139", 3600, 1}, // 0.5004 s
        {"0.000138", 3600, 0}, // 0.4968 s
        // Durations, with hours past a day and with days.
        {"00:30", 1, 30 * Minute},
        {"100:00:01", 1, 100 * Hour + 1},
        {"0:00:59", 60, 59},
        {"3 d 04:10", 1, 3 * Day + 4 * Hour + 10 * Minute},
        {"3d 04:10:05", 1, 3 * Day + 4 * Hour + 10 * Minute + 5},
        {"0 d 23:59:59", 1, Day - 1},
        // The largest elapsed time and past it; numbers too long for any integer.
        {"1000000000000", 1, MaxElapsedSeconds},
        {"1000000000001", 1, none},
        {"16666666666", 60, 999999999960},
        {"16666666667", 60, none},
        {"277777777:46:40", 1, MaxElapsedSeconds},
        {"277777777:46:41", 1, none},
        {"11574074 d 01:46:40", 1, MaxElapsedSeconds},
        {"11574074 d 01:46:41", 1, none},
        {"99999999999999999999999999999", 1, none},
        {"99999999999999999999999999999:00", 1, none},
        {"99999999999999999999999 d 01:00", 1, none},
        {"0.5", MaxElapsedSeconds, MaxElapsedSeconds / 2},
        {"1.000000001", MaxElapsedSeconds, none},
        // Units that are none.
        {"5", 0, none},
        {"5", -60, none},
        {"5", std::numeric_limits<std::int64_t>::max(), none},
        // Signs, exponents, groups, units and other text.
        {"", 1, none},
        {"-5", 1, none},
        {"+5", 1, none},
        {"1e5", 1, none},
        {"5.", 1, none},
        {".5", 1, none},
        {"1,5,5", 1, none},
        {"1 500", 1, none},
        {"12 s", 1, none},
        {"1 :30", 1, none},
        {"00:60", 1, none},
        {"00:30:60", 1, none},
        {"0:5", 1, none},
        {"3 d", 1, none},
        {"3 d 24:00", 1, none},
        {"3 d 100:00", 1, none},
        {"3 x 04:10", 1, none},
        {"2024-03-01 06:00", 1, none},
        {"-00:30", 1, none},
    };
    for (const auto& c : cases) {
        const CellTime expected = c.seconds ? CellTime{Elapsed, *c.seconds} : CellTime{};
        EXPECT_EQ(ReadElapsed(c.cell, c.unitSeconds), expected)
            << '"' << c.cell << "\" in units of " << c.unitSeconds << " s";
    }
}

TEST(LogTime, HeaderTimeColumns) {
    struct Case {
        std::vector<std::string> fields;
        Layout layout;
        std::size_t column = 0;
        std::size_t timeColumn = 0;
        std::int64_t unitSeconds = 1;
    };
    const Case cases[] = {
        // One column of dates and times, in any case, Latin or Cyrillic.
        {{"Vreme", "Otpor", "Temp"}, Layout::Single, 0},
        {{"Otpor", "ВРЕМЕ"}, Layout::Single, 1},
        {{"otpor", "Time"}, Layout::Single, 1},
        {{"Datum i vreme", "Otpor"}, Layout::Single, 0},
        {{"otpor", " DATUM \t I  vreme "}, Layout::Single, 1},
        {{"Датум и Време"}, Layout::Single, 0},
        {{"Date/Time"}, Layout::Single, 0},
        {{"Date and time"}, Layout::Single, 0},
        {{"DateTime"}, Layout::Single, 0},
        {{"Timestamp", "Otpor"}, Layout::Single, 0},
        {{"Datum"}, Layout::Single, 0},
        {{"Otpor", "Датум"}, Layout::Single, 1},
        // A date alone says only the day: any other time column comes first.
        {{"Datum", "Vreme (s)"}, Layout::Elapsed, 1},
        {{"Datum", "Timestamp"}, Layout::Single, 1},
        // A date column and a time column, in either order, anywhere.
        {{"Datum", "Vreme", "Otpor"}, Layout::DateAndTime, 0, 1},
        {{"Otpor", "Time", "Temp", "Date"}, Layout::DateAndTime, 3, 1},
        {{"ДАТУМ", "време"}, Layout::DateAndTime, 0, 1},
        {{"Datum (dd.mm.yyyy)", "Vreme [hh:mm]"}, Layout::DateAndTime, 0, 1},
        {{"Datum", "Otpor", "Vreme (s)", "Vreme"}, Layout::DateAndTime, 0, 3},
        // Elapsed time, in seconds unless the unit says otherwise.
        {{"Vreme (s)", "Otpor"}, Layout::Elapsed, 0},
        {{"t (s)", "Otpor"}, Layout::Elapsed, 0},
        {{"otpor", "Time [sec]"}, Layout::Elapsed, 1},
        {{"T (S)"}, Layout::Elapsed, 0},
        {{"Време (с)"}, Layout::Elapsed, 0},
        {{"Vreme (min)"}, Layout::Elapsed, 0, 0, 60},
        {{"Time [h]"}, Layout::Elapsed, 0, 0, 3600},
        {{"Elapsed"}, Layout::Elapsed, 0},
        {{"Elapsed time (h)"}, Layout::Elapsed, 0, 0, 3600},
        {{"Proteklo (min)"}, Layout::Elapsed, 0, 0, 60},
        {{"Протекло време (МИН)"}, Layout::Elapsed, 0, 0, 60},
        {{"Elapsed (hh:mm)"}, Layout::Elapsed, 0},
        // The first time name in header order decides.
        {{"Otpor", "Vreme (s)", "Datum", "Vreme"}, Layout::Elapsed, 1},
        {{"Timestamp", "Datum", "Vreme"}, Layout::Single, 0},
        {{"Vreme", "Vreme", "Datum"}, Layout::DateAndTime, 2, 0},
        // No time column.
        {{}, Layout::None},
        {{""}, Layout::None},
        {{"Otpor", "Temp", "Tip"}, Layout::None},
        {{"t"}, Layout::None},
        {{"T (°C)"}, Layout::None},
        {{"t (x)"}, Layout::None},
        {{"Vremena", "Datumi", "Times"}, Layout::None},
        {{"Date time stamp"}, Layout::None},
        {{"Datum;Vreme"}, Layout::None},
        {{"\xD0", "\xD0\x92\xD1\x80\xD0"}, Layout::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.fields));
        const auto columns = TimeColumns::Find(c.fields);
        EXPECT_EQ(columns.GetLayout(), c.layout);
        EXPECT_EQ(columns.Column(), c.column);
        EXPECT_EQ(columns.TimeColumn(), c.timeColumn);
        EXPECT_EQ(columns.ElapsedUnitSeconds(), c.unitSeconds);
    }
}

TEST(LogTime, RowsReadByTheirHeader) {
    struct Case {
        std::vector<std::string> header;
        std::vector<std::string> row;
        CellTime time;
    };
    const Case cases[] = {
        {{"Otpor", "Vreme"}, {"2800", "01.03.2024 06:00"}, {Absolute, March1 + 6 * Hour}},
        {{"Otpor", "Vreme"}, {"2800", "06:00"}, {TimeOfDay, 6 * Hour}},
        {{"Vreme", "Otpor", "Datum"},
         {"06:00", "2800", "01.03.2024"},
         {Absolute, March1 + 6 * Hour}},
        {{"Otpor", "Proteklo (min)"}, {"2800", "1,5"}, {Elapsed, 90}},
        // A duration is hours and minutes, whatever the unit of the numbers.
        {{"Otpor", "t (s)"}, {"2800", "06:00"}, {Elapsed, 6 * Hour}},
        // A short row has empty cells where it ends.
        {{"Otpor", "Vreme"}, {"2800"}, {}},
        {{"Otpor", "Datum", "Vreme"}, {"2800", ""}, {}},
        {{"Otpor", "Vreme", "Datum"}, {"2800", "06:00"}, {TimeOfDay, 6 * Hour}},
        {{"Otpor", "Vreme (s)"}, {}, {}},
        // Without a time column no row has a time.
        {{"Otpor", "Temp"}, {"06:00", "01.03.2024 06:00"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeColumns::Find(c.header).Read(c.row), c.time)
            << testing::PrintToString(c.header) << " " << testing::PrintToString(c.row);
    }
}

TEST(LogTime, TimeLineOverTheRows) {
    struct Case {
        const char* name;
        std::vector<std::string> cells; // read as the cells of one time column
        std::vector<std::optional<std::int64_t>> times;
        TimeKind kind;
    };
    const std::optional<std::int64_t> none;
    const Case cases[] = {
        {"times alone pass midnight on several days",
         {"23:00", "01:00", "05:00", "02:00", "02:00", "23:59", "00:00"},
         {23 * Hour, Day + Hour, Day + 5 * Hour, 2 * Day + 2 * Hour, 2 * Day + 2 * Hour,
          3 * Day - Minute, 3 * Day},
         TimeOfDay},
        {"times alone continue dates",
         {"2024-03-01 22:00", "23:30", "00:15", "2024-03-02 01:00", "00:30", "00:30"},
         {March1 + 22 * Hour, March1 + 23 * Hour + 30 * Minute, March1 + Day + 15 * Minute,
          March1 + Day + Hour, March1 + 2 * Day + 30 * Minute, March1 + 2 * Day + 30 * Minute},
         Absolute},
        {"dates are taken as written, even backwards",
         {"02.03.2024 06:00", "01.03.2024 06:00", "2024-03-01"},
         {March1 + Day + 6 * Hour, March1 + 6 * Hour, March1},
         Absolute},
        {"rows without a time leave the line as it was",
         {"", "22:00", "x", "25:00", "", "06:00"},
         {none, 22 * Hour, none, none, none, Day + 6 * Hour},
         TimeOfDay},
        {"a line of times alone has no place for a date",
         {"06:00", "01.03.2024 07:00", "05:00"},
         {6 * Hour, none, Day + 5 * Hour},
         TimeOfDay},
        {"no row has a time", {"", "x", "31.02.2024"}, {none, none, none}, TimeKind::None},
        {"no rows", {}, {}, TimeKind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.cells.size(), c.times.size());
        TimeLine line;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(line.Add(ReadTimeCell(c.cells[i])), c.times[i]) << '"' << c.cells[i] << '"';
        }
        EXPECT_EQ(line.Kind(), c.kind);
    }
}

TEST(LogTime, TimeLineKeepsToOneKind) {
    TimeLine elapsed;
    EXPECT_EQ(elapsed.Add({Elapsed, 90}), 90);
    EXPECT_EQ(elapsed.Add({TimeOfDay, 6 * Hour}), std::nullopt);
    EXPECT_EQ(elapsed.Add({Absolute, March1}), std::nullopt);
    EXPECT_EQ(elapsed.Add({Elapsed, 30}), 30);
    EXPECT_EQ(elapsed.Kind(), Elapsed);

    TimeLine absolute;
    EXPECT_EQ(absolute.Add({Absolute, March1}), March1);
    EXPECT_EQ(absolute.Add({Elapsed, 90}), std::nullopt);
    EXPECT_EQ(absolute.Add({TimeOfDay, Hour}), March1 + Hour);
    EXPECT_EQ(absolute.Kind(), Absolute);
}

TEST(LogTime, TimeLineAtTheEndsOfTheScale) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        CellTime first, second;
        std::optional<std::int64_t> secondOnLine;
    };
    const Case cases[] = {
        {{Absolute, max}, {TimeOfDay, 0}, std::nullopt},
        {{Absolute, min}, {TimeOfDay, Day - 1}, std::nullopt},
        {{Absolute, max - 2 * Day}, {TimeOfDay, 0}, (max - 2 * Day) / Day * Day + Day},
        {{Absolute, -1}, {TimeOfDay, 0}, 0},
        {{Absolute, -Day - 1}, {TimeOfDay, Day - 1}, -Day - 1},
        // Times of day outside a day are none.
        {{TimeOfDay, 0}, {TimeOfDay, -1}, std::nullopt},
        {{TimeOfDay, 0}, {TimeOfDay, Day}, std::nullopt},
        {{TimeOfDay, 0}, {TimeOfDay, max}, std::nullopt},
    };
    for (const auto& c : cases) {
        TimeLine line;
        line.Add(c.first);
        EXPECT_EQ(line.Add(c.second), c.secondOnLine)
            << c.first.seconds << " then " << c.second.seconds;
    }
}

TEST(LogTime, TimesAsText) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t seconds;
        TimeKind kind;
        std::string text;
    };
    const Case cases[] = {
        {March1 + 6 * Hour, Absolute, "2024-03-01 06:00"},
        {March1 + 6 * Hour + 30, Absolute, "2024-03-01 06:00:30"},
        {March1 - Minute, Absolute, "2024-02-29 23:59"},
        {0, Absolute, "1970-01-01 00:00"},
        {-1, Absolute, "1969-12-31 23:59:59"},
        {-62135596800, Absolute, "0001-01-01 00:00"},
        {-62135596800 - Day, Absolute, "0000-12-31 00:00"},
        {253402300799, Absolute, "9999-12-31 23:59:59"},
        {253402300800, Absolute, "10000-01-01 00:00"},
        {max, Absolute, "292277026596-12-04 15:30:07"},
        {min, Absolute, "-292277022657-01-27 08:29:52"},
        {6 * Hour, TimeOfDay, "06:00"},
        {Day - 1, TimeOfDay, "23:59:59"},
        {2 * Day + 6 * Hour, TimeOfDay, "+2 d 06:00"},
        {-Hour, TimeOfDay, "-1 d 23:00"},
        {0, Elapsed, "00:00"},
        {4 * Hour + 10 * Minute + 5, Elapsed, "04:10:05"},
        {3 * Day + 4 * Hour + 10 * Minute, Elapsed, "3 d 04:10"},
        {-30 * Minute, Elapsed, "-00:30"},
        {max, Elapsed, "106751991167300 d 15:30:07"},
        {min, Elapsed, "-106751991167300 d 15:30:08"},
        {March1, TimeKind::None, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTime(c.seconds, c.kind), c.text) << c.seconds;
    }
}

TEST(LogTime, TextReadsBackAsTheSameTime) {
    // Dates and times from 1600 to 2400, at steps that fall on every time of day and every day of
    // the month in turn; elapsed times up to a year.
    const std::int64_t from = -11670912000; // 1600-03-01
    const std::int64_t to = 13569465600;    // 2400-01-01
    for (std::int64_t seconds = from; seconds < to;
         seconds += 6 * Day + 3 * Hour + 7 * Minute + 11) {
        const std::string text = FormatTime(seconds, Absolute);
        ASSERT_EQ(ReadTimeCell(text), (CellTime{Absolute, seconds})) << text;
    }
    for (std::int64_t seconds = 0; seconds < 366 * Day; seconds += 5 * Hour + 59) {
        const std::string text = FormatTime(seconds, Elapsed);
        ASSERT_EQ(ReadElapsed(text), (CellTime{Elapsed, seconds})) << text;
    }
}
