#pragma once
// One probe's moisture read from the cells of a row: its resistance (a bare number in the unit of
// the probe's header), its temperature, the row's calibration type and temperature coefficient,
// given to the moisture model. A row without a temperature or a coefficient takes the one the user
// gave; the kiln's EMC wafer is read with the type EMC, whatever the row's type.

#include "CellReading.h"
#include "HeaderColumns.h"
#include "MoistureCache.h"
#include "RowCells.h"
#include "RowProblem.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace fmc::convert {

class ProbeReading {
public:
    // Where the probe's cells are captured, and the row's coefficient.
    struct Slots {
        std::size_t resistance = 0;
        std::optional<std::size_t> temperature;
        std::optional<std::size_t> coefficient;
    };
    // What the probe gave in a row: its moisture in hundredths of a percent, or why it gave none.
    struct Result {
        std::int32_t moisture = 0;
        RowProblem problem = RowProblem::None;
    };

    // `temperature` (degrees Celsius) and `coefficient` (hundredths): for rows whose cells hold
    // none. Without a temperature column, `temperature` is needed.
    ProbeReading(const HeaderColumns::Probe& probe, Slots slots,
                 std::optional<std::int32_t> temperature, std::optional<std::int16_t> coefficient);

    // `rowType`: the row's calibration type as read (or as given), for a probe in the wood.
    Result Read(RowCells& cells, const CellValue<std::uint8_t>& rowType);
    // The model's moisture for values read elsewhere (UsualRowReading), through the probe's own
    // kept results.
    std::int32_t Moisture(std::int32_t temperature, std::int32_t resistance, std::uint8_t type,
                          std::int16_t coefficient) {
        return model_.CalcMC(temperature, resistance, type, coefficient);
    }

private:
    Slots slots_;
    int unitExponent_;
    bool wafer_;
    std::optional<std::int32_t> temperature_;
    std::optional<std::int16_t> coefficient_;
    // The probe's last results: its readings come again and again.
    MoistureCache model_;
};

} // namespace fmc::convert
