#pragma once
// When a charge reaches its target moisture, predicted from the rows logged so far, assuming the
// kiln's present conditions go on.
//
// Below fibre saturation wood dries towards the air's equilibrium moisture (EMC) exponentially:
// dM/dt = -k (M - EMC). Over each interval between two rows the moisture goes
//   M(i+1) = EMC(i) + (M(i) - EMC(i)) e^(-k dt),
// so steps of the kiln's schedule are followed interval by interval. k is fitted on the recent
// rows, robustly and weighted by recency; the band around the predicted time comes from the
// fit's own uncertainty. Plain C++: the log window and fmc-convert give the same answer.

#include "LogSeries.h"
#include "LogTime.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace fmc::convert {

// The moisture whose reaching the target ends a charge.
enum class CountingMoisture : std::uint8_t {
    Mean,    // the wood probes' mean ("prosek"), or the only wood probe
    Wettest, // per row the wettest wood probe ("najvlažnija sonda")
};

struct DryingForecast {
    enum class Outcome : std::uint8_t {
        Predicted,   // `at`, within `earliest` to `latest`
        Reached,     // at `reachedAt`
        Unreachable, // the air's EMC (`emc`) is not below the target
        None,        // no prediction: `reason` says why
    };
    Outcome outcome = Outcome::None;
    double target = 0; // percent
    // Times in seconds on the scale of the log's time axis (LogTime.h).
    std::int64_t at = 0, earliest = 0, latest = 0; // Predicted
    std::int64_t reachedAt = 0;                    // Reached: the first row at or below target
    double emc = 0;            // the EMC assumed (Predicted) or the one not below the target
    bool emcEstimated = false; // the log has no EMC: estimated from the curve (a wider band)
    double ratePerHour = 0;    // the fitted k (Predicted)
    // Where the prediction starts: the last row used, its time and the fitted curve's moisture
    // there (the dotted curve continues from there: emc + (lastMoisture - emc) e^(-k h), h hours
    // later, meets the target at `at`).
    std::int64_t lastTime = 0;
    double lastMoisture = 0;
    // None: why there is no prediction, in Serbian, a short phrase ("premalo redova", ...).
    std::string reason;
};

// The curve that counts for `which`, one value per row (NaN where it has none); empty where the
// log has no wood probe.
std::vector<float> CountingCurve(const std::vector<LogSeries>& series, CountingMoisture which);

// The curve of the EMC the wood dries towards: the air's where the log has it, else the wafer's;
// nullptr with neither.
const LogSeries* EmcCurve(const std::vector<LogSeries>& series);

// The forecast from the rows' times (seconds, NaN where a row has none), the moisture that counts
// (CountingCurve) and the EMC (EmcCurve's values; empty where there is none). `kind` None: the
// log has no times, and there is no prediction. For a log that grows, `notReachedBefore` says that
// the rows before it are known not to reach the target (they were looked at for the same target
// before, and rows once written do not change): the search for the reach starts there. After a
// forecast that is not Reached, every row given has been looked at.
DryingForecast ForecastDrying(std::span<const double> times, std::span<const float> moisture,
                              std::span<const float> emc, TimeKind kind, double target,
                              std::size_t notReachedBefore = 0);

// The forecast in one line, as fmc-convert writes it and the window's summary and report show it:
//   "cilj 8 %: predviđeno 2024-03-06 14:00 (od 2024-03-06 09:00 do 2024-03-06 20:00)"
//   "cilj 8 %: dostignut 2024-03-05 10:20"
//   "cilj 8 %: nije dostižan: ravnotežna vlaga vazduha 9,1 % nije ispod cilja"
//   "cilj 8 %: nema predviđanja: <reason>"
// With an EMC estimated from the curve (emcEstimated) the first ends
// ", uz procenjenu ravnotežnu vlagu 6,2 %", and the third reads
// "nije dostižan: procenjena ravnotežna vlaga 9,1 % nije ispod cilja".
// `number` writes a percentage (the caller's decimal mark and decimals: "8", "8,0"), `time` a
// time of the log's axis.
std::string DescribeForecast(const DryingForecast& forecast,
                             const std::function<std::string(double)>& number,
                             const std::function<std::string(std::int64_t)>& time);

} // namespace fmc::convert
