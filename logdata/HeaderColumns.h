#pragma once
// The columns of a log, found by the names in its header row: the probes' resistance and
// temperature columns, the calibration type and coefficient, and the kiln air's temperature,
// relative humidity and wet-bulb temperature. Names are in Serbian (Latin or Cyrillic) or English,
// in any case, each optionally followed by its unit in parentheses or brackets ("Otpor (kΩ)",
// "Temperature [°C]", "R2 (MOhm)"). Several probes are told apart by a label after the name
// ("Otpor 1", "Otpor S3", "R2", "Отпор ЕМЦ"); a temperature with the same label belongs to the
// probe. A log this program converted before ends with the columns it added; those are no input.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace fmc::convert {

class HeaderColumns {
public:
    // What a column holds, besides the probes' resistance and temperature columns.
    enum class Role { Type, Coefficient, AirTemperature, Humidity, WetBulb };
    // The script the header's names are written in: the added columns and the notes follow it.
    enum class Script { Latin, Cyrillic };

    // One probe: a resistance column, with the temperature column that belongs to it.
    struct Probe {
        std::size_t resistance = 0;             // column index
        std::optional<std::size_t> temperature; // its own labelled one, else the shared unlabelled
        // The label as written in the header ("1", "S3", "EMC", "ЕМЦ"); empty for an unlabelled
        // probe.
        std::string label;
        // The header's name without its unit, trimmed, as written ("Otpor 1", "R1", "EMC
        // wafer"): notes name the probe by it.
        std::string name;
        // The kiln's EMC wafer (label EMC or ЕМЦ in any case, or the name "EMC wafer", "wafer",
        // "EMC pločica", whose label is "EMC", or "ЕМЦ плочица", whose label is "ЕМЦ"): read with
        // calibration type EMC.
        bool emc = false;
        // The power of ten from a bare number in the column to kilo-ohms (from the unit in the
        // header; 0 when it names none).
        int unitExponent = 0;

        bool operator==(const Probe&) const = default;
    };

    // The columns named in a header row of UTF-8 fields. A header without a resistance column is
    // not recognised (Recognised() is false); a recognised one may still be unusable (Problem()
    // is not empty).
    static HeaderColumns Find(const std::vector<std::string>& fields);

    // At least one probe.
    bool Recognised() const { return !probes_.empty(); }
    // Why a recognised header is unusable: two columns for one role, or for one probe, or for the
    // temperature of one probe; a resistance unit that is none; a temperature unit other than
    // degrees Celsius; a humidity unit other than percent. Empty when it is usable.
    const std::string& Problem() const { return problem_; }

    // The probes, in the order of their resistance columns.
    const std::vector<Probe>& Probes() const { return probes_; }
    // Index of the column of a role, if the header has one.
    std::optional<std::size_t> Column(Role role) const {
        return columns_[static_cast<std::size_t>(role)];
    }
    Script HeaderScript() const { return script_; }
    // Where the columns this program added begin, in a log it converted before: the header ends
    // with them. Nothing is taken from those columns.
    std::optional<std::size_t> AddedFrom() const { return addedFrom_; }
    // Temperature columns that no probe takes, in the order of the columns: a labelled one whose
    // label no probe has ("Temp 4" with probes 1 to 3), and an unlabelled one where every probe
    // has a labelled one of its own. Not used.
    const std::vector<std::size_t>& UnusedColumns() const { return unused_; }

    // "otpor/otpornost/resistance/отпор/отпорност (obavezna ...), ...": the names looked for, for
    // messages.
    static std::string NamesLookedFor();

private:
    static constexpr std::size_t RoleCount = 5;

    std::vector<Probe> probes_;
    std::array<std::optional<std::size_t>, RoleCount> columns_;
    Script script_ = Script::Latin;
    std::optional<std::size_t> addedFrom_;
    std::vector<std::size_t> unused_;
    std::string problem_;
};

} // namespace fmc::convert
