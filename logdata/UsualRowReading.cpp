#include "UsualRowReading.h"

#include "CellReading.h"
#include "Moisture.h"
#include "UsualCells.h"

#include <cstdint>
#include <utility>

namespace fmc::convert {

namespace {

// A cell that several probes share, as read for the row: its slot (SIZE_MAX: none read yet) and
// its value.
template <class T> struct SharedCell {
    std::size_t slot = SIZE_MAX;
    T value = 0;
};

} // namespace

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
    // A temperature or coefficient cell is read once for all the probes that share it, into
    // `kept`; false where `read` gives nothing.
    const auto readShared = [&show](auto& kept, std::size_t slot, const auto& read) {
        if (slot != kept.slot) {
            const auto value = read();
            if (!value) {
                return false;
            }
            kept = {slot, value->value};
            show(slot, value->mark);
        }
        return true;
    };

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

    SharedCell<std::int32_t> temperatureRead;
    SharedCell<std::int16_t> coefficientRead;
    for (std::size_t p = 0; p < probeCount; ++p) {
        const Probe& probe = probes[p];
        std::int32_t temperature = 0;
        if (const std::string_view cell = text(probe.cellSlots.temperature); !cell.empty()) {
            if (!readShared(temperatureRead, *probe.cellSlots.temperature,
                            [&] { return UsualTemperature(cell, comma); })) {
                return false;
            }
            temperature = temperatureRead.value;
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
                if (!readShared(coefficientRead, *probe.cellSlots.coefficient,
                                [&] { return UsualCoefficient(cell, comma, rowType); })) {
                    return false;
                }
                coefficient = coefficientRead.value;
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
