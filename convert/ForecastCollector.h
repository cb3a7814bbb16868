#pragma once
// What fmc-convert keeps of a log while converting it, for the drying forecast (--target): each
// row's time on the log's time line, the wood's moisture that counts (the probes' mean, or the
// only wood probe) and the EMC (the air's, else the wafer's), as the log window has them. 16 bytes
// a row; nothing else of the log is kept.

#include "Converter.h"
#include "TimeLine.h"

#include <vector>

namespace fmc::convert {

class ForecastCollector : public RowObserver {
public:
    // The converter that hands this collector its rows: its header tells which probes are in the
    // wood.
    void Attach(const Converter& converter) { converter_ = &converter; }

    void Row(const RowValues& values) override;

    TimeKind TimeAxisKind() const { return timeLine_.Kind(); }
    // Per row: seconds on the scale of TimeAxisKind() (NaN where the row has no time), the wood's
    // moisture and the EMC in percent (NaN where the row has none). The moisture is empty when the
    // log has no wood probe, the EMC when it has none.
    const std::vector<double>& Times() const { return times_; }
    const std::vector<float>& Moisture() const { return moisture_; }
    const std::vector<float>& Emc() const { return emc_; }

private:
    void layOut();

    const Converter* converter_ = nullptr;
    bool laidOut_ = false;
    std::size_t woodProbes_ = 0;
    std::size_t onlyWoodProbe_ = 0; // its index among the probes, with one wood probe
    bool hasEmc_ = false;
    TimeLine timeLine_;
    std::vector<double> times_;
    std::vector<float> moisture_, emc_;
};

} // namespace fmc::convert
