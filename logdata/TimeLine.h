#pragma once
// The times of a log's rows, taken in order, made into one continuous time line for the drying
// curve.
//
// The first row with a time sets the kind of the line:
//   Absolute   dates and times are taken as written, even one earlier than the row before (a clock
//              set back). A time alone continues from the row before: on its date, or on the next
//              day when it is earlier than that row's time of day (midnight passed).
//   TimeOfDay  times alone count from midnight of the first day; a time earlier than the row
//              before's passes midnight into the next day. So "23:00", "01:00", "05:00", "02:00"
//              lie at 23:00 of day 0, then 01:00 and 05:00 of day 1, then 02:00 of day 2. A gap of
//              a whole day or more between two rows cannot be seen and is not counted.
//              A row with a date gives no time: the line has no date to put it beside.
//   Elapsed    elapsed times are taken as written.
// A row without a readable time, or with one of another kind than the line can hold, gets no time
// (the window leaves it off the chart) and does not move the line. When no row has a time, Kind()
// stays None and the window numbers the rows instead.

#include "LogTime.h"

#include <cstdint>
#include <optional>

namespace fmc::convert {

class TimeLine {
public:
    // The time of the next row on the line, from the time read from its cells; nothing when the
    // row has no time.
    std::optional<std::int64_t> Add(CellTime time);

    // The kind of the line's times (FormatTime writes them by it); None while no row had one.
    TimeKind Kind() const { return kind_; }

private:
    TimeKind kind_ = TimeKind::None;
    std::int64_t last_ = 0; // the time of the last row that had one
};

} // namespace fmc::convert
