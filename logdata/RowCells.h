#pragma once
// The cells of the data row being converted, as the parts of the converter that read numbers
// from them see them (ProbeReading, AirReading): the text of a captured cell (as RowReader or
// PlainRowSplitter captured it; a cell too long to keep reads as "?"), and the decimal
// marks that its column's cells have shown so far. Where a comma is a decimal mark too, a column's
// marks tell what a point before three digits means (DecimalNumber::ReadPrefix); each number read
// may add the mark it shows to its column's. The marks belong to the converter, which keeps what
// they were before each row (for converting a row again); MarksChanged tells it that they grew.

#include "CellReading.h"
#include "DecimalNumber.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fmc::convert {

class RowCells {
public:
    // By slot: whether the column's cells have shown a decimal point, a decimal comma.
    using Marks = std::vector<std::array<bool, 2>>;

    // `texts`: the row's captured cells by slot.
    RowCells(const std::vector<std::string_view>& texts, bool commaIsDecimal, Marks& marks)
        : texts_(texts), commaIsDecimal_(commaIsDecimal), marks_(marks) {}

    bool CommaIsDecimal() const { return commaIsDecimal_; }

    // The text of the cell captured in `slot`; empty without a slot.
    std::string_view Text(std::optional<std::size_t> slot) const {
        return slot ? texts_[*slot] : std::string_view();
    }

    // Whether the cell holds more than blanks.
    bool Present(std::optional<std::size_t> slot) const { return !TrimBlanks(Text(slot)).empty(); }

    // The decimal mark the column's cells have shown: none where they have shown neither, or both.
    DecimalMark ColumnMark(std::size_t slot) const {
        const bool point = marks_[slot][which(DecimalMark::Point)];
        const bool comma = marks_[slot][which(DecimalMark::Comma)];
        if (point == comma) {
            return DecimalMark::None;
        }
        return point ? DecimalMark::Point : DecimalMark::Comma;
    }

    // The mark the number of the cell in `slot` showed. Every number cell comes here; a mark new
    // to its column, rarely.
    void NoteMark(std::size_t slot, DecimalMark mark) {
        if (!Knows(slot, mark)) {
            marks_[slot][which(mark)] = true;
            marksChanged_ = true;
        }
    }

    // Whether the column's cells have shown `mark` already (or it is none): then noting it
    // changes nothing.
    bool Knows(std::size_t slot, DecimalMark mark) const {
        return mark == DecimalMark::None || marks_[slot][which(mark)];
    }

    // Some column has shown a mark new to it since these cells were taken.
    bool MarksChanged() const { return marksChanged_; }

    // The temperature of the cell in `slot`, its mark noted: read once, since every probe of a
    // log with one temperature column reads the same cell. Read again it would give the same: a
    // number whose reading depends on the column's marks shows no mark, so it adds none.
    CellValue<std::int32_t> Temperature(std::size_t slot) {
        if (slot != temperatureSlot_) {
            temperature_ = ReadTemperature(Text(slot), commaIsDecimal_, ColumnMark(slot));
            NoteMark(slot, temperature_.mark);
            temperatureSlot_ = slot;
        }
        return temperature_;
    }

private:
    // A mark's place in a column's marks: the point first, then the comma.
    static std::size_t which(DecimalMark mark) { return mark == DecimalMark::Point ? 0 : 1; }

    const std::vector<std::string_view>& texts_;
    bool commaIsDecimal_;
    Marks& marks_;
    bool marksChanged_ = false;
    std::size_t temperatureSlot_ = SIZE_MAX; // the cell whose temperature is read, if any
    CellValue<std::int32_t> temperature_;
};

} // namespace fmc::convert
