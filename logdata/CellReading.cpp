/*
 * Turns the text of one cell into a value in the moisture model's units, or into the reason it was
 * refused. The readers of numbers share one path: a quick attempt by a Usual... function on the
 * cell as it stands, then, if that gives nothing, trimming, readNumber, and checks of unit,
 * ambiguity and range in turn. The first check that fails decides the problem reported, so the
 * order of the checks is part of the result. No state is kept between cells; what the column is
 * known to show comes in as arguments.
 */
#include "CellReading.h"

#include "DecimalNumber.h"
#include "Moisture.h"
#include "UsualCells.h"

#include <limits>

namespace fmc::convert {

namespace {

// The Greek capital omega and the ohm sign, in UTF-8.
constexpr std::string_view Omega = "\xCE\xA9";
constexpr std::string_view OhmSign = "\xE2\x84\xA6";

// ASCII letters only, whatever the locale, so the bytes of UTF-8 characters pass through
// unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The second text must already be in lower case: only the first is folded, so a capital in the
// second never matches.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lower(text[i]) != lowerCase[i]) {
            return false;
        }
    }
    return true;
}

bool isOhm(std::string_view text) {
    return text == Omega || text == OhmSign || equalsIgnoringCase(text, "ohm") ||
           equalsIgnoringCase(text, "ohms");
}

// Reads a number at the start of a trimmed cell; the rest after blanks, which may be a unit, goes
// to `rest`. Nothing when the cell does not begin with a number, or the number runs on into
// something that cannot begin a unit (a letter, or a non-ASCII sign such as "Ω" or "°"): a digit
// group such as "2 800", a second decimal mark, a quotation mark.
std::optional<DecimalNumber::Read> readNumber(std::string_view cell, bool commaIsDecimal,
                                              DecimalMark columnMark, std::string_view& rest) {
    const auto read = DecimalNumber::ReadPrefix(cell, commaIsDecimal, columnMark);
    if (!read) {
        return std::nullopt;
    }
    // Set before the check below, so a caller may find text in `rest` even when nothing is
    // returned; when no number was found at all, `rest` stays as the caller left it.
    rest = TrimBlanks(cell.substr(read->length));
    if (!rest.empty()) {
        // Unsigned, because where char is signed the bytes from 0x80 up are negative and the
        // comparison with 0x80 would miss them.
        const auto c = static_cast<unsigned char>(rest.front());
        const bool unitStart = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
        if (!unitStart) {
            return std::nullopt;
        }
    }
    return read;
}

} // namespace

// The result is a view into the caller's text, valid only as long as that text is. A text of
// blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<int> ResistanceUnitExponent(std::string_view unit) {
    if (unit.empty()) {
        return std::nullopt;
    }
    // The letter is tried before the ohm names: "MΩ" gives 3 from "M", and the remaining "Ω" is
    // then checked as an ohm. The empty text has to be gone by here, since front() needs a
    // character.
    const auto exponent = UnitLetterExponent(unit.front());
    if (!exponent) {
        if (isOhm(unit)) {
            return -3;
        }
        return std::nullopt;
    }
    const std::string_view after = unit.substr(1);
    if (after.empty() || isOhm(after)) {
        return exponent;
    }
    return std::nullopt;
}

bool IsCelsiusUnit(std::string_view unit) {
    // The literals are split before "C" because C is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    return unit == "\xC2\xB0"
                   "C" || // degree sign
           unit == "\xC2\xBA"
                   "C" || // masculine ordinal indicator, typed for a degree sign
           unit == "C" ||
           unit == "\xE2\x84\x83" || // degree Celsius sign
           unit == "degC";
}

CellValue<std::int32_t> ReadResistance(std::string_view cell, bool commaIsDecimal,
                                       int bareUnitExponent, DecimalMark columnMark) {
    // Nothing from the quick attempt is no refusal: the full reading below decides, and finds the
    // reason.
    if (const auto usual = UsualResistance(cell, commaIsDecimal, bareUnitExponent)) {
        return {usual->value, RowProblem::None, usual->mark};
    }
    cell = TrimBlanks(cell);
    if (cell.empty()) {
        return {0, RowProblem::ResistanceMissing};
    }
    std::string_view rest;
    const auto read = readNumber(cell, commaIsDecimal, columnMark, rest);
    if (!read) {
        return {0, RowProblem::ResistanceNotNumber};
    }
    const DecimalMark mark = read->mark;
    // A unit in the cell overrides the column's: with bareUnitExponent 0, "2.8" is 3 kilo-ohms,
    // but "2.8 M" takes exponent 3 and is 2800.
    int exponent = bareUnitExponent;
    if (!rest.empty()) {
        const auto unit = ResistanceUnitExponent(rest);
        if (!unit) {
            return {0, RowProblem::ResistanceUnit, mark};
        }
        exponent = *unit;
    }
    if (read->ambiguous) {
        return {0, RowProblem::ResistanceAmbiguous, mark};
    }
    if (read->number.Negative()) {
        return {0, RowProblem::ResistanceNegative, mark};
    }
    // Rounding comes before the limit check. Small values may become 0 without a problem: "500
    // ohm" is 0.5 kilo-ohms and rounds to 0, while "1500 ohm" is 1.5 and rounds to 2.
    const auto kiloOhms = read->number.RoundedTimesPowerOfTen(exponent);
    if (!kiloOhms || *kiloOhms > std::numeric_limits<std::int32_t>::max()) {
        return {0, RowProblem::ResistanceTooLarge, mark};
    }
    return {static_cast<std::int32_t>(*kiloOhms), RowProblem::None, mark};
}

CellValue<std::int32_t> ReadTemperature(std::string_view cell, bool commaIsDecimal,
                                        DecimalMark columnMark) {
    if (const auto usual = UsualTemperature(cell, commaIsDecimal)) {
        return {usual->value, RowProblem::None, usual->mark};
    }
    cell = TrimBlanks(cell);
    if (cell.empty()) {
        return {0, RowProblem::TemperatureMissing};
    }
    std::string_view rest;
    const auto read = readNumber(cell, commaIsDecimal, columnMark, rest);
    // A foreign unit and a missing number share one problem here, unlike for a resistance.
    if (!read || !(rest.empty() || IsCelsiusUnit(rest))) {
        return {0, RowProblem::TemperatureNotNumber};
    }
    if (read->ambiguous) {
        return {0, RowProblem::TemperatureAmbiguous, read->mark};
    }
    // Negative temperatures are accepted: "-2.5" rounds to the even -2.
    const auto degrees = read->number.RoundedTimesPowerOfTen(0);
    if (!degrees || *degrees < std::numeric_limits<std::int32_t>::min() ||
        *degrees > std::numeric_limits<std::int32_t>::max()) {
        return {0, RowProblem::TemperatureOutOfRange, read->mark};
    }
    return {static_cast<std::int32_t>(*degrees), RowProblem::None, read->mark};
}

CellValue<std::int64_t> ReadAirValue(std::string_view cell, bool commaIsDecimal, bool humidity,
                                     const AirCellProblems& problems, DecimalMark columnMark) {
    if (const auto usual = UsualAirValue(cell, commaIsDecimal)) {
        return {usual->value, RowProblem::None, usual->mark};
    }
    cell = TrimBlanks(cell);
    if (cell.empty()) {
        return {0, problems.missing};
    }
    std::string_view rest;
    std::optional<DecimalNumber::Read> read;
    // The sign is cut off first because readNumber refuses a rest that begins with "%". "45.5 %"
    // leaves "45.5" and gives 4550.
    if (humidity && cell.ends_with('%')) {
        // A percent sign may follow the number at once, which a unit in letters may not.
        const auto number = TrimBlanks(cell.substr(0, cell.size() - 1));
        read = readNumber(number, commaIsDecimal, columnMark, rest);
        if (!rest.empty()) {
            read.reset();
        }
    } else {
        read = readNumber(cell, commaIsDecimal, columnMark, rest);
        // A humidity without "%" must be a bare number, and is still taken as percent: "0.65"
        // gives 65 hundredths of a percent, not 65 percent.
        if (!rest.empty() && (humidity || !IsCelsiusUnit(rest))) {
            read.reset();
        }
    }
    if (!read) {
        return {0, problems.notNumber};
    }
    if (read->ambiguous) {
        return {0, problems.ambiguous, read->mark};
    }
    // Beyond 10^11 the value is far outside any range the air's rules take: it is refused as one.
    const auto hundredths = read->number.RoundedTimesPowerOfTen(2);
    // The substitute value, 2^40, carries no problem, so its refusal rests on a later range check.
    return {hundredths ? *hundredths : std::int64_t{1} << 40, RowProblem::None, read->mark};
}

// 0 is both the EMC type and the value of a refused cell; only the problem tells them apart.
CellValue<std::uint8_t> ReadType(std::string_view cell) {
    cell = TrimBlanks(cell);
    if (cell.empty()) {
        return {0, RowProblem::TypeMissing};
    }
    // EMC in Latin letters in any case, or in Cyrillic ones, as a Cyrillic sheet writes it.
    if (equalsIgnoringCase(cell, "emc") || cell == "ЕМЦ" || cell == "емц" || cell == "Емц") {
        return {0, RowProblem::None};
    }
    // Exactly one character, so "01" and "1.0" are unknown types.
    if (cell.size() == 1 && cell[0] >= '1' && cell[0] <= '4') {
        return {static_cast<std::uint8_t>(cell[0] - '0'), RowProblem::None};
    }
    return {0, RowProblem::TypeUnknown};
}

// Both ends of the range belong to it.
RowProblem CoefficientProblem(std::uint8_t type, std::int64_t hundredths) {
    const CoefficientRange& range = CoefficientRangeOf(type);
    if (hundredths >= range.min && hundredths <= range.max) {
        return RowProblem::None;
    }
    return type == 0 ? RowProblem::CoefficientRangeEmc : RowProblem::CoefficientRangeGroup;
}

CellValue<std::int16_t> ReadCoefficient(std::string_view cell, bool commaIsDecimal,
                                        std::uint8_t type, DecimalMark columnMark) {
    if (const auto usual = UsualCoefficient(cell, commaIsDecimal, type)) {
        return {usual->value, RowProblem::None, usual->mark};
    }
    cell = TrimBlanks(cell);
    std::string_view rest;
    const auto read = readNumber(cell, commaIsDecimal, columnMark, rest);
    // No unit may follow a coefficient. A blank cell has no problem of its own here and ends as
    // not a number.
    if (!read || !rest.empty()) {
        return {0, RowProblem::CoefficientNotNumber};
    }
    const DecimalMark mark = read->mark;
    if (read->ambiguous) {
        return {0, RowProblem::CoefficientAmbiguous, mark};
    }
    const DecimalNumber& number = read->number;
    // Extra decimals are refused, not rounded: "0.65" is 65 whole hundredths, "0.655" would be
    // 65.5.
    if (!number.IsWholeTimesPowerOfTen(2)) {
        return {0, RowProblem::CoefficientDecimals, mark};
    }
    const auto hundredths = number.RoundedTimesPowerOfTen(2);
    // A number too large for 64 bits counts as the largest one and so gets the range problem; once
    // this check passes, `hundredths` holds a value. The cast to 16 bits below relies on the
    // type's range fitting them.
    const RowProblem problem = CoefficientProblem(
        type, hundredths ? *hundredths : std::numeric_limits<std::int64_t>::max());
    if (problem != RowProblem::None) {
        return {0, problem, mark};
    }
    return {static_cast<std::int16_t>(*hundredths), RowProblem::None, mark};
}

} // namespace fmc::convert
