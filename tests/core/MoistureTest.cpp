#include "Moisture.h"
#include "DoubleModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace fmc;
using fmc::test::doubleModel;

namespace {

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

struct SingleValue {
    std::int32_t temperature;
    std::int32_t resistance;
    std::uint8_t type;
    std::int16_t coefficient;
    std::int32_t m;
    std::int32_t k; // -1 for EMC, which has no K
    std::int32_t result;
};

const SingleValue singleValues[] = {
    {0, 10, 3, 0, 9820, 768, 9820},
    {0, 1000000000, 2, 0, 0, 1750, 0},
    {20, 10000, 0, 65, 2100, -1, 1827},
    {-20, 10000, 0, 65, 2100, -1, 2373},
    {120, 10000, 0, 255, 2100, -1, -4326},
    {0, 500, 0, 65, 3189, -1, 3189},
    {20, 5000, 3, 0, 2591, 950, 2140},
    {0, 9955, 0, 0, 2104, -1, 2104},
    {0, 9865, 0, 0, 2110, -1, 2110},
    {0, 0, 4, 0, 11433, 743, 11433},
    {0, 5, 0, 0, 4239, -1, 4239},
    {0, 2000000000, 0, 0, -822, -1, -822},
    {0, 2147483647, 4, 0, -1364, 2432, -1364},
    {20, 100000000, 1, 0, 490, 1505, 350},
    {20, 400000000, 2, 0, 453, 1524, 322},
    {20, 100000000, 2, 0, 680, 1410, 499},
    {20, 10000000, 1, 0, 740, 1380, 548},
    {20, 100000, 1, 0, 1250, 1170, 978},
    {20, 10000, 1, 0, 1570, 1078, 1257},
    {20, 1000, 1, 0, 2090, 992, 1709},
    {20, 300, 3, 0, 4863, 848, 4116},
    {20, 100, 3, 0, 5430, 836, 4609},
    {20, 10, 4, 0, 10900, 752, 9435},
    {20, 2000000000, 3, 0, -978, 2239, -556},
    {-20, 100, 4, 0, 6100, 826, 7205},
    {120, 1000, 2, 127, 2490, 958, 1441},
    {120, 1000, 2, -128, 2490, 958, 679},
    {-20, 1000, 2, -128, 2490, 958, 3071},
    {10000, 0, 4, 32767, 11433, 743, 82356472},
    {-10000, 2147483647, 4, -32768, -1364, 2432, -10258644},
};

} // namespace

TEST(CalcMC, SingleValues) {
    for (const auto& v : singleValues) {
        SCOPED_TRACE(testing::Message() << "T=" << v.temperature << " R=" << v.resistance
                                        << " type=" << int{v.type} << " c=" << v.coefficient);
        EXPECT_EQ(CalcMC(v.temperature, v.resistance, v.type, v.coefficient), v.result);
        // At 0 degrees the correction vanishes, so the result is the uncorrected moisture m.
        EXPECT_EQ(CalcMC(0, v.resistance, v.type, v.coefficient), v.m);
        if (v.k >= 0) {
            // The independent evaluation passes through the same correction value K.
            EXPECT_EQ(doubleModel(v.temperature, v.resistance, v.type, v.coefficient).k, v.k);
        }
    }
}

TEST(CalcMC, ReferenceRows) {
    struct Row {
        std::int32_t temperature;
        std::uint8_t type;
        std::int16_t coefficient;
        std::int32_t results[9];
    };
    const Row rows[] = {
        {0, 3, 0, {9820, 5430, 2880, 2230, 1830, 1480, 1190, 880, 0}},
        {20, 3, 0, {8469, 4609, 2393, 1829, 1482, 1179, 926, 664, 0}},
        {-20, 3, 0, {11485, 6425, 3459, 2703, 2237, 1828, 1492, 1125, 0}},
        {120, 3, 0, {6426, 3110, 1342, 892, 620, 384, 176, 4, 0}},
        {20, 0, 65, {3654, 3045, 2436, 1827, 1479, 1174, 940, 644, 0}},
        {20, 0, 0, {4200, 3500, 2800, 2100, 1700, 1350, 1080, 740, 0}},
        {20, 1, 0, {6520, 3465, 1709, 1257, 978, 740, 548, 350, 0}},
        {20, 4, 0, {9435, 5190, 2747, 2114, 1734, 1403, 1126, 824, 0}},
    };
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < OtporPoints.size(); ++k) {
            EXPECT_EQ(CalcMC(row.temperature, OtporPoints[k], row.type, row.coefficient),
                      row.results[k])
                << "T=" << row.temperature << " type=" << int{row.type} << " k=" << k;
        }
    }
}

TEST(Interpolate, RoundsHalvesToEvenAndExtrapolates) {
    struct Case {
        std::int32_t x0, x1, y0, y1, x, expected;
    };
    const Case cases[] = {
        {0, 2, 0, 5, 1, 2},          // 2.5 -> 2
        {0, 2, 0, 7, 1, 4},          // 3.5 -> 4
        {0, 2, 0, -5, 1, -2},        // -2.5 -> -2
        {0, 2, 0, -7, 1, -4},        // -3.5 -> -4
        {0, 3, 0, 1, 1, 0},          // 0.33 -> 0
        {0, 3, 0, 2, 1, 1},          // 0.67 -> 1
        {10, 20, 100, 200, 30, 300}, // beyond x1
        {10, 20, 100, 200, 0, 0},    // before x0
        {20, 10, 200, 100, 15, 150}, // descending abscissae
        {5, 5, 42, 99, 1000, 42},    // zero width: y0, no division
        // The halfway points of the EMC curve between 1 and 10 megaohms.
        {10000, 1000, 2100, 2800, 9865, 2110},
        {10000, 1000, 2100, 2800, 9955, 2104},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Interpolate(c.x0, c.x1, c.y0, c.y1, c.x), c.expected)
            << c.x0 << " " << c.x1 << " " << c.y0 << " " << c.y1 << " " << c.x;
    }
}

TEST(Interpolate, SaturatesBeyondThe32BitRange) {
    EXPECT_EQ(Interpolate(0, 1, 0, Int32Max, 2), Int32Max);
    EXPECT_EQ(Interpolate(0, 1, 0, Int32Max, -2), Int32Min);
    EXPECT_EQ(Interpolate(Int32Min, Int32Max, Int32Min, Int32Max, 0), 0);
    EXPECT_EQ(Interpolate(Int32Max, Int32Min, Int32Min, Int32Max, Int32Max), Int32Min);
    EXPECT_EQ(Interpolate(0, 1, Int32Min, Int32Max, Int32Max), Int32Max);
}

TEST(CalcMC, BehaviourAtTheEdges) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> temperature(-10000, 10000);
    std::uniform_int_distribution<std::int32_t> coefficient(-32768, 32767);
    std::uniform_int_distribution<std::int32_t> resistance(0, Int32Max);
    for (int n = 0; n < 2000; ++n) {
        const auto type = static_cast<std::uint8_t>(n % 5);
        const auto c = static_cast<std::int16_t>(coefficient(random));
        const std::int32_t r = resistance(random);
        // At 0 degrees every type returns the calibration curve unchanged.
        EXPECT_EQ(CalcMC(0, r, type, c), doubleModel(0, r, type, c).m);
        // At the last point the moisture is 0 whatever the temperature and coefficient.
        EXPECT_EQ(CalcMC(temperature(random), 1000000000, type, c), 0);
        // EMC with coefficient 0 ignores the temperature.
        if (type == 0) {
            EXPECT_EQ(CalcMC(temperature(random), r, 0, 0), CalcMC(0, r, 0, 0));
        }
    }
    // Extrapolation: 0 kOhm gives more than the first point, beyond the last point is negative.
    for (std::uint8_t type = 0; type < 5; ++type) {
        EXPECT_GT(CalcMC(0, 0, type, 0), MCCurves[type][0]);
        EXPECT_LT(CalcMC(0, 1000000001 + 100000000, type, 0), 0);
    }
}

// Inside the domain of exact results (temperature within +-10000 degrees, resistance from 0 up,
// any coefficient) the exact model equals the double-precision evaluation.
TEST(CalcMC, EqualsTheDoubleEvaluationAcrossTheDomain) {
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<std::int32_t> temperature(-10000, 10000);
    std::uniform_int_distribution<std::int32_t> coefficient(-32768, 32767);
    std::uniform_int_distribution<std::int32_t> anyResistance(0, Int32Max);
    std::uniform_int_distribution<std::int32_t> decade(0, 9);
    for (int n = 0; n < 200000; ++n) {
        const std::int32_t t = n % 4 == 0 ? temperature(random) % 130 : temperature(random);
        // Half of the resistances are spread evenly over the decades, so small ones occur too.
        std::int32_t r = anyResistance(random);
        if (n % 2 == 0) {
            const std::int32_t top = decade(random);
            std::int32_t scale = 1;
            for (int d = 0; d < top; ++d) {
                scale *= 10;
            }
            r = std::uniform_int_distribution<std::int32_t>(0, scale)(random);
        }
        const auto type = static_cast<std::uint8_t>(random() % 5);
        const auto c = static_cast<std::int16_t>(coefficient(random));
        ASSERT_EQ(CalcMC(t, r, type, c), doubleModel(t, r, type, c).result)
            << "T=" << t << " R=" << r << " type=" << int{type} << " c=" << c;
    }
}

TEST(CalcMC, SaturatesOutsideTheDomain) {
    struct Case {
        std::int32_t temperature;
        std::int32_t resistance;
        std::uint8_t type;
        std::int16_t coefficient;
        std::int32_t expected;
    };
    const Case cases[] = {
        // m * (1 + 399257) at 100000 degrees exceeds the range.
        {100000, 0, 4, 0, Int32Max},
        {-100000, 0, 4, 0, Int32Max},
        {Int32Max, 0, 4, 32767, Int32Max},
        {Int32Min, 0, 4, -32768, Int32Max},
        // EMC: m * (1 - temperature * coefficient / 10000) far below the range.
        {1000000, 0, 0, 32767, Int32Min},
        {Int32Min, 0, 0, -32768, Int32Min},
        // A large negative resistance drives m beyond the range; at 0 degrees that is the result.
        {0, Int32Min, 0, 0, Int32Max},
        {0, Int32Min, 4, 0, Int32Max},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalcMC(c.temperature, c.resistance, c.type, c.coefficient), c.expected)
            << "T=" << c.temperature << " R=" << c.resistance << " type=" << int{c.type};
    }
}

TEST(CalcMC, NoUndefinedBehaviourForAnyInput) {
    // Run under the sanitizers: every 32-bit temperature and resistance and 16-bit coefficient.
    std::mt19937_64 random(99);
    const std::int32_t extremes[] = {Int32Min, Int32Min + 1, -1, 0, 1, Int32Max - 1, Int32Max};
    for (std::int32_t t : extremes) {
        for (std::int32_t r : extremes) {
            for (std::int16_t c : {std::int16_t{-32768}, std::int16_t{0}, std::int16_t{32767}}) {
                for (std::uint8_t type = 0; type < 5; ++type) {
                    // Identities that hold for any input: no correction at 0 degrees, and none
                    // for EMC with coefficient 0.
                    EXPECT_EQ(CalcMC(0, r, type, c), CalcMC(0, r, type, 0));
                    EXPECT_EQ(CalcMC(t, r, 0, 0), CalcMC(0, r, 0, 0));
                    CalcMC(t, r, type, c);
                }
            }
        }
    }
    for (int n = 0; n < 100000; ++n) {
        const auto t = static_cast<std::int32_t>(random());
        const auto r = static_cast<std::int32_t>(random());
        const auto c = static_cast<std::int16_t>(random());
        const auto type = static_cast<std::uint8_t>(random() % 5);
        const std::int32_t v = CalcMC(t, r, type, c);
        // Where the temperature is moderate and the resistance not negative, the value is exact.
        if (t >= -10000 && t <= 10000 && r >= 0) {
            ASSERT_EQ(v, doubleModel(t, r, type, c).result);
        }
    }
}

TEST(CalcMC, TypeOutsideTheTablesGivesZero) {
    for (int type : {5, 6, 100, 255}) {
        EXPECT_EQ(CalcMC(20, 1000, static_cast<std::uint8_t>(type), 0), 0);
        EXPECT_EQ(CalcMC(Int32Max, Int32Min, static_cast<std::uint8_t>(type), -32768), 0);
    }
}
