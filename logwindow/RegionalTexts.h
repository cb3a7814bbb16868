#pragma once
// The numbers and times the window writes itself, in the user's regional forms: decimals with the
// program's number format (the bar's spin boxes read the same regional settings), dates with
// times in the default locale's short form. Times of day and elapsed times keep the log library's
// forms, and a log's own cells are shown as they are.

#include "AxisTicks.h"
#include "LogTime.h"

#include <QString>

#include <cstdint>

class RegionalTexts {
public:
    // `value` with `decimals` decimals and the user's decimal mark.
    static QString decimal(double value, int decimals);

    // A wall-clock time (seconds from 1970-01-01 00:00, a log's clock taken as it reads) as the
    // user's short date and time; the library's form outside the years 1 to 9999, empty for a
    // time that is not finite.
    static QString dateTime(double seconds);

    // A point of the chart's time axis: dateTime() for wall-clock times, else the axis' own text.
    static QString axisPoint(fmc::TimeAxis axis, double value);

    // A time of a log on the scale of its kind: dateTime() for dates with times, else the
    // library's form.
    static QString logTime(std::int64_t seconds, fmc::convert::TimeKind kind);
};
