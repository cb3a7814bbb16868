#include "ResistanceEntry.h"

#include <limits>

namespace fmc {

namespace {

// The number that rolls over to the next larger unit, and the one that rolls to the next smaller.
constexpr std::int32_t RolloverUp = 1000;
constexpr std::int32_t RolloverDown = 0;
// What each of them becomes in the neighbouring unit.
constexpr std::int32_t RolledUp = 1;
constexpr std::int32_t RolledDown = 999;

std::int32_t Factor(ResistanceUnit unit) {
    return UnitFactors[static_cast<std::size_t>(unit)];
}

} // namespace

std::optional<std::int32_t> ToKiloOhms(ResistanceEntry entry) {
    const std::int64_t kiloOhms = std::int64_t{entry.number} * Factor(entry.unit);
    if (kiloOhms < std::numeric_limits<std::int32_t>::min() ||
        kiloOhms > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(kiloOhms);
}

bool RollsOver(std::int32_t number) {
    return number == RolloverUp || number == RolloverDown;
}

ResistanceEntry RollOver(ResistanceEntry entry) {
    if (entry.number == RolloverUp && entry.unit != ResistanceUnit::Giga) {
        return {RolledUp, static_cast<ResistanceUnit>(static_cast<int>(entry.unit) + 1)};
    }
    if (entry.number == RolloverDown && entry.unit != ResistanceUnit::Kilo) {
        return {RolledDown, static_cast<ResistanceUnit>(static_cast<int>(entry.unit) - 1)};
    }
    return entry;
}

ResistanceReading ReadResistance(std::optional<std::int32_t> typed, ResistanceUnit unit,
                                 std::int32_t stored) {
    ResistanceEntry entry{stored / Factor(unit), unit};
    const bool typedTaken = typed && ToKiloOhms({*typed, unit});
    if (typedTaken) {
        entry.number = *typed;
    }
    const ResistanceEntry rolled = RollOver(entry);
    // A typed 1000 or 0 is shown in its plain form and unit even at a stop ("01000" becomes
    // "1000"). A number that stands in for the typed text is shown only where it moved: at a stop
    // it would put the stop's number back over every text the user begins to type there.
    const bool rewritesControls = RollsOver(entry.number) && (typedTaken || rolled != entry);
    // A rolled entry is at most 1000 of its unit, and a fallback came from a 32-bit resistance:
    // both fit.
    return {rolled, rewritesControls, *ToKiloOhms(rolled)};
}

} // namespace fmc
