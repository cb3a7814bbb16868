// The columns found by the names in a header row.
#include "HeaderColumns.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using fmc::convert::HeaderColumns;
using Role = HeaderColumns::Role;

TEST(HeaderColumns, NamesInSerbianOrEnglishAnyCaseWithUnits) {
    struct Case {
        std::vector<std::string> fields;
        std::optional<std::size_t> resistance, temperature, type, coefficient;
        int unitExponent;
    };
    const std::optional<std::size_t> none;
    const Case cases[] = {
        {{"otpor", "temp", "tip", "koef"}, 0, 1, 2, 3, 0},
        {{"Vreme", "OTPOR", "Temperatura", "Tip"}, 1, 2, 3, none, 0},
        {{"Time", "Resistance", "Temperature", "Type", "Coefficient"}, 1, 2, 3, 4, 0},
        {{" resistance ", "coef"}, 0, none, none, 1, 0},
        {{"Otpornost (kΩ)", "Temp (°C)"}, 0, 1, none, none, 0},
        {{"Resistance (MOhm)", "Temperature [°C]"}, 0, 1, none, none, 3},
        {{"otpor [G]"}, 0, none, none, none, 6},
        {{"Resistance (Ohm)", "temp (C)", "koeficijent"}, 0, 1, none, 2, -3},
        {{"otpor ()"}, 0, none, none, none, 0},
        // Only whole names count: no prefixes, no other words.
        {{"otpori", "temp2", "tipovi", "otpor"}, 3, none, none, none, 0},
    };
    for (const auto& c : cases) {
        const auto header = HeaderColumns::Find(c.fields);
        SCOPED_TRACE(testing::PrintToString(c.fields));
        EXPECT_TRUE(header.Recognised());
        EXPECT_EQ(header.Problem(), "");
        EXPECT_EQ(header.Column(Role::Resistance), c.resistance);
        EXPECT_EQ(header.Column(Role::Temperature), c.temperature);
        EXPECT_EQ(header.Column(Role::Type), c.type);
        EXPECT_EQ(header.Column(Role::Coefficient), c.coefficient);
        EXPECT_EQ(header.ResistanceUnitExponent(), c.unitExponent);
    }
}

TEST(HeaderColumns, WithoutResistanceColumnNotRecognised) {
    const std::vector<std::vector<std::string>> headers = {
        {}, {""}, {"temp", "tip"}, {"2800", "20", "3"}, {"otpor;temp;tip"}, {"R", "T"}};
    for (const auto& fields : headers) {
        EXPECT_FALSE(HeaderColumns::Find(fields).Recognised()) << testing::PrintToString(fields);
    }
}

TEST(HeaderColumns, UnusableHeadersSayWhy) {
    struct Case {
        std::vector<std::string> fields;
        std::string problem;
    };
    const Case cases[] = {
        {{"otpor", "temp", "Temperature"}, "dve kolone za temperaturu: 2. i 3."},
        {{"otpor", "resistance"}, "dve kolone za otpor: 1. i 2."},
        {{"otpor (mV)", "temp"}, "nepoznata jedinica otpora u zaglavlju: \"mV\""},
        {{"otpor", "temp (°F)"}, "temperatura u zaglavlju nije u °C: \"°F\""},
    };
    for (const auto& c : cases) {
        const auto header = HeaderColumns::Find(c.fields);
        EXPECT_TRUE(header.Recognised());
        EXPECT_EQ(header.Problem(), c.problem);
    }
}
