#pragma once
// Why a row of a log could not be converted, and the note that the output row carries for it.
// The notes are in Serbian (Latin script), the product's language; none holds a quotation mark or
// a line break. The converter quotes a row's note where it holds the field separator.

#include <cstdint>
#include <string_view>

namespace fmc::convert {

enum class RowProblem : std::uint8_t {
    None,
    UnclosedQuote,     // a quoted field runs to the end of the input
    ExtraFields,       // values in fields beyond the header's
    ResistanceMissing, // empty resistance cell
    ResistanceNotNumber,
    ResistanceAmbiguous, // a point that may group thousands or mark decimals, the column not
                         // telling
    ResistanceUnit,      // a number followed by something that is no resistance unit
    ResistanceNegative,
    ResistanceTooLarge, // beyond 2147483647 kilo-ohms once rounded
    TemperatureMissing, // empty cell and no --temperature
    TemperatureNotNumber,
    TemperatureAmbiguous,
    TemperatureOutOfRange, // beyond the signed 32-bit range once rounded
    TypeMissing,           // empty cell and no --type
    TypeUnknown,           // not EMC or 1 to 4
    CoefficientNotNumber,
    CoefficientAmbiguous,
    CoefficientDecimals,   // more than two decimals
    CoefficientRangeEmc,   // outside 0.00 to 2.55
    CoefficientRangeGroup, // outside -1.28 to 1.27
    // The kiln air: its temperature (the dry bulb), relative humidity, wet bulb and EMC.
    AirTemperatureMissing,
    AirTemperatureNotNumber,
    AirTemperatureAmbiguous,
    AirTemperatureOutOfRange, // outside the range of the EMC table
    HumidityMissing,
    HumidityNotNumber,
    HumidityAmbiguous,
    HumidityOutOfRange, // outside 0 to 100 %
    WetBulbMissing,
    WetBulbNotNumber,
    WetBulbAmbiguous,
    WetBulbAboveDryBulb,
    WetBulbBelowFreezing, // ice on the wick: the psychrometer's formula is for water
    WetBulbTooLow,        // lower than even perfectly dry air cools it
    GradientEmcZero,      // the wood's moisture cannot be divided by an EMC of 0
};

// The last problem, for tables over all of them.
inline constexpr RowProblem LastRowProblem = RowProblem::GradientEmcZero;

// The note of the output row for a problem (empty for None).
std::string_view ProblemNote(RowProblem problem);

// The notes of converted rows outside the band where resistance measurement is reliable.
inline constexpr std::string_view BelowBandNote = "ispod opsega";
inline constexpr std::string_view AboveBandNote = "iznad opsega";

} // namespace fmc::convert
