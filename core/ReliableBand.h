#pragma once
// Where a resistance meter can tell the moisture of wood: the measurement is reliable only between
// about 7 % and 30 % moisture. Below that the wood is nearly an insulator; above it the fibres are
// saturated and the resistance hardly changes any more.

#include <cstdint>

namespace fmc {

// The bounds of the reliable band, in hundredths of a percent; both belong to the band.
inline constexpr std::int32_t ReliableBandLow = 700;
inline constexpr std::int32_t ReliableBandHigh = 3000;

enum class BandPosition : std::uint8_t { Below, Inside, Above };

// Where a moisture in hundredths of a percent lies: below the band under ReliableBandLow, above
// it over ReliableBandHigh, else inside. Inline: the converter asks for every probe of every row.
constexpr BandPosition ReliableBand(std::int32_t moisture) {
    if (moisture < ReliableBandLow) {
        return BandPosition::Below;
    }
    if (moisture > ReliableBandHigh) {
        return BandPosition::Above;
    }
    return BandPosition::Inside;
}

} // namespace fmc
