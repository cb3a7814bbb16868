/*
 * Turns the arguments of fmc-convert into a CommandLine, or into an error message in Serbian, and
 * holds the help text. Groups of short options are first split into separate arguments, so that
 * the main loop meets each option in one of two forms: followed by its value, or joined to it with
 * "=". Parsing stops at the first mistake, and the result then carries only the message. Type and
 * coefficient are checked against each other after the loop, because options may come in any
 * order. Nothing is printed or opened here; that is left to the caller.
 */
#include "CommandLine.h"

#include "TextEncoding.h"

#include "CellReading.h"

#include <charconv>
#include <system_error>

namespace fmc::convert {

namespace {

// An option's value: "--name value" or "--name=value"; `at` moves past what was taken.
struct OptionValue {
    bool found = false;   // the argument is this option
    bool missing = false; // ... but its value is not there
    // A view into the argument list, not a copy. It is empty for "--output=" as well as for a
    // missing value, so `missing` is what tells the two apart.
    std::string_view value;
};

// Tests the argument at `at` against one option and leaves `at` alone unless it takes the next
// argument as the value. The caller can therefore try one option after another on the same
// argument. An empty shortName means that the option has no short form.
OptionValue valueOf(const std::vector<std::string_view>& arguments, std::size_t& at,
                    std::string_view shortName, std::string_view longName) {
    const std::string_view argument = arguments[at];
    OptionValue result;
    if (argument == longName || (!shortName.empty() && argument == shortName)) {
        result.found = true;
        if (at + 1 < arguments.size()) {
            // Taken whatever it looks like, even with a leading dash, so that "--temperature -5"
            // works. The caller's loop then goes on after the value.
            result.value = arguments[++at];
        } else {
            result.missing = true;
        }
    } else if (argument.size() > longName.size() && argument.starts_with(longName) &&
               argument[longName.size()] == '=') {
        result.found = true;
        result.value = argument.substr(longName.size() + 1);
    }
    return result;
}

// A target moisture: a plain decimal number with a point or a comma ("8", "8,5", "8.5"), more than
// 0 and at most 100 percent.
std::optional<double> readTarget(std::string_view text) {
    std::string number;
    // One decimal mark at most, so a number with a thousands separator, such as "1.000,5", is
    // refused instead of being misread.
    bool mark = false, digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
            number += c;
        } else if ((c == '.' || c == ',') && !mark) {
            mark = true;
            // from_chars knows only the point, whatever the locale, so a comma is rewritten: "8,5"
            // is read as 8.5.
            number += '.';
        } else {
            // Signs, exponents, blanks and a trailing percent sign end here too.
            return std::nullopt;
        }
    }
    // A lone "," has no digit and is no number. The limit on length turns away endless digit
    // strings before they are converted.
    if (!digit || number.size() > 32) {
        return std::nullopt;
    }
    double value = 0;
    const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
    // Zero is refused and 100 is allowed. How far from_chars got need not be checked, since the
    // string holds nothing but digits and at most one point.
    if (read.ec != std::errc() || !(value > 0 && value <= 100)) {
        return std::nullopt;
    }
    return value;
}

// The counterpart of the last line of ParseCommandLine: a result has either a command line or an
// error text, not both.
ParsedCommandLine wrong(std::string error) {
    return {std::nullopt, std::move(error)};
}

// Options whose value may be the next argument.
bool takesValue(std::string_view argument) {
    // Has to be kept in step with the valueOf() calls in ParseCommandLine. If "--temperature" were
    // absent here, the "-12" after it would be taken for a group of short options and cut down to
    // "-1". The form with "=" needs no entry, as its value is part of the same argument.
    for (const std::string_view option :
         {"-o", "--output", "-s", "--separator", "--type", "--temperature", "--coefficient",
          "--encoding", "--target"}) {
        if (argument == option) {
            return true;
        }
    }
    return false;
}

// The arguments with groups of short options taken apart, as users of other programs expect:
// "-qo out.csv" is "-q -o out.csv", and "-s;" or "-oout.csv" carry the value of their last option.
std::vector<std::string> shortOptionsApart(const std::vector<std::string_view>& arguments) {
    // A new short option needs its letter in one of these two strings, besides its place in
    // ParseCommandLine. Without it, the letter is treated as unknown inside a group.
    static constexpr std::string_view Flags = "qh";
    static constexpr std::string_view WithValue = "os";
    // Strings, not views: the "-q" and "-o" made from "-qo" do not exist as such in what was
    // given.
    std::vector<std::string> apart;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at];
        // A lone "-" and a single short option are too short to be groups, and a second dash marks
        // a long option. After "--" nothing is split any more, so a file name such as "-old.csv"
        // stays whole.
        const bool group =
            !optionsEnded && argument.size() > 2 && argument[0] == '-' && argument[1] != '-';
        if (!group) {
            apart.emplace_back(argument);
            // The "--" is passed on as well, because ParseCommandLine has to find the end of the
            // options for itself.
            optionsEnded = optionsEnded || argument == "--";
            // Copies the value along with its option, so that it is not split or read as an
            // option. This holds for "--" too: in "-o --" it is the output's name and does not end
            // the options.
            if (!optionsEnded && takesValue(argument) && at + 1 < arguments.size()) {
                apart.emplace_back(arguments[++at]);
            }
            continue;
        }
        // For "-qo" followed by "out.csv": q gives "-q" and the loop goes on, o gives "-o",
        // nothing is left in the group, so "out.csv" is taken from the next argument and the loop
        // ends.
        for (std::size_t k = 1; k < argument.size(); ++k) {
            apart.push_back({'-', argument[k]});
            if (Flags.find(argument[k]) != std::string_view::npos) {
                continue;
            }
            if (WithValue.find(argument[k]) == std::string_view::npos) {
                // The rest of the group is dropped, since parsing fails at this letter anyway:
                // "-xyz" is reported as "-x".
                break; // an unknown option, refused as such
            }
            // Everything after the letter is the value, even letters that are options themselves:
            // "-oq" writes to a file named "q".
            const std::string_view attached = argument.substr(k + 1);
            if (!attached.empty()) {
                apart.emplace_back(attached);
            } else if (at + 1 < arguments.size()) {
                // When there is no next argument, nothing is added. The option then stands last,
                // and valueOf() reports its value as missing.
                apart.emplace_back(arguments[++at]);
            }
            break;
        }
    }
    return apart;
}

} // namespace

// Expects the arguments without the program's name, which would otherwise be taken for the input.
// When an option is repeated, the last value wins; a second input is an error.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& given) {
    // Owns the characters that `arguments` and every value below point into. Both live only until
    // the return, so what goes into the result has to be copied out of them.
    const std::vector<std::string> apart = shortOptionsApart(given);
    const std::vector<std::string_view> arguments(apart.begin(), apart.end());
    CommandLine line;
    bool inputGiven = false;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at];
        // A lone "-" is an input, as is an empty argument. Once the options have ended everything
        // is, including a second "--".
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
        if (!isOption) {
            if (inputGiven) {
                return wrong("samo jedan ulaz, a dat je i \"" + std::string(argument) + "\"");
            }
            line.input = argument;
            inputGiven = true;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            // Parsing goes on, so a mistake later in the line is still reported: "--help --foo"
            // gives an error and not a request for help.
            line.help = true;
            continue;
        }
        if (argument == "--version") {
            line.version = true;
            continue;
        }
        if (argument == "-q" || argument == "--quiet") {
            line.quiet = true;
            continue;
        }
        // Only for messages: the option as it was typed, without its value. "--typ=EMC" is
        // reported as "--typ", and "-o" stays "-o" instead of becoming "--output".
        const std::string name(argument.substr(0, argument.find('=')));
        // The chain tries the options in turn, and the first that matches has already moved `at`
        // past its value. Each branch tests `missing` before it looks at the value.
        if (const auto output = valueOf(arguments, at, "-o", "--output"); output.found) {
            if (output.missing) {
                return wrong("opciji " + name + " nedostaje vrednost");
            }
            // Reached by "--output=" or by an empty argument after "-o": a value is there, but it
            // cannot name a file.
            if (output.value.empty()) {
                return wrong("opciji --output nedostaje ime datoteke");
            }
            line.output = std::string(output.value);
        } else if (const auto separator = valueOf(arguments, at, "-s", "--separator");
                   separator.found) {
            if (separator.missing) {
                return wrong("opciji " + name + " nedostaje vrednost");
            }
            if (separator.value == "," || separator.value == ";") {
                line.convert.separator = separator.value.front();
            } else if (separator.value == "tab" || separator.value == "\t") {
                line.convert.separator = '\t';
            } else {
                return wrong("razdvajač može biti , ; ili tab, a ne \"" +
                             std::string(separator.value) + "\"");
            }
        } else if (const auto encoding = valueOf(arguments, at, "", "--encoding"); encoding.found) {
            if (encoding.missing) {
                return wrong("opciji " + name + " nedostaje vrednost");
            }
            line.convert.encoding = TextEncoding::ParseName(encoding.value);
            // The empty result may already have been stored in `line`, but the error returned here
            // leaves `line` out.
            if (!line.convert.encoding) {
                return wrong("kodiranje može biti " + std::string(TextEncoding::NamesAccepted) +
                             ", a ne \"" + std::string(encoding.value) + "\"");
            }
        } else if (const auto type = valueOf(arguments, at, "", "--type"); type.found) {
            if (type.missing) {
                return wrong("opciji " + name + " nedostaje vrednost");
            }
            const auto read = ReadType(type.value);
            if (read.problem != RowProblem::None) {
                return wrong("tip može biti EMC, 1, 2, 3 ili 4, a ne \"" + std::string(type.value) +
                             "\"");
            }
            line.convert.type = read.value;
        } else if (const auto temperature = valueOf(arguments, at, "", "--temperature");
                   temperature.found) {
            if (temperature.missing) {
                return wrong("opciji " + name + " nedostaje vrednost");
            }
            const auto read = ReadTemperature(temperature.value, true);
            if (read.problem != RowProblem::None) {
                return wrong("temperatura mora biti broj (°C), a ne \"" +
                             std::string(temperature.value) + "\"");
            }
            line.convert.temperature = read.value;
        } else if (const auto coefficient = valueOf(arguments, at, "", "--coefficient");
                   coefficient.found) {
            if (coefficient.missing) {
                return wrong("opciji " + name + " nedostaje vrednost");
            }
            // Within the range of either kind of type here; against the range of the row's type
            // when it is used.
            const auto asEmc = ReadCoefficient(coefficient.value, true, 0);
            const auto asGroup = ReadCoefficient(coefficient.value, true, 1);
            // Refused only if neither reading accepts it. By the ranges in the messages here, 2.00
            // passes as EMC, -0.50 as a wood group, 1.00 as both and 3.00 as neither.
            if (asEmc.problem != RowProblem::None && asGroup.problem != RowProblem::None) {
                return wrong("koeficijent mora biti broj sa najviše dve decimale, od -1.28 do "
                             "2.55, a ne \"" +
                             std::string(coefficient.value) + "\"");
            }
            // Takes the value from the reading that succeeded, and from the EMC one if both did.
            line.convert.coefficient =
                asEmc.problem == RowProblem::None ? asEmc.value : asGroup.value;
        } else if (const auto target = valueOf(arguments, at, "", "--target"); target.found) {
            if (target.missing) {
                return wrong("opciji " + name + " nedostaje vrednost");
            }
            line.target = readTarget(target.value);
            if (!line.target) {
                return wrong("cilj mora biti vlaga u % veća od 0 i najviše 100, a ne \"" +
                             std::string(target.value) + "\"");
            }
        } else {
            // Flags are compared whole, so one with a value, such as "--quiet=1", also ends up
            // here.
            return wrong("nepoznata opcija \"" + name + "\"");
        }
    }
    // Possible only after the loop, when both options are known in whichever order they came.
    // "--type 1 --coefficient 2.00" passes the wider check above, because 2.00 suits EMC, and is
    // refused here, because a wood group ends at 1.27. Without a type on the command line there is
    // nothing to check against yet.
    if (line.convert.type && line.convert.coefficient &&
        CoefficientProblem(*line.convert.type, *line.convert.coefficient) != RowProblem::None) {
        // Type 0 is EMC; the other types are the wood groups, which share one range.
        return wrong(*line.convert.type == 0
                         ? "koeficijent za EMC mora biti od 0.00 do 2.55"
                         : "koeficijent za grupu drveta mora biti od -1.28 do 1.27");
    }
    return {line, {}};
}

// The view points at a string literal, so it stays valid for the whole run. The options, accepted
// values and limits described here repeat what the code above enforces, so a change to either has
// to be made in both.
std::string_view UsageText() {
    // The delimiter "usage" is needed because the text itself contains a closing parenthesis
    // followed by a quote, as in "Otpor (MΩ)", which would end a raw string without one. The text
    // starts right after the opening parenthesis, so the output has no blank first line, and it
    // ends with a line break of its own.
    return R"usage(Upotreba: fmc-convert [OPCIJE] [ULAZ]

Pretvara zapis otpora izmerenih kroz drvo (CSV sa redom zaglavlja) u vlagu
drveta. Čita ULAZ (bez imena ili "-": standardni ulaz) i piše svaki red
nepromenjen i na svom mestu, sa kolonama više: vlaga (jedna decimala) i
napomena (prazna, "ispod opsega", "iznad opsega" ili zašto vrednost nije
data). Sa više sondi u redu: vlaga svake sonde, prosek drveta, ravnotežna
vlaga vazduha i gradijent sušenja (v. dole).

Kolone se nalaze po imenu u zaglavlju, latinicom, ćirilicom ili engleski
(velika i mala slova svejedno; jedinica u zagradi sme da stoji iza imena,
npr. "Otpor (MΩ)"):
  otpor, otpornost, resistance, отпор, отпорност
                                 broj sa jedinicom (2800k, 2,8 M, 2.8MΩ,
                                 15 G, 470 kOhm); broj bez jedinice je u kΩ
  temp, temperatura, temperature, T, темп, температура
                                 temperatura drveta u °C
  tip, type, тип                 EMC ili grupa drveta 1, 2, 3, 4
  koef, koeficijent, coef, coefficient, коеф, коефицијент
                                 temperaturni koeficijent, npr. 0.65
Zaglavlje je prvi red među prvih 50 koji ima kolonu otpora; redovi iznad
njega (ime uređaja, naslov) i prazni redovi (;;;) ostaju kakvi jesu.
Razdvajač polja (, ; ili tab) se prepoznaje ili ga imenuje prvi red "sep=;";
gde nije zarez, decimalni zarez je dozvoljen. Tu je broj kao 1.500 (tačka pa
tri cifre) hiljadu petsto ako kolona negde ima decimalni zarez, jedan i po ako
ima decimalnu tačku, a inače vrednost nije data. Vlaga se piše sa decimalnim
znakom koji imaju brojevi datoteke, inače sa zarezom kad je razdvajač ";".

Sonde: svaka kolona otpora sa oznakom ("Otpor 1", "Otpor S3", "R2 (MOhm)",
"Отпор 4") je sonda, a temperatura sa istom oznakom ("Temp 1", "T1") je
njena; temperatura bez oznake važi za sve sonde bez svoje. Sonda sa oznakom
EMC ("Otpor EMC", "EMC wafer", "Отпор ЕМЦ") je pločica ravnotežne vlage
sušare i čita se kao tip EMC. Dodaju se kolone "vlaga 1", "vlaga 2", ...,
sa dve ili više sondi drveta "prosek" (srednja vlaga drveta), pa napomena
koja imenuje sondu ("Otpor 2: otpor nije broj").

Vazduh sušare: sa kolonama temperature vazduha (T vazduha, suvi termometar,
air temperature, dry bulb) i relativne vlažnosti (RH, relativna vlažnost,
vlažnost vazduha) ili vlažnog termometra (vlažni termometar, wet bulb) dodaje
se "ravnotežna vlaga" (po Hailwood-Horrobin formuli iz Wood Handbook, USDA,
pogl. 4; od -1,2 do 98,9 °C), a bez njih je to vlaga EMC pločice. Gradijent
je vlaga drveta podeljena ravnotežnom vlagom.

Kodiranje: UTF-8 (sa ili bez BOM), UTF-16 sa BOM ("Unicode tekst" tabele), a
gde bajtovi nisu UTF-8, Windows-1250 (latinica) ili Windows-1251 (ćirilica)
po slovima koja bajtovi čine. Dodate kolone i napomene se pišu u kodiranju i
pismu datoteke. Datoteka koju je program već pretvorio dobija svoje dodate
kolone izračunate ponovo, na istom mestu.

Opcije:
  -o, --output DATOTEKA  piše u DATOTEKU, koja se pojavi tek kad je gotova
                         (sa pravima stare); uređaj, cev i /dev/stdout se
                         pišu odmah
  -s, --separator ZNAK   razdvajač polja: , ; ili tab
      --encoding KOD     kodiranje ulaza: utf-8, utf-16, cp1250 ili cp1251
      --type TIP         tip gde ga red nema: EMC, 1, 2, 3 ili 4
      --temperature T    temperatura u °C gde je red nema
      --coefficient K    koeficijent gde ga red nema (inače 0.65 za EMC,
                         0.00 za grupe drveta)
      --target VLAGA     posle zbira predviđa kada će prosek drveta dostići
                         VLAGU (%, npr. 8 ili 8,5), v. man fmc-convert
  -q, --quiet            bez prikaza napretka i bez zbira kad je sve pretvoreno
  -h, --help             ovo uputstvo
      --version          verzija programa

Kratke opcije se mogu spojiti: -qo izlaz.csv.

Izlazni kod: 0 kad su sve vrednosti date, 2 kad neke nisu, 1 kad ulaz ne
može da se pročita, izlaz ne može da se zapiše ili su opcije pogrešne; 130
kad je prekinut (Ctrl+C), a tada izlazna datoteka ostaje kakva je bila.
)usage";
}

} // namespace fmc::convert
