#pragma once
// Finds the header row of a log and the field separator in the beginning of its input.
//
// The header is the first row within the first MaxHeaderLine lines that names a resistance
// column; the lines above it (a logger's name, serial number, start time or a title) are no rows.
// The separator is the one a first line "sep=;" names (a spreadsheet's convention), or the one
// the user gave, or else the one of ",", ";" and tab that makes such a header and splits the most
// of the next rows into as many fields as the header.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fmc::convert {

class HeaderSearch {
public:
    // Lines the header is looked for in.
    static constexpr std::uint64_t MaxHeaderLine = 50;
    // Header fields that are looked at; a column further right is not found.
    static constexpr std::size_t MaxHeaderFields = 256;
    // Rows after the header that a separator is tried on.
    static constexpr std::size_t SampleRows = 20;

    struct Found {
        char separator = ',';
        std::vector<std::string> fields; // the header's first MaxHeaderFields fields
        std::size_t fieldCount = 0;      // all fields of the header row
        std::uint64_t line = 1;          // the input's line where the header begins
    };

    struct Result {
        std::optional<Found> found;
        std::uint64_t linesLookedAt = 0; // lines of the window looked at for a header
    };

    // The header in `window`, the beginning of the input (the whole input when wholeInput),
    // split by `separator` when given.
    static Result Find(std::string_view window, bool wholeInput, std::optional<char> separator);

    // The separator that a first line "sep=X" names, if the window starts with one.
    static std::optional<char> SeparatorLine(std::string_view window);
};

} // namespace fmc::convert
