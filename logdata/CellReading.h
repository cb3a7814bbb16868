#pragma once
// The values of one row of a log, read from the texts of its cells: the resistance with its unit,
// the temperature, the calibration type and the temperature coefficient, in the units of the
// moisture model. A cell that cannot be read gives the reason instead of a value.

#include "DecimalNumber.h"
#include "RowProblem.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace fmc::convert {

template <class T> struct CellValue {
    T value{};
    RowProblem problem = RowProblem::None;
    DecimalMark mark = DecimalMark::None; // the decimal mark the cell's number shows
};

// The text without leading and trailing spaces and tabs.
std::string_view TrimBlanks(std::string_view text);

// The power of ten that turns a value in a resistance unit into kilo-ohms: 0 for "k", "K", "kΩ",
// "kOhm"; 3 for "M..."; 6 for "G..."; -3 for "Ω" or "Ohm" alone ("ohm" in any case, also "ohms";
// "Ω" as the Greek capital omega or the ohm sign). Nothing for any other text, an empty one
// included.
std::optional<int> ResistanceUnitExponent(std::string_view unit);

// Whether a text names degrees Celsius: "°C", "ºC", "C", "℃" or "degC".
bool IsCelsiusUnit(std::string_view unit);

// A resistance in whole kilo-ohms (rounded, halves to even) from a number with an optional unit
// ("2800k", "2,8 M", "2.8MΩ", "15 G", "470 kOhm"). A number without a unit is taken in the unit
// 10^bareUnitExponent kilo-ohms. commaIsDecimal: a comma is a decimal mark too; then columnMark,
// the decimal mark that the column's other cells show, tells what a point before three digits means
// (DecimalNumber::ReadPrefix), and the cell is refused as ambiguous where it does not.
CellValue<std::int32_t> ReadResistance(std::string_view cell, bool commaIsDecimal,
                                       int bareUnitExponent,
                                       DecimalMark columnMark = DecimalMark::None);

// A temperature in whole degrees Celsius (rounded, halves to even), optionally followed by a
// Celsius unit.
CellValue<std::int32_t> ReadTemperature(std::string_view cell, bool commaIsDecimal,
                                        DecimalMark columnMark = DecimalMark::None);

// A value of the kiln air in hundredths (of a degree Celsius or of a percent), rounded with halves
// to even, optionally followed by its unit: a Celsius unit for a temperature (humidity false),
// "%" for a relative humidity. The problems are given for the three kinds of cell that the air
// has; `problems` names them: missing, not a number, ambiguous.
struct AirCellProblems {
    RowProblem missing;
    RowProblem notNumber;
    RowProblem ambiguous;
};
CellValue<std::int64_t> ReadAirValue(std::string_view cell, bool commaIsDecimal, bool humidity,
                                     const AirCellProblems& problems,
                                     DecimalMark columnMark = DecimalMark::None);

// A calibration type: "EMC" (in any case; in Cyrillic "ЕМЦ", "Емц" or "емц") is 0, "1" to "4" the
// wood groups.
CellValue<std::uint8_t> ReadType(std::string_view cell);

// None when a coefficient in hundredths lies within the range of the type (CoefficientRangeOf in
// the moisture model), else the range problem.
RowProblem CoefficientProblem(std::uint8_t type, std::int64_t hundredths);

// A temperature coefficient in hundredths ("0.65" is 65) with at most two decimals, within the
// range of the type.
CellValue<std::int16_t> ReadCoefficient(std::string_view cell, bool commaIsDecimal,
                                        std::uint8_t type,
                                        DecimalMark columnMark = DecimalMark::None);

} // namespace fmc::convert
