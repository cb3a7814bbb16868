#pragma once
// The EMC of the kiln air kept for readings that come again. A kiln holds its air at the
// schedule's temperature and humidity for hours, and a log gives them in tenths of a degree and
// of a percent, so its air readings keep coming back to a few values. A fixed number of results is
// kept, each in the place its readings pick (a newer one takes the place of an older); a kept
// result is the one computed from EmcOfAir, so the results are the same for every reading.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace fmc {

class AirEmcCache {
public:
    // Results kept: 32 bytes each.
    static constexpr std::size_t Size = 256;

    // The EMC in hundredths of a percent and in tenths (AirPercent::Hundredths and Tenths).
    struct Emc {
        std::int32_t hundredths = 0;
        std::int64_t tenths = 0;
    };

    AirEmcCache();

    // The EMC of air at `temperature` hundredths of a degree Celsius and `humidity` hundredths of
    // a percent relative humidity; none where EmcOfAir gives none in hundredths.
    std::optional<Emc> Of(std::int64_t temperature, std::int64_t humidity);

private:
    struct Entry {
        std::int64_t temperature = 0;
        std::int64_t humidity = 0;
        Emc emc;
        bool filled = false;
    };
    std::vector<Entry> entries_;
};

} // namespace fmc
