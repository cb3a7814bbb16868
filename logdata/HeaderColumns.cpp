#include "HeaderColumns.h"

#include "CellReading.h"
#include "HeaderName.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace fmc::convert {

namespace {

using Role = HeaderColumns::Role;
using Probe = HeaderColumns::Probe;

// What a name in a header stands for: a probe's resistance or temperature, or a role.
enum class Kind {
    Nothing,
    Resistance,
    Temperature,
    Type,
    Coefficient,
    AirTemperature,
    Humidity,
    WetBulb
};

struct KindNames {
    Kind kind;
    // The whole names, in their compared form (HeaderName::Compared).
    std::vector<std::string_view> names;
    // The names shown in messages, Latin then Cyrillic.
    std::vector<std::string_view> shown;
    // The column in a message, as in "dve kolone za ...".
    std::string_view inMessage;
};

const std::vector<KindNames>& kindNames() {
    static const std::vector<KindNames> table = {
        {Kind::Resistance,
         {"otpor", "otpornost", "resistance", "отпор", "отпорност"},
         {"otpor", "otpornost", "resistance", "отпор", "отпорност"},
         "otpor"},
        // "T" alone is a temperature; the wood's temperature by name is one too, not the
        // temperature of a probe labelled "drveta".
        {Kind::Temperature,
         {"temp", "temperatura", "temperature", "темп", "температура", "t", "т",
          "temperatura drveta", "temp drveta", "t drveta", "wood temperature", "wood temp",
          "температура дрвета", "темп дрвета", "т дрвета"},
         {"temp", "temperatura", "temperature", "темп", "температура"},
         "temperaturu"},
        {Kind::Type, {"tip", "type", "тип"}, {"tip", "type", "тип"}, "tip"},
        {Kind::Coefficient,
         {"koef", "koeficijent", "coef", "coefficient", "коеф", "коефицијент"},
         {"koef", "koeficijent", "coef", "coefficient", "коеф", "коефицијент"},
         "koeficijent"},
        {Kind::AirTemperature,
         {"t vazduha", "temp vazduha", "temperatura vazduha", "suvi termometar", "suvi",
          "air temperature", "air temp", "t air", "dry bulb", "т ваздуха", "темп ваздуха",
          "температура ваздуха", "суви термометар", "суви"},
         {"t vazduha", "temperatura vazduha", "suvi termometar", "air temperature", "dry bulb",
          "т ваздуха", "температура ваздуха"},
         "temperaturu vazduha"},
        {Kind::Humidity,
         {"rh", "rv", "relativna vlažnost", "relativna vlaznost", "vlažnost vazduha",
          "vlaznost vazduha", "vlažnost", "vlaznost", "relative humidity", "humidity", "рв",
          "релативна влажност", "влажност ваздуха", "влажност"},
         {"rh", "rv", "relativna vlažnost", "vlažnost vazduha", "humidity", "рв",
          "релативна влажност"},
         "relativnu vlažnost"},
        {Kind::WetBulb,
         {"vlažni termometar", "vlazni termometar", "vlažni", "vlazni", "wet bulb",
          "влажни термометар", "влажни"},
         {"vlažni termometar", "wet bulb", "влажни термометар"},
         "vlažni termometar"},
    };
    return table;
}

const KindNames& namesOf(Kind kind) {
    const auto& table = kindNames();
    return *std::find_if(table.begin(), table.end(),
                         [kind](const KindNames& names) { return names.kind == kind; });
}

// The column names this program adds after a log's own (see addedFrom).
constexpr auto NoteNames = std::to_array<std::string_view>({"napomena", "напомена"});
constexpr auto GradientNames = std::to_array<std::string_view>({"gradijent", "градијент"});
constexpr auto EquilibriumNames =
    std::to_array<std::string_view>({"ravnotežna vlaga", "ravnotezna vlaga", "равнотежна влага"});
constexpr auto AverageNames = std::to_array<std::string_view>({"prosek", "просек"});
constexpr auto MoistureNames = std::to_array<std::string_view>({"vlaga", "влага"});

// The names of the kiln's EMC wafer: a resistance column, the probe labelled "EMC" ("ЕМЦ" where
// the name is in Cyrillic).
constexpr auto WaferNames = std::to_array<std::string_view>(
    {"emc wafer", "wafer", "emc pločica", "emc plocica", "емц плочица"});
constexpr std::string_view WaferLabel = "EMC";
constexpr std::string_view CyrillicWaferLabel = "ЕМЦ";

// The names that a label may follow, for each kind that a probe has a column of. The one-letter
// ones may take a label that starts with a digit directly ("R1", "T2"): with a letter after them
// they would take words such as "Time" or "Rb" for a labelled column.
constexpr auto LabelledResistanceNames = std::to_array<std::string_view>(
    {"otpor", "otpornost", "resistance", "отпор", "отпорност", "r", "р"});
constexpr auto LabelledTemperatureNames = std::to_array<std::string_view>(
    {"temp", "temperatura", "temperature", "темп", "температура", "t", "т"});

bool isShortName(std::string_view name) {
    return name == "r" || name == "t" || name == "р" || name == "т";
}

// The role of a kind of column that is neither a resistance nor a temperature.
std::optional<Role> roleOf(Kind kind) {
    switch (kind) {
    case Kind::Type:
        return Role::Type;
    case Kind::Coefficient:
        return Role::Coefficient;
    case Kind::AirTemperature:
        return Role::AirTemperature;
    case Kind::Humidity:
        return Role::Humidity;
    case Kind::WetBulb:
        return Role::WetBulb;
    case Kind::Nothing:
    case Kind::Resistance:
    case Kind::Temperature:
        break;
    }
    return std::nullopt;
}

// What one header name stands for.
struct Meaning {
    Kind kind = Kind::Nothing;
    // Where the label begins in the compared name; npos for a name without a label.
    std::size_t labelAt = std::string_view::npos;
    bool wafer = false;
    bool cyrillic = false; // the name (not its label) is written in Cyrillic
};

// Where a label begins after a name at the start of a compared name: after a space, "#" or both
// ("Otpor 1", "Otpor #1"), or, after a one-letter name, directly where a digit follows ("R1").
// npos when no label follows the name there.
std::size_t labelAfter(std::string_view compared, std::string_view name) {
    if (!compared.starts_with(name)) {
        return std::string_view::npos;
    }
    std::size_t at = name.size();
    for (const char separator : {' ', '#', ' '}) {
        if (at < compared.size() && compared[at] == separator) {
            ++at;
        }
    }
    const bool separated = at > name.size();
    const bool digitFollows = at < compared.size() && compared[at] >= '0' && compared[at] <= '9';
    if (!separated && !(isShortName(name) && digitFollows)) {
        return std::string_view::npos;
    }
    return IsLabel(compared.substr(at)) ? at : std::string_view::npos;
}

Meaning meaningOf(const HeaderName& name) {
    const std::string& compared = name.Compared();
    // A whole name wins over a name with a label: "RH" is the humidity, not the probe "H".
    for (const auto& names : kindNames()) {
        for (const auto whole : names.names) {
            if (compared == whole) {
                return {names.kind, std::string_view::npos, false, HasCyrillic(whole)};
            }
        }
    }
    for (const auto whole : WaferNames) {
        if (compared == whole) {
            return {Kind::Resistance, std::string_view::npos, true, HasCyrillic(whole)};
        }
    }
    for (const auto& [kind, bases] : {std::pair{Kind::Resistance, LabelledResistanceNames},
                                      std::pair{Kind::Temperature, LabelledTemperatureNames}}) {
        for (const auto base : bases) {
            if (const auto at = labelAfter(compared, base); at != std::string_view::npos) {
                return {kind, at, false, HasCyrillic(base)};
            }
        }
    }
    return {};
}

bool isOneOf(const HeaderName& name, std::span<const std::string_view> names) {
    return name.Unit().empty() &&
           std::find(names.begin(), names.end(), name.Compared()) != names.end();
}

// A moisture column this program adds: "vlaga", or "vlaga <label>" for a probe of several.
bool isAddedMoisture(const HeaderName& name) {
    if (!name.Unit().empty()) {
        return false;
    }
    const std::string_view compared = name.Compared();
    for (const std::string_view moisture : MoistureNames) {
        if (compared == moisture) {
            return true;
        }
        if (compared.size() > moisture.size() + 1 && compared.starts_with(moisture) &&
            compared[moisture.size()] == ' ' && IsLabel(compared.substr(moisture.size() + 1))) {
            return true;
        }
    }
    return false;
}

// Where the columns this program adds begin, when the header ends with them: the moisture of each
// probe, then, where the log has them, the average, the equilibrium moisture and the gradient,
// then the note. A note without a moisture column before it is the input's own.
std::optional<std::size_t> addedFrom(const std::vector<HeaderName>& names) {
    std::size_t end = names.size();
    if (end == 0 || !isOneOf(names[end - 1], NoteNames)) {
        return std::nullopt;
    }
    --end;
    for (const auto optional : {std::span<const std::string_view>(GradientNames),
                                std::span<const std::string_view>(EquilibriumNames),
                                std::span<const std::string_view>(AverageNames)}) {
        if (end > 0 && isOneOf(names[end - 1], optional)) {
            --end;
        }
    }
    std::optional<std::size_t> from;
    while (end > 0 && isAddedMoisture(names[end - 1])) {
        --end;
        from = end;
    }
    return from;
}

std::string twoColumns(std::string_view what, std::size_t first, std::size_t second) {
    return "dve kolone za " + std::string(what) + ": " + std::to_string(first + 1) + ". i " +
           std::to_string(second + 1) + ".";
}

std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result += '"';
    result += text;
    result += '"';
    return result;
}

// A labelled temperature column.
struct LabelledTemperature {
    std::size_t column;
    std::string key; // the label as compared
    std::string label;
    bool used = false;
};

} // namespace

std::string HeaderColumns::NamesLookedFor() {
    std::string text;
    for (const auto& names : kindNames()) {
        if (!text.empty()) {
            text += ", ";
        }
        std::string shown;
        for (const auto name : names.shown) {
            if (!shown.empty()) {
                shown += '/';
            }
            shown += name;
        }
        text += shown;
        if (names.kind == Kind::Resistance) {
            text += " (obavezna; sonde sa oznakom: Otpor 1, R2, EMC wafer)";
        }
    }
    return text;
}

HeaderColumns HeaderColumns::Find(const std::vector<std::string>& fields) {
    HeaderColumns header;
    std::vector<HeaderName> names;
    names.reserve(fields.size());
    for (const auto& field : fields) {
        names.emplace_back(field);
    }
    header.addedFrom_ = addedFrom(names);
    const std::size_t inputEnd = header.addedFrom_.value_or(names.size());

    const auto problem = [&header](std::string text) {
        if (header.problem_.empty()) {
            header.problem_ = std::move(text);
        }
    };

    std::vector<std::string> probeKeys; // each probe's label as compared
    std::vector<bool> probeCyrillic;    // whether each probe's name is in Cyrillic
    std::vector<std::string_view> probeUnits;
    std::optional<std::size_t> sharedTemperature;
    std::vector<LabelledTemperature> labelledTemperatures;
    std::array<std::string_view, RoleCount> roleUnits{};

    for (std::size_t index = 0; index < inputEnd; ++index) {
        const HeaderName& name = names[index];
        const Meaning meaning = meaningOf(name);
        const bool labelled = meaning.labelAt != std::string_view::npos;
        const std::string_view waferLabel = meaning.cyrillic ? CyrillicWaferLabel : WaferLabel;
        const std::string key = meaning.wafer ? LowerCase(waferLabel)
                                : labelled    ? name.Compared().substr(meaning.labelAt)
                                              : std::string();
        const std::string label = meaning.wafer ? std::string(waferLabel)
                                  : labelled    ? std::string(name.WrittenFrom(meaning.labelAt))
                                                : std::string();
        switch (meaning.kind) {
        case Kind::Nothing:
            break;
        case Kind::Resistance: {
            const auto same = std::find(probeKeys.begin(), probeKeys.end(), key);
            if (same != probeKeys.end()) {
                const auto& first =
                    header.probes_[static_cast<std::size_t>(same - probeKeys.begin())];
                problem(twoColumns(first.label.empty() ? "otpor" : "otpor " + first.label,
                                   first.resistance, index));
                break;
            }
            Probe probe;
            probe.resistance = index;
            probe.label = label;
            probe.name = std::string(name.Written());
            probe.emc = key == "emc" || key == "емц";
            header.probes_.push_back(std::move(probe));
            probeKeys.push_back(key);
            probeCyrillic.push_back(meaning.cyrillic);
            probeUnits.push_back(name.Unit());
            break;
        }
        case Kind::Temperature: {
            if (!labelled) {
                if (sharedTemperature) {
                    problem(twoColumns("temperaturu", *sharedTemperature, index));
                } else {
                    sharedTemperature = index;
                }
                break;
            }
            const auto same = std::find_if(
                labelledTemperatures.begin(), labelledTemperatures.end(),
                [&key](const LabelledTemperature& column) { return column.key == key; });
            if (same != labelledTemperatures.end()) {
                problem(twoColumns("temperaturu " + same->label, same->column, index));
            } else {
                labelledTemperatures.push_back({index, key, label});
            }
            break;
        }
        case Kind::Type:
        case Kind::Coefficient:
        case Kind::AirTemperature:
        case Kind::Humidity:
        case Kind::WetBulb: {
            const auto role = static_cast<std::size_t>(*roleOf(meaning.kind));
            auto& column = header.columns_[role];
            if (column) {
                problem(twoColumns(namesOf(meaning.kind).inMessage, *column, index));
            } else {
                column = index;
                roleUnits[role] = name.Unit();
            }
            break;
        }
        }
    }
    if (!header.Recognised()) {
        header.problem_.clear();
        return header;
    }

    // The temperature of each probe: its own, else the shared one.
    std::vector<std::size_t> temperatureColumns;
    for (std::size_t p = 0; p < header.probes_.size(); ++p) {
        auto& probe = header.probes_[p];
        const auto own =
            std::find_if(labelledTemperatures.begin(), labelledTemperatures.end(),
                         [&](const LabelledTemperature& column) {
                             return !probeKeys[p].empty() && column.key == probeKeys[p];
                         });
        if (own != labelledTemperatures.end()) {
            own->used = true;
            probe.temperature = own->column;
        } else {
            probe.temperature = sharedTemperature;
        }
        if (probe.temperature) {
            temperatureColumns.push_back(*probe.temperature);
        }
    }
    std::sort(temperatureColumns.begin(), temperatureColumns.end());
    temperatureColumns.erase(std::unique(temperatureColumns.begin(), temperatureColumns.end()),
                             temperatureColumns.end());
    for (const auto& column : labelledTemperatures) {
        if (!column.used) {
            header.unused_.push_back(column.column);
        }
    }
    if (sharedTemperature && !std::binary_search(temperatureColumns.begin(),
                                                 temperatureColumns.end(), *sharedTemperature)) {
        header.unused_.push_back(*sharedTemperature);
        std::sort(header.unused_.begin(), header.unused_.end());
    }

    // The units: with several columns of a kind the message names the column.
    const bool severalProbes = header.probes_.size() > 1;
    for (std::size_t p = 0; p < header.probes_.size(); ++p) {
        const auto unit = probeUnits[p];
        if (unit.empty()) {
            continue;
        }
        if (const auto exponent = ResistanceUnitExponent(unit)) {
            header.probes_[p].unitExponent = *exponent;
        } else {
            problem("nepoznata jedinica otpora u zaglavlju: " + quoted(unit) +
                    (severalProbes ? " (kolona " + quoted(header.probes_[p].name) + ")" : ""));
        }
    }
    for (const auto column : temperatureColumns) {
        const auto unit = names[column].Unit();
        if (!unit.empty() && !IsCelsiusUnit(unit)) {
            problem("temperatura u zaglavlju nije u °C: " + quoted(unit) +
                    (temperatureColumns.size() > 1
                         ? " (kolona " + quoted(names[column].Written()) + ")"
                         : ""));
        }
    }
    for (const auto& [role, subject] : {std::pair{Role::AirTemperature, "temperatura vazduha"},
                                        std::pair{Role::WetBulb, "vlažni termometar"}}) {
        const auto unit = roleUnits[static_cast<std::size_t>(role)];
        if (!unit.empty() && !IsCelsiusUnit(unit)) {
            problem(std::string(subject) + " u zaglavlju nije u °C: " + quoted(unit));
        }
    }
    if (const auto unit = roleUnits[static_cast<std::size_t>(Role::Humidity)];
        !unit.empty() && unit != "%") {
        problem("relativna vlažnost u zaglavlju nije u %: " + quoted(unit));
    }

    // The script most probes' names are written in; on a tie that of the first probe.
    const auto cyrillic =
        static_cast<std::size_t>(std::count(probeCyrillic.begin(), probeCyrillic.end(), true));
    const std::size_t latin = probeCyrillic.size() - cyrillic;
    const bool inCyrillic = cyrillic > latin || (cyrillic == latin && probeCyrillic.front());
    header.script_ = inCyrillic ? Script::Cyrillic : Script::Latin;
    return header;
}

} // namespace fmc::convert
