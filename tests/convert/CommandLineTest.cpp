// The arguments of fmc-convert: what is taken, and the one-line reasons for what is not.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace fmc::convert;

namespace {

ParsedCommandLine parse(std::vector<std::string_view> arguments) {
    return ParseCommandLine(arguments);
}

} // namespace

TEST(CommandLine, Defaults) {
    const auto parsed = parse({});
    ASSERT_TRUE(parsed.commandLine);
    EXPECT_EQ(parsed.commandLine->input, "-");
    EXPECT_FALSE(parsed.commandLine->output);
    EXPECT_FALSE(parsed.commandLine->convert.separator);
    EXPECT_FALSE(parsed.commandLine->convert.type);
    EXPECT_FALSE(parsed.commandLine->convert.temperature);
    EXPECT_FALSE(parsed.commandLine->convert.coefficient);
    EXPECT_FALSE(parsed.commandLine->quiet);
}

TEST(CommandLine, OptionsAndTheirValues) {
    const auto parsed = parse({"--type", "emc", "--temperature=20,5", "--coefficient", "0.7", "-s",
                               "tab", "-o", "out.csv", "-q", "--target", "8,5", "log.csv"});
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    const auto& line = *parsed.commandLine;
    EXPECT_EQ(line.input, "log.csv");
    EXPECT_EQ(line.output, "out.csv");
    EXPECT_EQ(line.convert.separator, '\t');
    EXPECT_EQ(line.convert.type, 0);
    EXPECT_EQ(line.convert.temperature, 20); // halves to even
    EXPECT_EQ(line.convert.coefficient, 70);
    EXPECT_TRUE(line.quiet);
    EXPECT_EQ(line.target, 8.5);

    const auto more = parse({"--separator=;", "--type=4", "--temperature", "-5",
                             "--coefficient=-1.28", "--output=-", "--", "-"});
    ASSERT_TRUE(more.commandLine) << more.error;
    EXPECT_EQ(more.commandLine->convert.separator, ';');
    EXPECT_EQ(more.commandLine->convert.type, 4);
    EXPECT_EQ(more.commandLine->convert.temperature, -5);
    EXPECT_EQ(more.commandLine->convert.coefficient, -128);
    EXPECT_EQ(more.commandLine->output, "-");
    EXPECT_EQ(more.commandLine->input, "-");
    EXPECT_FALSE(more.commandLine->target);
    EXPECT_EQ(parse({"--target=100"}).commandLine->target, 100);
    EXPECT_EQ(parse({"--target", ".5"}).commandLine->target, 0.5);

    EXPECT_TRUE(parse({"--help"}).commandLine->help);
    EXPECT_TRUE(parse({"-h"}).commandLine->help);
    EXPECT_TRUE(parse({"--version"}).commandLine->version);
    // A file whose name begins with a dash, after "--".
    EXPECT_EQ(parse({"--", "-log.csv"}).commandLine->input, "-log.csv");
}

TEST(CommandLine, WrongArgumentsSayWhyInOneLine) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "nepoznata opcija \"--frobnicate\""},
        {{"-x"}, "nepoznata opcija \"-x\""},
        {{"a.csv", "b.csv"}, "samo jedan ulaz, a dat je i \"b.csv\""},
        {{"--output"}, "opciji --output nedostaje vrednost"},
        {{"--output="}, "opciji --output nedostaje ime datoteke"},
        {{"--type"}, "opciji --type nedostaje vrednost"},
        {{"--target", "8 %"}, "cilj mora biti vlaga u % veća od 0 i najviše 100, a ne \"8 %\""},
        {{"--target=100.01"}, "cilj mora biti vlaga u % veća od 0 i najviše 100, a ne \"100.01\""},
        {{"--type", "5"}, "tip može biti EMC, 1, 2, 3 ili 4, a ne \"5\""},
        {{"--separator", "|"}, "razdvajač može biti , ; ili tab, a ne \"|\""},
        {{"--temperature", "warm"}, "temperatura mora biti broj (°C), a ne \"warm\""},
        {{"--temperature", "1e10"}, "temperatura mora biti broj (°C), a ne \"1e10\""},
        {{"--coefficient", "0.655"},
         "koeficijent mora biti broj sa najviše dve decimale, od -1.28 do 2.55, a ne \"0.655\""},
        {{"--coefficient", "2.56"},
         "koeficijent mora biti broj sa najviše dve decimale, od -1.28 do 2.55, a ne \"2.56\""},
        {{"--type", "EMC", "--coefficient", "-0.5"},
         "koeficijent za EMC mora biti od 0.00 do 2.55"},
        {{"--coefficient", "2", "--type", "3"},
         "koeficijent za grupu drveta mora biti od -1.28 do 1.27"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.arguments);
        EXPECT_FALSE(parsed.commandLine) << testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// Short options that take no value may be grouped, and a group may end in one that takes a value,
// attached or as the next argument.
TEST(CommandLine, GroupedShortOptions) {
    struct Case {
        std::vector<std::string_view> arguments;
        bool quiet;
        bool help;
        std::optional<std::string> output;
        std::optional<char> separator;
        std::string input;
    };
    const Case cases[] = {
        {{"-qo", "out.csv", "log.csv"}, true, false, "out.csv", std::nullopt, "log.csv"},
        {{"-qoout.csv"}, true, false, "out.csv", std::nullopt, "-"},
        {{"-oout.csv", "-q"}, true, false, "out.csv", std::nullopt, "-"},
        {{"-qh"}, true, true, std::nullopt, std::nullopt, "-"},
        {{"-qs;", "log.csv"}, true, false, std::nullopt, ';', "log.csv"},
        {{"-qs", "tab", "-o", "-q.csv"}, true, false, "-q.csv", '\t', "-"},
        {{"--output", "-qx", "--", "-qo"}, false, false, "-qx", std::nullopt, "-qo"},
        {{"--temperature", "-20", "-q"}, true, false, std::nullopt, std::nullopt, "-"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.arguments);
        ASSERT_TRUE(parsed.commandLine)
            << testing::PrintToString(c.arguments) << ": " << parsed.error;
        const auto& line = *parsed.commandLine;
        EXPECT_EQ(line.quiet, c.quiet) << testing::PrintToString(c.arguments);
        EXPECT_EQ(line.help, c.help) << testing::PrintToString(c.arguments);
        EXPECT_EQ(line.output, c.output) << testing::PrintToString(c.arguments);
        EXPECT_EQ(line.convert.separator, c.separator) << testing::PrintToString(c.arguments);
        EXPECT_EQ(line.input, c.input) << testing::PrintToString(c.arguments);
    }

    struct Wrong {
        std::vector<std::string_view> arguments;
        std::string error;
    };
    const Wrong wrongOnes[] = {
        {{"-qx"}, "nepoznata opcija \"-x\""},
        {{"-xq"}, "nepoznata opcija \"-x\""},
        {{"-qo"}, "opciji -o nedostaje vrednost"},
    };
    for (const auto& c : wrongOnes) {
        const auto parsed = parse(c.arguments);
        EXPECT_FALSE(parsed.commandLine) << testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.error, c.error);
    }
}
