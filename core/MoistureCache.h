#pragma once
// The moisture model's results kept for inputs that come again. A kiln log keeps the same
// temperature, type and coefficient for hours and its resistances in whole kilo-ohms move slowly,
// so most of its readings are inputs the model has just been given. A fixed number of results is
// kept, each in the place its inputs pick (a newer one takes the place of an older); a result
// kept is the model's own, so the results are those of CalcMC for every input.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fmc {

class MoistureCache {
public:
    // Results kept: 16 bytes each.
    static constexpr std::size_t Size = 1024;

    MoistureCache();

    // CalcMC(temperature, resistance, type, coefficient), kept or computed.
    std::int32_t CalcMC(std::int32_t temperature, std::int32_t resistance, std::uint8_t type,
                        std::int16_t coefficient);

    // How many results were kept ones, and how many were computed.
    std::uint64_t Hits() const { return hits_; }
    std::uint64_t Misses() const { return misses_; }

private:
    struct Entry {
        std::int32_t temperature = 0;
        std::int32_t resistance = 0;
        std::int16_t coefficient = 0;
        std::uint8_t type = 0;
        bool filled = false;
        std::int32_t moisture = 0;
    };
    std::vector<Entry> entries_;
    std::uint64_t hits_ = 0;
    std::uint64_t misses_ = 0;
};

} // namespace fmc
