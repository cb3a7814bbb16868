// Whole logs through the converter: every row back in its place with the moisture and a note, the
// rows that cannot be converted with the reason, and the inputs that are refused.
#include "Converter.h"

#include "ConvertInPieces.h"

#include "Moisture.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace fmc::convert;

namespace {

// Converts an input handed over in pieces of `piece` bytes.
fmc::test::Conversion convert(std::string_view input, const ConvertOptions& options = {},
                              std::size_t piece = std::string_view::npos) {
    // With the default piece, the largest value of its type, the input is not cut up; smaller
    // pieces put cuts inside numbers, quotes and multi-byte characters.
    return fmc::test::ConvertInPieces(input, options, piece);
}

// The type is an index: 0 is what a cell writes as EMC, while 1 and up are written as the digit
// itself. The coefficient and the separator keep their defaults, so a caller that needs those sets
// them on the result.
ConvertOptions withTypeAndTemperature(std::uint8_t type, std::int32_t temperature) {
    ConvertOptions options;
    options.type = type;
    options.temperature = temperature;
    return options;
}

// One input with the exact bytes expected back. The lines in failedLines are counted from 1 with
// the header included, and an entry may list fewer than `failed` says. The entries below are
// filled by position, so a new member has to be added to each of them in the same place.
struct Log {
    const char* name;
    std::string input;
    ConvertOptions options;
    std::string output;
    std::uint64_t rows;
    std::uint64_t failed;
    std::vector<std::uint64_t> failedLines;
};

// Logs as kiln monitors, meters and people write them. The moisture figures are the model's values
// at the calibration points and halfway roundings, shown with one decimal.
std::vector<Log> logs() {
    std::vector<Log> list;
    // A bare resistance is in kilo-ohms, so the last row's 100 is 100 kΩ, and 10 M and 10000k are
    // the same resistance. Temperatures are rounded to whole degrees with halves going to the even
    // one: -20,5 counts as -20 and gives the same 23,7 as the row with -20 in the log about
    // missing columns. A row out of range still has its moisture and is not a failed one.
    list.push_back({"kiln monitor: semicolons, decimal commas, mixed units, Serbian header",
                    "Vreme;Otpor;Temp;Tip\n"
                    "2024-03-01 06:00;10 M;20;EMC\n"
                    "2024-03-01 07:00;10000k;-20,5;EMC\n"
                    "2024-03-01 08:00;5 MΩ;20,5;3\n"
                    "2024-03-01 09:00;\"0,1 G\";20;1\n"
                    "2024-03-01 10:00;100 G;19,6;1\n"
                    "2024-03-01 11:00;100;20;3\n",
                    {},
                    "Vreme;Otpor;Temp;Tip;vlaga;napomena\n"
                    "2024-03-01 06:00;10 M;20;EMC;18,3;\n"
                    "2024-03-01 07:00;10000k;-20,5;EMC;23,7;\n"
                    "2024-03-01 08:00;5 MΩ;20,5;3;21,4;\n"
                    "2024-03-01 09:00;\"0,1 G\";20;1;9,8;\n"
                    "2024-03-01 10:00;100 G;19,6;1;3,5;ispod opsega\n"
                    "2024-03-01 11:00;100;20;3;46,1;iznad opsega\n",
                    6,
                    0,
                    {}});
    // The unit in the header applies to bare numbers, so 1 is 1 MΩ here. An empty coefficient with
    // EMC means 0.65, which is why the last two rows agree on 18.3. The last row comes without a
    // line break and leaves with the CR LF of the others. Even the impossible -43.3 is written out
    // with a note, since only input that cannot be read counts as failed.
    list.push_back({"English header with units, commas, coefficient column, CR LF",
                    "Time,Resistance (MOhm),Temperature (°C),Type,Coefficient\r\n"
                    "12:00,1,120,2,1.27\r\n"
                    "12:01,1,120,2,-1.28\r\n"
                    "12:02,1,-20,2,-1.28\r\n"
                    "12:03,10,120,EMC,2.55\r\n"
                    "12:04,10,20,emc,\r\n"
                    "12:05,10,20,EMC,0.650",
                    {},
                    "Time,Resistance (MOhm),Temperature (°C),Type,Coefficient,vlaga,napomena\r\n"
                    "12:00,1,120,2,1.27,14.4,\r\n"
                    "12:01,1,120,2,-1.28,6.8,ispod opsega\r\n"
                    "12:02,1,-20,2,-1.28,30.7,iznad opsega\r\n"
                    "12:03,10,120,EMC,2.55,-43.3,ispod opsega\r\n"
                    "12:04,10,20,emc,,18.3,\r\n"
                    "12:05,10,20,EMC,0.650,18.3,\r\n",
                    6,
                    0,
                    {}});
    // The unit in the cell decides: 1.0E+07 ohms are 10000 kΩ, which gives 12.6, the figure that
    // the log with lone CR breaks has for 10000 at the same type and temperature. The numbers show
    // a decimal point, so the moisture is written with one although tabs separate the fields.
    list.push_back({"logging multimeter: tabs, ohms in exponent notation, type and temperature "
                    "given",
                    "Reading\tResistance\n"
                    "1\t+1.00000000E+07 Ohm\n"
                    "2\t+1.00000000E+06 Ohm\n",
                    withTypeAndTemperature(1, 20),
                    "Reading\tResistance\tvlaga\tnapomena\n"
                    "1\t+1.00000000E+07 Ohm\t12.6\t\n"
                    "2\t+1.00000000E+06 Ohm\t17.1\t\n",
                    2,
                    0,
                    {}});
    list.push_back({"byte-order mark, quoted fields with separators and line breaks",
                    "\xEF\xBB\xBFotpor,temp,tip,napomena\n"
                    "\"10000\",20,EMC,\"suvo, spremno\"\n"
                    "\"1000\",\"20\",1,\"dva\nreda\"\n"
                    "\"1\"\"000\",20,1,\n",
                    {},
                    "\xEF\xBB\xBFotpor,temp,tip,napomena,vlaga,napomena\n"
                    "\"10000\",20,EMC,\"suvo, spremno\",18.3,\n"
                    "\"1000\",\"20\",1,\"dva\nreda\",17.1,\n"
                    "\"1\"\"000\",20,1,,,otpor nije broj\n",
                    3,
                    1,
                    {5}});
    // Twelve rows fail but only the first five line numbers are kept, while `failed` goes on
    // counting. Surplus fields are an error only when they hold something: the row ending in ";;"
    // is converted, its moisture following the surplus empty fields. The blank line is copied and
    // is not a row, hence 13 rows. The unclosed field is given its closing quote in the output,
    // otherwise the added cells would become part of it.
    list.push_back({"broken rows keep their places",
                    "otpor;temp;tip\n"
                    ";20;3\n"
                    "abc;20;3\n"
                    "-5;20;3\n"
                    "3 T;20;3\n"
                    "3000000 G;20;3\n"
                    "1000;;3\n"
                    "1000;hot;3\n"
                    "1000;99999999999;3\n"
                    "1000;20;\n"
                    "1000;20;7\n"
                    "1000;20;3;extra\n"
                    "1000;20;3;;\n"
                    "\n"
                    "\"1000;20;3\n",
                    {},
                    "otpor;temp;tip;vlaga;napomena\n"
                    ";20;3;;nema otpora\n"
                    "abc;20;3;;otpor nije broj\n"
                    "-5;20;3;;otpor je negativan\n"
                    "3 T;20;3;;nepoznata jedinica otpora\n"
                    "3000000 G;20;3;;otpor je prevelik\n"
                    "1000;;3;;nema temperature\n"
                    "1000;hot;3;;temperatura nije broj\n"
                    "1000;99999999999;3;;temperatura je van opsega\n"
                    "1000;20;;;nema tipa\n"
                    "1000;20;7;;nepoznat tip\n"
                    "1000;20;3;extra;;više polja nego u zaglavlju\n"
                    "1000;20;3;;;23,9;\n"
                    "\n"
                    "\"1000;20;3\n\";;nezatvoreni navodnici\n",
                    13,
                    12,
                    {2, 3, 4, 5, 6}});
    // The option stands in for a column that is absent and for a cell that is empty, but a filled
    // cell wins: the first row is taken at 20 degrees, the second at its own -20.
    list.push_back({"missing columns from the options; empty cells too",
                    "otpor,temp\n10000,\n10000,-20\n",
                    withTypeAndTemperature(0, 20),
                    "otpor,temp,vlaga,napomena\n10000,,18.3,\n10000,-20,23.7,\n",
                    2,
                    0,
                    {}});
    {
        // The option holds hundredths, so -128 is a coefficient of -1.28.
        ConvertOptions options = withTypeAndTemperature(2, 120);
        options.coefficient = -128;
        // The limits of the coefficient depend on the type of the row, so they can only be checked
        // row by row: -1.28 is accepted for type 2 in the first row and refused for EMC in the
        // third. The second row's own 1.27 replaces the option.
        list.push_back({"coefficient from the options",
                        "otpor,tip,koef\n1000,,\n1000,2,1.27\n1000,EMC,\n",
                        options,
                        "otpor,tip,koef,vlaga,napomena\n"
                        "1000,,,6.8,ispod opsega\n"
                        "1000,2,1.27,14.4,\n"
                        "1000,EMC,,,koeficijent van opsega za EMC\n",
                        3,
                        1,
                        {4}});
    }
    // A log without rows is accepted, not refused: the header gets its two columns and keeps its
    // CR LF.
    list.push_back(
        {"header only", "otpor;temp;tip\r\n", {}, "otpor;temp;tip;vlaga;napomena\r\n", 0, 0, {}});
    // The header has no separator to go by, and a comma would cut "2,8 M" in two. The semicolon is
    // taken, which leaves the comma free to be the decimal mark in the moisture as well.
    list.push_back({"a single column: the separator that splits no row",
                    "otpor\n2,8 M\n10 M\n",
                    withTypeAndTemperature(0, 20),
                    "otpor;vlaga;napomena\n2,8 M;23,1;\n10 M;18,3;\n",
                    2,
                    0,
                    {}});
    // A CR with no LF after it ends a row, and the converter uses the same break to end the last
    // row.
    list.push_back({"lone CR line breaks, last row without one",
                    "otpor,temp,tip\r10000,20,1\r1000,20,1",
                    {},
                    "otpor,temp,tip,vlaga,napomena\r10000,20,1,12.6,\r1000,20,1,17.1,\r",
                    2,
                    0,
                    {}});
    {
        ConvertOptions options;
        options.separator = ',';
        // With the comma separating fields, a decimal comma is not read even inside quotes, so
        // "2,8 M" is no number. The temperature cell is "20;5", which is no number either, but the
        // resistance is judged first and a row carries one reason.
        list.push_back({"separator given: a semicolon is no separator then",
                        "otpor,temp,tip\n\"2,8 M\",20;5,1\n",
                        options,
                        "otpor,temp,tip,vlaga,napomena\n\"2,8 M\",20;5,1,,otpor nije broj\n",
                        1,
                        1,
                        {2}});
    }
    return list;
}

} // namespace

TEST(Converter, RealLookingLogs) {
    for (const auto& log : logs()) {
        SCOPED_TRACE(log.name);
        const auto result = convert(log.input, log.options);
        // A refused input would make the comparisons below pointless, so the test stops here and
        // prints the reason.
        ASSERT_TRUE(result.accepted) << result.problem;
        EXPECT_EQ(result.output, log.output);
        EXPECT_EQ(result.stats.rows, log.rows);
        EXPECT_EQ(result.stats.failed, log.failed);
        EXPECT_EQ(result.stats.firstFailedLines, log.failedLines);
    }
}

// The output does not depend on how the input arrives, nor on how much of it the separator is
// detected on.
TEST(Converter, PiecesAndDetectionWindowDoNotMatter) {
    for (const auto& log : logs()) {
        SCOPED_TRACE(log.name);
        // Pieces of one byte split CR from LF, the byte-order mark, the two bytes of Ω and a
        // doubled quote, so state has to carry over from one piece to the next.
        for (const std::size_t piece : {1u, 2u, 7u, 64u}) {
            const auto result = convert(log.input, log.options, piece);
            EXPECT_EQ(result.output, log.output) << "pieces of " << piece;
        }
        // A window that ends after the header row still finds the header.
        ConvertOptions options = log.options;
        // The 2 takes in the line break and one byte more: the LF of a CR LF, or the first byte of
        // the next line. The header row is therefore known to be complete. Each log needs a line
        // break, or the search would find nothing and the sum would wrap around.
        options.detectionWindow = log.input.find_first_of("\r\n") + 2;
        for (const std::size_t piece : {1u, 5u, 1000u}) {
            const auto result = convert(log.input, options, piece);
            // The comparison is with the same short window, not with log.output, because less text
            // may lead to another choice. In the single-column log the window ends at "2", before
            // the comma that rules out the comma as separator.
            const auto whole = convert(log.input, options);
            EXPECT_EQ(result.output, whole.output) << "window, pieces of " << piece;
        }
    }
}

TEST(Converter, RefusedInputsSayWhy) {
    struct Case {
        const char* name;
        std::string input;
        ConvertOptions options;
        std::string problemStart; // and every refusal without a header names the columns
        bool namesColumns;
    };
    // A line of spaces counts as empty. A header is recognised by its resistance column, so
    // "temp;tip" is not one, and with the wrong separator "otpor;temp;tip" is a single cell that
    // names no column. Once the header is found, the message is about the column at fault and need
    // not list the names.
    const Case cases[] = {
        {"empty file", "", {}, "ulaz je prazan", true},
        {"only line breaks", "\r\n\n  \n", {}, "ulaz je prazan", true},
        {"no header row", "10000,20,EMC\n1000,20,3\n", {}, "nije pronađeno zaglavlje", true},
        {"no resistance column", "temp;tip\n20;3\n", {}, "nije pronađeno zaglavlje", true},
        {"wrong separator given", "otpor;temp;tip\n",
         [] {
             ConvertOptions options;
             options.separator = ',';
             return options;
         }(),
         "nije pronađeno zaglavlje", true},
        {"no temperature column and no option",
         "otpor,tip\n1,1\n",
         {},
         "nema kolone temperature",
         false},
        {"no type column and no option", "otpor,temp\n1,1\n", {}, "nema kolone tipa", false},
        {"two temperature columns",
         "otpor,temp,temperature,tip\n",
         {},
         "dve kolone za temperaturu",
         false},
        {"temperature in Fahrenheit",
         "otpor,temp (°F),tip\n",
         {},
         "temperatura u zaglavlju nije u °C",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = convert(c.input, c.options);
        EXPECT_FALSE(result.accepted);
        // Nothing may reach the output before the input is accepted, not even a header that was
        // found and then refused.
        EXPECT_EQ(result.output, "");
        // Only the beginning is compared, so the rest of the message can be reworded freely.
        EXPECT_TRUE(result.problem.starts_with(c.problemStart)) << result.problem;
        EXPECT_EQ(result.problem.find('\n'), std::string::npos) << "one line";
        if (c.namesColumns) {
            // The message has to offer names that would be accepted, in Serbian and, for the
            // resistance, in English too.
            for (const char* name : {"otpor", "resistance", "temperatura", "tip", "koef"}) {
                EXPECT_NE(result.problem.find(name), std::string::npos) << name;
            }
        }
    }
}

TEST(Converter, HeaderFoundBeyondLeadingEmptyLinesAndAfterALongWindow) {
    std::string input = "\n\notpor,temp,tip\n";
    // Each row is 13 bytes, so the input comes to 130,017 bytes and arrives in 32 pieces. The rows
    // must go on being converted after the beginning held back for detection has been let go.
    for (int i = 0; i < 10000; ++i) {
        input += "10000,20,EMC\n";
    }
    const auto result = convert(input, {}, 4096);
    ASSERT_TRUE(result.accepted) << result.problem;
    EXPECT_EQ(result.stats.rows, 10000u);
    // The two empty lines stay in front of the header. The beginning is enough here, as the row
    // count covers the rest.
    EXPECT_TRUE(
        result.output.starts_with("\n\notpor,temp,tip,vlaga,napomena\n10000,20,EMC,18.3,\n"));
}

// The moisture of a row is what the window shows for the same inputs: the same model with the
// resistance in whole kilo-ohms, the temperature in whole degrees, the type and the coefficient in
// hundredths, shown with one decimal.
TEST(Converter, MoistureEqualsTheWindows) {
    // The first four members are joined into a line of the log; the others are the same values
    // after unit conversion and rounding, worked out by hand so that the converter's own reading
    // is put to the test.
    struct Row {
        std::string resistance, temperature, type, coefficient; // cells as written
        std::int32_t kiloOhms, degrees;                         // as the window takes them
        std::uint8_t typeIndex;
        // Values from -128 to 255 occur below, more than one byte can tell apart.
        std::int16_t hundredths;
    };
    // Halves go to the even number: 20.5 becomes 20, 21.5 becomes 22 and 1500 Ω, or 1.5 kΩ,
    // becomes 2. An empty coefficient is 65 for EMC and 0 for the numbered types, whereas a
    // written "0" stays 0 for EMC. The column shows both decimal marks, so a resistance with
    // exactly three digits after its point would be refused as ambiguous; 0.0005 G has four. The
    // largest 32-bit value is included as a resistance and as a temperature.
    const Row rows[] = {
        {"10", "0", "3", "", 10, 0, 3, 0},
        {"9865", "0", "EMC", "0", 9865, 0, 0, 0},
        {"9955", "0", "EMC", "0", 9955, 0, 0, 0},
        {"2.8M", "20", "EMC", "0.65", 2800, 20, 0, 65},
        {"2,8 M", "20.5", "EMC", "", 2800, 20, 0, 65},
        {"1500 Ω", "21.5", "1", "-0.5", 2, 22, 1, -50},
        {"0.0005 G", "-20", "2", "1.27", 500, -20, 2, 127},
        {"470 kOhm", "35", "4", "-1.28", 470, 35, 4, -128},
        {"15 G", "120", "3", "0.01", 15000000, 120, 3, 1},
        {"999", "-20", "EMC", "2.55", 999, -20, 0, 255},
        {"1000", "120", "EMC", "2.55", 1000, 120, 0, 255},
        {"1 G", "60", "2", "", 1000000, 60, 2, 0},
        {"1000 G", "7", "1", "", 1000000000, 7, 1, 0},
        {"2147483647", "-10000", "4", "-1.28", 2147483647, -10000, 4, -128},
        {"0", "10000", "4", "1.27", 0, 10000, 4, 127},
        {"0", "2147483647", "EMC", "2.55", 0, 2147483647, 0, 255},
    };
    std::string input = "otpor;temp;tip;koef\n";
    std::string expected = "otpor;temp;tip;koef;vlaga;napomena\n";
    for (const auto& row : rows) {
        const std::string cells =
            row.resistance + ";" + row.temperature + ";" + row.type + ";" + row.coefficient;
        input += cells + "\n";
        const std::int32_t moisture =
            fmc::CalcMC(row.degrees, row.kiloOhms, row.typeIndex, row.hundredths);
        // The converter writes a decimal comma where the fields are separated by ";".
        const std::string shown = fmc::HundredthsText(moisture, 1, ',');
        // The limits are 7 and 30 percent in hundredths, and both ends are within range. The
        // unrounded value is compared: 3001 is above the range even though one decimal cannot show
        // it.
        const char* note = moisture < 700 ? "ispod opsega" : moisture > 3000 ? "iznad opsega" : "";
        expected += cells + ";" + shown + ";" + note + "\n";
    }
    const auto result = convert(input);
    ASSERT_TRUE(result.accepted) << result.problem;
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.stats.failed, 0u);
}

// Each converter writes its own file's decimal mark and touches no program-wide number format:
// two logs converted at the same time, their rows interleaved, and the window's format around
// them, stay apart.
TEST(Converter, ConvertersAtTheSameTimeKeepTheirOwnDecimalMarks) {
    // The apostrophe is a mark that neither file uses, so a converter that took the program-wide
    // format would show it in its output.
    fmc::SetNumberFormat({'\'', ' '});
    ConvertOptions options;
    options.detectionWindow = 16; // each starts on its first piece, with the header and a row
    // The sinks are declared before the converters that write to them, so they are destroyed after
    // them.
    StringSink semicolonSink;
    StringSink commaSink;
    Converter semicolons(options, semicolonSink);
    Converter commas(options, commaSink);
    // This piece is 28 bytes, more than the window of 16, so the semicolon converter has already
    // settled on its decimal mark when the other one starts.
    ASSERT_TRUE(semicolons.Feed("otpor;temp;tip\n10000;20;EMC\n"));
    ASSERT_TRUE(commas.Feed("otpor,temp,tip\n10000,20,EMC\n"));
    ASSERT_TRUE(semicolons.Feed("10000;20;EMC\n"));
    ASSERT_TRUE(commas.Feed("10000,20,EMC\n"));
    // The converters finish in the opposite order to their start, so neither can depend on being
    // the last one used.
    ASSERT_TRUE(commas.Finish());
    ASSERT_TRUE(semicolons.Finish());
    EXPECT_EQ(semicolonSink.text,
              "otpor;temp;tip;vlaga;napomena\n10000;20;EMC;18,3;\n10000;20;EMC;18,3;\n");
    EXPECT_EQ(commaSink.text,
              "otpor,temp,tip,vlaga,napomena\n10000,20,EMC,18.3,\n10000,20,EMC,18.3,\n");
    EXPECT_EQ(fmc::GetNumberFormat().decimalSeparator, '\'');
    // The format is shared by the whole program, so it is put back for the tests that run after
    // this one.
    fmc::SetNumberFormat({});
}

// "1.500" in a file whose decimal mark may be the comma: fifteen hundred where the column shows a
// decimal comma, one and a half where it shows a decimal point, refused where it shows neither or
// both. What the column shows is taken from the beginning that is held back to find the header,
// then from each row read.
TEST(Converter, PointBeforeThreeDigitsReadAsTheColumnShows) {
    // The leading semicolon closes the empty moisture cell, so this is appended to a row that
    // already ends in its own separator. The case with tabs has to spell the text out for that
    // reason.
    constexpr const char* Ambiguous = ";otpor nije jednoznačan: tačka deli hiljade ili decimale?";
    struct Case {
        const char* name;
        std::string input;
        std::size_t detectionWindow;
        std::string output;
        std::uint64_t failed;
    };
    // The figures tell the readings apart: 1500 kΩ gives 23,6, while 1.5 kΩ is rounded to 2 and
    // gives 88,2. 2.5 is rounded to 2 as well, hence the same 88,2, and 2,8 is rounded to 3 and
    // gives 87,7. A window of 16 holds the 15 bytes of the header row and one byte of the first
    // row, so no number in the rows is seen in advance.
    const Case cases[] = {
        {"a decimal comma in a later row: the point groups thousands",
         "otpor;temp;tip\n1.500;20;3\n2,8;20;3\n", 64 * 1024,
         "otpor;temp;tip;vlaga;napomena\n1.500;20;3;23,6;\n2,8;20;3;87,7;iznad opsega\n", 0},
        {"a decimal point in an earlier row: the point marks decimals",
         "otpor;temp;tip\n2.5;20;3\n1.500;20;3\n", 64 * 1024,
         // The log's own numbers show a decimal point: the moisture is written with one too.
         "otpor;temp;tip;vlaga;napomena\n2.5;20;3;88.2;iznad opsega\n1.500;20;3;88.2;iznad "
         "opsega\n",
         0},
        {"nothing shown", "otpor;temp;tip\n1.500;20;3\n1500;20;3\n", 64 * 1024,
         std::string("otpor;temp;tip;vlaga;napomena\n1.500;20;3;") + Ambiguous +
             "\n1500;20;3;23,6;\n",
         1},
        {"both shown", "otpor;temp;tip\n2,5;20;3\n2.5;20;3\n1.500;20;3\n", 64 * 1024,
         std::string("otpor;temp;tip;vlaga;napomena\n2,5;20;3;88,2;iznad opsega\n2.5;20;3;88,2;"
                     "iznad opsega\n1.500;20;3;") +
             Ambiguous + "\n",
         1},
        {"a decimal comma in another column tells nothing", "otpor;temp;tip\n1.500;20,5;3\n",
         64 * 1024, std::string("otpor;temp;tip;vlaga;napomena\n1.500;20,5;3;") + Ambiguous + "\n",
         1},
        {"tabs", "otpor\ttemp\ttip\n1.500\t20\t3\n", 64 * 1024,
         "otpor\ttemp\ttip\tvlaga\tnapomena\n1.500\t20\t3\t\totpor nije jednoznačan: tačka deli "
         "hiljade ili decimale?\n",
         1},
        {"commas between fields: the point is the decimal mark", "otpor,temp,tip\n1.500,20,3\n",
         64 * 1024, "otpor,temp,tip,vlaga,napomena\n1.500,20,3,88.2,iznad opsega\n", 0},
        // Beyond the beginning held back, a row tells the rows after it, not those before.
        {"a decimal comma in an earlier row beyond the beginning",
         "otpor;temp;tip\n2,8;20;3\n1.500;20;3\n", 16,
         "otpor;temp;tip;vlaga;napomena\n2,8;20;3;87,7;iznad opsega\n1.500;20;3;23,6;\n", 0},
        {"a decimal comma in a later row beyond the beginning",
         "otpor;temp;tip\n1.500;20;3\n2,8;20;3\n", 16,
         std::string("otpor;temp;tip;vlaga;napomena\n1.500;20;3;") + Ambiguous +
             "\n2,8;20;3;87,7;iznad opsega\n",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertOptions options;
        options.detectionWindow = c.detectionWindow;
        // What a row may learn from later rows is bounded by the window, not by the piece: even
        // when the whole input is handed over at once, a window of 16 must give the same text as
        // single bytes do.
        for (const std::size_t piece : {std::string_view::npos, std::size_t{1}}) {
            const auto result = convert(c.input, options, piece);
            ASSERT_TRUE(result.accepted) << result.problem;
            EXPECT_EQ(result.output, c.output) << "pieces of " << piece;
            EXPECT_EQ(result.stats.failed, c.failed);
        }
    }
}

// A quotation mark that is never closed makes the rest of the input one field: the summary must
// be able to say from which line on, the line where that field begins.
TEST(Converter, UnclosedQuoteTellsWhereTheRestOfTheInputBegan) {
    struct Case {
        const char* name;
        std::string input;
        std::uint64_t rows;
        // Empty when every quote is closed. Otherwise it is the line on which the open field
        // begins, which may lie below the line where its row begins.
        std::optional<std::uint64_t> line;
    };
    const Case cases[] = {
        {"closed quotes", "otpor;temp;tip\n\"1000\";20;3\n1000;\"2\n0\";3\n", 2, std::nullopt},
        {"a row's first field", "otpor;temp;tip\n1000;20;3\n\"1000;20;3\n1000;20;3\n1000;20;3\n", 2,
         3},
        {"after a closed quote over two lines in the same row",
         "otpor;temp;tip;napomena\n1000;20;3;\"a\nb\";\"c\n1000;20;3;\n", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = convert(c.input);
        // An unclosed quote is a matter for one row and does not get the input refused.
        ASSERT_TRUE(result.accepted) << result.problem;
        EXPECT_EQ(result.stats.rows, c.rows);
        EXPECT_EQ(result.stats.unclosedQuoteLine, c.line);
    }
}
