#pragma once
// The columns of a log, found by the names in its header row: resistance, temperature, type and
// coefficient, in Serbian or English, in any case, each optionally followed by its unit in
// parentheses or brackets ("Otpor (kΩ)", "Temperature [°C]").

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fmc::convert {

class HeaderColumns {
public:
    // What a column holds.
    enum class Role { Resistance, Temperature, Type, Coefficient };

    // The header names of each role, for matching and for messages.
    static const std::vector<std::string_view>& Names(Role role);

    // The columns named in a header row. A header without a resistance column is not recognised
    // (Recognised() is false); a recognised one may still be unusable (Problem() is not empty):
    // two columns for one role, a resistance unit that is none, a temperature unit other than
    // degrees Celsius.
    static HeaderColumns Find(const std::vector<std::string>& fields);

    bool Recognised() const { return Column(Role::Resistance).has_value(); }
    const std::string& Problem() const { return problem_; }

    // Index of the column of a role, if the header has one.
    std::optional<std::size_t> Column(Role role) const { return columns_[Index(role)]; }
    // The power of ten from a bare resistance number to kilo-ohms (from the unit in the header
    // of the resistance column; 0 when it names none).
    int ResistanceUnitExponent() const { return resistanceUnitExponent_; }

    // "otpor/otpornost/resistance (obavezna), temp/temperatura/temperature, ...": the names
    // looked for, for messages.
    static std::string NamesLookedFor();

private:
    static std::size_t Index(Role role) { return static_cast<std::size_t>(role); }

    // The column of each role, in the order of Role.
    std::array<std::optional<std::size_t>, 4> columns_;
    int resistanceUnitExponent_ = 0;
    std::string problem_;
};

} // namespace fmc::convert
