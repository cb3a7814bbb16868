#pragma once
// The cells of the shape nearly every cell of a log has, read at once: a number of up to nine
// digits with at most one decimal mark and up to nine decimals (a point before exactly three
// digits excepted, which may group thousands where a comma is a decimal mark too), for a
// resistance followed by nothing or by a unit letter. Each function gives what the general reader
// of its kind (CellReading) gives for such a cell, and nothing for any other cell, which the
// general reader reads: a value with a problem, a blank, a sign where none is read, an exponent, a
// unit in words.

#include "DecimalNumber.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace fmc::convert {

template <class T> struct UsualValue {
    T value;
    DecimalMark mark; // the decimal mark the cell shows
};

// A resistance in whole kilo-ohms: the number alone (in 10^bareUnitExponent kilo-ohms), or
// followed by "k", "K", "M" or "G", with or without one blank between.
std::optional<UsualValue<std::int32_t>> UsualResistance(std::string_view cell, bool commaIsDecimal,
                                                        int bareUnitExponent);
// A temperature in whole degrees, the number alone; a minus sign is read.
std::optional<UsualValue<std::int32_t>> UsualTemperature(std::string_view cell,
                                                         bool commaIsDecimal);
// A value of the kiln air in hundredths, the number alone.
std::optional<UsualValue<std::int64_t>> UsualAirValue(std::string_view cell, bool commaIsDecimal);
// A temperature coefficient in hundredths with at most two decimals, within the range of `type`;
// a minus sign is read.
std::optional<UsualValue<std::int16_t>> UsualCoefficient(std::string_view cell, bool commaIsDecimal,
                                                         std::uint8_t type);
// A calibration type: "1" to "4", or "EMC" in any case (0).
std::optional<std::uint8_t> UsualType(std::string_view cell);

} // namespace fmc::convert
