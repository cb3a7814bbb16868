#pragma once
// A list of unsigned numbers that only grows, such as where each row of a log begins or the line
// it is on. While each number is the one before it plus one (the lines of a log without blank
// rows or line breaks inside quotes), only the first and the count are kept; after that, 4 bytes
// a number while every number fits in 32 bits, 8 bytes once one does not (the numbers kept so far
// are then written out, or widened, once).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fmc::convert {

class OffsetList {
public:
    void PushBack(std::uint64_t value);
    std::uint64_t operator[](std::size_t index) const {
        if (isRun_) {
            return first_ + index;
        }
        return isWide_ ? wide_[index] : narrow_[index];
    }
    std::size_t Size() const {
        if (isRun_) {
            return runSize_;
        }
        return isWide_ ? wide_.size() : narrow_.size();
    }
    bool Wide() const { return isWide_; }
    // The numbers are kept as a run: the first and the count.
    bool Run() const { return isRun_; }

    // Room for `count` numbers in all, so that the list does not grow by doubling (a run takes
    // it once it is written out).
    void Reserve(std::size_t count);
    std::size_t Capacity() const;
    // Gives back the room beyond the numbers kept.
    void ShrinkToFit();
    // Bytes held, for a log's memory.
    std::size_t BytesHeld() const;

private:
    void writeOutRun(std::uint64_t next);

    bool isRun_ = true;
    std::uint64_t first_ = 0;
    std::size_t runSize_ = 0;
    std::size_t reserved_ = 0; // asked for while a run
    std::vector<std::uint32_t> narrow_;
    std::vector<std::uint64_t> wide_; // all the numbers, once one has needed 64 bits
    bool isWide_ = false;
};

} // namespace fmc::convert
