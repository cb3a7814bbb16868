// The values read from the cells of a log: units, decimal marks, rounding, and the reasons for
// cells that cannot be read.
#include "CellReading.h"
#include "Moisture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

using namespace fmc::convert;

namespace {

struct ResistanceCase {
    std::string_view cell;
    bool commaIsDecimal;
    std::int32_t kiloOhms;
    RowProblem problem;
};

} // namespace

TEST(ReadResistance, UnitsDecimalMarksAndRounding) {
    const ResistanceCase cases[] = {
        // The units a meter or a person writes, with and without a blank.
        {"2800k", true, 2800, RowProblem::None},
        {"2800 K", true, 2800, RowProblem::None},
        {"2,8 M", true, 2800, RowProblem::None},
        {"2.8MΩ", true, 2800, RowProblem::None},
        {"2.8 M\xE2\x84\xA6", true, 2800, RowProblem::None}, // the ohm sign, not omega
        {"15 G", true, 15000000, RowProblem::None},
        {"470 kOhm", true, 470, RowProblem::None},
        {"470 kohms", true, 470, RowProblem::None},
        {"1.5 GOhm", true, 1500000, RowProblem::None},
        {"2800000 Ω", true, 2800, RowProblem::None},
        {"2800000 ohm", true, 2800, RowProblem::None},
        {"  2800  ", true, 2800, RowProblem::None},            // a bare number is in kilo-ohms
        {"+2.80000000E+06 Ohm", true, 2800, RowProblem::None}, // as a logging multimeter writes
        {"2.8e3", true, 2800, RowProblem::None},
        {".5M", true, 500, RowProblem::None},
        {"0", true, 0, RowProblem::None},
        {"-0", true, 0, RowProblem::None},
        {"2147483647", true, 2147483647, RowProblem::None},
        {"2147.483647 G", true, 2147483647, RowProblem::None},
        // Whole kilo-ohms, halves to even.
        {"2.5", true, 2, RowProblem::None},
        {"3.5", true, 4, RowProblem::None},
        {"2.5000001", true, 3, RowProblem::None},
        {"2.4999999", true, 2, RowProblem::None},
        {"0.5", true, 0, RowProblem::None},
        {"1500 Ω", true, 2, RowProblem::None},
        {"2500 Ω", true, 2, RowProblem::None},
        {"0.0000001 M", true, 0, RowProblem::None},
        {"1e-300", true, 0, RowProblem::None},
        // A comma is a decimal mark only where it is no field separator.
        {"2,8 M", false, 0, RowProblem::ResistanceNotNumber},
        {"2,8", true, 3, RowProblem::None},
        // Not numbers, or numbers that run on.
        {"abc", true, 0, RowProblem::ResistanceNotNumber},
        {"NaN", true, 0, RowProblem::ResistanceNotNumber},
        {"inf", true, 0, RowProblem::ResistanceNotNumber},
        {"-inf", true, 0, RowProblem::ResistanceNotNumber},
        {"M", true, 0, RowProblem::ResistanceNotNumber},
        {".", true, 0, RowProblem::ResistanceNotNumber},
        {"2 800", true, 0, RowProblem::ResistanceNotNumber},
        {"2.8.1", true, 0, RowProblem::ResistanceNotNumber},
        {"2,8.1", true, 0, RowProblem::ResistanceNotNumber},
        {"--5", true, 0, RowProblem::ResistanceNotNumber},
        {"2.8 %", true, 0, RowProblem::ResistanceNotNumber},
        {"1\"000", true, 0, RowProblem::ResistanceNotNumber},
        // Units that are none, or not resistance units.
        {"2.8 m", true, 0, RowProblem::ResistanceUnit}, // milli- or mega-? neither is taken
        {"2.8 MV", true, 0, RowProblem::ResistanceUnit},
        {"2.8 kΩx", true, 0, RowProblem::ResistanceUnit},
        {"2.8e", true, 0, RowProblem::ResistanceUnit},
        // Signs and sizes the model does not take.
        {"-1", true, 0, RowProblem::ResistanceNegative},
        {"-0.3", true, 0, RowProblem::ResistanceNegative}, // would round to zero
        {"-2.8 M", true, 0, RowProblem::ResistanceNegative},
        {"2147483648", true, 0, RowProblem::ResistanceTooLarge},
        {"2147483647.5", true, 0, RowProblem::ResistanceTooLarge}, // rounds to 2^31
        {"2147483647.4", true, 2147483647, RowProblem::None},
        {"2148 G", true, 0, RowProblem::ResistanceTooLarge},
        {"1e10", true, 0, RowProblem::ResistanceTooLarge},
        {"1e999999999999", true, 0, RowProblem::ResistanceTooLarge},
        {"99999999999999999999999999999999", true, 0, RowProblem::ResistanceTooLarge},
        {"", true, 0, RowProblem::ResistanceMissing},
        {"   ", true, 0, RowProblem::ResistanceMissing},
    };
    for (const auto& c : cases) {
        const auto read = ReadResistance(c.cell, c.commaIsDecimal, 0);
        EXPECT_EQ(read.problem, c.problem) << '"' << c.cell << '"';
        if (c.problem == RowProblem::None) {
            EXPECT_EQ(read.value, c.kiloOhms) << '"' << c.cell << '"';
        }
    }
}

TEST(ReadResistance, BareNumberInTheUnitOfTheHeader) {
    EXPECT_EQ(ReadResistance("2.8", true, 3).value, 2800);      // header "(MΩ)"
    EXPECT_EQ(ReadResistance("2800000", true, -3).value, 2800); // header "(Ohm)"
    EXPECT_EQ(ReadResistance("2.8 k", true, 3).value, 3);       // a unit in the cell wins
    EXPECT_EQ(ReadResistance("2.8", true, 6).value, 2800000);   // header "[G]"
}

TEST(ReadTemperature, WholeDegreesHalvesToEven) {
    struct Case {
        std::string_view cell;
        bool commaIsDecimal;
        std::int32_t degrees;
        RowProblem problem;
    };
    const Case cases[] = {
        {"20", true, 20, RowProblem::None},
        {" -5 ", true, -5, RowProblem::None},
        {"20.5", true, 20, RowProblem::None},
        {"21.5", true, 22, RowProblem::None},
        {"20,5", true, 20, RowProblem::None},
        {"-20.5", true, -20, RowProblem::None},
        {"-21.5", true, -22, RowProblem::None},
        {"-0.4", true, 0, RowProblem::None},
        {"19.51", true, 20, RowProblem::None},
        // Digits far beyond those kept still decide a half.
        {"20.50000000000000000000000001", true, 21, RowProblem::None},
        {"20.50000000000000000000000000", true, 20, RowProblem::None},
        {"21.49999999999999999999999999", true, 21, RowProblem::None},
        {"0.00000000000000000000000000215e27", true, 2, RowProblem::None},
        {"0.000000000000000000000000000025e30", true, 25, RowProblem::None},
        {"000000000000000000000000000000000020", true, 20, RowProblem::None},
        {"20 °C", true, 20, RowProblem::None},
        {"20°C", true, 20, RowProblem::None},
        {"20 ºC", true, 20, RowProblem::None},
        {"20 ℃", true, 20, RowProblem::None},
        {"20C", true, 20, RowProblem::None},
        {"2147483647", true, 2147483647, RowProblem::None},
        {"-2147483648", true, -2147483648, RowProblem::None},
        {"20,5", false, 0, RowProblem::TemperatureNotNumber},
        {"20 °F", true, 0, RowProblem::TemperatureNotNumber},
        {"20 K", true, 0, RowProblem::TemperatureNotNumber},
        {"warm", true, 0, RowProblem::TemperatureNotNumber},
        {"nan", true, 0, RowProblem::TemperatureNotNumber},
        {"2147483648", true, 0, RowProblem::TemperatureOutOfRange},
        {"2147483647.5", true, 0, RowProblem::TemperatureOutOfRange},
        {"-2147483648.5", true, -2147483648, RowProblem::None}, // halves to even
        {"-2147483649", true, 0, RowProblem::TemperatureOutOfRange},
        {"1e20", true, 0, RowProblem::TemperatureOutOfRange},
        {"", true, 0, RowProblem::TemperatureMissing},
    };
    for (const auto& c : cases) {
        const auto read = ReadTemperature(c.cell, c.commaIsDecimal);
        EXPECT_EQ(read.problem, c.problem) << '"' << c.cell << '"';
        if (c.problem == RowProblem::None) {
            EXPECT_EQ(read.value, c.degrees) << '"' << c.cell << '"';
        }
    }
}

TEST(ReadType, EmcOrWoodGroup) {
    struct Case {
        std::string_view cell;
        std::uint8_t type;
        RowProblem problem;
    };
    const Case cases[] = {
        {"EMC", 0, RowProblem::None},        {"emc", 0, RowProblem::None},
        {" Emc ", 0, RowProblem::None},      {"1", 1, RowProblem::None},
        {"4", 4, RowProblem::None},          {"0", 0, RowProblem::TypeUnknown},
        {"5", 0, RowProblem::TypeUnknown},   {"01", 0, RowProblem::TypeUnknown},
        {"1.0", 0, RowProblem::TypeUnknown}, {"EMC2", 0, RowProblem::TypeUnknown},
        {"", 0, RowProblem::TypeMissing},
    };
    for (const auto& c : cases) {
        const auto read = ReadType(c.cell);
        EXPECT_EQ(read.problem, c.problem) << '"' << c.cell << '"';
        EXPECT_EQ(read.value, c.type) << '"' << c.cell << '"';
    }
}

TEST(ReadCoefficient, HundredthsWithinTheRangeOfTheType) {
    struct Case {
        std::string_view cell;
        std::uint8_t type;
        std::int16_t hundredths;
        RowProblem problem;
    };
    const Case cases[] = {
        {"0.65", 0, 65, RowProblem::None},
        {"0,65", 0, 65, RowProblem::None},
        {"0.650", 0, 65, RowProblem::None}, // trailing zeros are no decimals
        {"2.55", 0, 255, RowProblem::None},
        {"0", 0, 0, RowProblem::None},
        {"2.56", 0, 0, RowProblem::CoefficientRangeEmc},
        {"-0.01", 0, 0, RowProblem::CoefficientRangeEmc},
        {"-1.28", 2, -128, RowProblem::None},
        {"1.27", 3, 127, RowProblem::None},
        {"1.28", 1, 0, RowProblem::CoefficientRangeGroup},
        {"-1.29", 4, 0, RowProblem::CoefficientRangeGroup},
        {"327.68", 4, 0, RowProblem::CoefficientRangeGroup}, // would wrap in 16 bits
        {"1e30", 0, 0, RowProblem::CoefficientRangeEmc},
        {"0.655", 0, 0, RowProblem::CoefficientDecimals},
        {"0.65 %", 0, 0, RowProblem::CoefficientNotNumber},
        {"x", 0, 0, RowProblem::CoefficientNotNumber},
    };
    for (const auto& c : cases) {
        const auto read = ReadCoefficient(c.cell, true, c.type);
        EXPECT_EQ(read.problem, c.problem) << '"' << c.cell << "\" type " << int{c.type};
        EXPECT_EQ(read.value, c.hundredths) << '"' << c.cell << "\" type " << int{c.type};
    }
}

// A reading without a coefficient takes the one the window sets for its type, which the row's own
// range check must accept.
TEST(CoefficientRange, InitialAsTheWindowSetsItAndAccepted) {
    EXPECT_EQ(fmc::CoefficientRangeOf(0).initial, 65);
    for (std::uint8_t type = 0; type <= 4; ++type) {
        const auto& range = fmc::CoefficientRangeOf(type);
        EXPECT_EQ(range.initial, type == 0 ? 65 : 0) << "type " << int{type};
        EXPECT_EQ(CoefficientProblem(type, range.initial), RowProblem::None)
            << "type " << int{type};
    }
}

// Where the decimal mark may be a comma (";" or tab between fields), a point before exactly three
// digits may group thousands as well as mark decimals: such a number is read as the column's other
// cells show the point (a decimal comma elsewhere: it groups; a point with one, two, four or more
// decimals: it marks decimals), and refused where they do not tell.
TEST(ReadResistance, PointBeforeThreeDigitsFollowsTheColumn) {
    using Mark = DecimalMark;
    struct Case {
        std::string_view cell;
        Mark column; // what the column's other cells show
        std::int32_t kiloOhms;
        RowProblem problem;
        Mark shown; // what this cell shows, for the other cells
    };
    const Case cases[] = {
        // The column does not tell: refused, never guessed.
        {"1.500", Mark::None, 0, RowProblem::ResistanceAmbiguous, Mark::None},
        {"2.800", Mark::None, 0, RowProblem::ResistanceAmbiguous, Mark::None},
        {"1.500.000", Mark::None, 0, RowProblem::ResistanceAmbiguous, Mark::None},
        {"-1.500", Mark::None, 0, RowProblem::ResistanceAmbiguous, Mark::None},
        {"1.500 M", Mark::None, 0, RowProblem::ResistanceAmbiguous, Mark::None},
        {"\"1.500\"", Mark::None, 0, RowProblem::ResistanceNotNumber, Mark::None},
        // A decimal comma elsewhere in the column: the points group thousands.
        {"1.500", Mark::Comma, 1500, RowProblem::None, Mark::None},
        {"2.800 k", Mark::Comma, 2800, RowProblem::None, Mark::None},
        {"1.500.000", Mark::Comma, 1500000, RowProblem::None, Mark::None},
        {"1.500 M", Mark::Comma, 1500000, RowProblem::None, Mark::None},
        {"999.999.999", Mark::Comma, 999999999, RowProblem::None, Mark::None},
        // A decimal point elsewhere: "1.500" is one and a half; several points cannot be decimals.
        {"1.500", Mark::Point, 2, RowProblem::None, Mark::None},
        {"2.800 M", Mark::Point, 2800, RowProblem::None, Mark::None},
        {"1.500.000", Mark::Point, 0, RowProblem::ResistanceAmbiguous, Mark::None},
        // The cell tells by itself, whatever the column shows.
        {"1.500,5", Mark::None, 1500, RowProblem::None, Mark::Comma}, // halves to even
        {"1.500,5", Mark::Point, 1500, RowProblem::None, Mark::Comma},
        {"1.234.567,8 Ω", Mark::None, 1235, RowProblem::None, Mark::Comma},
        {"2,8", Mark::None, 3, RowProblem::None, Mark::Comma},
        {"2.8", Mark::Comma, 3, RowProblem::None, Mark::Point},
        {"2.85", Mark::None, 3, RowProblem::None, Mark::Point},
        {"2.8500", Mark::None, 3, RowProblem::None, Mark::Point},
        {"0.500 M", Mark::None, 500, RowProblem::None, Mark::Point},   // no group begins with 0
        {"1500.000", Mark::None, 1500, RowProblem::None, Mark::Point}, // nor has four digits
        {"1.500e3", Mark::None, 1500, RowProblem::None, Mark::Point},  // nor an exponent
        {"1500", Mark::None, 1500, RowProblem::None, Mark::None},
        // Points and groups that are neither.
        {"1.50.000", Mark::Comma, 0, RowProblem::ResistanceNotNumber, Mark::None},
        {"1.500.00", Mark::Comma, 0, RowProblem::ResistanceNotNumber, Mark::None},
        {"1.5000", Mark::Comma, 2, RowProblem::None, Mark::Point},
        {"1.500,", Mark::Comma, 0, RowProblem::ResistanceNotNumber, Mark::None},
        {"1.500,5,5", Mark::Comma, 0, RowProblem::ResistanceNotNumber, Mark::None},
    };
    for (const auto& c : cases) {
        const auto read = ReadResistance(c.cell, true, 0, c.column);
        const std::string trace =
            '"' + std::string(c.cell) + "\" column " + std::to_string(static_cast<int>(c.column));
        EXPECT_EQ(read.problem, c.problem) << trace;
        EXPECT_EQ(read.value, c.kiloOhms) << trace;
        if (c.problem == RowProblem::None) {
            EXPECT_EQ(read.mark, c.shown) << trace;
        }
    }
    // Where the comma separates fields, the point is the only decimal mark.
    EXPECT_EQ(ReadResistance("1.500", false, 0).value, 2);
    EXPECT_EQ(ReadResistance("1.500", false, 0).problem, RowProblem::None);
}

TEST(ReadTemperatureAndCoefficient, PointBeforeThreeDigitsFollowsTheColumn) {
    EXPECT_EQ(ReadTemperature("20.500", true).problem, RowProblem::TemperatureAmbiguous);
    EXPECT_EQ(ReadTemperature("20.500", true, DecimalMark::Point).value, 20);
    EXPECT_EQ(ReadTemperature("1.200", true, DecimalMark::Comma).value, 1200);
    EXPECT_EQ(ReadTemperature("20.500", false).value, 20);
    EXPECT_EQ(ReadCoefficient("1.270", true, 1).problem, RowProblem::CoefficientAmbiguous);
    EXPECT_EQ(ReadCoefficient("1.270", true, 1, DecimalMark::Point).value, 127);
    EXPECT_EQ(ReadCoefficient("0.650", true, 0).value, 65); // no group begins with 0
}

namespace {

// A random cell near the shape most cells of a log have: a sign now and then, digits, a decimal
// mark, more digits, a unit letter with or without a blank, and now and then something that makes
// it another shape (too many digits, a second mark, an exponent, a percent sign, a degree).
std::string randomNumberCell(std::mt19937& random) {
    const auto pick = [&random](std::string_view from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    const auto digits = [&](int most) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(0, most)(random);
        for (int i = 0; i < count; ++i) {
            text += pick("0123456789");
        }
        return text;
    };
    std::string cell;
    if (random() % 6 == 0) {
        cell += pick("-+");
    }
    cell += digits(random() % 8 == 0 ? 12 : 5);
    if (random() % 2 == 0) {
        cell += pick(".,");
        cell += digits(random() % 8 == 0 ? 11 : 4);
    }
    switch (random() % 12) {
    case 0:
        cell += pick(".,eE%");
        cell += digits(2);
        break;
    case 1:
        cell += " ";
        [[fallthrough]];
    case 2:
        cell += pick("kKMGmx");
        break;
    case 3:
        cell += "\xC2\xB0"
                "C";
        break;
    default:
        break;
    }
    return cell;
}

} // namespace

// The usual cells are read at once, every other one by the general reader. A blank before a cell
// leaves the value as it is but sends the cell to the general reader: so each random cell read
// both ways must give the same value, problem and mark, whatever the decimal marks.
TEST(CellReading, UsualCellsReadAsTheGeneralReaderReadsThem) {
    std::mt19937 random(20261218);
    const auto same = [](const auto& a, const auto& b, const std::string& cell) {
        EXPECT_EQ(a.value, b.value) << '"' << cell << '"';
        EXPECT_EQ(a.problem, b.problem) << '"' << cell << '"';
        EXPECT_EQ(a.mark, b.mark) << '"' << cell << '"';
    };
    constexpr AirCellProblems Air = {RowProblem::HumidityMissing, RowProblem::HumidityNotNumber,
                                     RowProblem::HumidityAmbiguous};
    for (int i = 0; i < 200000; ++i) {
        const std::string cell = randomNumberCell(random);
        const std::string blank = " " + cell;
        const bool comma = random() % 4 != 0;
        const auto column = static_cast<DecimalMark>(random() % 3);
        const int unit = static_cast<int>(random() % 4) * 3 - 3;
        same(ReadResistance(cell, comma, unit, column), ReadResistance(blank, comma, unit, column),
             cell);
        same(ReadTemperature(cell, comma, column), ReadTemperature(blank, comma, column), cell);
        const bool humidity = random() % 2 == 0;
        same(ReadAirValue(cell, comma, humidity, Air, column),
             ReadAirValue(blank, comma, humidity, Air, column), cell);
        const auto type = static_cast<std::uint8_t>(random() % 5);
        same(ReadCoefficient(cell, comma, type, column),
             ReadCoefficient(blank, comma, type, column), cell);
        if (HasFailure()) {
            return;
        }
    }
}
