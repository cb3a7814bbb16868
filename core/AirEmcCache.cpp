#include "AirEmcCache.h"

#include "AirEmc.h"

namespace fmc {

namespace {

constexpr int PlaceBits = 8;
static_assert(AirEmcCache::Size == std::size_t{1} << PlaceBits);

} // namespace

AirEmcCache::AirEmcCache() : entries_(Size) {}

std::optional<AirEmcCache::Emc> AirEmcCache::Of(std::int64_t temperature, std::int64_t humidity) {
    // Both readings mixed into a place (modulo 2^64, so any reading is fine), its top bits taken.
    const std::uint64_t word = static_cast<std::uint64_t>(temperature) * 0x9E3779B97F4A7C15u ^
                               static_cast<std::uint64_t>(humidity);
    Entry& entry = entries_[(word * 0xD6E8FEB86659FD93u) >> (64 - PlaceBits)];
    if (entry.filled && entry.temperature == temperature && entry.humidity == humidity) {
        return entry.emc;
    }
    const AirPercent emc =
        EmcOfAir(static_cast<double>(temperature) / 100, static_cast<double>(humidity) / 100);
    const auto hundredths = emc.Hundredths();
    if (!hundredths) {
        return std::nullopt;
    }
    entry = {temperature, humidity, {*hundredths, emc.Tenths()}, true};
    return entry.emc;
}

} // namespace fmc
