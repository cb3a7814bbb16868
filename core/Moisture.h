#pragma once
// The moisture model: calibration curves of a resistance-type wood moisture meter and the
// temperature correction. Pure functions over integers and constant tables.
//
// Units: resistance in kilo-ohms, moisture in hundredths of a percent, temperature in whole
// degrees Celsius, the temperature coefficient in hundredths, the correction value K in
// 1/100000 per degree Celsius.

#include <array>
#include <cstdint>

namespace fmc {

// The nine decade resistances of the calibration curves and of the reference row, 10 kOhm to 1
// TOhm.
inline constexpr std::array<std::int32_t, 9> OtporPoints = {
    10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Calibration curves: row t is the moisture of calibration type t (0 = EMC, 1 to 4 = wood
// groups) at each of OtporPoints.
inline constexpr std::array<std::array<std::int32_t, 9>, 5> MCCurves = {{
    {4200, 3500, 2800, 2100, 1700, 1350, 1080, 740, 0},
    {7620, 4120, 2090, 1570, 1250, 970, 740, 490, 0},
    {8720, 4770, 2490, 1900, 1540, 1220, 970, 680, 0},
    {9820, 5430, 2880, 2230, 1830, 1480, 1190, 880, 0},
    {10900, 6100, 3290, 2560, 2120, 1740, 1420, 1070, 0},
}};

// Temperature correction of the wood groups: the correction value TKorK[k] at moisture TKorMC[k].
inline constexpr std::array<std::int32_t, 7> TKorMC = {500, 1000, 1500, 2000, 3000, 5000, 7000};
inline constexpr std::array<std::int32_t, 7> TKorK = {1500, 1250, 1091, 1000, 915, 843, 812};

// Number of calibration types (rows of MCCurves).
inline constexpr std::uint8_t CalibrationTypes = 5;

// The temperature coefficients a calibration type allows, in hundredths, and the one a reading
// takes when none is given (the window sets it whenever a type is chosen).
struct CoefficientRange {
    std::int16_t min;
    std::int16_t max;
    std::int16_t initial;
};
inline constexpr CoefficientRange EmcCoefficientRange = {0, 255, 65};
inline constexpr CoefficientRange WoodGroupCoefficientRange = {-128, 127, 0};

// The coefficient range of a calibration type: type 0 is EMC, every other one a wood group.
constexpr const CoefficientRange& CoefficientRangeOf(std::uint8_t type) {
    return type == 0 ? EmcCoefficientRange : WoodGroupCoefficientRange;
}

// The value at x of the straight line through (x0, y0) and (x1, y1), rounded to the nearest
// integer with halves to even; x may lie outside [x0, x1]. For x1 == x0 it returns y0.
// Computed exactly; a value beyond the signed 32-bit range saturates to the nearest bound.
std::int32_t Interpolate(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                         std::int32_t x);

// Moisture content in hundredths of a percent for a resistance in kilo-ohms, measured at a wood
// temperature in degrees Celsius, for a calibration type (0 = EMC, 1 to 4 = wood groups) and a
// temperature coefficient in hundredths. Exact for temperatures within +-10000 degrees and
// resistances from 0 up; beyond that, intermediate and final values saturate to the signed 32-bit
// range. A type outside 0 to 4 gives 0.
// The result is CalcMCExact's for every input. Within the exact range above, where every value
// fits in 64-bit integers, it is computed in them, each division one by a constant; elsewhere by
// CalcMCExact.
std::int32_t CalcMC(std::int32_t temperature, std::int32_t resistance, std::uint8_t type,
                    std::int16_t coefficient);

// The moisture model computed in 128-bit integers for every input, the reference CalcMC gives
// bit for bit: three roundings, halves to even (the curve's interpolation, the correction value K
// of the wood groups, the final scaling), each value saturated as CalcMC describes.
std::int32_t CalcMCExact(std::int32_t temperature, std::int32_t resistance, std::uint8_t type,
                         std::int16_t coefficient);

} // namespace fmc
