#pragma once
// The curve that counts (the moisture whose reaching the target ends a charge) of a log that a
// logger writes: rows added at the log's end are taken on by themselves and the rows before are
// kept, so that following a long run costs by the rows added, not by the run's length. Where the
// curve is one of the log's own (its mean, or its only wood probe) it is read there, not copied.

#include "DryingForecast.h"
#include "LogSeries.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace fmc::convert {

class GrowingCountingCurve {
public:
    explicit GrowingCountingCurve(CountingMoisture which = CountingMoisture::Mean)
        : which_(which) {}

    // Takes on the rows of `series` not taken yet. `series` are the curves given before, with rows
    // added at their end; after Reset, any curves.
    void Update(const std::vector<LogSeries>& series);
    // Forgets the rows taken (the log was read anew, or converted otherwise).
    void Reset(CountingMoisture which);

    // The curve, one value per row (NaN where it has none); empty where the log has no wood probe.
    // `series` are those of the last Update.
    std::span<const float> Values(const std::vector<LogSeries>& series) const;

    CountingMoisture Which() const { return which_; }

private:
    CountingMoisture which_;
    bool placed_ = false;
    // The log's own curve that counts, where it has one; else the wood probes, whose rows are
    // combined into `values_` here.
    std::optional<std::size_t> own_;
    std::vector<std::size_t> probes_;
    std::vector<float> values_;
};

} // namespace fmc::convert
