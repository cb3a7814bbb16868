#pragma once
// The kiln air's equilibrium moisture (EMC) read from the cells of a row: the air's temperature
// (the dry bulb) with its relative humidity, or with the wet bulb's temperature where the log
// gives no humidity, through the EMC table.

#include "RowCells.h"
#include "RowProblem.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace fmc::convert {

class AirReading {
public:
    // The air's EMC in a row, or why it could not be given.
    struct Result {
        std::optional<std::int32_t> hundredths; // of a percent
        // In tenths of a percent as written: rounded from the value itself, halves to even, not
        // from the hundredths (one rounding only).
        std::int64_t tenths = 0;
        RowProblem problem = RowProblem::None;
    };

    // Where the air's cells are captured: its temperature, and its humidity where the log has
    // one, else the wet bulb.
    AirReading(std::size_t temperatureSlot, std::optional<std::size_t> humiditySlot,
               std::optional<std::size_t> wetBulbSlot);

    Result Read(RowCells& cells) const;

private:
    std::size_t temperatureSlot_;
    std::optional<std::size_t> humiditySlot_;
    std::optional<std::size_t> wetBulbSlot_;
};

} // namespace fmc::convert
