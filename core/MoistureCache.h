#pragma once
// The moisture model's results kept for inputs that come again. A kiln log keeps the same
// temperature, type and coefficient for hours and its resistances in whole kilo-ohms move slowly,
// so most of its readings are inputs the model has just been given. A fixed number of results is
// kept, each in the place its inputs pick (a newer one takes the place of an older); a result
// kept is the model's own, so the results are those of CalcMC for every input.

#include "Moisture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fmc {

class MoistureCache {
public:
    // Results kept: 16 bytes each.
    static constexpr std::size_t Size = 1024;

    MoistureCache();

    // CalcMC(temperature, resistance, type, coefficient), kept or computed. The look-up is
    // inline: the converter asks for every probe of every row.
    std::int32_t CalcMC(std::int32_t temperature, std::int32_t resistance, std::uint8_t type,
                        std::int16_t coefficient) {
        if (restingCalls_ != 0) {
            --restingCalls_;
            ++misses_;
            return fmc::CalcMC(temperature, resistance, type, coefficient);
        }
        Entry& entry = entries_[placeOf(temperature, resistance, type, coefficient)];
        if (entry.filled && entry.resistance == resistance && entry.temperature == temperature &&
            entry.type == type && entry.coefficient == coefficient) {
            ++hits_;
            missesInRow_ = 0;
            return entry.moisture;
        }
        return compute(entry, temperature, resistance, type, coefficient);
    }
    // Where the readings do not come again (a log of single readings from anywhere), looking them
    // up costs more than it saves: after this many misses in a row, as many calls as RestCalls
    // are computed without a look-up, then the cache is tried again.
    static constexpr std::uint32_t MissesBeforeRest = 64;
    static constexpr std::uint32_t RestCalls = 1024;

    // How many results were kept ones, and how many were computed.
    std::uint64_t Hits() const { return hits_; }
    std::uint64_t Misses() const { return misses_; }

private:
    struct Entry {
        std::int32_t temperature = 0;
        std::int32_t resistance = 0;
        std::int16_t coefficient = 0;
        std::uint8_t type = 0;
        bool filled = false;
        std::int32_t moisture = 0;
    };
    static constexpr int PlaceBits = 10;
    static_assert(Size == std::size_t{1} << PlaceBits);

    // The place of an input: all four in one 64-bit word, multiplied (modulo 2^64, so any input
    // is fine), its top bits taken, on which every bit of the inputs has a bearing.
    static std::size_t placeOf(std::int32_t temperature, std::int32_t resistance, std::uint8_t type,
                               std::int16_t coefficient) {
        const std::uint64_t word =
            ((std::uint64_t{static_cast<std::uint32_t>(resistance)} << 32) |
             static_cast<std::uint32_t>(temperature)) ^
            ((std::uint64_t{static_cast<std::uint16_t>(coefficient)} << 8 | type) *
             0x9E3779B97F4A7C15u);
        return static_cast<std::size_t>((word * 0xD6E8FEB86659FD93u) >> (64 - PlaceBits));
    }
    // The model's result, kept in `entry`; a miss, counted towards a rest.
    std::int32_t compute(Entry& entry, std::int32_t temperature, std::int32_t resistance,
                         std::uint8_t type, std::int16_t coefficient);

    std::vector<Entry> entries_;
    std::uint64_t hits_ = 0;
    std::uint64_t misses_ = 0;
    std::uint32_t missesInRow_ = 0;
    std::uint32_t restingCalls_ = 0; // left to compute without a look-up
};

} // namespace fmc
