#pragma once
// What the drying chart shows: one time axis shared by every series, and the series of values
// read at those times. A kiln log has one row per reading; row i of every series belongs to
// times[i].

#include "AxisTicks.h"
#include "SharedArray.h"

#include <QString>

#include <cstdint>
#include <vector>

// What a series means, which decides how and against which axis it is drawn.
enum class SeriesKind : std::uint8_t {
    Probe,    // one probe's wood moisture in percent: a thin line
    Mean,     // the mean of the probes in percent: the boldest line
    Emc,      // the air's equilibrium moisture content in percent: a dashed line
    Gradient, // the moisture gradient, a ratio without unit: against the right-hand axis
};

struct ChartSeries {
    SeriesKind kind = SeriesKind::Probe;
    QString name; // as the legend and the reading box show it, e.g. "vlaga 1"
    // One value per row; NaN (or any value that is not finite) where the row has none, which
    // breaks the line there. Rows past the end of a shorter series have no value either.
    // Shared, not copied: a loaded log's curve as it is.
    SharedArray<float> values;
};

struct ChartData {
    // The time of each row: the log's wall-clock seconds since 1970-01-01 00:00, shown as they
    // are, with no time zone conversion (a kiln's logger keeps local time). Finite and never
    // decreasing; the chart refuses other data. Shared, not copied: a loaded log's times as they
    // are.
    SharedArray<double> times;
    std::vector<ChartSeries> series;
    // What the times count: wall-clock seconds, seconds since the start, or the rows' numbers.
    fmc::TimeAxis axis = fmc::TimeAxis::DateTime;
};
