/*
 * Keeps the counting curve up to date as rows are added. The first Update after a Reset settles
 * whether one of the log's own curves serves or the probes must be combined, and later calls only
 * append the missing rows to values_. Values then hands out the one or the other, so it needs the
 * same curves as the last Update.
 */
#include "GrowingCountingCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fmc::convert {

void GrowingCountingCurve::Reset(CountingMoisture which) {
    which_ = which;
    placed_ = false;
    own_.reset();
    probes_.clear();
    values_.clear();
}

void GrowingCountingCurve::Update(const std::vector<LogSeries>& series) {
    if (!placed_) {
        // Which curves count is fixed by the log's columns, found once.
        placed_ = true;
        std::optional<std::size_t> mean;
        for (std::size_t i = 0; i < series.size(); ++i) {
            if (series[i].kind == SeriesKind::Probe) {
                probes_.push_back(i);
            } else if (series[i].kind == SeriesKind::Mean && !mean) {
                mean = i;
            }
        }
        if (probes_.empty()) {
            return;
        }
        // Wettest leaves own_ unset even with a single probe, whose rows are then copied into
        // values_.
        if (which_ == CountingMoisture::Mean && mean) {
            own_ = mean;
        } else if (which_ == CountingMoisture::Mean && probes_.size() == 1) {
            own_ = probes_.front();
        }
    }
    if (own_ || probes_.empty()) {
        return;
    }
    // The wettest probe of each row; and for a mean that the log lacks, the probes' mean.
    std::size_t rows = 0;
    for (const std::size_t probe : probes_) {
        rows = std::max(rows, series[probe].values.size());
    }
    // The rows combined so far mark where to go on: with 3 held and 5 present, only rows 3 and 4
    // are worked out.
    for (std::size_t row = values_.size(); row < rows; ++row) {
        double wettest = 0, sum = 0;
        int count = 0;
        for (const std::size_t probe : probes_) {
            const auto& values = series[probe].values;
            if (row >= values.size() || std::isnan(values[row])) {
                continue;
            }
            const double value = values[row];
            wettest = count == 0 ? value : std::max(wettest, value);
            sum += value;
            ++count;
        }
        if (count == 0) {
            values_.push_back(std::numeric_limits<float>::quiet_NaN());
        } else {
            // Probes at 12 and 15 give 15 for Wettest and 13.5 for the mean; a probe without a
            // value in the row is left out of the count.
            values_.push_back(which_ == CountingMoisture::Wettest
                                  ? static_cast<float>(wettest)
                                  : static_cast<float>(sum / count));
        }
    }
}

std::span<const float> GrowingCountingCurve::Values(const std::vector<LogSeries>& series) const {
    if (own_) {
        return *own_ < series.size() ? std::span<const float>(series[*own_].values)
                                     : std::span<const float>();
    }
    return values_;
}

} // namespace fmc::convert
