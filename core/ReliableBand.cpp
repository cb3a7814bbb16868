#include "ReliableBand.h"

namespace fmc {

BandPosition ReliableBand(std::int32_t moisture) {
    if (moisture < ReliableBandLow) {
        return BandPosition::Below;
    }
    if (moisture > ReliableBandHigh) {
        return BandPosition::Above;
    }
    return BandPosition::Inside;
}

} // namespace fmc
