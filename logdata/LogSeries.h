#pragma once
// One curve of a converted log, for drawing: a value for each data row.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace fmc::convert {

enum class SeriesKind : std::uint8_t {
    Probe, // a wood probe's moisture
    Wafer, // the kiln's EMC wafer (a probe read with calibration type EMC)
    Mean,  // the wood probes' mean
    Emc,   // the equilibrium moisture of the kiln's air
    Gradient,
};

struct LogSeries {
    // As the column added to the log is named, in the script of its header: "vlaga", "vlaga 1",
    // "vlaga EMC", "prosek", "ravnotežna vlaga", "gradijent" (or "влага 1", "просек", ...).
    std::string name;
    SeriesKind kind = SeriesKind::Probe;
    // One per data row: percent (the gradient: a ratio); NaN where the row has none. Floats: a
    // log's values have one decimal, and a million rows of several curves stay small.
    std::vector<float> values;
};

// A value as a curve keeps it: a float; one beyond a float's range (none the converter gives) as
// an infinity of its sign, since converting it would be undefined.
inline float SeriesValue(double value) {
    constexpr double Largest = std::numeric_limits<float>::max();
    if (value > Largest) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -Largest) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

} // namespace fmc::convert
