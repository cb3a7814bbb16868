#include "UsualRowReading.h"

#include "CellReading.h"
#include "Moisture.h"
#include "UsualCells.h"

#include <cstdint>
#include <utility>

namespace fmc::convert {

UsualRowReading::UsualRowReading(std::vector<Probe> probes, std::optional<std::size_t> typeSlot,
                                 std::optional<AirSlots> air, Defaults defaults,
                                 bool commaIsDecimal)
    : probes_(std::move(probes)), typeSlot_(typeSlot), air_(air), defaults_(defaults),
      commaIsDecimal_(commaIsDecimal) {
    newMarks_.resize(3 * probes_.size() + 2);
}

bool UsualRowReading::Read(RowCells& cells, std::vector<ProbeReading>& models,
                           std::vector<ProbeReading::Result>& results, AirReading::Result& air) {
    // Kept in locals: what the loop writes might otherwise be taken to change them.
    const bool comma = commaIsDecimal_;
    const Probe* const probes = probes_.data();
    const std::size_t probeCount = probes_.size();
    ProbeReading* const probeModels = models.data();
    ProbeReading::Result* const probeResults = results.data();
    ShownMark* const newMarks = newMarks_.data();
    std::size_t newMarkCount = 0;
    const auto show = [&cells, newMarks, &newMarkCount](std::size_t slot, DecimalMark mark) {
        if (!cells.Knows(slot, mark)) {
            newMarks[newMarkCount++] = {slot, mark};
        }
    };
    const auto text = [&cells](std::optional<std::size_t> slot) { return cells.Text(slot); };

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

    // A temperature or coefficient cell is read once for all the probes that share it: the slot
    // read (SIZE_MAX: none yet) and what it gave.
    std::size_t temperatureSlot = SIZE_MAX;
    std::int32_t temperatureRead = 0;
    std::size_t coefficientSlot = SIZE_MAX;
    std::int16_t coefficientRead = 0;
    for (std::size_t p = 0; p < probeCount; ++p) {
        const Probe& probe = probes[p];
        std::int32_t temperature = 0;
        if (const std::string_view cell = text(probe.cellSlots.temperature); !cell.empty()) {
            if (*probe.cellSlots.temperature != temperatureSlot) {
                const auto read = UsualTemperature(cell, comma);
                if (!read) {
                    return false;
                }
                temperatureSlot = *probe.cellSlots.temperature;
                temperatureRead = read->value;
                show(temperatureSlot, read->mark);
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
        // So every probe that reads it reads it for the row's type, and its range is checked once.
        if (!probe.wafer || rowType == 0) {
            if (const std::string_view cell = text(probe.cellSlots.coefficient); !cell.empty()) {
                if (*probe.cellSlots.coefficient != coefficientSlot) {
                    const auto read = UsualCoefficient(cell, comma, rowType);
                    if (!read) {
                        return false;
                    }
                    coefficientSlot = *probe.cellSlots.coefficient;
                    coefficientRead = read->value;
                    show(coefficientSlot, read->mark);
                }
                coefficient = coefficientRead;
            } else if (defaults_.coefficient) {
                if (CoefficientProblem(type, *defaults_.coefficient) != RowProblem::None) {
                    return false;
                }
                coefficient = *defaults_.coefficient;
            }
        }

        const auto resistance =
            UsualResistance(text(probe.cellSlots.resistance), comma, probe.unitExponent);
        if (!resistance) {
            return false;
        }
        show(probe.cellSlots.resistance, resistance->mark);
        probeResults[p] = {
            probeModels[p].Moisture(temperature, resistance->value, type, coefficient),
            RowProblem::None};
    }

    if (air_) {
        const auto airTemperature = UsualAirValue(text(air_->temperature), comma);
        const auto humidity = UsualAirValue(text(air_->humidity), comma);
        if (!airTemperature || !humidity) {
            return false;
        }
        const auto emc = airEmc_.Of(airTemperature->value, humidity->value);
        if (!emc) {
            return false;
        }
        air = {emc->hundredths, emc->tenths, RowProblem::None};
        show(air_->temperature, airTemperature->mark);
        show(air_->humidity, humidity->mark);
    }

    // The row is read: the marks its cells showed are its columns' now.
    for (std::size_t i = 0; i < newMarkCount; ++i) {
        cells.NoteMark(newMarks[i].slot, newMarks[i].mark);
    }
    return true;
}

} // namespace fmc::convert
