#include "HeaderColumns.h"

#include "CellReading.h"

#include <array>

namespace fmc::convert {

namespace {

using Role = HeaderColumns::Role;

constexpr std::array<Role, 4> Roles = {Role::Resistance, Role::Temperature, Role::Type,
                                       Role::Coefficient};

// The Serbian name of a role as it reads in a message ("two columns for ...").
std::string_view roleInMessage(Role role) {
    switch (role) {
    case Role::Resistance:
        return "otpor";
    case Role::Temperature:
        return "temperaturu";
    case Role::Type:
        return "tip";
    case Role::Coefficient:
        return "koeficijent";
    }
    return {};
}

std::string lowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

// Splits "Name (unit)" or "Name [unit]" into the trimmed name and unit; a name without a unit in
// brackets has an empty unit.
void splitUnit(std::string_view cell, std::string_view& name, std::string_view& unit) {
    name = TrimBlanks(cell);
    unit = {};
    if (name.empty()) {
        return;
    }
    const char close = name.back();
    const char open = close == ')' ? '(' : close == ']' ? '[' : '\0';
    if (open == '\0') {
        return;
    }
    const auto at = name.rfind(open);
    if (at == std::string_view::npos) {
        return;
    }
    unit = TrimBlanks(name.substr(at + 1, name.size() - at - 2));
    name = TrimBlanks(name.substr(0, at));
}

} // namespace

const std::vector<std::string_view>& HeaderColumns::Names(Role role) {
    static const std::vector<std::string_view> resistance = {"otpor", "otpornost", "resistance"};
    static const std::vector<std::string_view> temperature = {"temp", "temperatura", "temperature"};
    static const std::vector<std::string_view> type = {"tip", "type"};
    static const std::vector<std::string_view> coefficient = {"koef", "koeficijent", "coef",
                                                              "coefficient"};
    switch (role) {
    case Role::Resistance:
        return resistance;
    case Role::Temperature:
        return temperature;
    case Role::Type:
        return type;
    case Role::Coefficient:
        return coefficient;
    }
    return resistance;
}

std::string HeaderColumns::NamesLookedFor() {
    std::string text;
    for (const Role role : Roles) {
        if (!text.empty()) {
            text += ", ";
        }
        std::string names;
        for (const auto name : Names(role)) {
            if (!names.empty()) {
                names += '/';
            }
            names += name;
        }
        text += names;
        if (role == Role::Resistance) {
            text += " (obavezna)";
        }
    }
    return text;
}

HeaderColumns HeaderColumns::Find(const std::vector<std::string>& fields) {
    HeaderColumns header;
    std::array<std::string_view, 4> units{};
    for (std::size_t index = 0; index < fields.size(); ++index) {
        std::string_view name;
        std::string_view unit;
        splitUnit(fields[index], name, unit);
        const std::string lowered = lowerAscii(name);
        for (std::size_t r = 0; r < Roles.size(); ++r) {
            bool matches = false;
            for (const auto candidate : Names(Roles[r])) {
                matches = matches || lowered == candidate;
            }
            if (!matches) {
                continue;
            }
            auto& column = header.columns_[Index(Roles[r])];
            if (column) {
                if (header.problem_.empty()) {
                    header.problem_ = "dve kolone za " + std::string(roleInMessage(Roles[r])) +
                                      ": " + std::to_string(*column + 1) + ". i " +
                                      std::to_string(index + 1) + ".";
                }
            } else {
                column = index;
                units[r] = unit;
            }
        }
    }
    if (!header.Recognised()) {
        return header;
    }
    if (const auto unit = units[0]; !unit.empty()) {
        const auto exponent = fmc::convert::ResistanceUnitExponent(unit);
        if (exponent) {
            header.resistanceUnitExponent_ = *exponent;
        } else if (header.problem_.empty()) {
            header.problem_ =
                "nepoznata jedinica otpora u zaglavlju: \"" + std::string(unit) + "\"";
        }
    }
    if (const auto unit = units[1];
        !unit.empty() && !IsCelsiusUnit(unit) && header.problem_.empty()) {
        header.problem_ = "temperatura u zaglavlju nije u °C: \"" + std::string(unit) + "\"";
    }
    return header;
}

} // namespace fmc::convert
