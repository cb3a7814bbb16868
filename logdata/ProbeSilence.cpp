#include "ProbeSilence.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace fmc::convert {

namespace {

bool isProbe(const LogSeries& series) {
    return series.kind == SeriesKind::Probe || series.kind == SeriesKind::Wafer;
}

// The time of the curve's last reading: its last finite value in a row with a usable time.
std::optional<std::int64_t> lastReading(std::span<const double> times,
                                        const std::vector<float>& values) {
    // Whole seconds well inside std::int64_t, as the log's times are.
    constexpr double Limit = 9.0e18;
    for (std::size_t row = std::min(times.size(), values.size()); row-- > 0;) {
        const double time = times[row];
        if (std::isfinite(values[row]) && std::isfinite(time) && std::fabs(time) < Limit) {
            return static_cast<std::int64_t>(std::llround(time));
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<SilentProbe> FindSilentProbes(std::span<const double> times,
                                          const std::vector<LogSeries>& series,
                                          std::int64_t silence) {
    std::vector<std::optional<std::int64_t>> last(series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (isProbe(series[i])) {
            last[i] = lastReading(times, series[i].values);
        }
    }
    std::vector<SilentProbe> silent;
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (!last[i]) {
            continue;
        }
        std::optional<std::int64_t> others;
        for (std::size_t j = 0; j < series.size(); ++j) {
            if (j != i && last[j]) {
                others = std::max(others.value_or(*last[j]), *last[j]);
            }
        }
        // The gap counted unsigned: times far apart may pass the signed range.
        if (others && *others > *last[i] &&
            static_cast<std::uint64_t>(*others) - static_cast<std::uint64_t>(*last[i]) >
                static_cast<std::uint64_t>(std::max<std::int64_t>(silence, 0))) {
            silent.push_back({i, *last[i]});
        }
    }
    return silent;
}

} // namespace fmc::convert
