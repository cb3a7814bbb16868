#pragma once
// The time of a row of a kiln log, read from the text of its cells, for drawing the drying curve
// against time.
//
// All times are whole seconds on one scale: an absolute time counts from 1970-01-01 00:00 of the
// proleptic Gregorian calendar in the log's own wall-clock time (no time zones: a "Z" or an offset
// such as "+01:00" after the time is ignored, the clock reading is taken as written); a time of
// day counts from midnight; an elapsed time counts from the start of drying.
//
// A time cell may hold (blanks around the cell are ignored):
//   a date and a time  "2024-03-01 06:00", "2024-03-01 06:00:30", "2024-03-01T06:00:00",
//                      "2024-03-01T06:00:00.250Z", "01.03.2024. 06:00", "01.03.2024 06:00",
//                      "1.3.2024 6:00", "1. 3. 2024. 6:00", "03/01/2024 6:00 AM",
//                      "03/01/2024 18:00", "2024/03/01 06:00", "01.03.2024, 06:00"
//   a date alone       "2024-03-01", "01.03.2024.", "3/1/2024" (taken at 00:00)
//   a time alone       "06:00", "6:00:15", "6:00 PM", "06:00:00.5"
// Dates with dots are day first (Serbian), dates with slashes month first (US) unless they begin
// with a four-digit year; the year always has four digits. Hours run 0 to 23, or 1 to 12 with
// "AM"/"PM" ("am", "a.m.", ...; 12 AM is midnight, 12 PM noon); minutes and seconds 0 to 59.
// A fraction of a second is ignored. A date that the calendar does not have (31.02.2024,
// 29.02.2023) or an hour such as 25:00 or 24:00 gives no time. So does a bare number: in a date
// or time column it may be a sheet's serial day number, which is not read.

#include <cstdint>
#include <string>
#include <string_view>

namespace fmc::convert {

// What a time is counted from; None: there is no time.
enum class TimeKind : std::uint8_t { Absolute, TimeOfDay, Elapsed, None };

inline constexpr std::int64_t SecondsPerDay = 86400;

// The largest elapsed time read, in seconds (about 31 700 years); a larger number gives no time.
inline constexpr std::int64_t MaxElapsedSeconds = 1'000'000'000'000;

// A time read from cells: its kind and its seconds on the scale of the kind (0 when None).
struct CellTime {
    TimeKind kind = TimeKind::None;
    std::int64_t seconds = 0;

    friend bool operator==(const CellTime&, const CellTime&) = default;
};

// A cell of a date and time column: a date and a time (Absolute), a date alone (Absolute, at
// 00:00) or a time alone (TimeOfDay); None for any other text, an empty one included.
CellTime ReadTimeCell(std::string_view cell);

// The cells of a date column and of a time column of one row, joined: a date alone and a time
// alone give an Absolute time. An empty date cell with a time gives the time alone (TimeOfDay),
// for logs that write the date only when it changes; an empty or unreadable time cell, or a date
// cell holding more than a date, gives None.
CellTime ReadDateAndTime(std::string_view dateCell, std::string_view timeCell);

// A cell of an elapsed time column: a plain number of units of unitSeconds seconds each ("90",
// "90.5", "90,5": a point or a comma is always the decimal mark, never a digit group), rounded to
// whole seconds with halves up; or a duration written as "H:MM", "H:MM:SS" (hours may pass 24),
// optionally after a count of days "N d " ("3 d 04:10", as FormatTime writes it). None for a
// negative or signed number, an exponent, other text, or more than MaxElapsedSeconds.
// unitSeconds below 1 gives None.
CellTime ReadElapsed(std::string_view cell, std::int64_t unitSeconds = 1);

// A time as text for the window, seconds shown only when not zero:
//   Absolute   "2024-03-01 06:00", "2024-03-01 06:00:30"
//   TimeOfDay  "06:00" on the first day; "+2 d 06:00" two days later (a time line of times of day
//              counts its days from the first, TimeLine.h)
//   Elapsed    "04:10", "04:10:05"; "3 d 04:10" from one day on; "-00:30" before the start
//   None       "" (the window numbers such rows instead)
// Defined for every value, far outside the calendar's usual years too.
std::string FormatTime(std::int64_t seconds, TimeKind kind);

} // namespace fmc::convert
