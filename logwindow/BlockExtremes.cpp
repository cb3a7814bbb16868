#include "BlockExtremes.h"

#include <cmath>

namespace fmc {

namespace {

// Sixteen blocks of a level make one of the next.
constexpr std::size_t Parts = 16;
static_assert(BlockExtremes::BlockRows(BlockExtremes::Levels - 1) <= 0xFFFF,
              "a row of the largest block is counted in 16 bits, Missing apart");

} // namespace

BlockExtremes::BlockExtremes(std::span<const float> values) {
    Extend(values);
}

void BlockExtremes::Extend(std::span<const float> values) {
    // The smallest blocks from the values, from the first not yet whole.
    const std::size_t size = BlockRows(0);
    std::vector<Block>& smallest = levels_[0];
    for (std::size_t first = smallest.size() * size; first + size <= values.size(); first += size) {
        Block block;
        for (std::size_t row = 0; row < size; ++row) {
            const float value = values[first + row];
            if (!std::isfinite(value)) {
                block.lowest = block.highest = Missing;
                break;
            }
            if (value < values[first + block.lowest]) {
                block.lowest = static_cast<std::uint16_t>(row);
            }
            if (value > values[first + block.highest]) {
                block.highest = static_cast<std::uint16_t>(row);
            }
        }
        smallest.push_back(block);
    }
    // Each larger block from sixteen of the one below.
    for (std::size_t level = 1; level < Levels; ++level) {
        const std::vector<Block>& parts = levels_[level - 1];
        const std::size_t partRows = BlockRows(level - 1);
        std::vector<Block>& blocks = levels_[level];
        for (std::size_t first = blocks.size() * Parts; first + Parts <= parts.size();
             first += Parts) {
            const std::size_t firstRow = first * partRows;
            Block block;
            std::size_t lowest = firstRow;
            std::size_t highest = firstRow;
            for (std::size_t part = first; part < first + Parts; ++part) {
                if (parts[part].lowest == Missing) {
                    block.lowest = block.highest = Missing;
                    break;
                }
                const std::size_t partFirst = part * partRows;
                if (values[partFirst + parts[part].lowest] < values[lowest]) {
                    lowest = partFirst + parts[part].lowest;
                }
                if (values[partFirst + parts[part].highest] > values[highest]) {
                    highest = partFirst + parts[part].highest;
                }
            }
            if (block.lowest != Missing) {
                block.lowest = static_cast<std::uint16_t>(lowest - firstRow);
                block.highest = static_cast<std::uint16_t>(highest - firstRow);
            }
            blocks.push_back(block);
        }
    }
}

std::optional<BlockExtremes::Extremes> BlockExtremes::At(std::size_t level,
                                                         std::size_t first) const {
    if (level >= Levels || first % BlockRows(level) != 0) {
        return std::nullopt;
    }
    const std::size_t index = first / BlockRows(level);
    if (index >= levels_[level].size() || levels_[level][index].lowest == Missing) {
        return std::nullopt;
    }
    const Block& block = levels_[level][index];
    return Extremes{first + block.lowest, first + block.highest};
}

} // namespace fmc
