/*
 * Gathers the forecast's inputs from converted rows: times, moisture and EMC, in parallel vectors.
 * The first row fixes from the header which vectors are filled; from then on each row adds one
 * entry to each of those, NaN where it has no value, so that an index means the same row in all of
 * them.
 */
#include "ForecastCollector.h"

#include "HeaderColumns.h"
#include "LogSeries.h"

#include <limits>

namespace fmc::convert {

namespace {

constexpr float NoValue = std::numeric_limits<float>::quiet_NaN();

} // namespace

void ForecastCollector::layOut() {
    laidOut_ = true;
    if (converter_ == nullptr) {
        return;
    }
    const HeaderColumns& header = converter_->Header();
    for (std::size_t p = 0; p < header.Probes().size(); ++p) {
        if (header.Probes()[p].emc) {
            hasEmc_ = true;
        } else {
            // The index counts EMC probes too: with EMC at 0 and wood at 1 it is 1.
            onlyWoodProbe_ = woodProbes_ == 0 ? p : onlyWoodProbe_;
            ++woodProbes_;
        }
    }
    using Role = HeaderColumns::Role;
    hasEmc_ = hasEmc_ || (header.Column(Role::AirTemperature) &&
                          (header.Column(Role::Humidity) || header.Column(Role::WetBulb)));
}

void ForecastCollector::Row(const RowValues& values) {
    if (!laidOut_) {
        layOut();
    }
    const auto seconds = timeLine_.Add(values.time);
    times_.push_back(seconds ? static_cast<double>(*seconds)
                             : std::numeric_limits<double>::quiet_NaN());
    if (woodProbes_ >= 2) {
        moisture_.push_back(values.mean ? SeriesValue(*values.mean) : NoValue);
    } else if (woodProbes_ == 1) {
        const bool has =
            onlyWoodProbe_ < values.probes.size() && values.probes[onlyWoodProbe_].has_value();
        // Probe values are in hundredths of a percent: 1234 becomes 12.34.
        moisture_.push_back(
            has ? SeriesValue(static_cast<double>(*values.probes[onlyWoodProbe_]) / 100) : NoValue);
    }
    if (hasEmc_) {
        emc_.push_back(values.emc ? SeriesValue(*values.emc) : NoValue);
    }
}

} // namespace fmc::convert
