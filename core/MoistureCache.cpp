#include "MoistureCache.h"

#include "Moisture.h"

namespace fmc {

namespace {

constexpr int PlaceBits = 10;
static_assert(MoistureCache::Size == std::size_t{1} << PlaceBits);

} // namespace

MoistureCache::MoistureCache() : entries_(Size) {}

std::int32_t MoistureCache::CalcMC(std::int32_t temperature, std::int32_t resistance,
                                   std::uint8_t type, std::int16_t coefficient) {
    // The inputs mixed into a place: all four in one 64-bit word, multiplied (modulo 2^64, so any
    // input is fine), its top bits taken, on which every bit of the inputs has a bearing.
    const std::uint64_t word =
        ((std::uint64_t{static_cast<std::uint32_t>(resistance)} << 32) |
         static_cast<std::uint32_t>(temperature)) ^
        ((std::uint64_t{static_cast<std::uint16_t>(coefficient)} << 8 | type) *
         0x9E3779B97F4A7C15u);
    Entry& entry = entries_[(word * 0xD6E8FEB86659FD93u) >> (64 - PlaceBits)];
    if (entry.filled && entry.resistance == resistance && entry.temperature == temperature &&
        entry.type == type && entry.coefficient == coefficient) {
        ++hits_;
        return entry.moisture;
    }
    ++misses_;
    const std::int32_t moisture = fmc::CalcMC(temperature, resistance, type, coefficient);
    entry = {temperature, resistance, coefficient, type, true, moisture};
    return entry.moisture;
}

} // namespace fmc
