// The kiln air's EMC kept for readings that come again: whether kept or computed, what EmcOfAir
// gives, and none where it gives none.
#include "AirEmcCache.h"

#include "AirEmc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

using fmc::AirEmcCache;

namespace {

void expectEmc(AirEmcCache& cache, std::int64_t temperature, std::int64_t humidity) {
    const fmc::AirPercent emc =
        fmc::EmcOfAir(static_cast<double>(temperature) / 100, static_cast<double>(humidity) / 100);
    const auto hundredths = emc.Hundredths();
    const auto kept = cache.Of(temperature, humidity);
    ASSERT_EQ(kept.has_value(), hundredths.has_value()) << temperature << ", " << humidity;
    if (kept) {
        EXPECT_EQ(kept->hundredths, *hundredths) << temperature << ", " << humidity;
        EXPECT_EQ(kept->tenths, static_cast<std::int64_t>(std::nearbyint(*emc.percent * 10)))
            << temperature << ", " << humidity;
    }
}

} // namespace

// Readings over the whole range where the EMC is given and beyond it, each asked twice (computed,
// then kept), and readings with temperature and humidity swapped, far more than places: a kept
// result stands only for its own readings.
TEST(AirEmcCache, ReadingsKeptAndComputedAsEmcOfAirGivesThem) {
    AirEmcCache cache;
    for (std::int64_t temperature = -300; temperature <= 10100; temperature += 37) {
        for (std::int64_t humidity = -200; humidity <= 10200; humidity += 53) {
            expectEmc(cache, temperature, humidity);
            expectEmc(cache, temperature, humidity);
            expectEmc(cache, humidity, temperature);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
    constexpr auto Most = std::numeric_limits<std::int64_t>::max();
    constexpr auto Least = std::numeric_limits<std::int64_t>::min();
    const std::int64_t extremes[] = {Least, Least + 1, -1, Most - 1, Most};
    for (const std::int64_t extreme : extremes) {
        expectEmc(cache, extreme, 5000);
        expectEmc(cache, 5000, extreme);
        expectEmc(cache, extreme, extreme);
    }
}
