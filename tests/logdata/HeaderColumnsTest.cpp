// The columns found by the names in a header row.
#include "HeaderColumns.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fmc::convert {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace that
// encloses HeaderColumns. With it, a failed comparison of probes, or of a vector of them, shows
// each member by name; an absent temperature column prints as "none" and the strings are quoted so
// that blanks at their ends show.
void PrintTo(const HeaderColumns::Probe& probe, std::ostream* out) {
    *out << "{resistance " << probe.resistance << ", temperature "
         << (probe.temperature ? std::to_string(*probe.temperature) : "none") << ", label \""
         << probe.label << "\", name \"" << probe.name << "\", emc " << probe.emc << ", unit "
         << probe.unitExponent << "}";
}

} // namespace fmc::convert

namespace {

using fmc::convert::HeaderColumns;
using Probe = HeaderColumns::Probe;
using Role = HeaderColumns::Role;
using Script = HeaderColumns::Script;

// Stands for "no such column" in the tables below. Columns count from 0, so 0 is a real column,
// the first, and cannot mean absence.
const std::optional<std::size_t> none;

// The fields of a header row written with ";" between them.
std::vector<std::string> fieldsOf(const std::string& row) {
    // Starts with one empty field, so back() is valid from the first character on and an empty row
    // gives one empty field, not none.
    std::vector<std::string> fields(1);
    for (const char c : row) {
        // Splitting byte by byte is enough for the Cyrillic rows: in UTF-8 the byte of ";" is
        // never part of a longer character. Quotes have no meaning here, so a name in these rows
        // cannot contain ";".
        if (c == ';') {
            // Each ";" opens a new field: "a;;b" gives "a", "" and "b", and a ";" at the end
            // leaves an empty last field.
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Builds an expected probe. The two defaults fit the usual row of the tables: a wood probe whose
// header gives no unit or kΩ, which is exponent 0.
Probe probe(std::size_t resistance, std::optional<std::size_t> temperature, std::string label,
            std::string name, bool emc = false, int unitExponent = 0) {
    // The values are matched to the members of Probe by position, so their order here has to
    // follow the order in which Probe declares them.
    return {resistance, temperature, std::move(label), std::move(name), emc, unitExponent};
}

// The columns of the roles, in the order of Role.
using RoleColumns = std::array<std::optional<std::size_t>, 5>;

// Gathers all five roles so that one comparison checks them together: it fails when the expected
// role has no column, and also when some other role took one.
RoleColumns roleColumns(const HeaderColumns& header) {
    // The tests index this array with the numeric value of a Role, so the entries must keep the
    // order of the enumerators; a role added or moved there needs the same change here and in the
    // array's size.
    return {header.Column(Role::Type), header.Column(Role::Coefficient),
            header.Column(Role::AirTemperature), header.Column(Role::Humidity),
            header.Column(Role::WetBulb)};
}

// Each row of the table has exactly one resistance column without a label, so one probe is
// expected, and its temperature is the unlabelled temperature column if there is one.
TEST(HeaderColumns, NamesInSerbianOrEnglishAnyCaseWithUnits) {
    struct Case {
        std::vector<std::string> fields;
        // Column indexes from 0; none where the header has no such column. In the row with
        // "otpori", "temp2" and "tipovi" only the last field counts, so the resistance is 3 and
        // the others are none.
        std::optional<std::size_t> resistance, temperature, type, coefficient;
        // The power of ten from the header's unit to kΩ: "(Ohm)" gives -3, "(kΩ)" 0, "(MOhm)" 3
        // and "[G]" 6. A name without a unit, or with empty parentheses, gives 0 as well.
        int unitExponent;
    };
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
        // Cyrillic names, in any case.
        {{"Време", "ОТПОР (MΩ)", "Температура", "тип", "Коефицијент"}, 1, 2, 3, 4, 3},
        {{"отпорност", "ТЕМП", "Коеф"}, 0, 1, none, 2, 0},
        // "T" alone is the temperature; the wood's temperature by its name too.
        {{"Otpor", "T"}, 0, 1, none, none, 0},
        {{"Otpor", "Temperatura  drveta", "Tip"}, 0, 1, 2, none, 0},
        // Blanks, "_" and "-" between words and at the ends are one blank or none.
        {{"_Otpor_ (kΩ)", "t"}, 0, 1, none, none, 0},
    };
    for (const auto& c : cases) {
        const auto header = HeaderColumns::Find(c.fields);
        // All rows run through the same checks, so the trace tells which header a failure belongs
        // to.
        SCOPED_TRACE(testing::PrintToString(c.fields));
        EXPECT_TRUE(header.Recognised());
        EXPECT_EQ(header.Problem(), "");
        // An assertion and not an expectation, because the next line reads the first element. When
        // it fails the whole test ends, and the rows after this one are not tried.
        ASSERT_EQ(header.Probes().size(), 1u);
        const auto& probe = header.Probes()[0];
        EXPECT_EQ(probe.resistance, c.resistance);
        EXPECT_EQ(probe.temperature, c.temperature);
        // A probe from a plain name has an empty label, which sets it apart from the labelled ones
        // of ProbeLabels.
        EXPECT_EQ(probe.label, "");
        EXPECT_FALSE(probe.emc);
        EXPECT_EQ(header.Column(Role::Type), c.type);
        EXPECT_EQ(header.Column(Role::Coefficient), c.coefficient);
        EXPECT_EQ(probe.unitExponent, c.unitExponent);
        EXPECT_EQ(header.AddedFrom(), none);
        // Names that mean nothing to the lookup, such as "Vreme" or "otpori", are not reported as
        // unused; the list is for columns that were understood but serve no probe, as in Kilns.
        EXPECT_TRUE(header.UnusedColumns().empty());
    }
}

// A row without a resistance column is no header at all, which differs from a faulty one: it has
// no probes and also no problem to tell. A row of numbers such as "2800", "20", "3" must end here,
// and so must a header whose fields were not split at their separator.
TEST(HeaderColumns, WithoutResistanceColumnNotRecognised) {
    // Includes a list without fields and a list with one empty field, so the lookup has to cope
    // with both.
    const std::vector<std::vector<std::string>> headers = {
        {},
        {""},
        {"temp", "tip"},
        {"2800", "20", "3"},
        {"otpor;temp;tip"},
        {"R", "T"},
        // Humidity and air temperature are no probes, nor are "Rb" (a row number) or "Time".
        {"RH", "RV", "T vazduha", "Temp 1"},
        {"Rb", "Time", "Tip"},
        // A duplicate column of a header that is not recognised is no problem of it.
        {"temp", "temp"},
        // Only the columns this program added.
        {"vlaga", "napomena"},
        {"vlaga 1", "vlaga 2", "prosek", "napomena"},
    };
    for (const auto& fields : headers) {
        const auto header = HeaderColumns::Find(fields);
        SCOPED_TRACE(testing::PrintToString(fields));
        EXPECT_FALSE(header.Recognised());
        EXPECT_TRUE(header.Probes().empty());
        // Two "temp" columns are a problem only beside a resistance column; UnusableHeadersSayWhy
        // has the same duplicate with "otpor" in front and expects a message.
        EXPECT_EQ(header.Problem(), "");
    }
}

// Which probe, if any, one header field names.
TEST(HeaderColumns, ProbeLabels) {
    struct Case {
        // The whole header row is this one field, so an accepted name always gives column 0 and
        // never a temperature.
        std::string field;
        // No value where the field must not be taken for a probe. Otherwise the name is expected
        // as written, without the blanks around it and without the unit, while the label is only
        // its last part: " OTPOR_S3 " gives the name "OTPOR_S3" and the label "S3", in the case of
        // the header.
        std::optional<Probe> probe;
    };
    // The limits stand in pairs: "12345678" is a label and "123456789" is not; "R1" needs no
    // separator but "Otpor1" and "RS3" do; "Otpor EMC" is the wafer but "Otpor EMC2" is an
    // ordinary probe. "Wafer" alone has no label to copy and gets "EMC", while the Cyrillic wafer
    // name gets its label in Cyrillic.
    const Case cases[] = {
        {"Otpor 1", probe(0, none, "1", "Otpor 1")},
        {" OTPOR_S3 ", probe(0, none, "S3", "OTPOR_S3")},
        {"otpor-s3", probe(0, none, "s3", "otpor-s3")},
        {"Otpor  -  7", probe(0, none, "7", "Otpor  -  7")},
        {"Otpor #2", probe(0, none, "2", "Otpor #2")},
        {"Otpor#2", probe(0, none, "2", "Otpor#2")},
        {"Otpornost 12345678", probe(0, none, "12345678", "Otpornost 12345678")},
        {"Resistance 2 (MΩ)", probe(0, none, "2", "Resistance 2", false, 3)},
        {"Отпор 4", probe(0, none, "4", "Отпор 4")},
        {"Отпор Ђ1", probe(0, none, "Ђ1", "Отпор Ђ1")},
        // The one-letter name takes a label that starts with a digit directly.
        {"R1", probe(0, none, "1", "R1")},
        {"R2 (MOhm)", probe(0, none, "2", "R2", false, 3)},
        {"r 3", probe(0, none, "3", "r 3")},
        {"R10a", probe(0, none, "10a", "R10a")},
        {"R_S3", probe(0, none, "S3", "R_S3")},
        // The kiln's EMC wafer, by its label or by its name.
        {"Otpor EMC", probe(0, none, "EMC", "Otpor EMC", true)},
        {"otpor emc", probe(0, none, "emc", "otpor emc", true)},
        {"Отпор ЕМЦ", probe(0, none, "ЕМЦ", "Отпор ЕМЦ", true)},
        {"R-emc", probe(0, none, "emc", "R-emc", true)},
        {"EMC wafer (MOhm)", probe(0, none, "EMC", "EMC wafer", true, 3)},
        {"Wafer", probe(0, none, "EMC", "Wafer", true)},
        {"EMC_pločica", probe(0, none, "EMC", "EMC_pločica", true)},
        {"emc plocica [kΩ]", probe(0, none, "EMC", "emc plocica", true)},
        {"ЕМЦ плочица", probe(0, none, "ЕМЦ", "ЕМЦ плочица", true)},
        {"Otpor EMC2", probe(0, none, "EMC2", "Otpor EMC2")},
        // A label is one token of at most eight letters and digits, after a separator.
        {"R", std::nullopt},
        {"RS3", std::nullopt},
        {"Rb", std::nullopt},
        {"Otpor1", std::nullopt},
        {"Otpor 123456789", std::nullopt},
        {"Otpor 1 2", std::nullopt},
        {"Otpor S3a-1", std::nullopt},
        {"Otpor 1.5", std::nullopt},
        {"Otpor š1", std::nullopt},
        {"Otpor #", std::nullopt},
        {"Otpor ##1", std::nullopt},
        {"Otpori 1", std::nullopt},
        {"Vlaga 1", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto header = HeaderColumns::Find({c.field});
        SCOPED_TRACE(c.field);
        // Checked for rejected names too: a field that is nearly a probe's name is passed over
        // without a message.
        EXPECT_EQ(header.Problem(), "");
        if (c.probe) {
            ASSERT_EQ(header.Probes().size(), 1u);
            // Compares all members at once, so the wafer flag and the unit exponent are checked
            // along with the label and the name.
            EXPECT_EQ(header.Probes()[0], *c.probe);
        } else {
            EXPECT_FALSE(header.Recognised());
        }
    }
}

// Runs through the spellings of each role in Latin with and without diacritics, in Cyrillic and in
// English, some of them with a unit, which must not hinder the match.
TEST(HeaderColumns, NamesOfTheOtherRoles) {
    struct Case {
        std::string name;
        Role role;
    };
    const Case cases[] = {
        {"Tip", Role::Type},
        {"TYPE", Role::Type},
        {"Тип", Role::Type},
        {"koef", Role::Coefficient},
        {"Coefficient", Role::Coefficient},
        {"КОЕФ", Role::Coefficient},
        {"T vazduha", Role::AirTemperature},
        {"T_vazduha (°C)", Role::AirTemperature},
        {"Temp vazduha [C]", Role::AirTemperature},
        {"Temperatura vazduha", Role::AirTemperature},
        {"Suvi termometar", Role::AirTemperature},
        {"SUVI", Role::AirTemperature},
        {"Air temperature", Role::AirTemperature},
        {"air temp", Role::AirTemperature},
        {"T air", Role::AirTemperature},
        {"Dry-bulb", Role::AirTemperature},
        {"Т ваздуха", Role::AirTemperature},
        {"Температура ваздуха", Role::AirTemperature},
        {"Суви термометар", Role::AirTemperature},
        {"RH", Role::Humidity},
        {"RH (%)", Role::Humidity},
        {"rv", Role::Humidity},
        {"Relativna vlažnost", Role::Humidity},
        {"RELATIVNA VLAŽNOST [%]", Role::Humidity},
        {"relativna vlaznost", Role::Humidity},
        {"Vlažnost vazduha", Role::Humidity},
        {"Vlaznost", Role::Humidity},
        {"Relative humidity", Role::Humidity},
        {"Humidity", Role::Humidity},
        {"РВ", Role::Humidity},
        {"Релативна влажност", Role::Humidity},
        {"Влажност ваздуха", Role::Humidity},
        {"Влажност", Role::Humidity},
        {"Vlažni termometar", Role::WetBulb},
        {"VLAŽNI", Role::WetBulb},
        {"vlazni termometar", Role::WetBulb},
        {"Wet bulb (°C)", Role::WetBulb},
        {"wet_bulb", Role::WetBulb},
        {"Влажни термометар", Role::WetBulb},
        {"ВЛАЖНИ", Role::WetBulb},
    };
    for (const auto& c : cases) {
        // "Otpor" in column 0 makes the row a header; without it no role would be looked at. The
        // name under test is therefore column 1.
        const auto header = HeaderColumns::Find({"Otpor", c.name});
        SCOPED_TRACE(c.name);
        EXPECT_EQ(header.Problem(), "");
        ASSERT_EQ(header.Probes().size(), 1u);
        // Names such as "T vazduha" and "Temp vazduha" begin like a probe's temperature. They must
        // go to the air alone, or the probe would be corrected by the wrong column.
        EXPECT_EQ(header.Probes()[0].temperature, none);
        RoleColumns expected;
        // The array starts with five empty entries and only the slot of the expected role is set:
        // for Role::Humidity that is slot 3, so the expected columns are none, none, none, 1,
        // none.
        expected[static_cast<std::size_t>(c.role)] = 1;
        EXPECT_EQ(roleColumns(header), expected);
    }
}

// The parts of a text between the separators.
std::vector<std::string> splitAt(const std::string& text, const std::string& separator) {
    // A text without the separator comes back as one part, and an empty text as one empty part.
    std::vector<std::string> parts;
    std::size_t from = 0;
    // The loop ends only when the separator is not found again, so the separator must not be
    // empty: an empty one would be found at the same place each time.
    while (true) {
        const auto at = text.find(separator, from);
        // After the last separator the length passed is npos, for which substr takes the rest of
        // the text.
        parts.push_back(text.substr(from, at == std::string::npos ? at : at - from));
        if (at == std::string::npos) {
            return parts;
        }
        // Moves past the whole separator, which may be longer than one character, as ", " is.
        from = at + separator.size();
    }
}

// Every name that the messages list is one that a header may use.
TEST(HeaderColumns, NamesLookedForAreAccepted) {
    // "names (note), names, ...": the notes in parentheses apart.
    std::string looked = HeaderColumns::NamesLookedFor();
    // The notes are cut out before the text is split, because a note has ", " between its own
    // examples and would otherwise be broken into false groups.
    std::vector<std::string> notes;
    // Each search starts from the beginning again, since the erase at the end of the loop shifts
    // the text and makes old positions useless.
    for (auto open = looked.find(" ("); open != std::string::npos; open = looked.find(" (")) {
        const auto close = looked.find(')', open);
        // The lengths below are computed from this position, so a note without its closing
        // parenthesis has to end the test here.
        ASSERT_NE(close, std::string::npos) << looked;
        // Skips the two characters " (" and stops before ")". In "ab (x: y), c" the note opens at
        // 2 and closes at 8, so 4 characters from position 4 are kept, "x: y"; the erase then
        // removes 7 characters from position 2 and leaves "ab, c".
        notes.push_back(looked.substr(open + 2, close - open - 2));
        looked.erase(open, close + 1 - open);
    }
    // Two levels: ", " separates the kinds of columns and "/" the names for one kind. The tests
    // below depend on the order of the groups.
    std::vector<std::vector<std::string>> groups;
    for (const auto& group : splitAt(looked, ", ")) {
        groups.push_back(splitAt(group, "/"));
    }
    // Resistance, temperature, type, coefficient and the three of the kiln air.
    ASSERT_EQ(groups.size(), 7u) << looked;
    EXPECT_NE(looked.find("отпор"), std::string::npos) << looked;
    // The first group holds the plain resistance names, each of which has to make a header by
    // itself and give a probe without a label.
    for (const auto& name : groups[0]) {
        const auto header = HeaderColumns::Find({name});
        ASSERT_EQ(header.Probes().size(), 1u) << name;
        EXPECT_EQ(header.Probes()[0].label, "") << name;
    }
    for (const auto& name : groups[1]) {
        // A temperature name does not make a header alone, so "otpor" goes before it and the
        // temperature is expected in column 1.
        const auto header = HeaderColumns::Find({"otpor", name});
        ASSERT_TRUE(header.Recognised()) << name;
        EXPECT_EQ(header.Probes()[0].temperature, 1u) << name;
    }
    // The remaining five groups follow the order of Role: group 2 is the type in slot 0 and group
    // 6 the wet bulb in slot 4. The check for seven groups above keeps the slot within the array.
    for (std::size_t group = 2; group < groups.size(); ++group) {
        RoleColumns expected;
        expected[group - 2] = 1;
        for (const auto& name : groups[group]) {
            EXPECT_EQ(roleColumns(HeaderColumns::Find({"otpor", name})), expected) << name;
        }
    }
    // The note on the resistance shows names of labelled probes.
    ASSERT_EQ(notes.size(), 1u) << HeaderColumns::NamesLookedFor();
    // The examples follow the first ": " of the note; the words before it only introduce them and
    // are no names.
    const auto examples = notes[0].substr(notes[0].find(": ") + 2);
    for (const auto& name : splitAt(examples, ", ")) {
        const auto header = HeaderColumns::Find({name});
        ASSERT_EQ(header.Probes().size(), 1u) << name;
        // An example that was read as a plain name would also give one probe, so the label is what
        // proves that it shows a labelled one.
        EXPECT_NE(header.Probes()[0].label, "") << name;
    }
}

// Logs of kilns: several probes, their temperatures, the air, the script.
TEST(HeaderColumns, Kilns) {
    struct Case {
        std::string row;
        // In the order of their columns, not of their labels. The second value of each is the
        // temperature column: in "T;R1;R2;T2;..." probe 2 has its own column 3, while probe 1
        // falls back to the unlabelled column 0.
        std::vector<Probe> probes;
        RoleColumns roles; // type, coefficient, air temperature, humidity, wet bulb
        Script script;
        // Temperature columns that no probe takes. In "R1;R2;T1;T2;T;T3" both probes have their
        // own, so the unlabelled column 4 is left over, and so is column 5, whose label no probe
        // has. An unlabelled temperature shared by several probes counts as used.
        std::vector<std::size_t> unused;
    };
    const Case cases[] = {
        {"Vreme;Otpor 1;Otpor 2;Otpor 3;Temp 1;Temp 2;Temp 3",
         {probe(1, 4, "1", "Otpor 1"), probe(2, 5, "2", "Otpor 2"), probe(3, 6, "3", "Otpor 3")},
         {},
         Script::Latin,
         {}},
        {"Time;R1 (MOhm);R2 (MOhm);EMC wafer (MOhm);T",
         {probe(1, 4, "1", "R1", false, 3), probe(2, 4, "2", "R2", false, 3),
          probe(3, 4, "EMC", "EMC wafer", true, 3)},
         {},
         Script::Latin,
         {}},
        {"Datum;Otpor 1;Otpor 2;Otpor EMC;T vazduha;RH",
         {probe(1, none, "1", "Otpor 1"), probe(2, none, "2", "Otpor 2"),
          probe(3, none, "EMC", "Otpor EMC", true)},
         {none, none, 4, 5, none},
         Script::Latin,
         {}},
        {"Vreme;Otpor;Suvi termometar;Vlažni termometar",
         {probe(1, none, "", "Otpor")},
         {none, none, 2, none, 3},
         Script::Latin,
         {}},
        {"Време;Отпор 1;Отпор 2;Отпор ЕМЦ;Температура;Тип",
         {probe(1, 4, "1", "Отпор 1"), probe(2, 4, "2", "Отпор 2"),
          probe(3, 4, "ЕМЦ", "Отпор ЕМЦ", true)},
         {5, none, none, none, none},
         Script::Cyrillic,
         {}},
        // A label no probe has: the column is not used.
        {"Otpor 1;Otpor 2;Otpor 3;Temp 1;Temp 2;Temp 3;Temp 4",
         {probe(0, 3, "1", "Otpor 1"), probe(1, 4, "2", "Otpor 2"), probe(2, 5, "3", "Otpor 3")},
         {},
         Script::Latin,
         {6}},
        // The unlabelled temperature belongs to the probes without one of their own; labels
        // compare in any case.
        {"T;R1;R2;T2;Otpor;temp_EMC;EMC wafer;Temp s3;Otpor S3",
         {probe(1, 0, "1", "R1"), probe(2, 3, "2", "R2"), probe(4, 0, "", "Otpor"),
          probe(6, 5, "EMC", "EMC wafer", true), probe(8, 7, "S3", "Otpor S3")},
         {},
         Script::Latin,
         {}},
        {"Отпор 1;Темп ЕМЦ;ЕМЦ плочица;Температура",
         {probe(0, 3, "1", "Отпор 1"), probe(2, 1, "ЕМЦ", "ЕМЦ плочица", true)},
         {},
         Script::Cyrillic,
         {}},
        {"Отпор А;Темп а;Отпор Б",
         {probe(0, 1, "А", "Отпор А"), probe(2, none, "Б", "Отпор Б")},
         {},
         Script::Cyrillic,
         {}},
        // An unlabelled temperature that no probe takes is not used either.
        {"R1;R2;T1;T2;T;T3",
         {probe(0, 2, "1", "R1"), probe(1, 3, "2", "R2")},
         {},
         Script::Latin,
         {4, 5}},
        // A whole name wins over a short name with a label.
        {"R1;RH;T", {probe(0, 2, "1", "R1")}, {none, none, none, 1, none}, Script::Latin, {}},
        {"T1;RV;R1", {probe(2, 0, "1", "R1")}, {none, none, none, 1, none}, Script::Latin, {}},
        // The script of most probes; on a tie that of the first.
        {"Otpor 1;Отпор 2",
         {probe(0, none, "1", "Otpor 1"), probe(1, none, "2", "Отпор 2")},
         {},
         Script::Latin,
         {}},
        {"Отпор 1;Otpor 2",
         {probe(0, none, "1", "Отпор 1"), probe(1, none, "2", "Otpor 2")},
         {},
         Script::Cyrillic,
         {}},
        {"Otpor 1;Отпор 2;Отпор 3",
         {probe(0, none, "1", "Otpor 1"), probe(1, none, "2", "Отпор 2"),
          probe(2, none, "3", "Отпор 3")},
         {},
         Script::Cyrillic,
         {}},
    };
    for (const auto& c : cases) {
        // The lookup gets fields that are already split; the row is kept as one string only to
        // make the table readable.
        const auto header = HeaderColumns::Find(fieldsOf(c.row));
        SCOPED_TRACE(c.row);
        EXPECT_EQ(header.Problem(), "");
        EXPECT_EQ(header.Probes(), c.probes);
        EXPECT_EQ(roleColumns(header), c.roles);
        // Decided by the probes' names alone: one Latin and one Cyrillic probe give the script of
        // the first, and a second Cyrillic probe turns it to Cyrillic.
        EXPECT_EQ(header.HeaderScript(), c.script);
        EXPECT_EQ(header.UnusedColumns(), c.unused);
        EXPECT_EQ(header.AddedFrom(), none);
    }
}

// A log this program converted before: the columns it added are found and taken for nothing.
TEST(HeaderColumns, ColumnsAddedByAnEarlierConversion) {
    struct Case {
        std::string row;
        // The first column of the added block, which reaches to the end of the row. In
        // "otpor;prosek;vlaga;napomena" it is 2: a block begins with a moisture column, so
        // "prosek" before it stays a column of the input.
        std::optional<std::size_t> addedFrom;
        std::vector<Probe> probes;
        // A shorter list fills the slots from the front and leaves the rest empty, so {2} means
        // the type in column 2 and no other role.
        RoleColumns roles;
    };
    // The order of a block is moisture, mean, EMC, gradient, note. With "gradijent" before
    // "prosek" the order is broken and no block is found, and neither is one in "vlaga (%)", since
    // the added names carry no unit.
    const Case cases[] = {
        {"otpor;temp;tip;vlaga;napomena", 3, {probe(0, 1, "", "otpor")}, {2}},
        {"Vreme;Otpor 1;Otpor 2;Otpor EMC;T vazduha;RH;vlaga 1;vlaga 2;vlaga EMC;prosek;"
         "ravnotežna vlaga;gradijent;napomena",
         6,
         {probe(1, none, "1", "Otpor 1"), probe(2, none, "2", "Otpor 2"),
          probe(3, none, "EMC", "Otpor EMC", true)},
         {none, none, 4, 5, none}},
        {"Време;Отпор 1;Отпор 2;Температура;влага 1;влага 2;просек;градијент;напомена",
         4,
         {probe(1, 3, "1", "Отпор 1"), probe(2, 3, "2", "Отпор 2")},
         {}},
        // Other case and blanks, no diacritics.
        {"OTPOR;Suvi;Vlazni;VLAGA;Ravnotezna  vlaga;Napomena",
         3,
         {probe(0, none, "", "OTPOR")},
         {none, none, 1, none, 2}},
        {"Otpor;Otpor 2;vlaga;vlaga 2;prosek;gradijent;napomena",
         2,
         {probe(0, none, "", "Otpor"), probe(1, none, "2", "Otpor 2")},
         {}},
        // Converted twice: only the last block is added; the first is the input's now.
        {"otpor;temp;tip;napomena;vlaga;napomena", 4, {probe(0, 1, "", "otpor")}, {2}},
        // The added block ends with the note, has a moisture column and keeps its order.
        {"otpor;temp;tip;napomena", none, {probe(0, 1, "", "otpor")}, {2}},
        {"otpor;napomena;vlaga", none, {probe(0, none, "", "otpor")}, {}},
        {"otpor;prosek;vlaga;napomena", 2, {probe(0, none, "", "otpor")}, {}},
        {"otpor;vlaga;gradijent;prosek;napomena", none, {probe(0, none, "", "otpor")}, {}},
        {"otpor;vlaga (%);napomena", none, {probe(0, none, "", "otpor")}, {}},
    };
    for (const auto& c : cases) {
        const auto header = HeaderColumns::Find(fieldsOf(c.row));
        SCOPED_TRACE(c.row);
        EXPECT_EQ(header.Problem(), "");
        EXPECT_EQ(header.AddedFrom(), c.addedFrom);
        // The added columns must leave the probes as they were: "vlaga 1" or "vlaga EMC" has a
        // label like a probe's but must not become a probe or change one.
        EXPECT_EQ(header.Probes(), c.probes);
        EXPECT_EQ(roleColumns(header), c.roles);
    }
}

TEST(HeaderColumns, UnusableHeadersSayWhy) {
    struct Case {
        std::vector<std::string> fields;
        // The exact message, or empty when the header can be used. Columns are counted from 1 in
        // it, unlike the indexes elsewhere: fields 1 and 2 of the list are "2. i 3.".
        std::string problem;
    };
    // Duplicates come before units: in "otpor (mV);temp;temp" the unit stands in the first column,
    // yet the message is about the two temperatures. A label without a probe is treated
    // differently by the two checks: "Temp 4" twice is still a problem, but the unit of a single
    // unused "Temp 4 (°F)" is not looked at.
    const Case cases[] = {
        {{"otpor", "temp", "Temperature"}, "dve kolone za temperaturu: 2. i 3."},
        {{"otpor", "resistance"}, "dve kolone za otpor: 1. i 2."},
        {{"otpor (mV)", "temp"}, "nepoznata jedinica otpora u zaglavlju: \"mV\""},
        {{"otpor", "temp (°F)"}, "temperatura u zaglavlju nije u °C: \"°F\""},
        // Two columns for one probe, or for one probe's temperature.
        {fieldsOf("Vreme;Otpor;Otpor 1;Отпор"), "dve kolone za otpor: 2. i 4."},
        {fieldsOf("Otpor 1;Otpor 2;otpor_1"), "dve kolone za otpor 1: 1. i 3."},
        {fieldsOf("EMC wafer;R2;Otpor emc"), "dve kolone za otpor EMC: 1. i 3."},
        {fieldsOf("Otpor;T;Temperatura"), "dve kolone za temperaturu: 2. i 3."},
        {fieldsOf("Otpor 1;Temp 1;T1"), "dve kolone za temperaturu 1: 2. i 3."},
        {fieldsOf("Otpor 1;Temp 4;Temp 4"), "dve kolone za temperaturu 4: 2. i 3."},
        // Two columns for one role.
        {fieldsOf("otpor;tip;type"), "dve kolone za tip: 2. i 3."},
        {fieldsOf("otpor;koef;Коефицијент"), "dve kolone za koeficijent: 2. i 3."},
        {fieldsOf("otpor;T vazduha;Suvi termometar"), "dve kolone za temperaturu vazduha: 2. i 3."},
        {fieldsOf("otpor;RH;Vlažnost"), "dve kolone za relativnu vlažnost: 2. i 3."},
        {fieldsOf("otpor;wet bulb;Влажни"), "dve kolone za vlažni termometar: 2. i 3."},
        // Units: with several probes the message names the column.
        {fieldsOf("Otpor 1 (kΩ);Otpor 2 (mV)"),
         "nepoznata jedinica otpora u zaglavlju: \"mV\" (kolona \"Otpor 2\")"},
        {fieldsOf("Otpor 1;Otpor 2;Temp 1;Temp 2 (°F)"),
         "temperatura u zaglavlju nije u °C: \"°F\" (kolona \"Temp 2\")"},
        {fieldsOf("R1;R2;T (K)"), "temperatura u zaglavlju nije u °C: \"K\""},
        {fieldsOf("otpor;T vazduha (K)"), "temperatura vazduha u zaglavlju nije u °C: \"K\""},
        {fieldsOf("otpor;Wet bulb [F]"), "vlažni termometar u zaglavlju nije u °C: \"F\""},
        {fieldsOf("otpor;RH (g/m3)"), "relativna vlažnost u zaglavlju nije u %: \"g/m3\""},
        // The first problem is told.
        {fieldsOf("otpor (mV);temp;temp"), "dve kolone za temperaturu: 2. i 3."},
        // A column that is not used has no unit to check.
        {fieldsOf("Otpor 1;Temp 4 (°F)"), ""},
    };
    for (const auto& c : cases) {
        const auto header = HeaderColumns::Find(c.fields);
        SCOPED_TRACE(testing::PrintToString(c.fields));
        // A header with a problem still counts as recognised, so Recognised() alone does not tell
        // that the columns can be used; Problem() has to be empty as well.
        EXPECT_TRUE(header.Recognised());
        EXPECT_EQ(header.Problem(), c.problem);
    }
}

} // namespace
