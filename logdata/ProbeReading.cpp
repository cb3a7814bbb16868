/*
 * Turns the cells of one row into one probe's moisture by gathering the model's inputs in turn:
 * resistance, temperature, calibration type, coefficient. The first one that fails ends the
 * reading with moisture 0 and its problem, so the model is not run for that row. Reading a cell
 * also feeds the decimal mark it shows back to its column, which later cells are read by.
 */
#include "ProbeReading.h"

#include "Moisture.h"

namespace fmc::convert {

ProbeReading::ProbeReading(const HeaderColumns::Probe& probe, Slots slots,
                           std::optional<std::int32_t> temperature,
                           std::optional<std::int16_t> coefficient)
    : slots_(slots), unitExponent_(probe.unitExponent), wafer_(probe.emc),
      temperature_(temperature), coefficient_(coefficient) {}

ProbeReading::Result ProbeReading::Read(RowCells& cells, const CellValue<std::uint8_t>& rowType) {
    const bool commaIsDecimal = cells.CommaIsDecimal();
    const auto resistance = ReadResistance(cells.Text(slots_.resistance), commaIsDecimal,
                                           unitExponent_, cells.ColumnMark(slots_.resistance));
    // Noted before the problem is looked at, so a cell that fails still adds its mark to the
    // column.
    cells.NoteMark(slots_.resistance, resistance.mark);
    if (resistance.problem != RowProblem::None) {
        return {0, resistance.problem};
    }

    std::int32_t temperature = 0;
    // A filled cell wins over the given temperature even when it cannot be read: its problem is
    // returned. With neither, the blank text goes to ReadTemperature, whose answer decides.
    if (cells.Present(slots_.temperature) || !temperature_) {
        const auto read = slots_.temperature ? cells.Temperature(*slots_.temperature)
                                             : ReadTemperature({}, commaIsDecimal);
        if (read.problem != RowProblem::None) {
            return {0, read.problem};
        }
        temperature = read.value;
    } else {
        temperature = *temperature_;
    }

    // The kiln's EMC wafer is read with the type EMC, whatever the row's type.
    std::uint8_t type = 0;
    // A wafer does not fail on an unreadable row type: its type stays 0, and the coefficient below
    // stays at that type's initial value.
    if (!wafer_) {
        if (rowType.problem != RowProblem::None) {
            return {0, rowType.problem};
        }
        type = rowType.value;
    }

    std::int16_t coefficient = CoefficientRangeOf(type).initial;
    // The row's coefficient is for the row's type; a wafer in a row of wood keeps EMC's own.
    if (!wafer_ || (rowType.problem == RowProblem::None && rowType.value == 0)) {
        if (cells.Present(slots_.coefficient)) {
            const auto read = ReadCoefficient(cells.Text(slots_.coefficient), commaIsDecimal, type,
                                              cells.ColumnMark(*slots_.coefficient));
            cells.NoteMark(*slots_.coefficient, read.mark);
            if (read.problem != RowProblem::None) {
                return {0, read.problem};
            }
            coefficient = read.value;
        } else if (coefficient_) {
            // The given coefficient is tested in each row, because the type it must suit may
            // change between rows.
            if (const auto problem = CoefficientProblem(type, *coefficient_);
                problem != RowProblem::None) {
                return {0, problem};
            }
            coefficient = *coefficient_;
        }
    }
    return {model_.CalcMC(temperature, resistance.value, type, coefficient), RowProblem::None};
}

} // namespace fmc::convert
