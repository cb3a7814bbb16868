#pragma once
// Where a series has its lowest and highest value, block by block of 64, 1024 and 16384 rows:
// reducing a long log's curve to pixel columns (MinMaxColumns) passes over a block that lies
// whole in one column at once, so that showing a million rows at another zoom costs by the
// columns and the blocks, not by the rows. Built once for the data, in one pass over its values
// and a sixteenth of that for the larger blocks, and extended as rows are appended; about 4 bytes
// per 64 rows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fmc {

class BlockExtremes {
public:
    static constexpr std::size_t Levels = 3;
    // The rows of a block of `level` (from 0).
    static constexpr std::size_t BlockRows(std::size_t level) {
        return std::size_t{64} << (4 * level);
    }

    BlockExtremes() = default;
    explicit BlockExtremes(std::span<const float> values);
    // `values` are those given before with more at their end (a log that a logger writes): the
    // blocks they fill now are added, the ones before kept. Costs by the values added.
    void Extend(std::span<const float> values);

    struct Extremes {
        std::size_t lowest = 0;  // the row of the lowest value, the first of equal ones
        std::size_t highest = 0; // the row of the highest value, the first of equal ones
    };
    // The block of `level` that begins at row `first`: where its lowest and highest value are;
    // nothing for a block with a value that is not finite, one that does not begin at `first`
    // (not a multiple of its rows), or one that the values do not fill.
    std::optional<Extremes> At(std::size_t level, std::size_t first) const;

private:
    // Rows counted from the block's first; Missing for a block with a value that is not finite.
    struct Block {
        std::uint16_t lowest = 0;
        std::uint16_t highest = 0;
    };
    static constexpr std::uint16_t Missing = 0xFFFF;

    std::array<std::vector<Block>, Levels> levels_;
};

} // namespace fmc
