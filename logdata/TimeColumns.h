#pragma once
// The columns of a log that hold the time of its rows, found by the names in its header row.
//
// A header field is compared after trimming, dropping a unit in parentheses or brackets at its
// end ("Vreme (s)", "Time [h]"), running blanks together and lower-casing ASCII and Cyrillic
// letters. The names:
//   date and time  "datum i vreme", "датум и време", "date/time", "date and time", "datetime",
//                  "timestamp"
//   date           "datum", "датум", "date"
//   time           "vreme", "време", "time"
//   elapsed        "proteklo", "протекло", "proteklo vreme", "протекло време", "elapsed",
//                  "elapsed time"; also a time name or "t" with a unit of time: seconds ("s",
//                  "sec", "sek", "с", "сек"), minutes ("min", "мин") or hours ("h", "ч")
// A unit of another kind on a date or time name ("Datum (dd.mm.yyyy)") is a hint of the form and
// changes nothing; on an elapsed name the numbers stay in seconds. "t" alone is no time column:
// a log may name its temperature so.
//
// The first field in header order with one of these names decides the layout: a date and time
// column, or an elapsed column, stands alone; a date column pairs with the first time column
// anywhere in the header, and a time column with the first date column, their cells joined; a
// time column without a date column stands alone. A date column without a time column says only
// the day: it is passed over for any other time column, and stands alone when there is none.

#include "LogTime.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fmc::convert {

class TimeColumns {
public:
    enum class Layout : std::uint8_t {
        None,        // no time column: the window numbers the rows
        Single,      // one column of dates and times, dates alone or times alone (ReadTimeCell)
        DateAndTime, // a date column and a time column (ReadDateAndTime)
        Elapsed,     // one column of time since the start (ReadElapsed)
    };

    static TimeColumns Find(const std::vector<std::string>& fields);

    Layout GetLayout() const { return layout_; }
    // The column of a Single or Elapsed layout, the date column of DateAndTime; 0 for None.
    std::size_t Column() const { return column_; }
    // The time column of DateAndTime; 0 otherwise.
    std::size_t TimeColumn() const { return timeColumn_; }
    // Seconds per unit of the numbers of an Elapsed column (1, 60 or 3600).
    std::int64_t ElapsedUnitSeconds() const { return elapsedUnitSeconds_; }

    // The time in the cells of one row; a row too short for a column has an empty cell there.
    CellTime Read(const std::vector<std::string>& row) const;
    // The same from the row's cell of Column() and, for DateAndTime, of TimeColumn().
    CellTime Read(std::string_view cell, std::string_view timeCell) const;

private:
    Layout layout_ = Layout::None;
    std::size_t column_ = 0;
    std::size_t timeColumn_ = 0;
    std::int64_t elapsedUnitSeconds_ = 1;
};

} // namespace fmc::convert
