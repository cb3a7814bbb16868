/*
 * Chooses a log's time columns from its header once, then reads the time of each row by that
 * choice. Find first classifies every field by its name and unit, then walks the fields in header
 * order until one settles the layout and the column numbers. Read takes the cells at those numbers
 * and hands them to the cell reader that fits the layout. An object that did not come from Find
 * has no layout, and its Read gives a default CellTime.
 */
#include "TimeColumns.h"

#include "CellReading.h"
#include "HeaderName.h"

#include <array>
#include <optional>

namespace fmc::convert {

namespace {

// The Serbian Cyrillic names, lower-cased, in UTF-8.
constexpr std::string_view DatumCyrillic = "\xD0\xB4\xD0\xB0\xD1\x82\xD1\x83\xD0\xBC"; // датум
constexpr std::string_view VremeCyrillic = "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD0\xB5"; // време
// The single spaces matter: runs of blanks in a header name are made one space before the
// comparison, which is byte for byte.
constexpr std::string_view DatumIVremeCyrillic =
    "\xD0\xB4\xD0\xB0\xD1\x82\xD1\x83\xD0\xBC "
    "\xD0\xB8 "
    "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD0\xB5"; // датум и време
constexpr std::string_view ProtekloCyrillic =
    "\xD0\xBF\xD1\x80\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA\xD0\xBB\xD0\xBE"; // протекло
constexpr std::string_view ProtekloVremeCyrillic =
    "\xD0\xBF\xD1\x80\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA\xD0\xBB\xD0\xBE "
    "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD0\xB5"; // протекло време

// What a header field names.
enum class Named : std::uint8_t { Nothing, DateTime, Date, Time, Elapsed };

bool isOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    for (const auto candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

// Seconds per unit of a unit of time; nothing for another unit or none.
std::optional<std::int64_t> unitSeconds(const std::string& unit) {
    // "с" and "сек", "мин", "ч": the Cyrillic spellings.
    if (isOneOf(unit, {"s", "sec", "sek", "\xD1\x81", "\xD1\x81\xD0\xB5\xD0\xBA"})) {
        return 1;
    }
    if (isOneOf(unit, {"min", "\xD0\xBC\xD0\xB8\xD0\xBD"})) {
        return 60;
    }
    if (isOneOf(unit, {"h", "\xD1\x87"})) {
        return 3600;
    }
    return std::nullopt;
}

struct Field {
    Named named = Named::Nothing;
    std::int64_t unitSeconds = 1; // of an Elapsed field
};

Field classify(std::string_view cell) {
    // Compared as the converter compares header names: in any case, blanks made one space.
    const HeaderName header(cell);
    const std::string& name = header.Compared();
    const auto seconds = unitSeconds(LowerCase(header.Unit()));
    if (isOneOf(name, {"datum i vreme", DatumIVremeCyrillic, "date/time", "date and time",
                       "datetime", "timestamp"})) {
        return {Named::DateTime};
    }
    if (isOneOf(name, {"datum", DatumCyrillic, "date"})) {
        return {Named::Date};
    }
    const bool timeName = isOneOf(name, {"vreme", VremeCyrillic, "time"});
    // Must come before the plain time name below, which would otherwise take "Vreme (s)" as a time
    // of day. "Time [h]" gives Elapsed with 3600 and "t (min)" Elapsed with 60, while "t" without
    // a unit of time falls through to Nothing.
    if ((timeName || name == "t") && seconds) {
        return {Named::Elapsed, *seconds};
    }
    if (timeName) {
        return {Named::Time};
    }
    if (isOneOf(name, {"proteklo", ProtekloCyrillic, "proteklo vreme", ProtekloVremeCyrillic,
                       "elapsed", "elapsed time"})) {
        // An elapsed name needs no unit: with none, or one that unitSeconds does not know, a
        // number counts as seconds.
        return {Named::Elapsed, seconds.value_or(1)};
    }
    return {};
}

} // namespace

TimeColumns TimeColumns::Find(const std::vector<std::string>& fields) {
    std::vector<Field> named;
    named.reserve(fields.size());
    for (const auto& field : fields) {
        named.push_back(classify(field));
    }
    // Searches the whole header, not just the fields after the current one, so a date finds its
    // time column on either side.
    const auto firstOf = [&](Named kind) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < named.size(); ++i) {
            if (named[i].named == kind) {
                return i;
            }
        }
        return std::nullopt;
    };
    TimeColumns columns;
    std::optional<std::size_t> loneDate;
    for (std::size_t i = 0; i < named.size(); ++i) {
        switch (named[i].named) {
        case Named::Nothing:
            continue;
        case Named::DateTime:
            columns.layout_ = Layout::Single;
            columns.column_ = i;
            // Returning here ends the search: a field further right can no longer change the
            // layout.
            return columns;
        case Named::Elapsed:
            columns.layout_ = Layout::Elapsed;
            columns.column_ = i;
            columns.elapsedUnitSeconds_ = named[i].unitSeconds;
            return columns;
        case Named::Date:
        case Named::Time: {
            const bool isDate = named[i].named == Named::Date;
            const auto other = firstOf(isDate ? Named::Time : Named::Date);
            if (!other && isDate) {
                // A date alone says only the day: taken when no other time column is there.
                if (!loneDate) {
                    loneDate = i;
                }
                // Goes on with the next field, so in "Datum; Proteklo (min)" the date is passed
                // over and column 1 becomes an Elapsed column of 60 seconds per unit.
                continue;
            }
            if (!other) {
                columns.layout_ = Layout::Single;
                columns.column_ = i;
            } else {
                // Whichever of the two came first, column_ gets the date and timeColumn_ the time:
                // "Vreme; R1; Datum" stops at field 0 and gives column_ 2 and timeColumn_ 0.
                columns.layout_ = Layout::DateAndTime;
                columns.column_ = isDate ? i : *other;
                columns.timeColumn_ = isDate ? *other : i;
            }
            return columns;
        }
        }
    }
    // Reached when no field settled the layout. With no date either, the layout stays None and
    // both column numbers 0.
    if (loneDate) {
        columns.layout_ = Layout::Single;
        columns.column_ = *loneDate;
    }
    return columns;
}

// The index is checked for each row because rows can be shorter than the header the columns were
// found in. For None, cell 0 is fetched too, but the other Read ignores it.
CellTime TimeColumns::Read(const std::vector<std::string>& row) const {
    const auto cell = [&row](std::size_t index) -> std::string_view {
        return index < row.size() ? std::string_view(row[index]) : std::string_view();
    };
    return Read(cell(column_),
                layout_ == Layout::DateAndTime ? cell(timeColumn_) : std::string_view());
}

// The time cell counts for DateAndTime alone; in the other layouts whatever is passed there has no
// effect.
CellTime TimeColumns::Read(std::string_view cell, std::string_view timeCell) const {
    switch (layout_) {
    case Layout::None:
        break;
    case Layout::Single:
        return ReadTimeCell(cell);
    case Layout::DateAndTime:
        return ReadDateAndTime(cell, timeCell);
    case Layout::Elapsed:
        return ReadElapsed(cell, elapsedUnitSeconds_);
    }
    return {};
}

} // namespace fmc::convert
