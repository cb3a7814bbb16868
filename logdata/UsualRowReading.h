#pragma once
// The values of a data row read at once where every cell they need has the usual shape
// (UsualCells): each probe's moisture and the kiln air's EMC, as ProbeReading and AirReading give
// them for such a row. Any other row is declined and left to them: a cell of another shape, a
// value missing without a default, a value out of range, an EMC that cannot be given.

#include "AirEmcCache.h"
#include "AirReading.h"
#include "ProbeReading.h"
#include "RowCells.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fmc::convert {

class UsualRowReading {
public:
    // Where a probe's cells are captured, and how its resistance is read.
    struct Probe {
        ProbeReading::Slots cellSlots; // not "slots", which Qt takes for a keyword
        int unitExponent = 0;          // of a bare number, from the header
        bool wafer = false;            // the kiln's EMC wafer: read with the type EMC
    };
    // The values for rows whose cells hold none, as the user gave them.
    struct Defaults {
        std::optional<std::uint8_t> type;
        std::optional<std::int32_t> temperature;
        std::optional<std::int16_t> coefficient;
    };
    // The air's temperature and relative humidity.
    struct AirSlots {
        std::size_t temperature = 0;
        std::size_t humidity = 0;
    };

    UsualRowReading(std::vector<Probe> probes, std::optional<std::size_t> typeSlot,
                    std::optional<AirSlots> air, Defaults defaults, bool commaIsDecimal);

    // True when the row's values are all read from its cells: then `results` holds each probe's
    // moisture (through `models`, the probes' own), `air` the air's EMC where the log has the air,
    // and the decimal marks the cells showed are noted in `cells`. False notes no mark and leaves
    // `results` and `air` to be read cell by cell.
    bool Read(RowCells& cells, std::vector<ProbeReading>& models,
              std::vector<ProbeReading::Result>& results, AirReading::Result& air);

private:
    std::vector<Probe> probes_;
    std::optional<std::size_t> typeSlot_;
    std::optional<AirSlots> air_;
    Defaults defaults_;
    bool commaIsDecimal_;
    // The marks of the row being read that are new to their columns, noted once it is read whole:
    // a row declined is read cell by cell, which notes the marks of the cells it reads.
    struct ShownMark {
        std::size_t slot;
        DecimalMark mark;
    };
    std::vector<ShownMark> newMarks_; // room for every mark a row can show
    AirEmcCache airEmc_;
};

} // namespace fmc::convert
