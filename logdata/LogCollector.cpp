#include "LogCollector.h"

#include "HeaderColumns.h"

#include <algorithm>
#include <limits>

namespace fmc::convert {

namespace {

constexpr float NoValue = std::numeric_limits<float>::quiet_NaN();
constexpr double NoTime = std::numeric_limits<double>::quiet_NaN();

float percentOf(const std::optional<double>& value) {
    return value ? SeriesValue(*value) : NoValue;
}

} // namespace

LogCollector::LogCollector(std::optional<std::uint64_t> inputSize) : inputSize_(inputSize) {}

std::size_t LogCollector::estimate(std::size_t soFar, std::size_t least) const {
    if (!inputSize_ || inputRead_ == 0) {
        return std::max(least, soFar * 2); // nothing to scale by: doubling, as containers grow
    }
    // What the input read so far gave, scaled to the whole input, with a sixteenth to spare; within
    // 8 times what is needed now, whatever the first pieces suggest.
    const double whole = static_cast<double>(soFar) * static_cast<double>(*inputSize_) /
                         static_cast<double>(inputRead_) * 17 / 16;
    const double most = static_cast<double>(least) * 8;
    if (!(whole > static_cast<double>(least))) {
        return least;
    }
    return whole >= most ? least * 8 : static_cast<std::size_t>(whole);
}

void LogCollector::Write(std::string_view bytes) {
    // Only the text before the first data row: where it begins is known once the converter has
    // handed the row over, which may be after a piece of it was written.
    if (firstRowOffset_) {
        const std::uint64_t wanted = *firstRowOffset_;
        bytes = bytes.substr(0, wanted > head_.size() ? wanted - head_.size() : 0);
    }
    head_.append(bytes);
}

void LogCollector::Finish() {
    if (!laidOut_) {
        layOut();
    }
}

void LogCollector::layOut() {
    laidOut_ = true;
    if (converter_ == nullptr) {
        return;
    }
    // The columns the converter adds: a moisture column per probe; with two or more wood probes
    // their mean; with the air's temperature and its humidity or wet bulb the air's EMC; with a
    // wood probe and an EMC (the air's or the wafer's) the gradient.
    const HeaderColumns& header = converter_->Header();
    std::size_t wood = 0;
    bool wafer = false;
    for (const auto& probe : header.Probes()) {
        series_.push_back({{}, probe.emc ? SeriesKind::Wafer : SeriesKind::Probe, {}});
        wood += probe.emc ? 0 : 1;
        wafer = wafer || probe.emc;
    }
    probes_ = series_.size();
    using Role = HeaderColumns::Role;
    const bool air = header.Column(Role::AirTemperature) &&
                     (header.Column(Role::Humidity) || header.Column(Role::WetBulb));
    if (wood >= 2) {
        mean_ = series_.size();
        series_.push_back({{}, SeriesKind::Mean, {}});
    }
    if (air) {
        emc_ = series_.size();
        series_.push_back({{}, SeriesKind::Emc, {}});
    }
    if (wood > 0 && (air || wafer)) {
        gradient_ = series_.size();
        series_.push_back({{}, SeriesKind::Gradient, {}});
    }
}

void LogCollector::reserveRows() {
    const std::size_t rows = lines_.Size();
    // Beyond the input's size known at the start, a log that grows as a logger writes it: a
    // sixteenth more at a time, so that a long log's spare room stays small.
    const bool beyond = inputSize_ && inputRead_ >= *inputSize_ && inputRead_ > 0;
    const std::size_t target =
        beyond ? rows + rows / 16 + 64 : estimate(rows, rows + rows / 4 + 64);
    offsets_.Reserve(target);
    lines_.Reserve(target);
    times_.reserve(target);
    failed_.reserve(target);
    for (auto& series : series_) {
        series.values.reserve(target);
    }
}

void LogCollector::Row(const RowValues& values) {
    if (!laidOut_) {
        layOut();
    }
    if (lines_.Size() == lines_.Capacity()) {
        reserveRows();
    }
    if (!firstRowOffset_) {
        firstRowOffset_ = values.offset;
        head_.resize(std::min<std::uint64_t>(head_.size(), values.offset));
    }
    offsets_.PushBack(values.inputOffset);
    lines_.PushBack(values.line);
    const auto seconds = timeLine_.Add(values.time);
    // Whole seconds, exact in a double.
    times_.push_back(seconds ? static_cast<double>(*seconds) : NoTime);
    failed_.push_back(values.failed);
    for (std::size_t p = 0; p < probes_; ++p) {
        const bool has = p < values.probes.size() && values.probes[p].has_value();
        series_[p].values.push_back(has ? SeriesValue(static_cast<double>(*values.probes[p]) / 100)
                                        : NoValue);
    }
    if (mean_) {
        series_[*mean_].values.push_back(percentOf(values.mean));
    }
    if (emc_) {
        series_[*emc_].values.push_back(percentOf(values.emc));
    }
    if (gradient_) {
        series_[*gradient_].values.push_back(percentOf(values.gradient));
    }
}

} // namespace fmc::convert
