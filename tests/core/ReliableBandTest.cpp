#include "ReliableBand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using fmc::BandPosition;
using fmc::ReliableBand;

TEST(ReliableBand, BoundsBelongToTheBand) {
    struct Case {
        std::int32_t moisture; // hundredths of a percent
        BandPosition expected;
    };
    const Case cases[] = {
        {std::numeric_limits<std::int32_t>::min(), BandPosition::Below},
        {-1, BandPosition::Below},
        {0, BandPosition::Below},
        {695, BandPosition::Below}, // shown as 7.0, still below
        {699, BandPosition::Below},
        {700, BandPosition::Inside},
        {701, BandPosition::Inside},
        {1500, BandPosition::Inside},
        {2999, BandPosition::Inside},
        {3000, BandPosition::Inside},
        {3001, BandPosition::Above},
        {3004, BandPosition::Above}, // shown as 30.0, already above
        {9820, BandPosition::Above},
        {std::numeric_limits<std::int32_t>::max(), BandPosition::Above},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReliableBand(c.moisture), c.expected) << "moisture " << c.moisture;
    }
}
