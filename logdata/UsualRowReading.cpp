#include "UsualRowReading.h"

#include "AirEmc.h"
#include "Moisture.h"
#include "UsualCells.h"

#include <cmath>
#include <utility>

namespace fmc::convert {

UsualRowReading::UsualRowReading(std::vector<Probe> probes, std::optional<std::size_t> typeSlot,
                                 std::optional<AirSlots> air, Defaults defaults,
                                 bool commaIsDecimal)
    : probes_(std::move(probes)), typeSlot_(typeSlot), air_(air), defaults_(defaults),
      commaIsDecimal_(commaIsDecimal) {
    shown_.resize(3 * probes_.size() + 2);
    moistures_.resize(probes_.size());
}

bool UsualRowReading::Read(const std::vector<std::string_view>& texts,
                           std::vector<ProbeReading>& models,
                           std::vector<ProbeReading::Result>& results, AirReading::Result& air,
                           RowCells::Marks& marks, bool& marksChanged) {
    const auto text = [&texts](std::optional<std::size_t> slot) {
        return slot ? texts[*slot] : std::string_view();
    };
    shownCount_ = 0;

    // The row's calibration type: its cell, else the one the user gave.
    std::uint8_t rowType = 0;
    if (const std::string_view cell = text(typeSlot_); !cell.empty()) {
        const auto type = UsualType(cell);
        if (!type) {
            return false;
        }
        rowType = *type;
    } else if (defaults_.type) {
        rowType = *defaults_.type;
    } else {
        return false;
    }

    // A temperature cell is read once for all the probes that share it.
    std::optional<std::size_t> temperatureSlot;
    std::int32_t temperatureRead = 0;
    for (std::size_t p = 0; p < probes_.size(); ++p) {
        const Probe& probe = probes_[p];
        const auto resistance =
            UsualResistance(texts[probe.cellSlots.resistance], commaIsDecimal_, probe.unitExponent);
        if (!resistance) {
            return false;
        }
        shown_[shownCount_++] = {probe.cellSlots.resistance, resistance->mark};

        std::int32_t temperature = 0;
        if (const std::string_view cell = text(probe.cellSlots.temperature); !cell.empty()) {
            if (temperatureSlot != probe.cellSlots.temperature) {
                const auto read = UsualTemperature(cell, commaIsDecimal_);
                if (!read) {
                    return false;
                }
                temperatureSlot = probe.cellSlots.temperature;
                temperatureRead = read->value;
                shown_[shownCount_++] = {*temperatureSlot, read->mark};
            }
            temperature = temperatureRead;
        } else if (defaults_.temperature) {
            temperature = *defaults_.temperature;
        } else {
            return false;
        }

        const std::uint8_t type = probe.wafer ? 0 : rowType;
        std::int16_t coefficient = CoefficientRangeOf(type).initial;
        // The row's coefficient is for the row's type; a wafer in a row of wood keeps EMC's own.
        if (!probe.wafer || rowType == 0) {
            if (const std::string_view cell = text(probe.cellSlots.coefficient); !cell.empty()) {
                const auto read = UsualCoefficient(cell, commaIsDecimal_, type);
                if (!read) {
                    return false;
                }
                shown_[shownCount_++] = {*probe.cellSlots.coefficient, read->mark};
                coefficient = read->value;
            } else if (defaults_.coefficient) {
                const CoefficientRange& range = CoefficientRangeOf(type);
                if (*defaults_.coefficient < range.min || *defaults_.coefficient > range.max) {
                    return false;
                }
                coefficient = *defaults_.coefficient;
            }
        }
        moistures_[p] = models[p].Moisture(temperature, resistance->value, type, coefficient);
    }

    AirReading::Result airRead;
    if (air_) {
        const auto airTemperature = UsualAirValue(texts[air_->temperature], commaIsDecimal_);
        const auto humidity = UsualAirValue(texts[air_->humidity], commaIsDecimal_);
        if (!airTemperature || !humidity) {
            return false;
        }
        const AirPercent emc = EmcOfAir(static_cast<double>(airTemperature->value) / 100,
                                        static_cast<double>(humidity->value) / 100);
        const auto hundredths = emc.Hundredths();
        if (!hundredths) {
            return false;
        }
        airRead = {hundredths, static_cast<std::int64_t>(std::nearbyint(*emc.percent * 10)),
                   RowProblem::None};
        shown_[shownCount_++] = {air_->temperature, airTemperature->mark};
        shown_[shownCount_++] = {air_->humidity, humidity->mark};
    }

    // The row is read: its values and marks are taken.
    for (std::size_t p = 0; p < probes_.size(); ++p) {
        results[p] = {moistures_[p], RowProblem::None};
    }
    if (air_) {
        air = airRead;
    }
    for (std::size_t i = 0; i < shownCount_; ++i) {
        const ShownMark& shown = shown_[i];
        if (shown.mark != DecimalMark::None) {
            bool& seen = marks[shown.slot][shown.mark == DecimalMark::Point ? 0 : 1];
            marksChanged = marksChanged || !seen;
            seen = true;
        }
    }
    return true;
}

} // namespace fmc::convert
