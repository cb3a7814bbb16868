#pragma once
// A probe that has stopped giving readings while the others go on: a loose wire, a probe pulled
// out of its board or a failed channel of the logger. Seen in the log's own time, so that an old
// log shows it as a log being written does.

#include "LogSeries.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fmc::convert {

// How long a probe may go without a reading while the others read before it is called silent.
inline constexpr std::int64_t ProbeSilenceSeconds = 3600;

struct SilentProbe {
    std::size_t series = 0;       // the probe's curve in the log's series
    std::int64_t lastReading = 0; // the time of its last reading, on the log's time axis
};

// The probes (curves of kind Probe or Wafer) whose last reading lies more than `silence` seconds
// before the last row in which another probe has a reading, in the order of their curves. A
// reading is a finite value in a row with a finite time; `times` holds one per row (NaN where a
// row has none), each curve one value per row. A probe that never read is not among them (no
// time to name, and a channel left unconnected all run says nothing new), nor is any with a
// single probe. Times beyond the range of whole seconds are no readings.
std::vector<SilentProbe> FindSilentProbes(std::span<const double> times,
                                          const std::vector<LogSeries>& series,
                                          std::int64_t silence = ProbeSilenceSeconds);

} // namespace fmc::convert
