#pragma once
// The resistance entry: a whole number with a unit of kilo-, mega- or giga-ohms, and the range
// rollover that lets the user step through the three units without gaps. Stepping past 999
// selects the next larger unit, stepping below 1 the next smaller: exactly 1000 becomes 1 of the
// next larger unit, exactly 0 becomes 999 of the next smaller; 1000 G and 0 K are the stops.

#include <array>
#include <cstdint>
#include <optional>

namespace fmc {

// The units in the order of the unit buttons "K", "M" and "G".
enum class ResistanceUnit : std::uint8_t { Kilo = 0, Mega = 1, Giga = 2 };

// Kilo-ohms per unit.
inline constexpr std::array<std::int32_t, 3> UnitFactors = {1, 1000, 1000000};

struct ResistanceEntry {
    std::int32_t number = 0;
    ResistanceUnit unit = ResistanceUnit::Kilo;

    friend bool operator==(const ResistanceEntry&, const ResistanceEntry&) = default;
};

// The entry's resistance in kilo-ohms, or none where it would leave the signed 32-bit range.
std::optional<std::int32_t> ToKiloOhms(ResistanceEntry entry);

// Whether the number is one of the two that roll over (1000 and 0).
bool RollsOver(std::int32_t number);

// The entry after the rollover; every number other than 1000 and 0 passes unchanged.
ResistanceEntry RollOver(ResistanceEntry entry);

// What the resistance entry reads, decided from the typed number, the selected unit and the
// resistance stored last.
struct ResistanceReading {
    ResistanceEntry entry; // the number and unit in force after the rollover
    // The unit buttons, the up-down and the edit are to show `entry`: the user's number was 1000
    // or 0 (also at a stop, where it stays as it is), or the stored resistance gave a number that
    // rolled over to another entry. Where the stored resistance stands in for a text that is no
    // number (or too large for its unit) and the rollover leaves it as it is, the edit keeps what
    // the user typed.
    bool rewritesControls = false;
    std::int32_t kiloOhms = 0;

    friend bool operator==(const ResistanceReading&, const ResistanceReading&) = default;
};

// Reads the entry: the typed number or, where there is none or its resistance would leave 32
// bits, the stored resistance in kilo-ohms expressed in the selected unit (rounded toward zero);
// that number is rolled over and scaled to kilo-ohms in the unit the rollover leaves selected.
ResistanceReading ReadResistance(std::optional<std::int32_t> typed, ResistanceUnit unit,
                                 std::int32_t stored);

} // namespace fmc
