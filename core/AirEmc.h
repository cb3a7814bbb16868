#pragma once
// The equilibrium moisture content (EMC) of the kiln air: the moisture that wood reaches when it
// stays long enough in air of a given temperature and relative humidity. Pure functions over
// doubles; a value that cannot be given comes with the reason.
//
// The EMC follows the Hailwood-Horrobin two-hydrate fit of the Wood Handbook (USDA Forest
// Products Laboratory, "Wood Handbook: Wood as an Engineering Material", FPL-GTR-190, 2010,
// chapter 4 "Moisture Relations and Physical Properties of Wood", equation 4-5), with T in degrees
// Fahrenheit and h the relative humidity as a fraction:
//   W  = 330 + 0.452 T + 0.00415 T^2
//   K  = 0.791 + 4.63e-4 T - 8.44e-7 T^2
//   K1 = 6.34 + 7.75e-4 T - 9.35e-5 T^2
//   K2 = 1.09 + 2.84e-2 T - 9.04e-5 T^2
//   EMC = 1800 / W * (K h / (1 - K h) + (K1 K h + 2 K1 K2 K^2 h^2) / (1 + K1 K h + K1 K2 K^2 h^2))
// The handbook's Table 4-2 is computed from it for 30 to 210 degrees Fahrenheit (-1.1 to 98.9
// degrees Celsius) and 5 to 95 % humidity.

#include <cstdint>
#include <optional>

namespace fmc {

// Why an air value (an EMC or a relative humidity) could not be given.
enum class AirFault : std::uint8_t {
    None,
    NotFinite,             // an input is not a finite number
    TemperatureOutOfRange, // outside the range where the formula holds
    HumidityOutOfRange,    // a relative humidity outside 0 to 100 %
    WetBulbAboveDryBulb,   // evaporation cannot warm the wet bulb above the air
    DepressionTooLarge,    // the wet bulb lies lower than even perfectly dry air would cool it
};

// A value of the kiln air in percent, or the reason there is none: `percent` holds a value
// exactly when `fault` is None.
struct AirPercent {
    std::optional<double> percent;
    AirFault fault = AirFault::None;

    // The value in hundredths of a percent, as the program holds moisture: the double value times
    // 100, rounded to the nearest integer with halves to even. None without a value or for a value
    // that is not finite; beyond the signed 32-bit range it saturates to the nearest bound.
    std::optional<std::int32_t> Hundredths() const;
    // The value in tenths of a percent, as it is written with one decimal: the double value times
    // 10, rounded to the nearest integer with halves to even (from the value itself, not from the
    // hundredths). Only for a value that Hundredths gives and that lies within the 64-bit range,
    // as every EMC and humidity does.
    std::int64_t Tenths() const;
};

// The temperatures in degrees Celsius between which the EMC is given, both included: the
// handbook table's range, 30 to 210 degrees Fahrenheit, rounded outward to a tenth of a degree so
// that a reading in tenths at either end of the table is accepted.
inline constexpr double AirEmcLowestTemperature = -1.2;
inline constexpr double AirEmcHighestTemperature = 98.9;

// The EMC in percent of air at `temperature` degrees Celsius and `humidity` percent relative
// humidity. The temperature must lie within AirEmcLowestTemperature to AirEmcHighestTemperature,
// the humidity within 0 to 100 %, both included. At 0 % the EMC is 0. Above 95 % (the table's last
// column) the fit is extrapolated up to saturated air; it stays finite there, since K h < 0.86 over
// the whole temperature range.
AirPercent EmcOfAir(double temperature, double humidity);

} // namespace fmc
