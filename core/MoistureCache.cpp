#include "MoistureCache.h"

#include "Moisture.h"

namespace fmc {

MoistureCache::MoistureCache() : entries_(Size) {}

std::int32_t MoistureCache::compute(Entry& entry, std::int32_t temperature, std::int32_t resistance,
                                    std::uint8_t type, std::int16_t coefficient) {
    ++misses_;
    if (++missesInRow_ == MissesBeforeRest) {
        missesInRow_ = 0;
        restingCalls_ = RestCalls;
    }
    const std::int32_t moisture = fmc::CalcMC(temperature, resistance, type, coefficient);
    entry = {temperature, resistance, coefficient, type, true, moisture};
    return moisture;
}

} // namespace fmc
